// Apple XML property lists as sprite sheets and particle files use them: a tree of dicts (keys kept in file
// order), arrays, strings, integers, reals and booleans. Parsing is strict: anything else is rejected.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class PropertyList {
  public:
    enum class Type { String, Integer, Real, Boolean, Array, Dict };
    using Entry = std::pair<std::string, PropertyList>;

    // Parses a whole document (<plist> with one value). On failure returns nothing and, when error is given,
    // says why.
    static std::optional<PropertyList> parse(const std::string& xml, std::string* error = nullptr);
    // Reads and parses a file through the FileSystem; logs one line naming the file when it fails.
    static std::optional<PropertyList> load(const std::string& path);

    static PropertyList makeString(std::string s);
    static PropertyList makeInteger(int64_t v);
    static PropertyList makeReal(double v);
    static PropertyList makeBoolean(bool v);
    static PropertyList makeArray(std::vector<PropertyList> items);
    static PropertyList makeDict(std::vector<Entry> entries);

    Type type() const { return type_; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

    // A dict's member by key, or null (also when this is not a dict).
    const PropertyList* find(const std::string& key) const;
    // A dict's members in file order (empty for other types).
    const std::vector<Entry>& entries() const { return entries_; }
    // An array's items (empty for other types).
    const std::vector<PropertyList>& items() const { return items_; }

    // The text of a string value; fallback for other types.
    std::string asString(const std::string& fallback = {}) const;
    // Integers and reals as a number, and strings whose whole text is a number; fallback otherwise.
    double asNumber(double fallback = 0) const;
    // Booleans; integers are true when not zero; fallback otherwise.
    bool asBool(bool fallback = false) const;

    // Shorthands for a dict's members: the member converted as above, or the fallback when it is missing.
    std::string stringFor(const std::string& key, const std::string& fallback = {}) const;
    double numberFor(const std::string& key, double fallback = 0) const;
    bool boolFor(const std::string& key, bool fallback = false) const;

  private:
    Type type_ = Type::String;
    std::string text_;
    int64_t integer_ = 0;
    double real_ = 0;
    bool boolean_ = false;
    std::vector<PropertyList> items_;
    std::vector<Entry> entries_;
};

}  // namespace engine
