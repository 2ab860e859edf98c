#!/bin/bash
# loradd on a real terminal: tmux runs it in a pseudo-terminal over a small LORUSER.TXT, adds an
# entry, searches, opens the help, meets a second start, quits with save and reads the file.
# Usage: terminal_test.sh LORADD
set -u
loradd=$1
work=$(mktemp -d)
sock="$work/tmux"
trap 'tmux -S "$sock" kill-server 2>/dev/null; rm -rf "$work"' EXIT
export LOR_RUNTIME_DIR="$work/runtime"
mkdir "$work/dict"
# More entries than the list shows, so that a search moves the list.
fillers() { for i in $(seq 10 21); do printf 'z%s, x\r\n' "$i"; done; }
{ printf 'casa {NOUN}{FEMININE}, house\r\nperro{NOUN}{MASCULINE}, dog\r\n'; fillers; } >"$work/dict/LORUSER.TXT"
session=ed
# shellcheck source=platform/testing/terminal_session.sh
source "$(dirname "$0")/../../platform/testing/terminal_session.sh"
start() {
  echo "cd '$work/dict' && env TERM=screen LOR_RUNTIME_DIR='$LOR_RUNTIME_DIR' '$loradd'; echo $1=\$?; sleep 30"
}
t -f /dev/null new-session -d -s ed -x 80 -y 25 "$(start EXIT)"
expect "Edit and Add Spanish to English User Dictionary"
expect "SPANISH"
expect_line 3 "casa "

# Add "gato", "cat" through the dialog.
t send-keys -t ed a
expect "Add / Edit"
t send-keys -t ed -l "gato"
t send-keys -t ed Tab
t send-keys -t ed -l "cat"
t send-keys -t ed Enter
expect_line 3 "gato "

# Search for "PE": found regardless of case, shown in the first row.
t send-keys -t ed s
expect "Spanish Term"
t send-keys -t ed -l "PE"
t send-keys -t ed Enter
expect_line 3 "perro "

# The help text, opened at its beginning, and closed by Esc.
t send-keys -t ed h
expect "THE LIST"
t send-keys -t ed Escape
expect "SPANISH"

# A second start is refused while the first runs.
t new-window -d -t ed -n second "$(start SECOND)"
for _ in $(seq 50); do
  t capture-pane -p -t ed:second | grep -q "Already running." && break
  sleep 0.1
done
t capture-pane -p -t ed:second | grep -q "Already running." || fail "no 'Already running.' for a second start"
t send-keys -t ed:second Enter
for _ in $(seq 50); do
  t capture-pane -p -t ed:second | grep -q "SECOND=0" && break
  sleep 0.1
done
t capture-pane -p -t ed:second | grep -q "SECOND=0" || fail "the second start did not end with 0"

# Quit, save, and the file on disk.
t send-keys -t ed q
expect "Save changes to user dictionary?"
t send-keys -t ed y
expect "EXIT=0"
expected=$({ printf 'casa {NOUN}{FEMININE}, house\r\ngato{PHRASE}, cat\r\nperro{NOUN}{MASCULINE}, dog\r\n'; fillers; } | od -c)
actual=$(od -c <"$work/dict/LORUSER.TXT")
[ "$actual" = "$expected" ] || fail "LORUSER.TXT is not as saved: $actual"
echo "PASS"
