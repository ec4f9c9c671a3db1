# The scripts' tests run the scripts on the real program, so it is built with them; they read its JSON figures
# with nlohmann/json.
target_link_libraries(${name} PRIVATE nlohmann_json::nlohmann_json)
add_dependencies(${name} tessarind)
