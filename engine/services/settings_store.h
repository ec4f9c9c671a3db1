// A small key-value store of floats and texts, kept as settings.json in the writable directory. Only a
// regular file of at most 1 MiB is read; one that is not, or cannot be parsed, is set aside with a suffix and
// the defaults are used. A file that cannot be read (rights, an I/O error twice) is left alone and not
// written over during the session: nothing says it is bad. A number no double can hold drops its key only;
// keys of other JSON types (booleans, null, arrays, objects) are kept as they are and written back. The
// packaged defaults (a JSON object among the assets) answer for every key the store does not hold; they are
// never written to settings.json.
#pragma once

#include <map>
#include <string>

namespace engine {

class SettingsStore {
  public:
    static SettingsStore* getInstance();

    // Where the packaged defaults lie under the resource root.
    static constexpr const char* kPackagedDefaults = "settings/defaults.json";

    // Loads dir + "settings.json" (a missing file is an empty store). Values already set are replaced.
    void load(const std::string& writableDir);
    // Reads the packaged defaults from the resource root (numbers and texts; other values are ignored);
    // defaults already read are replaced. A missing or malformed file leaves no defaults and is logged.
    void loadDefaults(const std::string& assetPath);
    float getFloat(const std::string& key, float defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    // Whether the store itself holds the key (a packaged default does not count).
    bool has(const std::string& key) const;
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    // Writes the store with a temporary file and a rename. Returns false (and logs) when it cannot, or when
    // the file found at load could not be read.
    bool flush();
    // Drops the values held and the packaged defaults.
    void clear();

  private:
    enum class Kind { Number, Text, Other };
    struct Value {
        Kind kind = Kind::Number;
        float number = 0;
        std::string text;  // the text; for Other, and for a number as read from the file, the value's JSON
    };
    // The value held for the key, else its packaged default; null when neither is there.
    const Value* find(const std::string& key) const;

    std::map<std::string, Value> values_;
    std::map<std::string, Value> defaults_;
    std::string path_;
    bool unreadable_ = false;  // the file at path_ could not be read; it is not written over
};

}  // namespace engine
