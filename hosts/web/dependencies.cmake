# The browser build's dependencies: the static WebAssembly libraries scripts/web/build-deps built from Debian's
# source packages into TESSARIND_WEB_PREFIX (outside the work tree). They stand in for what the desktop build
# finds through pkg-config, under the same target names, so the engine and the game build unchanged. Linked by
# path: emcc would take -lSDL2_mixer and its kind for its ports, which download.
set(TESSARIND_WEB_PREFIX "" CACHE PATH "Where scripts/web/build-deps installed the WebAssembly libraries")
set(p ${TESSARIND_WEB_PREFIX})
if(NOT EXISTS ${p}/.complete)
  message(FATAL_ERROR "No WebAssembly libraries in '${p}': run scripts/web/build-deps (make web does)")
endif()

add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::SDL2 INTERFACE ${p}/include/SDL2 ${p}/include)
# In link order: each library before the ones it uses.
set(sdl_libs SDL2_ttf harfbuzz freetype SDL2_mixer vorbisfile vorbis ogg SDL2_image png16 jpeg z SDL2)
foreach(lib ${sdl_libs})
  target_link_libraries(PkgConfig::SDL2 INTERFACE ${p}/lib/lib${lib}.a)
endforeach()

add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::SQLITE3 INTERFACE ${p}/include)
target_link_libraries(PkgConfig::SQLITE3 INTERFACE ${p}/lib/libsqlite3.a)

add_library(PkgConfig::TINYXML2 INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::TINYXML2 INTERFACE ${p}/include)
target_link_libraries(PkgConfig::TINYXML2 INTERFACE ${p}/lib/libtinyxml2.a)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${p}/include)

# The game's own threads (HTTP, the texture loader, the launch preload, the record's log keeper) run as web
# workers: every object is compiled for shared memory, like the libraries.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_compile_options(-pthread)
add_link_options(-pthread)
