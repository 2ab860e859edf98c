# Shell helpers of the tests that drive a program on a real terminal through tmux. Source it
# after setting `sock` (the tmux socket) and `session` (the session whose screen is read).
#   t ARGS...            tmux on the test's own socket
#   screen               the session's screen as text
#   fail TEXT            says why, shows the screen, ends the test with 1
#   expect TEXT          waits up to five seconds until the screen shows TEXT
#   expect_line N TEXT   waits up to five seconds until the screen's line N (1-based) begins
#                        with TEXT
t() { tmux -S "$sock" "$@"; }
screen() { t capture-pane -p -t "$session"; }
fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  screen
  exit 1
}
expect() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the screen does not show: $1"
}
expect_line() {
  for _ in $(seq 50); do
    screen | sed -n "$1p" | grep -q "^$2" && return 0
    sleep 0.1
  done
  fail "line $1 does not begin with: $2"
}
command -v tmux >/dev/null || { echo "tmux is missing (scripts/setup.sh installs it)"; exit 1; }
