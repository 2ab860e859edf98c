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
# The editor's process id goes to $work/pid: the shell that writes it becomes the editor.
cat >"$work/run.sh" <<EOF
echo \$\$ >"$work/pid"
exec env TERM=screen LANG=C.UTF-8 LOR_RUNTIME_DIR="$LOR_RUNTIME_DIR" "$loradd"
EOF
start() {
  echo "cd '$work/dict' && sh '$work/run.sh'; echo EXIT=\$?; sleep 30"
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

# A resize to 120x40 fills the terminal with the list and the key line; back to 80x25 the
# window is the designed one again. The wheel moves the selection.
{ for i in $(seq 100 159); do printf 'w%s, e%s\r\n' "$i" "$i"; done; } >"$work/dict/LORUSER.TXT"
t new-session -d -s ed -x 80 -y 25 "$(start)"
expect "SPANISH"
expect_line 13 "w110 "
t resize-window -t ed -x 120 -y 40
expect "F1 Help"
expect_line 36 "w133 "
[ "$(screen | sed -n 40p | cut -c1-8)" = " F1 Help" ] || fail "the key line is not the last row at 120x40"
t resize-window -t ed -x 80 -y 25
expect_line 13 "w110 "
screen | grep -qF "F1 Help" && fail "the key line stays at 80x25"
[ "$(screen | sed -n 14p)" = "┌───────┐┌───────┐─┌──────┐─┌──────┐─┌──────┐─┌──────┐↓" ] ||
  fail "the 80x25 window is not the designed one"
# Two notches towards the user: six entries down; the selected entry is the one Enter edits.
printf '\033[<65;10;5M\033[<65;10;5M' >"$work/wheel"
t load-buffer -b w "$work/wheel"
t paste-buffer -b w -t ed
t send-keys -t ed Enter
expect "Add / Edit"
expect "w106"
t send-keys -t ed Escape
for _ in $(seq 50); do screen | grep -q "Add / Edit" || break; sleep 0.1; done
t send-keys -t ed q
expect "EXIT=0"
t kill-session -t ed

# Ctrl+C with unsaved changes asks the save question.
printf 'casa, house\r\n' >"$work/dict/LORUSER.TXT"
t new-session -d -s ed -x 80 -y 25 "$(start)"
expect "SPANISH"
add() {
  t send-keys -t ed a
  expect "Add / Edit"
  t send-keys -t ed -l "$1"
  t send-keys -t ed Tab
  t send-keys -t ed -l "$2"
  t send-keys -t ed Enter
  for _ in $(seq 50); do
    screen | grep -q "^$1 .*│$2" && return 0
    sleep 0.1
  done
  fail "the list does not show $1"
}
add gato cat
t send-keys -t ed C-c
expect "Save changes to user dictionary?"
t send-keys -t ed y
expect "EXIT=0"
grep -q '^gato{PHRASE}, cat' "$work/dict/LORUSER.TXT" || fail "Ctrl+C then Yes did not save"
t kill-session -t ed

# Killed (SIGTERM) or hung up (SIGHUP) with unsaved changes: the file stays as it was, the
# changes go to LORUSER.TXT.recover, and the next start offers them.
before=$(od -c <"$work/dict/LORUSER.TXT")
t new-session -d -s ed -x 80 -y 25 "$(start)"
expect "SPANISH"
add perro dog
pid=$(cat "$work/pid")
[ -n "$pid" ] || fail "no process id of loradd"
kill -TERM "$pid"
expect "EXIT=143"
[ "$(od -c <"$work/dict/LORUSER.TXT")" = "$before" ] || fail "SIGTERM changed LORUSER.TXT"
grep -q '^perro{PHRASE}, dog' "$work/dict/LORUSER.TXT.recover" || fail "SIGTERM kept no recovery"
t kill-session -t ed
t new-session -d -s ed -x 80 -y 25 "$(start)"
expect "LORUSER.TXT.recover"
t send-keys -t ed y
expect_line 3 "casa"
add luna moon
t kill-session -t ed  # the terminal hangs up
for _ in $(seq 50); do
  grep -q '^luna{PHRASE}, moon' "$work/dict/LORUSER.TXT.recover" 2>/dev/null && break
  sleep 0.1
done
grep -q '^luna{PHRASE}, moon' "$work/dict/LORUSER.TXT.recover" || fail "SIGHUP kept no recovery"
grep -q '^perro{PHRASE}, dog' "$work/dict/LORUSER.TXT.recover" || fail "SIGHUP lost the recovered entry"
[ "$(od -c <"$work/dict/LORUSER.TXT")" = "$before" ] || fail "SIGHUP changed LORUSER.TXT"
t new-session -d -s ed -x 80 -y 25 "$(start)"
expect "LORUSER.TXT.recover"
t send-keys -t ed y
expect "luna"
t send-keys -t ed q
expect "Save changes to user dictionary?"
t send-keys -t ed y
expect "EXIT=0"
grep -q '^luna{PHRASE}, moon' "$work/dict/LORUSER.TXT" || fail "the recovered changes were not saved"
[ ! -e "$work/dict/LORUSER.TXT.recover" ] || fail "the recovery file outlived the save"

# --export and --import from the command line: an export imported into an empty directory
# gives the same file; a refused line changes nothing and ends with 1.
(cd "$work/dict" && LOR_RUNTIME_DIR="$LOR_RUNTIME_DIR" "$loradd" --export "$work/export.txt" 2>/dev/null) ||
  fail "--export failed"
grep -q "$(printf '^luna{PHRASE}\tmoon$')" "$work/export.txt" || fail "the export lacks an entry"
mkdir "$work/copy"
(cd "$work/copy" && LOR_RUNTIME_DIR="$LOR_RUNTIME_DIR" "$loradd" --import "$work/export.txt" 2>/dev/null) ||
  fail "--import failed"
cmp -s "$work/copy/LORUSER.TXT" "$work/dict/LORUSER.TXT" || fail "export and import changed the file"
printf 'uno, dos\tone\n' >"$work/bad.txt"
if (cd "$work/copy" && LOR_RUNTIME_DIR="$LOR_RUNTIME_DIR" "$loradd" --import "$work/bad.txt" 2>/dev/null); then
  fail "a refused line was imported"
fi
cmp -s "$work/copy/LORUSER.TXT" "$work/dict/LORUSER.TXT" || fail "a refused import changed the file"
echo "PASS"
