// settings.json reading and atomic writing.
#include "engine/services/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/resources/file_system.h"

namespace engine {

SettingsStore* SettingsStore::getInstance() {
    static SettingsStore* pIns = ResetRegistry::makeInstance<SettingsStore>();
    return pIns;
}

namespace {
constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
// Stands in for a number no double can hold, so that the rest of the file still reads.
const char* const kUnreadable = "\u0001unreadable number\u0001";

// What reading settings.json found.
enum class ReadOutcome {
    Missing,     // no file yet
    Read,        // the bytes are in hand
    Unsuitable,  // not a regular file, or larger than the cap: set aside
    Failed,      // the file could not be read (rights, an I/O error): left alone
};

// The file's bytes when it is a regular file of at most kMaxFileBytes; else the outcome, with the reason.
ReadOutcome readSettingsFile(const std::string& path, std::string& bytes, std::string& why) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO must not wait for a writer; only a regular file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    }
    struct stat st {};
    ReadOutcome outcome = ReadOutcome::Read;
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        outcome = ReadOutcome::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        outcome = ReadOutcome::Unsuitable;
    } else if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        outcome = ReadOutcome::Unsuitable;
    } else {
        char buf[8192];
        ssize_t n = 0;
        // Read one byte past the cap at most, in case the file grows while it is read.
        while (bytes.size() <= kMaxFileBytes && (n = ::read(fd, buf, sizeof buf)) != 0) {
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            bytes.append(buf, static_cast<size_t>(n));
        }
        if (n < 0) {
            why = std::strerror(errno);
            outcome = ReadOutcome::Failed;
        } else if (bytes.size() > kMaxFileBytes) {
            why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
            outcome = ReadOutcome::Unsuitable;
        }
    }
    ::close(fd);
    return outcome;
}

// Records where a number overflowed instead of failing, so it can be replaced and the text parsed again.
struct OverflowSpotter : nlohmann::json_sax<nlohmann::json> {
    using json = nlohmann::json;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(json::number_integer_t) override { return true; }
    bool number_unsigned(json::number_unsigned_t) override { return true; }
    bool number_float(json::number_float_t, const json::string_t&) override { return true; }
    bool string(json::string_t&) override { return true; }
    bool binary(json::binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(json::string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        overflow = e.id == 406;
        end = position;
        length = token.size();
        return false;
    }
    bool overflow = false;
    std::size_t end = 0, length = 0;
};

// The document with each number too large for a double replaced by kUnreadable; discarded when the text is
// not JSON for any other reason.
nlohmann::json parseTolerantly(std::string text) {
    for (int round = 0; round < 1000; ++round) {
        OverflowSpotter spot;
        if (nlohmann::json::sax_parse(text, &spot)) return nlohmann::json::parse(text, nullptr, false);
        if (!spot.overflow || spot.length > spot.end || spot.end > text.size()) break;
        text.replace(spot.end - spot.length, spot.length, nlohmann::json(kUnreadable).dump());
    }
    return nlohmann::json(nlohmann::json::value_t::discarded);
}

bool holdsUnreadable(const nlohmann::json& value) {
    if (value.is_string()) return value.get_ref<const std::string&>() == kUnreadable;
    if (value.is_structured()) {
        for (const auto& item : value) {
            if (holdsUnreadable(item)) return true;
        }
    }
    return false;
}
}  // namespace

