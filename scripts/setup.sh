#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for this project and runs its main job or its tests.
#
#   bash scripts/setup.sh [--prefix DIR]
#                                  install what is missing, build, build the default dictionary,
#                                  translate the samples in examples/, and install the programs,
#                                  libraries and data into DIR (default: /usr/local as root,
#                                  else ~/.local)
#   bash scripts/setup.sh --test   install what is missing, build optimised and with sanitizers,
#                                  run every test in both builds, then build the fuzz targets
#                                  and run each for 30 seconds on its seed corpus; first, it
#                                  lists any call of the operating system outside platform/
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=main
prefix=""
while (($#)); do
  case "$1" in
    --test) mode=--test ;;
    --prefix)
      [ $# -ge 2 ] && [ -n "$2" ] || { echo "setup: --prefix needs a folder" >&2; exit 2; }
      prefix=$2
      shift
      ;;
    --prefix=*) prefix=${1#--prefix=} ;;
    *)
      echo "usage: bash scripts/setup.sh [--prefix DIR] | --test" >&2
      exit 2
      ;;
  esac
  shift
done
if [ -z "$prefix" ]; then
  if [ "$(id -u)" -eq 0 ]; then prefix=/usr/local; else prefix=$HOME/.local; fi
fi

# Debian packages the project needs, installed only when missing.
packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev
  libncurses-dev liblmdb-dev
  lttoolbox lttoolbox-dev apertium apertium-eng-spa fortunes wordnet-base
  python3 python3-nltk
  libbenchmark-dev
  clang-14 libclang-rt-14-dev
  libx11-dev libxtst-dev xvfb xdotool
  dpkg-dev file debootstrap  # file: cpack -G DEB asks it which files are programs
  procps                     # ps and pgrep of the tests
  parallel
  tmux
  libcpp-httplib-dev nlohmann-json3-dev curl nginx wrk chromium nodejs apertium-apy
  libxml2-dev libzip-dev libmd4c-dev libreoffice-writer-nogui unzip
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm comes with some builds of nodejs and is a package of its own with Debian's.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The browser test of brevo serve's page drives Chromium through playwright-core, from npm.
(cd frontend/serve/tests && npm ci --no-audit --no-fund --silent)

jobs=$(nproc)
build() {  # build DIR [cmake options...]
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build_dictionary() {  # build_dictionary BUILD_DIR
  local dir=$1
  if [ -x "$dir/tools/lordic/lordic" ] && [ -f "$root/scripts/build-dictionary.sh" ]; then
    bash "$root/scripts/build-dictionary.sh" "$dir/tools/lordic/lordic" "$dir/dict"
  fi
  if [ -x "$dir/tools/mivdic/mivdic" ]; then
    bash "$root/scripts/build-english-dictionary.sh" "$dir/tools/mivdic/mivdic" "$dir/dict"
  fi
}

install_tree() {  # install_tree BUILD_DIR PREFIX: install, then say what and how to try it
  local dir=$1 to=$2
  mkdir -p "$to"
  to=$(cd "$to" && pwd)
  cmake --install "$dir" --prefix "$to" >/dev/null
  echo
  echo "setup: installed into $to:"
  local line
  for line in bin lib share/lor; do
    [ -d "$to/$line" ] || continue
    # The files of this install only, as the build tree's manifest lists them.
    echo "  $line/: $(grep "^$to/$line/" "$dir/install_manifest.txt" | sed "s|^$to/$line/||" |
      cut -d/ -f1 | sort -u | tr '\n' ' ')"
  done
  case ":$PATH:" in
    *":$to/bin:"*) ;;
    *) echo "setup: $to/bin is not on your PATH; add it with: export PATH=\"$to/bin:\$PATH\"" ;;
  esac
  echo "Try: echo \"Tengo dos libros.\" | brevo translate"
}

case "$mode" in
  main)
    build build/release -DCMAKE_BUILD_TYPE=Release
    build_dictionary build/release
    bash scripts/translate-examples.sh build/release
    install_tree build/release "$prefix"
    ;;
  --test)
    # Only platform/ calls the operating system; a call elsewhere stops the run before the build.
    python3 scripts/raw_calls.py
    build build/release -DCMAKE_BUILD_TYPE=Release
    build_dictionary build/release
    (cd build/release && ctest --output-on-failure -j "$jobs")
    build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOR_SANITIZE=ON
    build_dictionary build/asan
    (cd build/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
       UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j "$jobs")
    # A parser change that crashes on odd input is caught here, before it lands.
    cmake -S "$root" -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang-14 \
      -DCMAKE_CXX_COMPILER=clang++-14 -DLOR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/fuzz -j "$jobs" --target fuzzers
    bash scripts/fuzz.sh --seconds 30 --jobs "$jobs" build/fuzz
    ;;
esac
