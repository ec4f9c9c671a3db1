// Property-list parsing on top of tinyxml2, and typed access to the values.
#include "engine/resources/property_list.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/resources/file_system.h"

namespace engine {
namespace {

const char* textOf(const tinyxml2::XMLElement* e) {
    const char* t = e->GetText();
    return t ? t : "";
}

bool isBlank(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    return *s == '\0';
}

// Whole-text number conversions: surrounding blanks are allowed, anything else is not.
bool toInteger(const char* s, int64_t& out) {
    if (isBlank(s)) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    if (errno != 0 || !isBlank(end)) return false;
    out = v;
    return true;
}

bool toReal(const char* s, double& out) {
    if (isBlank(s)) return false;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (!isBlank(end)) return false;
    out = v;
    return true;
}

class Parser {
  public:
    std::string error;

    std::optional<PropertyList> value(const tinyxml2::XMLElement* e) {
        const char* name = e->Name();
        if (std::strcmp(name, "string") == 0) return PropertyList::makeString(textOf(e));
        if (std::strcmp(name, "integer") == 0) {
            int64_t v = 0;
            if (!toInteger(textOf(e), v)) return fail(e, "bad integer");
            return PropertyList::makeInteger(v);
        }
        if (std::strcmp(name, "real") == 0) {
            double v = 0;
            if (!toReal(textOf(e), v)) return fail(e, "bad real");
            return PropertyList::makeReal(v);
        }
        if (std::strcmp(name, "true") == 0) return PropertyList::makeBoolean(true);
        if (std::strcmp(name, "false") == 0) return PropertyList::makeBoolean(false);
        if (std::strcmp(name, "array") == 0) {
            std::vector<PropertyList> items;
            for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
                auto v = value(c);
                if (!v) return std::nullopt;
                items.push_back(std::move(*v));
            }
            return PropertyList::makeArray(std::move(items));
        }
        if (std::strcmp(name, "dict") == 0) return dict(e);
        return fail(e, "unknown element");
    }

  private:
    std::optional<PropertyList> dict(const tinyxml2::XMLElement* e) {
        std::vector<PropertyList::Entry> entries;
        for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            if (std::strcmp(c->Name(), "key") != 0) return fail(c, "dict member without a key");
            const tinyxml2::XMLElement* v = c->NextSiblingElement();
            if (!v) return fail(c, "key without a value");
            auto parsed = value(v);
            if (!parsed) return std::nullopt;
            std::string key = textOf(c);
            // A repeated key replaces the earlier value, as property-list readers do.
            bool replaced = false;
            for (auto& entry : entries) {
                if (entry.first == key) {
                    entry.second = std::move(*parsed);
                    replaced = true;
                    break;
                }
            }
            if (!replaced) entries.emplace_back(std::move(key), std::move(*parsed));
            c = v;
        }
        return PropertyList::makeDict(std::move(entries));
    }

    std::optional<PropertyList> fail(const tinyxml2::XMLElement* e, const char* why) {
        error = std::string(why) + " <" + e->Name() + "> at line " + std::to_string(e->GetLineNum());
        return std::nullopt;
    }
};

}  // namespace

std::optional<PropertyList> PropertyList::parse(const std::string& xml, std::string* error) {
    tinyxml2::XMLDocument doc;
    auto setError = [&](std::string why) {
        if (error) *error = std::move(why);
    };
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        setError(std::string("XML error: ") + doc.ErrorStr());
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "plist") != 0) {
        setError("the root element is not <plist>");
        return std::nullopt;
    }
    const tinyxml2::XMLElement* top = root->FirstChildElement();
    if (!top || top->NextSiblingElement()) {
        setError("<plist> must hold exactly one value");
        return std::nullopt;
    }
    Parser parser;
    auto result = parser.value(top);
    if (!result) setError(parser.error);
    return result;
}

std::optional<PropertyList> PropertyList::load(const std::string& path) {
    std::string error;
    auto text = FileSystem::getInstance()->readText(path, &error);
    if (!text) {
        ENGINE_LOG("PropertyList: cannot read %s (%s)", path.c_str(), error.c_str());
        return std::nullopt;
    }
    auto result = parse(*text, &error);
    if (!result) ENGINE_LOG("PropertyList: %s is malformed: %s", path.c_str(), error.c_str());
    return result;
}

PropertyList PropertyList::makeString(std::string s) {
    PropertyList p;
    p.type_ = Type::String;
    p.text_ = std::move(s);
    return p;
}

PropertyList PropertyList::makeInteger(int64_t v) {
    PropertyList p;
    p.type_ = Type::Integer;
    p.integer_ = v;
    return p;
}

PropertyList PropertyList::makeReal(double v) {
    PropertyList p;
    p.type_ = Type::Real;
    p.real_ = v;
    return p;
}

PropertyList PropertyList::makeBoolean(bool v) {
    PropertyList p;
    p.type_ = Type::Boolean;
    p.boolean_ = v;
    return p;
}

PropertyList PropertyList::makeArray(std::vector<PropertyList> items) {
    PropertyList p;
    p.type_ = Type::Array;
    p.items_ = std::move(items);
    return p;
}

PropertyList PropertyList::makeDict(std::vector<Entry> entries) {
    PropertyList p;
    p.type_ = Type::Dict;
    p.entries_ = std::move(entries);
    return p;
}

const PropertyList* PropertyList::find(const std::string& key) const {
    for (const auto& e : entries_) {
        if (e.first == key) return &e.second;
    }
    return nullptr;
}

std::string PropertyList::asString(const std::string& fallback) const {
    return type_ == Type::String ? text_ : fallback;
}

double PropertyList::asNumber(double fallback) const {
    switch (type_) {
        case Type::Integer:
            return static_cast<double>(integer_);
        case Type::Real:
            return real_;
        case Type::String: {
            double v = 0;
            return toReal(text_.c_str(), v) ? v : fallback;
        }
        default:
            return fallback;
    }
}

bool PropertyList::asBool(bool fallback) const {
    if (type_ == Type::Boolean) return boolean_;
    if (type_ == Type::Integer) return integer_ != 0;
    return fallback;
}

std::string PropertyList::stringFor(const std::string& key, const std::string& fallback) const {
    const PropertyList* v = find(key);
    return v ? v->asString(fallback) : fallback;
}

double PropertyList::numberFor(const std::string& key, double fallback) const {
    const PropertyList* v = find(key);
    return v ? v->asNumber(fallback) : fallback;
}

bool PropertyList::boolFor(const std::string& key, bool fallback) const {
    const PropertyList* v = find(key);
    return v ? v->asBool(fallback) : fallback;
}

}  // namespace engine
