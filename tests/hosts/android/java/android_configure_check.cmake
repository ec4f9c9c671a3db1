# Configures the TESSARIND_ANDROID build on this machine, which has no NDK and none of the fetched sources, over
# a stand-in of hosts/android/deps whose SDL libraries are the system's, then builds the engine's services and
# its SDL backends there: the Android branch of the CMake files parses and generates, every target it names
# exists, libcurl is neither linked nor compiled, and the HTTP client builds without it.
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P android_configure_check.cmake
foreach(var SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
set(deps ${WORK_DIR}/deps)

# SDL2 and its companions as the targets their own builds define, over the system's libraries.
function(stand_in dir content)
  file(WRITE ${deps}/${dir}/CMakeLists.txt "cmake_minimum_required(VERSION 3.16)\n${content}\n")
endfunction()
stand_in(SDL2 "project(SDL2 C)
find_package(PkgConfig REQUIRED)
pkg_check_modules(sdl2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
add_library(SDL2::SDL2 ALIAS PkgConfig::sdl2)")
foreach(lib image ttf mixer)
  stand_in(SDL2_${lib} "project(SDL2_${lib} C)
find_package(PkgConfig REQUIRED)
pkg_check_modules(sdl2_${lib} REQUIRED IMPORTED_TARGET GLOBAL SDL2_${lib})
add_library(SDL2_${lib}::SDL2_${lib} ALIAS PkgConfig::sdl2_${lib})")
endforeach()
stand_in(SDL2_ttf/external/freetype "")
stand_in(SDL2_ttf/external/harfbuzz "")
file(WRITE ${deps}/sqlite/sqlite3.c "/* stand-in: never compiled by this check */\n")
file(WRITE ${deps}/tinyxml2/tinyxml2.cpp "/* stand-in: never compiled by this check */\n")
file(WRITE ${deps}/json/include/nlohmann/json.hpp "#include \"/usr/include/nlohmann/json.hpp\"\n")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G Ninja -DTESSARIND_ANDROID=ON
                        -DTESSARIND_ANDROID_DEPS=${deps} -DCMAKE_BUILD_TYPE=Release
                RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the Android configuration does not configure:\n${out}")
endif()
foreach(target tessarind_android tessarind_engine_services tessarind_engine_sdl tessarind_game_app)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build --target help OUTPUT_VARIABLE targets)
  if(NOT targets MATCHES "${target}:")
    message(FATAL_ERROR "the Android configuration has no target ${target}")
  endif()
endforeach()
file(READ ${WORK_DIR}/build/build.ninja ninja)
if(ninja MATCHES "curl")
  message(FATAL_ERROR "the Android configuration still compiles or links libcurl")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build --target tessarind_engine_services
                        tessarind_engine_sdl
                RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the engine's services and SDL backends do not build in the Android configuration:\n${out}")
endif()
message(STATUS "the Android configuration configures and builds the engine's services without libcurl, and its SDL backends")
