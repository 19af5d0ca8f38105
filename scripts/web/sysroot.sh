#!/usr/bin/env bash
# Builds the libraries the browser build links, for WebAssembly, into a sysroot: Bullet, SDL2 (its emscripten
# backend), FreeType, fmt, SQLite and stb's image code, from the Debian source packages of the very versions
# this machine has installed for the native build; the glm, nlohmann-json and stb headers are copied from their
# packages. The result is keyed on those versions, the emscripten version and this script, so a second run with
# nothing changed returns at once and a change rebuilds it whole.
#
#   bash scripts/web/sysroot.sh SYSROOT
#
# The sources come through apt's ordinary client, from the source side of the archives this machine's own apt
# configuration names, kept in a private apt state under SYSROOT.work (nothing in /etc/apt is changed).
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 SYSROOT" >&2; exit 2; }
sysroot=$(realpath -m "$1")
work="$sysroot.work"
script="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
jobs=$(nproc)
((jobs > 8)) && jobs=8

# Source packages, named by the native -dev packages whose versions they must match.
libraries=(libbullet-dev libsdl2-dev libfreetype-dev libfmt-dev libsqlite3-dev)
headers=(libglm-dev nlohmann-json3-dev libstb-dev libopenal-dev)

source_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }
# The upstream part of a -dev package's version, for a .pc file: 1:1.19.1-2 -> 1.19.1.
upstream_version() { dpkg-query -W -f='${Version}' "$1" | sed -E 's/^[0-9]+://; s/[-+~].*//'; }
failed() {  # LOG: shows the end of a step's log and stops
  tail -n 30 "$1" >&2
  exit 1
}

key() {
  local package
  for package in "${libraries[@]}" "${headers[@]}"; do echo "$package $(source_of "$package")"; done
  emcc --version | sed -n 1p
  sha256sum <"$script" | cut -d' ' -f1
}

wanted=$(key)
if [[ -f $sysroot/.key && $(<"$sysroot/.key") == "$wanted" ]]; then
  echo "web sysroot: up to date ($sysroot)"
  exit 0
fi
echo "web sysroot: building into $sysroot"
started=$SECONDS
rm -rf "$work"
mkdir -p "$work"/{apt/lists/partial,apt/cache/archives/partial,apt/parts,src,build}
stage="$work/sysroot"

