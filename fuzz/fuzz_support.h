// Set-up shared by the fuzz programs: a silent log, a scratch directory per process, the shipped content as
// the resource root, and writing one input to a file the reader under test then opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Once per process: silences the engine log, points the resource root at the shipped content and the
// writable directory at a fresh scratch directory. Returns the scratch directory (ends with '/').
const std::string& setUp();
// Writes the bytes to path (truncating); false when it cannot.
bool writeFile(const std::string& path, const uint8_t* data, size_t size);

}  // namespace fuzz

// Reaches a private member without changing the class: an explicit instantiation may name private members,
// and the instantiation stores the member pointer where the fuzz program can use it. Used to give the rule
// classes a fresh table cache for every input.
template <typename Tag, typename Tag::type M>
struct MemberAccess {
    friend typename Tag::type memberOf(Tag) { return M; }
};
