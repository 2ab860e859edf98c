#!/usr/bin/env bash
# Runs every fuzz target of a LOR_FUZZ build for a while, all at once, each in a scratch
# directory of its own on a copy of its seed corpus (FOLDER/fuzz_corpus/TARGET/ beside its code),
# so that nothing a run finds or writes lands in the repository.
#
#   bash scripts/fuzz.sh [--seconds N] [--jobs N] BUILD_DIR
#
# Exit status 0 when no target crashed, 1 when one did (its report and the input that crashed
# it are printed), 2 on wrong use. See docs/fuzzing.md.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=30
jobs=$(nproc)
while [ $# -gt 1 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) echo "usage: bash scripts/fuzz.sh [--seconds N] [--jobs N] BUILD_DIR" >&2; exit 2 ;;
  esac
done
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: bash scripts/fuzz.sh [--seconds N] [--jobs N] BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
# One binary per name, the newest: a build tree that has lived through a move of a target still
# holds the old binary too.
mapfile -t targets < <(find "$build" -type f -name '*_fuzzer' -perm -u+x -printf '%T@ %p\n' |
  sort -rn | awk '{ n = $2; sub(".*/", "", n); if (!seen[n]++) print $2 }' | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets in $build (configure it with -DLOR_FUZZ=ON, build 'fuzzers')" >&2
  exit 1
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lor-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

run_one() {  # run_one TARGET_PATH: 0 when it ran its time without a crash
  local target=$1 name dir seeds
  name=$(basename "$target")
  dir=$scratch/$name
  mkdir -p "$dir/corpus"
  seeds=$(find "$root" -path "$root/build*" -prune -o -type d -path "*/fuzz_corpus/$name" -print |
    head -1)
  [ -n "$seeds" ] && cp "$seeds"/* "$dir/corpus/"
  (cd "$dir" && "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    corpus >log.txt 2>&1)
  echo $? >"$dir/status"
}

echo "fuzz: ${#targets[@]} targets, $seconds s each, $jobs at a time"
failed=0
running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
for target in "${targets[@]}"; do
  name=$(basename "$target")
  if [ "$(cat "$scratch/$name/status" 2>/dev/null)" = 0 ]; then
    echo "fuzz: $name: no crash ($(grep -ao 'Done [0-9]* runs' "$scratch/$name/log.txt" | tail -1))"
  else
    failed=1
    echo "fuzz: $name: CRASHED"
    tail -n 40 "$scratch/$name/log.txt" | sed 's/^/  /'
    for input in "$scratch/$name"/crash-* "$scratch/$name"/timeout-* "$scratch/$name"/oom-* \
      "$scratch/$name"/leak-*; do
      [ -f "$input" ] || continue
      echo "  input $(basename "$input") (base64):"
      base64 "$input" | sed 's/^/    /'
    done
  fi
done
exit $failed
