// Greedy line breaking over break opportunities, and UTF-8 decoding.
#include "engine/widgets/line_breaker.h"

#include <cstdint>

namespace engine {
namespace {

struct CodePoint {
    char32_t cp;
    size_t begin, end;  // byte range in the text
};

std::vector<CodePoint> split(const std::string& s) {
    std::vector<CodePoint> out;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<uint8_t>(s[i]);
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = 0xFFFD;
        if (len == 0 || i + len > s.size()) {
            len = 1;
        } else {
            cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
            bool ok = true;
            for (size_t k = 1; k < len; ++k) {
                auto c = static_cast<uint8_t>(s[i + k]);
                if ((c & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (c & 0x3F);
            }
            if (!ok) cp = 0xFFFD, len = 1;
        }
        out.push_back({cp, i, i + len});
        i += len;
    }
    return out;
}

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not begin a line.
bool isClosing(char32_t c) {
    static const std::u32string closing = U"，。！？；：、）》」』】〕…,.!?;:)]}%";
    return closing.find(c) != std::u32string::npos;
}

// Punctuation that must not end a line.
bool isOpening(char32_t c) {
    static const std::u32string opening = U"（《「『【〔([{";
    return opening.find(c) != std::u32string::npos;
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string trimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

// Cuts the paragraph into pieces between break opportunities; each piece keeps its trailing spaces.
std::vector<std::string> pieces(const std::string& text) {
    std::vector<CodePoint> cps = split(text);
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        bool last = i + 1 == cps.size();
        bool breakAfter = last;
        if (!last) {
            char32_t c = cps[i].cp, next = cps[i + 1].cp;
            if (c == ' ') {
                breakAfter = next != ' ';
            } else if ((isCjk(c) || isCjk(next)) && next != ' ') {
                breakAfter = !isClosing(next) && !isOpening(c);
            }
        }
        if (breakAfter) {
            out.push_back(text.substr(cps[start].begin, cps[i].end - cps[start].begin));
            start = i + 1;
        }
    }
    return out;
}

void wrapParagraph(const std::string& para, float maxWidth, const LineBreaker::Measure& measure,
                   std::vector<std::string>& lines) {
    std::string line;
    for (const std::string& piece : pieces(para)) {
        std::string candidate = line + piece;
        if (line.empty() || measure(trimRight(candidate)) <= maxWidth) {
            line = candidate;
        } else {
            lines.push_back(trimRight(line));
            line = trimLeft(piece);
        }
        // A piece wider than a whole line is cut between characters.
        while (measure(trimRight(line)) > maxWidth) {
            std::vector<CodePoint> cps = split(line);
            size_t fit = 1;
            while (fit < cps.size() && measure(line.substr(0, cps[fit].end)) <= maxWidth) ++fit;
            if (fit >= cps.size()) break;
            lines.push_back(line.substr(0, cps[fit - 1].end));
            line = trimLeft(line.substr(cps[fit - 1].end));
        }
    }
    lines.push_back(trimRight(line));
}

}  // namespace

std::vector<std::string> LineBreaker::wrap(const std::string& text, float maxWidth, const Measure& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (maxWidth > 0 && !para.empty()) {
            wrapParagraph(para, maxWidth, measure, lines);
        } else {
            lines.push_back(para);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::u32string LineBreaker::decode(const std::string& text) {
    std::u32string out;
    for (const CodePoint& c : split(text)) out.push_back(c.cp);
    return out;
}

}  // namespace engine
