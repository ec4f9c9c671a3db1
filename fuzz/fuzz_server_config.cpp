// Fuzzes the reader of the downloaded server configuration: the input is the saved file, and the version
// check's questions are asked of it.
#include <cstdint>
#include <string>

#include "engine/resources/file_system.h"
#include "fuzz_support.h"
#include "game/platform/server_rule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = fuzz::setUp();
    if (!fuzz::writeFile(dir + ServerRule::kFileName, data, size)) return 0;
    ServerRule* rule = ServerRule::getInstance();
    rule->getVersion();
    rule->getNewVersionUrl();
    rule->getServerAttribute("");
    return 0;
}
