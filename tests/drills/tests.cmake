# The drills run the real program, so it is built with them; they read the record with the SQLite API.
target_link_libraries(${name} PRIVATE PkgConfig::SQLITE3)
add_dependencies(${name} tessarind)
