# The drills run the real program, so it is built with them, and the drills' program with its kill hook
# (hosts/desktop) for the drill that kills at chosen steps; they read the record with the SQLite API.
target_link_libraries(${name} PRIVATE PkgConfig::SQLITE3)
add_dependencies(${name} tessarind tessarind_drill)
target_compile_definitions(${name} PRIVATE TESSARIND_DRILL_PROGRAM="$<TARGET_FILE:tessarind_drill>")
# They start the real program many times and time kills against its start-up: run alone, so that the other
# tests' load does not push the start-up past the drills' moments.
set(run_serial TRUE)
# Each drill starts the real program in processes of their own and shares nothing in this one; they are not
# run whole a second time.
set(run_whole FALSE)
