# The browser build: emscripten's own CMake toolchain (Debian's emscripten package), WebAssembly exceptions, and
# the dependency sysroot that scripts/web/sysroot.sh builds (Bullet, SDL2, FreeType, fmt, SQLite, stb, glm,
# nlohmann-json). Used by the "web" preset; scripts/build-web.sh builds the sysroot first.
find_program(PEDALWING_EMCC emcc REQUIRED)
file(REAL_PATH "${PEDALWING_EMCC}" emcc_file)
get_filename_component(emscripten_root "${emcc_file}" DIRECTORY)
include("${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

set(PEDALWING_WEB_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build/web-sysroot" CACHE PATH
    "The dependencies built for WebAssembly (scripts/web/sysroot.sh)")
get_filename_component(PEDALWING_WEB_SYSROOT "${PEDALWING_WEB_SYSROOT}" ABSOLUTE)
if(NOT EXISTS "${PEDALWING_WEB_SYSROOT}/.key")
  message(FATAL_ERROR "No web sysroot in ${PEDALWING_WEB_SYSROOT}: run bash scripts/build-web.sh")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${PEDALWING_WEB_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${PEDALWING_WEB_SYSROOT}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Native WebAssembly exceptions (every current phone browser has them): far cheaper than emulating them in JS.
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
# Its libc++ has coroutines only as <experimental/coroutine> (engine/core/Coroutine.h), which clang 14 calls
# deprecated.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
