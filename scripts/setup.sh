#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for this project and runs its main job or its tests.
#
#   bash scripts/setup.sh          install what is missing, build, build the default dictionary,
#                                  translate the samples in examples/
#   bash scripts/setup.sh --test   install what is missing, build optimised and with sanitizers,
#                                  run every test in both builds, then build the fuzz targets
#                                  and run each for 30 seconds on its seed corpus
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=${1:-main}

# Debian packages the project needs, installed only when missing.
packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev
  libncurses-dev liblmdb-dev
  lttoolbox lttoolbox-dev apertium apertium-eng-spa fortunes
  python3 python3-nltk wordnet-base
  libbenchmark-dev
  clang-14 libclang-rt-14-dev
  libx11-dev libxtst-dev xvfb xdotool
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

case "$mode" in
  main)
    build build/release -DCMAKE_BUILD_TYPE=Release
    build_dictionary build/release
    bash scripts/translate-examples.sh build/release
    ;;
  --test)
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
  *)
    echo "usage: bash scripts/setup.sh [--test]" >&2
    exit 2
    ;;
esac
