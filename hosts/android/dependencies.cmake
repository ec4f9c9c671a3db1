# The Android library's dependencies, built from the sources hosts/android/fetch-deps unpacked into
# hosts/android/deps (pinned versions, checked sums), for the TESSARIND_ANDROID configuration the Gradle
# project runs once per ABI. SDL2 and its three companions are shared libraries, as SDL's Java activity loads
# them (TessarindActivity names them in order); SQLite, tinyxml2 and nlohmann/json are built into
# libtessarind.so. The result stands in for what the desktop build finds through pkg-config, under the same
# target names, so the engine and the game build unchanged.
set(TESSARIND_ANDROID_DEPS ${CMAKE_CURRENT_LIST_DIR}/deps CACHE PATH
    "Where hosts/android/fetch-deps unpacked the Android library's dependencies")
set(deps ${TESSARIND_ANDROID_DEPS})
foreach(marker SDL2/CMakeLists.txt SDL2_image/CMakeLists.txt SDL2_ttf/CMakeLists.txt
               SDL2_ttf/external/freetype/CMakeLists.txt SDL2_ttf/external/harfbuzz/CMakeLists.txt
               SDL2_mixer/CMakeLists.txt sqlite/sqlite3.c tinyxml2/tinyxml2.cpp json/include/nlohmann/json.hpp)
  if(NOT EXISTS ${deps}/${marker})
    message(FATAL_ERROR "${deps}/${marker} is missing: run hosts/android/fetch-deps first")
  endif()
endforeach()

# Options of the dependencies' own builds, fixed in the cache before each is added.
macro(tessarind_dependency_options)
  foreach(setting ${ARGN})
    string(REPLACE "=" ";" pair ${setting})
    list(GET pair 0 key)
    list(GET pair 1 value)
    set(${key} ${value} CACHE STRING "Set by hosts/android/dependencies.cmake" FORCE)
  endforeach()
endmacro()

set(BUILD_SHARED_LIBS ON)
# SDL2 itself; the game defines SDL_main, so no SDL2main.
tessarind_dependency_options(SDL_SHARED=ON SDL_STATIC=OFF SDL_TEST=OFF SDL_TESTS=OFF SDL2_DISABLE_INSTALL=ON
                             SDL2_DISABLE_UNINSTALL=ON SDL2_DISABLE_SDL2MAIN=ON)
add_subdirectory(${deps}/SDL2 ${CMAKE_BINARY_DIR}/deps/SDL2 EXCLUDE_FROM_ALL)
if(NOT TARGET SDL2::SDL2)  # the name its companions look for (SDL 2.30 defines it; older ones did not)
  add_library(SDL2::SDL2 ALIAS SDL2)
endif()

# PNG (and JPEG) through the stb_image inside SDL2_image: no image library of its own.
tessarind_dependency_options(SDL2IMAGE_VENDORED=OFF SDL2IMAGE_DEPS_SHARED=OFF SDL2IMAGE_BACKEND_STB=ON
                             SDL2IMAGE_AVIF=OFF SDL2IMAGE_JXL=OFF SDL2IMAGE_TIF=OFF SDL2IMAGE_WEBP=OFF
                             SDL2IMAGE_SAMPLES=OFF SDL2IMAGE_TESTS=OFF SDL2IMAGE_INSTALL=OFF)
add_subdirectory(${deps}/SDL2_image ${CMAKE_BINARY_DIR}/deps/SDL2_image EXCLUDE_FROM_ALL)

# The game's sounds are MP3 (dr_mp3, inside SDL2_mixer) and WAV; every other codec is off.
tessarind_dependency_options(SDL2MIXER_VENDORED=OFF SDL2MIXER_DEPS_SHARED=OFF SDL2MIXER_CMD=OFF
                             SDL2MIXER_MP3=ON SDL2MIXER_MP3_DRMP3=ON SDL2MIXER_MP3_MPG123=OFF SDL2MIXER_WAVE=ON
                             SDL2MIXER_FLAC=OFF SDL2MIXER_GME=OFF SDL2MIXER_MOD=OFF SDL2MIXER_MIDI=OFF
                             SDL2MIXER_OPUS=OFF SDL2MIXER_VORBIS=OFF SDL2MIXER_WAVPACK=OFF SDL2MIXER_SAMPLES=OFF
                             SDL2MIXER_INSTALL=OFF)
add_subdirectory(${deps}/SDL2_mixer ${CMAKE_BINARY_DIR}/deps/SDL2_mixer EXCLUDE_FROM_ALL)

# TrueType text with FreeType and HarfBuzz from SDL2_ttf's external/ folder, where fetch-deps unpacked them.
tessarind_dependency_options(SDL2TTF_VENDORED=ON SDL2TTF_HARFBUZZ=ON SDL2TTF_SAMPLES=OFF SDL2TTF_INSTALL=OFF)
add_subdirectory(${deps}/SDL2_ttf ${CMAKE_BINARY_DIR}/deps/SDL2_ttf EXCLUDE_FROM_ALL)
set(BUILD_SHARED_LIBS OFF)

add_library(tessarind_sqlite3 STATIC ${deps}/sqlite/sqlite3.c)
target_include_directories(tessarind_sqlite3 SYSTEM PUBLIC ${deps}/sqlite)
target_compile_definitions(tessarind_sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)

add_library(tessarind_tinyxml2 STATIC ${deps}/tinyxml2/tinyxml2.cpp)
target_include_directories(tessarind_tinyxml2 SYSTEM PUBLIC ${deps}/tinyxml2)

add_library(tessarind_nlohmann_json INTERFACE)
target_include_directories(tessarind_nlohmann_json SYSTEM INTERFACE ${deps}/json/include)

find_package(Threads REQUIRED)

# The names the desktop build gets from pkg-config and from nlohmann/json's package.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
                      SDL2_mixer::SDL2_mixer)
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::SQLITE3 INTERFACE tessarind_sqlite3)
add_library(PkgConfig::TINYXML2 INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::TINYXML2 INTERFACE tessarind_tinyxml2)
add_library(nlohmann_json::nlohmann_json ALIAS tessarind_nlohmann_json)
