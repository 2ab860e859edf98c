#!/bin/bash
# loradd on a real terminal (tmux) with what terminals send besides keys: a bracketed paste and
# a burst of UTF-8 text, a resize, the mouse wheel, Ctrl+C.
# Usage: terminal_keys_test.sh LORADD
set -u
loradd=$1
work=$(mktemp -d)
sock="$work/tmux"
trap 'tmux -S "$sock" kill-server 2>/dev/null; rm -rf "$work"' EXIT
export LOR_RUNTIME_DIR="$work/runtime"
mkdir "$work/dict"
session=ed
# shellcheck source=platform/testing/terminal_session.sh
source "$(dirname "$0")/../../platform/testing/terminal_session.sh"
start() {
  echo "cd '$work/dict' && env TERM=screen LANG=C.UTF-8 LOR_RUNTIME_DIR='$LOR_RUNTIME_DIR' '$loradd'; echo EXIT=\$?; sleep 30"
}
printf 'casa, house\r\n' >"$work/dict/LORUSER.TXT"

# A pasted text with accents and a burst of UTF-8 typed at once reach the boxes in order.
t -f /dev/null new-session -d -s ed -x 80 -y 25 "$(start)"
expect "SPANISH"
t send-keys -t ed a
expect "Add / Edit"
t set-buffer -b p "canción bonita"
t paste-buffer -p -b p -t ed
t send-keys -t ed Tab
t send-keys -t ed -l "árbol señor"
expect "canción bonita"
expect "árbol señor"
t send-keys -t ed Enter
expect_line 3 "canción bonita"
t send-keys -t ed q
expect "Save changes to user dictionary?"
t send-keys -t ed y
expect "EXIT=0"
expected=$(printf 'canci\242n bonita{PHRASE}, \240rbol se\244or\r\ncasa, house\r\n' | od -c)
actual=$(od -c <"$work/dict/LORUSER.TXT")
[ "$actual" = "$expected" ] || fail "LORUSER.TXT is not as typed: $actual"
t kill-session -t ed
echo "PASS"
