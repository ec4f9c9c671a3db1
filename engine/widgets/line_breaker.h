// Breaks UTF-8 text into lines that fit a width: at explicit line breaks, after spaces, and between CJK
// characters (which carry no spaces), keeping closing punctuation off the start of a line. A word wider than
// the line is cut between characters. Also decodes UTF-8 for the labels.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class LineBreaker {
  public:
    // Width of a piece of text in points.
    using Measure = std::function<float(const std::string& text)>;

    // The lines of text; maxWidth <= 0 breaks only at '\n'.
    static std::vector<std::string> wrap(const std::string& text, float maxWidth, const Measure& measure);

    // The code points of UTF-8 text; malformed bytes become U+FFFD.
    static std::u32string decode(const std::string& text);
};

}  // namespace engine
