// settings.json reading and atomic writing.
#include "engine/services/settings_store.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/resources/file_system.h"

namespace engine {

SettingsStore* SettingsStore::getInstance() {
    static SettingsStore* pIns = ResetRegistry::makeInstance<SettingsStore>();
    return pIns;
}

void SettingsStore::load(const std::string& writableDir) {
    values_.clear();
    path_ = writableDir;
    if (!path_.empty() && path_.back() != '/') path_ += '/';
    path_ += "settings.json";
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    in.close();
    nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::string aside = path_ + ".corrupt-" + std::to_string(Clock::current().now().milliseconds());
        std::rename(path_.c_str(), aside.c_str());
        ENGINE_LOG("SettingsStore: %s is not valid; moved to %s, using defaults", path_.c_str(),
                   aside.c_str());
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it->is_number()) {
            // A number a float cannot hold would turn into infinity, which the next flush cannot write.
            double v = it->get<double>();
            if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
                ENGINE_LOG("SettingsStore: %s of %s is out of range; ignored", it.key().c_str(),
                           path_.c_str());
                continue;
            }
            values_[it.key()] = Value{false, static_cast<float>(v), {}};
        } else if (it->is_string()) {
            values_[it.key()] = Value{true, 0, it->get<std::string>()};
        }
    }
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() || it->second.isText ? defaultValue : it->second.number;
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() || !it->second.isText ? defaultValue : it->second.text;
}

bool SettingsStore::has(const std::string& key) const {
    return values_.count(key) != 0;
}

void SettingsStore::setFloat(const std::string& key, float value) {
    values_[key] = Value{false, value, {}};
}
void SettingsStore::setString(const std::string& key, const std::string& value) {
    values_[key] = Value{true, 0, value};
}
void SettingsStore::clear() {
    values_.clear();
}

bool SettingsStore::flush() {
    if (path_.empty()) return false;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        if (v.isText) {
            doc[k] = v.text;
        } else {
            doc[k] = v.number;
        }
    }
    if (!FileSystem::writeFileAtomically(path_, doc.dump(2) + "\n")) {
        ENGINE_LOG("SettingsStore: cannot write %s", path_.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
