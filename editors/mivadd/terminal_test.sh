#!/bin/bash
# mivadd on a real terminal and the whole cycle: tmux runs it in a pseudo-terminal over a small
# MIVUSER.TXT and main dictionary, adds, changes and deletes entries and quits with save; the
# two files on disk are checked, the update utility it started applies them to the main
# dictionary, and mivadd started again has the commands cleared.
# Usage: terminal_test.sh MIVADD MIVADDX MIVDIC
set -u
mivadd=$1
mivaddx=$2
mivdic=$3
work=$(mktemp -d)
sock="$work/tmux"
trap 'tmux -S "$sock" kill-server 2>/dev/null; rm -rf "$work"' EXIT
export LOR_RUNTIME_DIR="$work/runtime"
dict="$work/dict"
mkdir "$dict"
session=ed
# shellcheck source=platform/testing/terminal_session.sh
source "$(dirname "$0")/../../platform/testing/terminal_session.sh"
same_bytes() {
  local actual
  actual=$(od -c <"$1")
  [ "$actual" = "$(printf "$2" | od -c)" ] || fail "$1 is not as expected: $actual"
}
printf 'CAT | GATO | gen=M\nDOG | PERRO | gen=M\n' >"$work/source.txt"
"$mivdic" build "$work/source.txt" "$dict" >/dev/null || fail "mivdic build failed"
printf 'cat, gato, 30C00\r\ndog, perro, 30C00\r\n' >"$dict/MIVUSER.TXT"
touch -d '-1 hour' "$dict/BREVODIC.NDX"  # older than the user file: nothing applied yet

start() {
  echo "cd '$dict' && env TERM=screen LOR_RUNTIME_DIR='$LOR_RUNTIME_DIR' MIVADDX_PROGRAM='$mivaddx' '$mivadd'; echo $1=\$?; sleep 30"
}
# A session that outlives the editor's, so that killing the editor's session never ends the
# server while the next one is being started on the same socket.
t -f /dev/null new-session -d -s keep "sleep 600"
t new-session -d -s ed -x 80 -y 25 "$(start EXIT)"
expect "Edit and Add English to Spanish User Dictionary"
expect "ENGLISH"
expect_line 3 "cat "

# Add "house", a noun, "casa": English box, then the classification, then the first Spanish box.
t send-keys -t ed a
expect "English Phrase"
expect "Spanish Proper No"
t send-keys -t ed -l "house"
t send-keys -t ed Tab Tab
t send-keys -t ed -l "casa"
t send-keys -t ed Enter
expect_line 5 "house "

# A second "CAT" is refused, and the dialog comes back with it.
t send-keys -t ed a
expect "English Phrase"
t send-keys -t ed -l "CAT"
t send-keys -t ed Tab Tab
t send-keys -t ed -l "gato"
t send-keys -t ed Enter
expect "There is an english entry with this spelling already."
t send-keys -t ed Enter
expect "English Phrase"
t send-keys -t ed Escape
expect "ENGLISH"

# Change "cat" to "gatito".
t send-keys -t ed Home
expect_line 3 "cat "
t send-keys -t ed Enter
expect "English Phrase"
t send-keys -t ed Tab Tab End BSpace BSpace BSpace BSpace
t send-keys -t ed -l "gatito"
t send-keys -t ed Enter
expect "gatito"

# Delete "dog".
t send-keys -t ed Home Down d
expect "Delete?"
t send-keys -t ed y
for _ in $(seq 50); do screen | grep -q "perro" || break; sleep 0.1; done
screen | grep -q "perro" && fail "dog was not deleted"

t send-keys -t ed q
expect "Save changes to user dictionary?"
t send-keys -t ed y
expect "EXIT=0"
same_bytes "$dict/MIVUSER.TXT" 'dog, -, C0000\r\ncat, gatito, B0C00\r\nhouse, casa, 70C00\r\n'
[ -s "$dict/MIVUSER.DAT" ] || fail "no MIVUSER.DAT"

# The update utility, started without waiting, writes its receipt when it is done.
for _ in $(seq 100); do [ -f "$dict/MIVUSER.RCP" ] && break; sleep 0.1; done
[ -f "$dict/MIVUSER.RCP" ] || fail "the update utility did not run: $(cat "$dict/MIVADDX.LOG" 2>/dev/null)"
dump=$("$mivdic" dump --source "$dict")
[ "$dump" = "$(printf 'CAT | GATITO | gen=M num=S\nHOUSE | CASA | gen=M num=S')" ] ||
  fail "the main dictionary holds: $dump"

