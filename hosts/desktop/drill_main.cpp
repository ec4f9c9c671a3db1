// The drills' build of the desktop program: the shipped program's entry with one test hook more, which has
// the program killed at a chosen step of setting a damaged record aside (TESSARIND_DRILL_KILL_AT=N, the Nth
// step). It is built with the tests only, so the installed and packaged program carries no such hook.
#include <csignal>
#include <cstdlib>

#include "game/record/sql_manager.h"
#include "hosts/app/game_main.h"

int main(int argc, char** argv) {
    if (const char* at = std::getenv("TESSARIND_DRILL_KILL_AT"); at && *at) {
        SQLManager::setSetAsideStepHook([n = std::atoi(at), count = 0]() mutable {
            if (++count == n) std::raise(SIGKILL);
        });
    }
    return gameMain(argc, argv);
}
