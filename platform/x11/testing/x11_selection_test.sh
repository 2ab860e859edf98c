#!/usr/bin/env bash
# The selection reader on an X server of the test's own, against an owner of the test's own
# (xkeyclient): a small selection in one property, selections of 4 000 bytes and of 1 MB handed
# over by the INCR transfer, an owner that stops in the middle of one (the reader gives up with
# a message instead of waiting for ever), and one beyond the reader's limit (refused, not cut).
#   x11_selection_test.sh XKEYCLIENT PROBE
set -u
xkeyclient=$1 probe=$2
work=$(mktemp -d)
pids=()
cleanup() {
  # Only those still our children: the number of one that has ended may be another process's.
  for pid in "${pids[@]}"; do
    [ "$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')" = "$$" ] && kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
failures=0
passes=0
check() {  # check NAME RESULT(0/1) DETAIL
  if [ "$2" -eq 0 ]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    echo "FAIL: $1"
    [ -n "${3:-}" ] && printf '%s\n' "$3" | sed 's/^/  /'
  fi
}
wait_for() {  # wait_for SECONDS COMMAND...
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.05
  done
}
Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24 3>display.txt 2>xvfb.log &
pids+=($!)
wait_for 10 test -s display.txt || { echo "FAIL: Xvfb did not start"; cat xvfb.log; exit 1; }
export DISPLAY=:$(head -n 1 display.txt)

owner() {  # owner NAME ARGS...: an owner of PRIMARY, until the next one
  [ -n "${owner_pid:-}" ] && [ "$(ps -o ppid= -p "$owner_pid" 2>/dev/null | tr -d ' ')" = "$$" ] &&
    kill "$owner_pid" 2>/dev/null
  "$xkeyclient" "${@:2}" >"$1.client" 2>&1 &
  owner_pid=$!
  pids+=($owner_pid)
  wait_for 15 grep -q ready "$1.client" || echo "FAIL: $1: the owner did not start"
}

# Texts of many lines, UTF-8 included, of exactly the sizes named.
make_text() {  # make_text BYTES FILE
  python3 -c 'import sys
n = int(sys.argv[1]); line = "Tengo dos libros, añadió él.\n".encode()
sys.stdout.buffer.write((line * (n // len(line) + 1))[:n])' "$1" >"$2"
}
make_text 40 small.txt
make_text 4000 4k.txt
make_text 1048576 1m.txt

for name in small 4k 1m; do
  owner "$name" --select-file "$name.txt" --incr 4000
  "$probe" PRIMARY "$name.got" 2>"$name.err"
  check "$name: read whole" $(cmp -s "$name.txt" "$name.got"; echo $?) \
    "$(cat "$name.err"; ls -l "$name.txt" "$name.got" 2>&1)"
done
# 1 MB in small pieces, as some toolkits give it.
owner pieces --select-file 1m.txt --incr 1000
"$probe" PRIMARY pieces.got 2>pieces.err
check "1 MB in pieces of 1000 bytes: read whole" $(cmp -s 1m.txt pieces.got; echo $?) "$(cat pieces.err)"

# An owner that stops after 3 pieces: a message after the timeout, no text.
owner stalled --select-file 1m.txt --incr 4000 --stall 3
start=$SECONDS
"$probe" PRIMARY stalled.got 500 2>stalled.err
status=$?
check "an owner that stops: exit 1 with the reason, soon" \
  $([ $status -eq 1 ] && grep -q "PRIMARY: its owner did not answer" stalled.err &&
    [ $((SECONDS - start)) -lt 10 ] && [ ! -e stalled.got ]; echo $?) "$status: $(cat stalled.err)"

# Beyond the limit (16 MB): refused whole.
make_text $((16 * 1048576 + 1)) huge.txt
owner huge --select-file huge.txt --incr 262144
"$probe" PRIMARY huge.got 5000 2>huge.err
status=$?
check "a selection beyond 16 MB is refused, not cut" \
  $([ $status -eq 1 ] && grep -q "larger than 16 MB" huge.err && [ ! -e huge.got ]; echo $?) \
  "$status: $(cat huge.err)"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