# --- sources ------------------------------------------------------------------------------------------------
# The machine's archives as source archives: one-line entries and deb822 files alike.
{
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $list ]] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
  done
} >"$work/apt/sources.list"
for file in /etc/apt/sources.list.d/*.sources; do
  [[ -f $file ]] && sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$work/apt/parts/$(basename "$file")"
done
apt_options=(-q -o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/parts"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" update >"$work/apt/update.log" 2>&1 || failed "$work/apt/update.log"
packages=()
for package in "${libraries[@]}"; do packages+=("$(source_of "$package")"); done
(cd "$work/src" && apt-get "${apt_options[@]}" source --download-only "${packages[@]}" >"$work/apt/source.log" 2>&1) ||
  failed "$work/apt/source.log"
for dsc in "$work"/src/*.dsc; do
  name=$(basename "$dsc" .dsc)
  dpkg-source -x "$dsc" "$work/src/${name%%_*}" >"$work/src/$name.log" 2>&1 || failed "$work/src/$name.log"
done
echo "web sysroot: sources ready ($((SECONDS - started)) s)"

export CFLAGS="-O2" CXXFLAGS="-O2 -fwasm-exceptions"
cmake_configure() {  # NAME SOURCE_DIR [CMAKE OPTIONS...]
  local name=$1 source=$2
  shift 2
  emcmake cmake -S "$source" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$stage" "$@" >"$work/build/$name.log" 2>&1 || failed "$work/build/$name.log"
}
cmake_make() {  # NAME [TARGETS...]
  local name=$1
  shift
  cmake --build "$work/build/$name" -j "$jobs" ${1:+--target "$@"} >>"$work/build/$name.log" 2>&1 ||
    failed "$work/build/$name.log"
}
cmake_build() {  # NAME SOURCE_DIR [CMAKE OPTIONS...] : configure, build and install one CMake project
  local t=$SECONDS
  cmake_configure "$@"
  cmake_make "$1"
  cmake --install "$work/build/$1" >>"$work/build/$1.log" 2>&1 || failed "$work/build/$1.log"
  echo "web sysroot: $1 built ($((SECONDS - t)) s)"
}
compile_all() {  # OUTPUT_DIR FLAGS... -- SOURCES... : compiles C sources in parallel into OUTPUT_DIR
  local out=$1
  shift
  local flags=()
  while [[ $1 != -- ]]; do flags+=("$1"); shift; done
  shift
  mkdir -p "$out"
  printf '%s\n' "$@" | OUT="$out" xargs -P "$jobs" -I{} \
    sh -c 'src=$1; shift; exec emcc "$@" -c "$src" -o "$OUT/$(echo "$src" | tr / _).o"' sh {} "${flags[@]}"
}

# --- Bullet: only the three libraries the physics layer links (all of Bullet takes twice as long) --------------
t=$SECONDS
bullet="$work/src/bullet"
cmake_configure bullet "$bullet" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_DOUBLE_PRECISION=OFF \
  -DBULLET2_MULTITHREADING=OFF
bullet_libraries=(BulletDynamics BulletCollision LinearMath)
cmake_make bullet "${bullet_libraries[@]}"
mkdir -p "$stage/lib/pkgconfig" "$stage/include/bullet"
for library in "${bullet_libraries[@]}"; do cp "$work/build/bullet/src/$library/lib$library.a" "$stage/lib/"; done
(cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$stage/include/bullet/" \;)
cat >"$stage/lib/pkgconfig/bullet.pc" <<EOF
prefix=$stage
includedir=\${prefix}/include/bullet
libdir=\${prefix}/lib

Name: bullet
Description: Bullet's dynamics, collision and linear maths
Version: $(upstream_version libbullet-dev)
Libs: -L\${libdir} -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I\${includedir}
EOF
echo "web sysroot: Bullet built ($((SECONDS - t)) s)"

# --- FreeType: glyphs from TrueType faces, nothing compressed or coloured ---------------------------------------
cmake_build freetype "$work/src/freetype" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# --- fmt --------------------------------------------------------------------------------------------------------
cmake_build fmt "$work/src/fmtlib" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON

# --- SDL2 -------------------------------------------------------------------------------------------------------
# Compiled the way emscripten builds its own SDL2: the sources of the emscripten backends with SDL's shipped
# emscripten configuration (SDL_config.h picks SDL_config_emscripten.h), threads off. SDL's CMake build does the
# same after some four minutes of configure checks, each a full compile and link.
t=$SECONDS
sdl="$work/src/libsdl2"
sdl_sources=()
for dir in "" atomic audio cpuinfo dynapi events file haptic joystick locale misc power render sensor stdlib \
  thread timer video audio/emscripten audio/disk audio/dummy video/emscripten video/dummy video/yuv2rgb \
  render/software render/opengles2 joystick/emscripten joystick/virtual haptic/dummy loadso/dlopen \
  power/emscripten filesystem/emscripten timer/unix thread/generic sensor/dummy locale/emscripten \
  misc/emscripten; do
  for file in "$sdl/src/$dir"/*.c; do sdl_sources+=("$file"); done
done
compile_all "$work/build/sdl2" -O2 -w -I"$sdl/include" -- "${sdl_sources[@]}"
mkdir -p "$stage/lib/pkgconfig" "$stage/include/SDL2"
emar rcs "$stage/lib/libSDL2.a" "$work"/build/sdl2/*.o
cp "$sdl"/include/*.h "$stage/include/SDL2/"
version=$(upstream_version libsdl2-dev)
cat >"$stage/lib/pkgconfig/sdl2.pc" <<EOF
prefix=$stage
includedir=\${prefix}/include
libdir=\${prefix}/lib

Name: sdl2
Description: SDL2 with its emscripten backends
Version: $version
Libs: -L\${libdir} -lSDL2
Cflags: -I\${includedir} -I\${includedir}/SDL2
EOF
echo "web sysroot: SDL2 built ($((SECONDS - t)) s)"

# --- SQLite: its amalgamation, made natively, then compiled once for the web ------------------------------------
t=$SECONDS
sqlite="$work/src/sqlite3"
mkdir -p "$work/build/sqlite-native"
(cd "$work/build/sqlite-native" && "$sqlite/configure" --disable-tcl >build.log 2>&1 && make sqlite3.c >>build.log 2>&1) ||
  failed "$work/build/sqlite-native/build.log"
emcc -O2 -c "$work/build/sqlite-native/sqlite3.c" -o "$work/build/sqlite3.o" \
  -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION
emar rcs "$stage/lib/libsqlite3.a" "$work/build/sqlite3.o"
cp "$work/build/sqlite-native/sqlite3.h" "$stage/include/"
echo "web sysroot: SQLite built ($((SECONDS - t)) s)"

# --- stb: the image decoder and PNG writer the renderer uses, as Debian's libstb provides them natively --------
mkdir -p "$stage/include/stb"
cp /usr/include/stb/*.h "$stage/include/stb/"
printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n' \
  >"$work/build/stb.c"
emcc -O2 -w -I"$stage/include" -c "$work/build/stb.c" -o "$work/build/stb.o"
emar rcs "$stage/lib/libstb.a" "$work/build/stb.o"
cat >"$stage/lib/pkgconfig/stb.pc" <<EOF
prefix=$stage
includedir=\${prefix}/include/stb
libdir=\${prefix}/lib

Name: stb
Description: stb_image and stb_image_write
Version: 0.0
Libs: -L\${libdir} -lstb
Cflags: -I\${includedir}
EOF

# --- OpenAL: emscripten's own (Web Audio underneath, -lopenal), declared by OpenAL Soft's headers, which the
# sound engine includes for their extensions (those are looked up at run time, and a browser has none).
mkdir -p "$stage/include/AL"
cp /usr/include/AL/al.h /usr/include/AL/alc.h /usr/include/AL/alext.h /usr/include/AL/efx.h "$stage/include/AL/"
cat >"$stage/lib/pkgconfig/openal.pc" <<EOF
prefix=$stage
includedir=\${prefix}/include

Name: openal
Description: emscripten's OpenAL over Web Audio
Version: $(upstream_version libopenal-dev)
Libs: -lopenal
Cflags: -I\${includedir}
EOF

# --- header-only libraries with their CMake package files, which find the headers relative to themselves -------
cp -r /usr/include/glm /usr/include/nlohmann "$stage/include/"
mkdir -p "$stage/share/cmake"
cp -r /usr/share/cmake/glm /usr/share/cmake/nlohmann_json "$stage/share/cmake/"

# Paths inside the .pc files name the staging folder: point them at the sysroot before it moves there.
grep -rl "$stage" "$stage/lib/pkgconfig" "$stage/lib/cmake" 2>/dev/null | xargs -r sed -i "s|$stage|$sysroot|g"
echo "$wanted" >"$stage/.key"
rm -rf "$sysroot"
mv "$stage" "$sysroot"
rm -rf "$work"
echo "web sysroot: done in $((SECONDS - started)) s"