void SettingsStore::load(const std::string& writableDir) {
    values_.clear();
    unreadable_ = false;
    path_ = writableDir;
    if (!path_.empty() && path_.back() != '/') path_ += '/';
    path_ += "settings.json";
    std::string bytes, why;
    ReadOutcome outcome = readSettingsFile(path_, bytes, why);
    // One failed read may be the disk's passing trouble: once more before giving up.
    if (outcome == ReadOutcome::Failed) outcome = readSettingsFile(path_, bytes, why);
    if (outcome == ReadOutcome::Missing) return;
    if (outcome == ReadOutcome::Failed) {
        // Nothing says the file is bad: it stays as it is, and is not written over this session.
        unreadable_ = true;
        ENGINE_LOG("SettingsStore: cannot read %s (%s); it is left as it is and not written, using defaults",
                   path_.c_str(), why.c_str());
        return;
    }
    nlohmann::json doc;
    if (outcome == ReadOutcome::Read) {
        doc = parseTolerantly(std::move(bytes));
        if (doc.is_discarded() || !doc.is_object()) why = "not valid";
    }
    if (outcome == ReadOutcome::Unsuitable || doc.is_discarded() || !doc.is_object()) {
        // Set aside (a link is moved, never what it points to), so the next flush writes a fresh file.
        std::string aside = path_ + ".corrupt-" + std::to_string(Clock::current().now().milliseconds());
        bool moved = std::rename(path_.c_str(), aside.c_str()) == 0;
        ENGINE_LOG("SettingsStore: %s is %s; %s, using defaults", path_.c_str(), why.c_str(),
                   moved ? ("moved to " + aside).c_str() : "left in place");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (holdsUnreadable(*it)) {
            ENGINE_LOG("SettingsStore: %s of %s holds a number out of range; ignored", it.key().c_str(),
                       path_.c_str());
            continue;
        }
        if (it->is_number()) {
            // A number a float cannot hold would turn into infinity, which the next flush cannot write.
            double v = it->get<double>();
            if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
                ENGINE_LOG("SettingsStore: %s of %s is out of range; ignored", it.key().c_str(),
                           path_.c_str());
                continue;
            }
            // The number's own text is written back until it is set: a float would round an integer.
            values_[it.key()] = Value{Kind::Number, static_cast<float>(v), it->dump()};
        } else if (it->is_string()) {
            values_[it.key()] = Value{Kind::Text, 0, it->get<std::string>()};
        } else {
            // Kept as it stands and written back unchanged.
            values_[it.key()] = Value{Kind::Other, 0, it->dump()};
        }
    }
}

void SettingsStore::loadDefaults(const std::string& assetPath) {
    defaults_.clear();
    std::string why;
    std::optional<std::string> text = FileSystem::getInstance()->readText(assetPath, &why);
    if (!text) {
        ENGINE_LOG("SettingsStore: no packaged defaults %s (%s)", assetPath.c_str(), why.c_str());
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        ENGINE_LOG("SettingsStore: the packaged defaults %s are not a JSON object; none used",
                   assetPath.c_str());
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it->is_string()) {
            defaults_[it.key()] = Value{Kind::Text, 0, it->get<std::string>()};
        } else if (it->is_number() && std::isfinite(it->get<double>()) &&
                   std::fabs(it->get<double>()) <= static_cast<double>(std::numeric_limits<float>::max())) {
            defaults_[it.key()] = Value{Kind::Number, it->get<float>(), {}};
        } else {
            ENGINE_LOG("SettingsStore: packaged default %s is neither a number nor a text; ignored",
                       it.key().c_str());
        }
    }
}

const SettingsStore::Value* SettingsStore::find(const std::string& key) const {
    if (auto it = values_.find(key); it != values_.end()) return &it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
    return nullptr;
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    const Value* v = find(key);
    return !v || v->kind != Kind::Number ? defaultValue : v->number;
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    const Value* v = find(key);
    return !v || v->kind != Kind::Text ? defaultValue : v->text;
}

bool SettingsStore::has(const std::string& key) const {
    return values_.count(key) != 0;
}

void SettingsStore::setFloat(const std::string& key, float value) {
    values_[key] = Value{Kind::Number, value, {}};
}
void SettingsStore::setString(const std::string& key, const std::string& value) {
    values_[key] = Value{Kind::Text, 0, value};
}
void SettingsStore::clear() {
    values_.clear();
    unreadable_ = false;
    defaults_.clear();
}

bool SettingsStore::flush() {
    if (path_.empty()) return false;
    if (unreadable_) {
        ENGINE_LOG("SettingsStore: %s could not be read; it is not written over", path_.c_str());
        return false;
    }
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        if (v.kind == Kind::Text) {
            doc[k] = v.text;
        } else if (v.kind == Kind::Number && v.text.empty()) {
            doc[k] = v.number;
        } else {
            doc[k] = nlohmann::json::parse(v.text, nullptr, false);
        }
    }
    if (!FileSystem::writeFileAtomically(path_, doc.dump(2) + "\n")) {
        ENGINE_LOG("SettingsStore: cannot write %s", path_.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
