#!/usr/bin/env bash
# winwatch listen and winwatch post as two processes, as a front end and lor meet: the listener
# says "ready" once it can be found, prints exactly what was posted, leaves nothing behind
# when it ends or is stopped, and times out with 1 when nothing comes.
#
#   bash listen_and_post_test.sh WINWATCH
set -u
winwatch=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export LOR_RUNTIME_DIR=$dir/windows

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

wait_until_ready() {  # wait_until_ready OUTPUT_FILE
  for _ in $(seq 400); do
    grep -qx ready "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "the listener never said ready: $(cat "$dir/err")"
}

# Two messages, then the listener ends by itself with 0.
"$winwatch" listen BREVO --count 2 --timeout 60 >"$dir/out" 2>"$dir/err" &
listener=$!
wait_until_ready "$dir/out"
"$winwatch" post BREVO WM_COMMAND 1993 0 || fail "the first post failed"
"$winwatch" post brevo WM_USER+1 7 -1 || fail "the second post failed"
wait "$listener"
status=$?
[ "$status" -eq 0 ] || fail "the listener ended with $status: $(cat "$dir/err")"
expected=$'ready\nWM_COMMAND 1993 0\nWM_USER+1 7 -1'
[ "$(cat "$dir/out")" = "$expected" ] || fail "the listener printed: $(cat "$dir/out")"
[ -z "$(ls -A "$LOR_RUNTIME_DIR")" ] || fail "the listener left $(ls -A "$LOR_RUNTIME_DIR")"

# Nobody listens: posting fails with 1 and says why.
"$winwatch" post BREVO WM_COMMAND 1993 0 2>"$dir/err"
status=$?
[ "$status" -eq 1 ] || fail "post without a window ended with $status"
grep -q "no window of class BREVO" "$dir/err" || fail "post said: $(cat "$dir/err")"

# Nothing comes: the time-out ends the listener with 1.
"$winwatch" listen BREVO --timeout 0.2 >"$dir/out" 2>"$dir/err"
status=$?
[ "$status" -eq 1 ] || fail "a timed-out listener ended with $status"
grep -q "timed out" "$dir/err" || fail "the timed-out listener said: $(cat "$dir/err")"

# A listener stopped by a signal takes its announcement with it.
"$winwatch" listen BREVO >"$dir/out" 2>"$dir/err" &
listener=$!
wait_until_ready "$dir/out"
kill -TERM "$listener"
wait "$listener"
[ -z "$(ls -A "$LOR_RUNTIME_DIR")" ] || fail "a stopped listener left $(ls -A "$LOR_RUNTIME_DIR")"

# Wrong use.
"$winwatch" listen 2>/dev/null
[ $? -eq 2 ] || fail "listen without a class did not end with 2"
"$winwatch" post BREVO WM_NOSUCH 0 0 2>/dev/null
[ $? -eq 2 ] || fail "an unknown message name did not end with 2"
echo "PASS"
