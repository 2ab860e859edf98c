#!/bin/bash
# uidemo on a real terminal: tmux runs it in a pseudo-terminal, sends keys and mouse reports,
# resizes the window, reads the screen back and finally sends SIGTERM.
# Usage: terminal_test.sh UIDEMO
set -u
demo=$1
work=$(mktemp -d)
sock="$work/tmux"
trap 'tmux -S "$sock" kill-server 2>/dev/null; rm -rf "$work"' EXIT
export LOR_RUNTIME_DIR="$work/runtime"
session=demo
# shellcheck source=platform/testing/terminal_session.sh
source "$(dirname "$0")/../../platform/testing/terminal_session.sh"
t -f /dev/null new-session -d -s demo -x 80 -y 25 \
  "env TERM=screen LOR_RUNTIME_DIR='$LOR_RUNTIME_DIR' '$demo'; echo EXIT=\$?; sleep 30"
expect "UI demo"
expect "Ready."
[ "$(t display -p -t demo '#{alternate_on}')" = 1 ] || fail "the demo does not hold the screen"

# Keys, with Shift.
t send-keys -t demo Down S-Down
expect "Key: Shift+Down"
t send-keys -t demo F5
expect "Key: F5"

# A double click on the fourth row (terminal column 5, row 6), as the terminal reports it.
t send-keys -t demo -l $'\e[<0;5;6M\e[<0;5;6m\e[<0;5;6M\e[<0;5;6m'
expect "Double click: cuatro"

# The dialog: a name, the next colour, OK by Enter.
t send-keys -t demo Enter
expect "Demo Dialog"
t send-keys -t demo -l "Ana"
t send-keys -t demo Tab Down Enter
expect "Dialog: Ana, Green"

# The system menu and its check mark.
t send-keys -t demo M-Space
expect "√Confirm"
t send-keys -t demo Down Enter
expect "Confirm off."

# A second start is refused while the first runs.
t new-window -d -t demo -n second "env TERM=screen LOR_RUNTIME_DIR='$LOR_RUNTIME_DIR' '$demo'; echo SECOND=\$?; sleep 30"
for _ in $(seq 50); do
  t capture-pane -p -t demo:second | grep -q "Already running." && break
  sleep 0.1
done
t capture-pane -p -t demo:second | grep -q "Already running." || fail "no 'Already running.' for a second start"
t send-keys -t demo:second Enter
for _ in $(seq 50); do
  t capture-pane -p -t demo:second | grep -q "SECOND=0" && break
  sleep 0.1
done
t capture-pane -p -t demo:second | grep -q "SECOND=0" || fail "the second start did not end with 0"

# A smaller terminal: the window is clipped with a hint, the demo goes on.
t resize-window -t demo -x 50 -y 12
expect "»"
t send-keys -t demo Up
expect "Key: Up"

# SIGTERM: the terminal comes back to the shell's screen.
pid=$(t display -p -t demo:0 '#{pane_pid}')
demo_pid=$(pgrep -P "$pid" -f "$demo" | head -1)
[ -n "$demo_pid" ] || fail "no demo process"
kill -TERM "$demo_pid"
expect "EXIT=143"
[ "$(t display -p -t demo:0 '#{alternate_on}')" = 0 ] || fail "the terminal was not restored"
echo "PASS"
