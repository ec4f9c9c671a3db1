// Conversions, the splitter, joiners and display formatters.
#include "game/data/string_utils.h"

#include <cerrno>
#include <cfloat>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atoll without its undefined overflow: saturates at the 64-bit range.
int64_t parseDecimal(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && isBlank(t[i])) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    uint64_t magnitude = 0;
    bool overflow = false;
    const uint64_t limit = negative ? static_cast<uint64_t>(INT64_MAX) + 1 : static_cast<uint64_t>(INT64_MAX);
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        uint64_t digit = static_cast<uint64_t>(t[i] - '0');
        if (overflow || magnitude > (limit - digit) / 10) {
            overflow = true;
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (overflow) return negative ? INT64_MIN : INT64_MAX;
    if (negative)
        return magnitude == static_cast<uint64_t>(INT64_MAX) + 1 ? INT64_MIN
                                                                 : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
}
}  // namespace

int StringUtils::stringToInt(std::string_view text) {
    int64_t v = parseDecimal(text);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int64_t StringUtils::stringToInt64(std::string_view text) {
    return parseDecimal(text);
}

float StringUtils::stringToFloat(std::string_view text) {
    // strtod needs a terminated string; the common short cell fits on the stack.
    char small[64];
    std::string big;
    const char* p;
    if (text.size() < sizeof small) {
        text.copy(small, text.size());
        small[text.size()] = '\0';
        p = small;
    } else {
        big.assign(text);
        p = big.c_str();
    }
    double d = std::strtod(p, nullptr);
    if (std::isnan(d)) return static_cast<float>(d);
    if (d > static_cast<double>(FLT_MAX)) return INFINITY;
    if (d < -static_cast<double>(FLT_MAX)) return -INFINITY;
    return static_cast<float>(d);
}

std::string StringUtils::intToString(int value) {
    return std::to_string(value);
}
std::string StringUtils::int64ToString(int64_t value) {
    return std::to_string(value);
}

std::vector<std::string> StringUtils::getVector(std::string_view text, std::string_view delimiters) {
    std::vector<std::string> pieces;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = delimiters.empty() ? pos : text.find_first_not_of(delimiters, pos);
        if (start == std::string_view::npos) break;
        size_t end = delimiters.empty() ? std::string_view::npos : text.find_first_of(delimiters, start);
        if (end == std::string_view::npos) end = text.size();
        pieces.emplace_back(text.substr(start, end - start));
        pos = end;
    }
    return pieces;
}

std::vector<std::vector<std::string>> StringUtils::getStringVectorFromString(std::string_view text,
                                                                             std::string_view outer,
                                                                             std::string_view inner) {
    std::vector<std::vector<std::string>> result;
    for (const auto& piece : getVector(text, outer)) result.push_back(getVector(piece, inner));
    return result;
}

std::vector<int> StringUtils::getIntVectorFromString(std::string_view text, std::string_view delimiters) {
    std::vector<int> result;
    for (const auto& piece : getVector(text, delimiters)) result.push_back(stringToInt(piece));
    return result;
}

std::vector<std::vector<int>> StringUtils::getIntVectorFromString(std::string_view text,
                                                                  std::string_view outer,
                                                                  std::string_view inner) {
    std::vector<std::vector<int>> result;
    for (const auto& piece : getVector(text, outer)) result.push_back(getIntVectorFromString(piece, inner));
    return result;
}

std::vector<float> StringUtils::getFloatVectorFromString(std::string_view text, std::string_view delimiters) {
    std::vector<float> result;
    for (const auto& piece : getVector(text, delimiters)) result.push_back(stringToFloat(piece));
    return result;
}

IntMap StringUtils::getIntMapFromString(std::string_view text, std::string_view outer,
                                        std::string_view inner) {
    IntMap result;
    for (const auto& piece : getVector(text, outer)) {
        std::vector<int> numbers = getIntVectorFromString(piece, inner);
        if (numbers.empty()) continue;  // an outer piece made only of inner delimiters
        result[numbers.front()] = std::vector<int>(numbers.begin() + 1, numbers.end());
    }
    return result;
}

std::string StringUtils::intVectorToString(const std::vector<int>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += '_';
        out += std::to_string(list[i]);
    }
    return out;
}

std::string StringUtils::intMapToString(const IntMap& map) {
    std::string out;
    for (const auto& [key, list] : map) {
        if (!out.empty()) out += '|';
        out += std::to_string(key);
        for (int v : list) {
            out += '_';
            out += std::to_string(v);
        }
    }
    return out;
}

std::string StringUtils::numToString(int amount) {
    if (amount <= 9999) return std::to_string(amount);
    float f = static_cast<float>(amount) / 10000.0f;
    char buf[64];
    std::snprintf(buf, sizeof buf,
                  amount % 10000 == 0  ? "%.0f万"
                  : amount % 1000 == 0 ? "%.1f万"
                                       : "%.2f万",
                  static_cast<double>(f));
    return buf;
}

std::string StringUtils::dountDownToString(int64_t milliseconds) {
    int64_t s = milliseconds / 1000;
    // The time of day of a UTC conversion: floor modulo, so negative times wrap like gmtime does.
    int64_t ofDay = ((s % 86400) + 86400) % 86400;
    int hour = static_cast<int>(ofDay / 3600), minute = static_cast<int>(ofDay / 60 % 60),
        second = static_cast<int>(ofDay % 60);
    char buf[32];
    if (hour > 0) {
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
    } else {
        std::snprintf(buf, sizeof buf, "%02d:%02d", minute, second);
    }
    return buf;
}

std::string StringUtils::addEnter(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 3 + 1);
    for (size_t i = 0; i < text.size(); i += 3) {
        out.append(text.substr(i, 3));
        out += '\n';
    }
    return out;
}
