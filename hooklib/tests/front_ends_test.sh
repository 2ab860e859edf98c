#!/usr/bin/env bash
# The hook library loaded by front ends that are not ours, on an X server of the test's own: a
# C program that links nothing of this system and a Python ctypes script each load
# libbrevodll.so, name a window of their own, get command 2001 on Ctrl+Alt+T (xdotool) and type
# "Hello, world." into an X client (xkeyclient); without a display the library loads, says why
# and plays nothing.
#   front_ends_test.sh LIBRARY C_FRONT_END XKEYCLIENT TESTDIR
set -u
library=$1 c_front_end=$2 xkeyclient=$3 testdir=$4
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
export LOR_RUNTIME_DIR=$work/run
mkdir -m 700 "$LOR_RUNTIME_DIR"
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
file_has() { [ -f "$1" ] && grep -qF -- "$2" "$1"; }
file_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }

# A library built with the sanitizers needs their run time first in a Python process.
python_env=()
sanitizer_libs=$(ldd "$library" | awk '/lib(asan|ubsan)\.so/ {print $3}' | paste -sd: -)
if [ -n "$sanitizer_libs" ]; then
  python_env=(LD_PRELOAD="$sanitizer_libs" ASAN_OPTIONS=detect_leaks=0)
fi

Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24 3>display.txt 2>xvfb.log &
pids+=($!)
wait_for 10 test -s display.txt || { echo "FAIL: Xvfb did not start"; cat xvfb.log; exit 1; }
export DISPLAY=:$(head -n 1 display.txt)

run_front_end() {  # run_front_end NAME COMMAND...: hot key, then "Hello, world." typed
  local name=$1; shift
  "$xkeyclient" --keys "$name.keys" --typed "$name.typed" >"$name.client" 2>&1 &
  pids+=($!)
  local client=$!
  wait_for 15 file_has "$name.client" ready || { echo "FAIL: $name: the client did not start"; return; }
  # Not among the pids the clean-up kills: it is waited for below, and once reaped its number
  # may belong to another process.
  "$@" >"$name.out" 2>"$name.err" &
  local front_end=$!
  wait_for 15 file_has "$name.out" ready
  check "$name loads the library" $? "$(cat "$name.out" "$name.err")"
  xdotool key ctrl+alt+t
  wait_for 15 file_has "$name.out" "played"
  check "$name gets command 2001 on Ctrl+Alt+T" \
    $(grep -qx "command 2001 message 0x111" "$name.out"; echo $?) "$(cat "$name.out" "$name.err")"
  check "$name: SENDVIRTUALKEYARRAY returns 1" $(grep -qx "played 1" "$name.out"; echo $?) \
    "$(cat "$name.out" "$name.err")"
  wait_for 5 file_is "$name.typed" "Hello, world."
  check "$name types Hello, world. into the client" $? "$(cat "$name.typed" 2>/dev/null; cat "$name.err")"
  local hot_key_keys
  hot_key_keys=$(sed '/press Shift_L/,$d' "$name.keys")
  check "$name: the hot key's T does not reach the client" \
    $(! printf '%s\n' "$hot_key_keys" | grep -q "press t"; echo $?) "$hot_key_keys"
  wait "$front_end"
  check "$name exits 0" $? "$(cat "$name.err")"
  kill "$client" 2>/dev/null
}

run_front_end c "$c_front_end" "$library"
run_front_end c-reloaded "$c_front_end" "$library" --reload
# A second file of the library in the same program (two installed versions): it stands aside,
# and the first serves the program as before.
mkdir other && cp "$library" other/libbrevodll.so
run_front_end c-two-copies "$c_front_end" "$library" --second-copy "$work/other/libbrevodll.so"
check "a second copy plays nothing and says why" \
  $(grep -qx "second copy played 0" c-two-copies.out &&
    grep -q "another copy of libbrevodll.so serves this program" c-two-copies.err; echo $?) \
  "$(cat c-two-copies.out c-two-copies.err)"
run_front_end python env "${python_env[@]}" python3 "$testdir/python_front_end.py" "$library"

# Unloaded by one thread while another waits in SENDVIRTUALKEYARRAY: the keys are typed, the
# call returns, nothing crashes.
"$xkeyclient" --keys unload.keys --typed unload.typed >unload.client 2>&1 &
pids+=($!)
unload_client=$!
wait_for 15 file_has unload.client ready
"$c_front_end" "$library" --unload-while-typing >unload.out 2>unload.err
check "unloaded while typing: exits 0" $? "$(cat unload.out unload.err)"
check "unloaded while typing: the call returns 1" $(grep -qx "played 1" unload.out; echo $?) \
  "$(cat unload.out unload.err)"
check "unloaded while typing: the library stays mapped for the thread still in it" \
  $(grep -qx "still loaded 1" unload.out; echo $?) "$(cat unload.out)"
wait_for 5 file_is unload.typed "Hello, world."
check "unloaded while typing: the keys are typed" $? "$(cat unload.typed 2>/dev/null)"
kill "$unload_client" 2>/dev/null

# Two threads of one program type at once: one playback runs, the other call is refused at
# once (not queued behind it).
"$c_front_end" "$library" --two-threads >threads.out 2>threads.err
check "two threads at once: exactly one plays" \
  $([ "$(grep -c 'played 1$' threads.out)" -eq 1 ] && [ "$(grep -c 'played 0$' threads.out)" -eq 1 ]
    echo $?) "$(cat threads.out threads.err)"

# After they ended, Ctrl+Alt+T belongs to the applications again.
"$xkeyclient" --keys after.keys --typed after.typed >after.client 2>&1 &
pids+=($!)
wait_for 15 file_has after.client ready
xdotool key ctrl+alt+t
wait_for 5 file_has after.keys "press t"
check "the hot key's grab ends with the front end" $? "$(cat after.keys)"

# No display: the library loads, says why once, and plays nothing; no crash.
(unset DISPLAY; env "${python_env[@]}" python3 "$testdir/python_front_end.py" "$library" --no-wait \
  >nodisplay.out 2>nodisplay.err)
check "without a display the front end still runs" $? "$(cat nodisplay.out nodisplay.err)"
check "without a display SENDVIRTUALKEYARRAY returns 0" \
  $(grep -qx "played 0" nodisplay.out; echo $?) "$(cat nodisplay.out)"
check "without a display the library says why" \
  $(grep -q "libbrevodll: no hot key and no key playback: .*X display" nodisplay.err; echo $?) \
  "$(cat nodisplay.err)"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
