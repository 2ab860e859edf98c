#!/usr/bin/env bash
# Load on brevo serve and, side by side on the same machine and the same sentences, on the
# peer's server apertium-apy: requests per second and the 50th and 99th percentile latency of
# one-sentence requests at 1, 16 and 64 connections, measured with wrk.
#   bash scripts/bench-serve.sh BUILD_DIR [SECONDS]
# BUILD_DIR holds brevo and its dictionary (build/release after scripts/setup.sh). Both
# servers run with one engine per processor. Nothing is written but the servers' logs, in a
# temporary directory that is removed at the end.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: bash scripts/bench-serve.sh BUILD_DIR [SECONDS]" >&2; exit 2; }
build=$1
seconds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
brevo=$build/frontend/brevo
jobs=$(nproc)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# wait_for URL: until it answers.
wait_for() {
  for _ in $(seq 300); do
    curl -s -o /dev/null -m 1 "$1" && return 0
    sleep 0.1
  done
  echo "bench-serve: $1 never answered" >&2
  exit 1
}

brevo_port=$(free_port)
# The log's one line per request would be most of what is written; it goes nowhere here.
"$brevo" serve --listen "127.0.0.1:$brevo_port" --jobs "$jobs" --queue 1000 2>/dev/null &
pids+=($!)
wait_for "http://127.0.0.1:$brevo_port/health"

apy_port=
if command -v apertium-apy >/dev/null && [ -d /usr/share/apertium/modes ]; then
  apy_port=$(free_port)
  (cd "$work" && exec apertium-apy -p "$apy_port" -j "$jobs" /usr/share/apertium/modes \
     >"$work/apy.log" 2>&1) &
  pids+=($!)
  wait_for "http://127.0.0.1:$apy_port/listPairs"
  # Its first requests start the pipelines of the pair.
  for _ in $(seq "$jobs"); do
    curl -s -o /dev/null "http://127.0.0.1:$apy_port/translate?langpair=spa%7Ceng&q=hola"
  done
else
  echo "bench-serve: apertium-apy is not installed; measuring brevo serve alone" >&2
fi

measure() {  # measure NAME PORT CONNECTIONS
  local threads=$(( $3 < jobs ? $3 : jobs ))
  wrk -t "$threads" -c "$3" -d "${seconds}s" --latency -s "$here/bench-serve.lua" \
    "http://127.0.0.1:$2" | awk -v name="$1" -v c="$3" \
    '/^RESULT/ { printf "%-14s %5d %12s %9s %9s %8s %10s\n", name, c, $2, $3, $4, $5, $6 }'
}

echo "processors: $jobs, $seconds s a run"
printf '%-14s %5s %12s %9s %9s %8s %10s\n' server conns requests/s p50_ms p99_ms failed requests
for connections in 1 16 64; do
  measure "brevo serve" "$brevo_port" "$connections"
  [ -n "$apy_port" ] && measure "apertium-apy" "$apy_port" "$connections"
done
