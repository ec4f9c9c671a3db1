// Linked into the test and benchmark programs (never the hosts, which install the backends themselves): the
// SDL backends are installed before main, so every program and every test of it decodes images, draws text
// and reads files as the game does.
#include "engine/backends/sdl/sdl_backends.h"

namespace {

const bool installed = [] {
    engine::installSdlBackends();
    return true;
}();

}  // namespace
