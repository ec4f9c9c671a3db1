// A small key-value store of floats and texts, kept as settings.json in the writable directory. A file that
// cannot be parsed is set aside with a suffix and the defaults are used.
#pragma once

#include <map>
#include <string>

namespace engine {

class SettingsStore {
  public:
    static SettingsStore* getInstance();

    // Loads dir + "settings.json" (a missing file is an empty store). Values already set are replaced.
    void load(const std::string& writableDir);
    float getFloat(const std::string& key, float defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    bool has(const std::string& key) const;
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    // Writes the store with a temporary file and a rename. Returns false (and logs) when it cannot.
    bool flush();
    void clear();

  private:
    struct Value {
        bool isText = false;
        float number = 0;
        std::string text;
    };
    std::map<std::string, Value> values_;
    std::string path_;
};

}  // namespace engine