# Started again, the commands are cleared: one more entry saves the others without commands.
t kill-session -t ed
t new-session -d -s ed -x 80 -y 25 "$(start AGAIN)"
expect_line 3 "cat "
t send-keys -t ed a
expect "English Phrase"
t send-keys -t ed -l "red"
t send-keys -t ed Tab Tab
t send-keys -t ed -l "rojo"
t send-keys -t ed Enter
expect_line 5 "red "
t send-keys -t ed q
expect "Save changes to user dictionary?"
t send-keys -t ed y
expect "AGAIN=0"
same_bytes "$dict/MIVUSER.TXT" 'cat, gatito, 30C00\r\nhouse, casa, 30C00\r\nred, rojo, 70C00\r\n'

# A declined save writes nothing and starts nothing: the utility would otherwise apply an older
# change file again.
for _ in $(seq 100); do [ -f "$dict/MIVUSER.RCP" ] && break; sleep 0.1; done
rm -f "$dict/MIVUSER.RCP" "$dict/MIVADDX.LOG"
before=$(od -c <"$dict/MIVUSER.TXT")
t kill-session -t ed
t new-session -d -s ed -x 80 -y 25 "$(start DECLINED)"
# Without the receipt the editor says that the saved commands still wait.
expect "have not been applied"
t send-keys -t ed Enter
expect_line 3 "cat "
t send-keys -t ed Home Down d
expect "Delete?"
t send-keys -t ed y
t send-keys -t ed q
expect "Save changes to user dictionary?"
t send-keys -t ed n
expect "DECLINED=0"
sleep 0.5
[ -e "$dict/MIVADDX.LOG" ] && fail "the update utility was started after a declined save"
[ "$(od -c <"$dict/MIVUSER.TXT")" = "$before" ] || fail "MIVUSER.TXT changed after a declined save"

# A new working folder: the editor says at once that it has no main dictionary and which command
# puts one there; with the copy made, a save is applied by the mivaddx the editor finds itself
# (no MIVADDX_PROGRAM: beside it when installed, in the build tree here).
fresh="$work/fresh folder"
mkdir "$fresh"
t kill-session -t ed
t new-session -d -s ed -x 80 -y 25 "cd '$fresh' && env TERM=screen LOR_RUNTIME_DIR='$LOR_RUNTIME_DIR' '$mivadd'; echo NODICT=\$?; sleep 30"
expect "no main dictionary"
expect "mivdic init"
t send-keys -t ed Enter
expect "can't read user dictionary."
t send-keys -t ed Enter
expect "ENGLISH"
t send-keys -t ed q
expect "NODICT=0"
"$mivdic" init --from "$dict" "$fresh" >/dev/null || fail "mivdic init failed"
t kill-session -t ed
t new-session -d -s ed -x 80 -y 25 "cd '$fresh' && env TERM=screen LOR_RUNTIME_DIR='$LOR_RUNTIME_DIR' '$mivadd'; echo INIT=\$?; sleep 30"
expect "can't read user dictionary."
screen | grep -q "no main dictionary" && fail "the message stays after mivdic init"
t send-keys -t ed Enter
expect "ENGLISH"
t send-keys -t ed a
expect "English Phrase"
t send-keys -t ed -l "tree"
t send-keys -t ed Tab Tab
t send-keys -t ed -l "arbol"
t send-keys -t ed Enter
expect_line 3 "tree "
t send-keys -t ed q
expect "Save changes to user dictionary?"
t send-keys -t ed y
expect "INIT=0"
for _ in $(seq 100); do [ -f "$fresh/MIVUSER.RCP" ] && break; sleep 0.1; done
[ -f "$fresh/MIVUSER.RCP" ] || fail "mivadd did not find mivaddx: $(cat "$fresh/MIVADDX.LOG" 2>/dev/null)"
"$mivdic" find "$fresh" TREE | grep -q ARBOL || fail "tree was not applied: $("$mivdic" find "$fresh" TREE)"
echo "PASS"
