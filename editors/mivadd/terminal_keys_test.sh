#!/bin/bash
# mivadd on a real terminal (tmux): a burst of UTF-8 typed at once reaches the Spanish box whole
# and in order, the labels show whole, and Ctrl+C with unsaved changes asks the save question.
# Usage: terminal_keys_test.sh MIVADD
set -u
mivadd=$1
work=$(mktemp -d)
sock="$work/tmux"
trap 'tmux -S "$sock" kill-server 2>/dev/null; rm -rf "$work"' EXIT
export LOR_RUNTIME_DIR="$work/runtime"
mkdir "$work/dict"
session=ed
# shellcheck source=platform/testing/terminal_session.sh
source "$(dirname "$0")/../../platform/testing/terminal_session.sh"
printf 'cat, gato, 30C00\r\n' >"$work/dict/MIVUSER.TXT"
# The update utility is not under test here: one that does nothing stands in for it.
t -f /dev/null new-session -d -s ed -x 80 -y 30 \
  "cd '$work/dict' && env TERM=screen LANG=C.UTF-8 LOR_RUNTIME_DIR='$LOR_RUNTIME_DIR' MIVADDX_PROGRAM=/bin/true '$mivadd'; echo EXIT=\$?; sleep 30"
# The folder has no main dictionary, which mivadd says first.
expect "mivdic init ."
t send-keys -t ed Enter
expect "ENGLISH"
t send-keys -t ed a
expect "Add / Edit"
expect "Spanish Proper Noun "
expect "Capitalization "
t send-keys -t ed -l "fast"
t send-keys -t ed Tab Tab
t send-keys -t ed -l "rápido"
expect "rápido"
t send-keys -t ed Enter
expect_line 4 "fast "
t send-keys -t ed C-c
expect "Save changes to user dictionary?"
t send-keys -t ed y
expect "EXIT=0"
grep -q "^fast, r$(printf '\240')pido, " "$work/dict/MIVUSER.TXT" || fail "MIVUSER.TXT lacks the entry: $(od -c "$work/dict/MIVUSER.TXT")"
echo "PASS"
