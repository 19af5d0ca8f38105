# Sourced by format.sh and check-style.sh: the pinned clang tools and the files they look at.
# One LLVM version for everyone, so that a format or tidy result does not depend on whose machine ran it.
STYLE_LLVM_VERSION=14
CLANG_FORMAT=clang-format-$STYLE_LLVM_VERSION
CLANG_TIDY=clang-tidy-$STYLE_LLVM_VERSION
RUN_CLANG_TIDY=run-clang-tidy-$STYLE_LLVM_VERSION

# Installs the pinned tools (deps/debian-packages.txt) when one is missing.
style_tools_ready() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      bash scripts/install-deps.sh >&2
      break
    fi
  done
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$0: $tool is not installed" >&2; exit 2; }
  done
}

# Every tracked C++ file, NUL-separated.
tracked_cpp_files() { git ls-files -z -- '*.cpp' '*.h'; }
