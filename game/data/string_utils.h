// Conversions between text and numbers, the delimiter splitter and its list codecs, the joiners that write
// lists back, and three display formatters. Stateless; reached as a singleton like every manager.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/singleton.h"

// The in-memory form of the battlefield progress column: key → list, iterated in ascending key order.
using IntMap = std::map<int, std::vector<int>>;

class StringUtils : public Singleton<StringUtils> {
  public:
    bool init() { return true; }

    // Standard decimal parsing: leading blanks skipped, optional sign, digits up to the first other
    // character, no digits gives 0. Values outside the type's range saturate (atoi's overflow is undefined).
    static int stringToInt(std::string_view text);
    static int stringToInt(const char* text) { return stringToInt(std::string_view(text ? text : "")); }
    static int stringToInt(const std::string& text) { return stringToInt(std::string_view(text)); }
    static int64_t stringToInt64(std::string_view text);
    static int64_t stringToInt64(const char* text) {
        return stringToInt64(std::string_view(text ? text : ""));
    }
    static int64_t stringToInt64(const std::string& text) { return stringToInt64(std::string_view(text)); }
    // Parsed as a double the way strtod does, then narrowed.
    static float stringToFloat(std::string_view text);
    static float stringToFloat(const char* text) { return stringToFloat(std::string_view(text ? text : "")); }
    static float stringToFloat(const std::string& text) { return stringToFloat(std::string_view(text)); }
    static std::string intToString(int value);
    static std::string int64ToString(int64_t value);

    // Cuts text at every run of the delimiter characters; never yields an empty piece. Any length.
    static std::vector<std::string> getVector(std::string_view text, std::string_view delimiters);
    static std::vector<std::vector<std::string>> getStringVectorFromString(std::string_view text,
                                                                           std::string_view outer,
                                                                           std::string_view inner);
    static std::vector<int> getIntVectorFromString(std::string_view text, std::string_view delimiters);
    static std::vector<std::vector<int>> getIntVectorFromString(std::string_view text, std::string_view outer,
                                                                std::string_view inner);
    static std::vector<float> getFloatVectorFromString(std::string_view text, std::string_view delimiters);
    // For each outer piece: the first inner number is the key, the rest its list; a later key replaces.
    static IntMap getIntMapFromString(std::string_view text, std::string_view outer, std::string_view inner);

    // "%d" joined by "_"; empty list → empty text.
    static std::string intVectorToString(const std::vector<int>& list);
    // key_n1_n2 entries in ascending key order joined by "|"; a key with an empty list is the key alone.
    static std::string intMapToString(const IntMap& map);

    // Short amount with the unit 万: 9999 → "9999", 40000 → "4万", 15000 → "1.5万", 12500 → "1.25万".
    static std::string numToString(int amount);
    // "%02d:%02d" or, with hours, "%02d:%02d:%02d"; days are dropped.
    static std::string dountDownToString(int64_t milliseconds);
    // The text cut into three-byte pieces, each followed by "\n" (one CJK character per line).
    static std::string addEnter(std::string_view text);

  private:
    friend class Singleton<StringUtils>;
    StringUtils() = default;
};
