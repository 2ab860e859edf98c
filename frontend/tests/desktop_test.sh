#!/usr/bin/env bash
# brevo desktop on a real X server: an Xvfb of the test's own, an X client of the test's own
# (xkeyclient) that records the keys it receives, and xdotool as the user at the keyboard.
#   desktop_test.sh BREVO LOR LORDIC XKEYCLIENT TESTDIR
set -u
brevo=$1 lor=$2 lordic=$3 xkeyclient=$4 testdir=$5
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export TMPDIR=$work/tmp LOR_RUNTIME_DIR=$work/run
mkdir -p "$TMPDIR" && mkdir -m 700 "$LOR_RUNTIME_DIR"
failures=0
passes=0

check() {  # check NAME CONDITION-RESULT(0/1) DETAIL
  if [ "$2" -eq 0 ]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    echo "FAIL: $1"
    [ -n "${3:-}" ] && printf '%s\n' "$3" | sed 's/^/  /'
  fi
}
wait_for() {  # wait_for SECONDS COMMAND...: true once COMMAND succeeds
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.05
  done
}
file_has() { [ -f "$1" ] && grep -qF -- "$2" "$1"; }
file_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }

start_client() {  # start_client NAME [--select TEXT]: a focused client recording into NAME.*
  local name=$1; shift
  "$xkeyclient" --keys "$name.keys" --typed "$name.typed" "$@" >"$name.out" 2>&1 &
  pids+=($!)
  client_pid=$!
  wait_for 15 file_has "$name.out" ready || {
    echo "FAIL: $name did not start"
    sed 's/^/  /' "$name.out" xvfb.log 2>/dev/null
    exit 1
  }
}

"$lordic" build "$testdir/dict.txt" dict >/dev/null 2>&1 || { echo "FAIL: lordic build"; exit 1; }

# A display of our own, on a free number. Without it nothing here can be shown: a failure.
Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24 3>display.txt 2>xvfb.log &
pids+=($!)
wait_for 10 test -s display.txt || { echo "FAIL: Xvfb did not start"; cat xvfb.log; exit 1; }
export DISPLAY=:$(head -n 1 display.txt)

# The library types a text into the focused application.
start_client one
"$brevo" desktop --type "Hello, world." 2>type.err
check "--type exits 0" $? "$(cat type.err)"
wait_for 5 file_is one.typed "Hello, world."
check "SENDVIRTUALKEYARRAY types Hello, world." $? "$(cat one.typed 2>/dev/null)"
kill "$client_pid"

# The desktop front end, once per display.
start_client two --select "Tengo dos libros."
"$brevo" desktop --dictionary dict --engine "$lor" 2>desktop.err &
desktop=$!
pids+=($desktop)
wait_for 10 file_has desktop.err "ready on display"
check "brevo desktop starts" $? "$(cat desktop.err)"
"$brevo" desktop --dictionary dict 2>second.err
check "a second brevo desktop on the display is refused" \
  $([ $? -eq 1 ] && grep -q "already running on display $DISPLAY" second.err; echo $?) "$(cat second.err)"

# Ctrl+Alt+T in the client: the selected Spanish becomes English, typed into the client; the
# hot key itself never reaches the client.
xdotool key ctrl+alt+t
wait_for 15 file_is two.typed "I have two books."
check "the selection is typed in English" $? "$(cat two.typed 2>/dev/null; cat two.keys; cat desktop.err)"
check "brevo desktop heard Ctrl+Alt+T" $(grep -c "Ctrl+Alt+T: reading" desktop.err | grep -qx 1; echo $?) \
  "$(cat desktop.err)"
hot_key_keys=$(sed '/press Shift_L/,$d' two.keys)
check "the hot key's T does not reach the client" \
  $(! printf '%s\n' "$hot_key_keys" | grep -q "press t"; echo $?) "$hot_key_keys"

# With Caps Lock on, the hot key is still caught, the English is typed as it is, and Caps Lock
# is still on afterwards.
xdotool key Caps_Lock
xdotool key ctrl+alt+t
wait_for 15 file_is two.typed "I have two books.I have two books."
check "the hot key works with Caps Lock on, and the keys are typed as they are" $? \
  "$(cat two.typed 2>/dev/null; cat desktop.err)"
xdotool key a
wait_for 5 file_is two.typed "I have two books.I have two books.A"
check "Caps Lock is on after the playback" $? "$(cat two.typed 2>/dev/null)"
xdotool key Caps_Lock

# SIGTERM ends it cleanly, and Ctrl+Alt+T belongs to the applications again.
kill -TERM "$desktop"
wait_for 5 bash -c "! kill -0 $desktop 2>/dev/null"
check "brevo desktop ends on SIGTERM" $? "$(cat desktop.err)"
wait "$desktop"
check "brevo desktop exits 0 on SIGTERM" $? "$(cat desktop.err)"
check "brevo desktop says it stopped" $(tail -n 1 desktop.err | grep -q stopped; echo $?) "$(cat desktop.err)"
: >two.keys
xdotool key ctrl+alt+t
wait_for 5 file_has two.keys "press t"
check "the hot key's grab is released" $? "$(cat two.keys)"

# What is typed is what brevo translate prints: one reading per word, the same rules, and a
# paragraph wrapped in the selection typed as running text; only a line that stood alone there
# gets its Enter.
kill "$client_pid"
selection=$'El libro de Tom y el libro del niño y la canción del niño\ny el libro.\nLa canción.'
start_client three --select "$selection"
"$brevo" desktop --dictionary dict --engine "$lor" 2>desktop3.err &
desktop=$!
pids+=($desktop)
wait_for 10 file_has desktop3.err "ready on display"
check "brevo desktop starts again" $? "$(cat desktop3.err)"
xdotool key ctrl+alt+t
wait_for 15 file_is three.typed $'The book of Tom and the book of the child and the song of the child and the book.\nThe song.'
check "a selection is typed as brevo translate prints it, a paragraph on one line" $? \
  "$(cat three.typed 2>/dev/null; cat desktop3.err)"
kill -TERM "$desktop"
wait "$desktop"

# Without a display it says why and fails.
DISPLAY=:999999 "$brevo" desktop --type x 2>nodisplay.err
check "no display: exit 1 with the reason" \
  $([ $? -eq 1 ] && grep -q 'cannot open the X display ":999999"' nodisplay.err; echo $?) "$(cat nodisplay.err)"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
