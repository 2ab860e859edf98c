#!/bin/sh
# Runs one end-to-end case of lor and compares what it left behind, byte for byte.
#
#   run_case.sh LOR LORDIC CASE_DIR WORK_DIR [WINWATCH]
#
# LOR and LORDIC are the programs (LORDIC may be "" while the dictionary tool is not built);
# CASE_DIR is engine/tests/cases/NAME; WORK_DIR is emptied and becomes lor's current directory;
# WINWATCH, when given, plays the front end's window. What a case folder may hold is described
# in engine/tests/README.md. Exit status: 0 pass, 1 fail, 77 skipped (ctest's SKIP_RETURN_CODE).

set -u
# Bytes, not characters: the files compared are code page 437.
export LC_ALL=C

if [ $# -lt 4 ] || [ $# -gt 5 ]; then
  echo "usage: run_case.sh LOR LORDIC CASE_DIR WORK_DIR [WINWATCH]" >&2
  exit 2
fi
lor=$1
lordic=$2
case_dir=$3
work=$4
winwatch=${5:-}

# Absolute paths, since the run happens inside the work directory.
absolute() { (cd "$(dirname "$1")" && printf '%s/%s\n' "$(pwd)" "$(basename "$1")"); }
lor=$(absolute "$lor")
case_dir=$(cd "$case_dir" && pwd)
[ -n "$lordic" ] && lordic=$(absolute "$lordic")
[ -n "$winwatch" ] && winwatch=$(absolute "$winwatch")

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Prints a readable difference of two files whose bytes matter: cmp names the first differing
# byte, and diff of the cat -A views shows CR (^M), NUL (^@) and code page 437 bytes (M-...).
show_difference() {  # what expected actual
  echo "--- $1: expected $2, got $3" >&2
  cmp "$2" "$3" >&2
  cat -A "$2" >"$work/.expected.view"
  cat -A "$3" >"$work/.actual.view"
  diff -u "$work/.expected.view" "$work/.actual.view" | sed 's/^/    /' >&2
}

compare() {  # what expected actual
  if [ ! -e "$3" ]; then
    fail "$1: $3 was not written"
  elif ! cmp -s "$2" "$3"; then
    fail "$1 differs"
    show_difference "$@"
  fi
}

rm -rf "$work"
mkdir -p "$work" || exit 1

if [ -d "$case_dir/files" ]; then
  cp -R "$case_dir/files/." "$work/"
fi
# Empty files made here rather than kept in git, where a file named like a dictionary would
# look like a generated one.
if [ -f "$case_dir/empty-files" ]; then
  while IFS= read -r name || [ -n "$name" ]; do
    [ -n "$name" ] || continue
    mkdir -p "$work/$(dirname "$name")" && : >"$work/$name"
  done <"$case_dir/empty-files"
fi
[ -f "$case_dir/source.txt" ] && cp "$case_dir/source.txt" "$work/source.txt"

# A clean run needs a user dictionary; an empty one holds no entries and reports nothing.
if [ -f "$case_dir/LORUSER.TXT" ]; then
  cp "$case_dir/LORUSER.TXT" "$work/LORUSER.TXT"
elif [ ! -e "$case_dir/no-user-dictionary" ]; then
  : >"$work/LORUSER.TXT"
fi

# The main dictionary: built from the case's dict.txt, or empty, in the directory the case
# names in dict-dir (default: the work directory, which is where lor looks without
# $MAINDICTIONARY).
if [ ! -e "$case_dir/no-dictionary" ]; then
  dict_dir=$work
  if [ -f "$case_dir/dict-dir" ]; then
    dict_dir=$work/$(head -n 1 "$case_dir/dict-dir")
    mkdir -p "$dict_dir"
  fi
  if [ -f "$case_dir/dict.txt" ]; then
    if [ -z "$lordic" ] || [ ! -x "$lordic" ]; then
      echo "SKIP: the case needs lordic to build dict.txt" >&2
      exit 77
    fi
    dict_source=$case_dir/dict.txt
  else
    dict_source=$work/.empty-dict.txt
    : >"$dict_source"
  fi
  # Without lordic there is nothing to build with; until lor opens its main dictionary that
  # changes nothing, and a case that needs one has been skipped above.
  if [ -n "$lordic" ] && [ -x "$lordic" ]; then
    if ! "$lordic" build "$dict_source" "$dict_dir" >"$work/.lordic.out" 2>&1; then
      echo "FAIL: lordic build $dict_source $dict_dir:" >&2
      cat "$work/.lordic.out" >&2
      exit 1
    fi
  fi
fi

# The arguments: one per line in the case's args file, else source.txt and target.txt.
set -- source.txt target.txt
if [ -f "$case_dir/args" ]; then
  set --
  while IFS= read -r arg || [ -n "$arg" ]; do
    set -- "$@" "$arg"
  done <"$case_dir/args"
fi

# The front end's window, unless the case is about its absence. Its own runtime directory, so
# a test never finds, or disturbs, a real front end.
export LOR_RUNTIME_DIR="$work/.runtime"
# The literal translation unless the case is about the reader's rules.
if [ -e "$case_dir/reader-rules" ]; then
  export LOR_READER_RULES=1
else
  unset LOR_READER_RULES
fi
mkdir -p -m 0700 "$LOR_RUNTIME_DIR"
front_end=yes
[ -e "$case_dir/no-front-end" ] && front_end=no
if [ "$front_end" = yes ] && [ -z "$winwatch" ]; then
  echo "SKIP: the case needs winwatch for the front end's window" >&2
  exit 77
fi
listener=
if [ "$front_end" = yes ]; then
  # The window takes two messages: lor's, then a marker posted after lor has ended, so that a
  # second notification from lor would show in place of the marker. The time-out only ends
  # the wait when a message never comes.
  "$winwatch" listen BREVO --count 2 --timeout 30 >"$work/.posted" 2>"$work/.winwatch.err" &
  listener=$!
  # lor must find the window: wait until winwatch says it is announced.
  tries=0
  while ! grep -q '^ready$' "$work/.posted" && [ $tries -lt 200 ]; do
    sleep 0.05
    tries=$((tries + 1))
  done
fi

(cd "$work" && "$lor" "$@" </dev/null >"$work/.stdout" 2>"$work/.stderr")
status=$?

if [ -n "$listener" ]; then
  "$winwatch" post BREVO WM_USER+1 0 0 2>>"$work/.winwatch.err"
  wait "$listener"
  printf 'ready\nWM_COMMAND 1993 0\nWM_USER+1 0 0\n' >"$work/.expected-posted"
  if ! cmp -s "$work/.expected-posted" "$work/.posted"; then
    fail "the front end's window did not get exactly one WM_COMMAND 1993"
    show_difference "the posted messages" "$work/.expected-posted" "$work/.posted"
    cat "$work/.winwatch.err" >&2
  fi
fi

if [ "$status" -ne 0 ]; then
  fail "lor exited with status $status"
fi
if [ -s "$work/.stdout" ]; then
  fail "lor wrote to its standard output"
  cat -A "$work/.stdout" >&2
fi

expected_messages=$work/.expected-messages
if [ -f "$case_dir/expected-messages.txt" ]; then
  cp "$case_dir/expected-messages.txt" "$expected_messages"
else
  : >"$expected_messages"
fi
compare "the messages" "$expected_messages" "$work/.stderr"

if [ -f "$case_dir/expected.txt" ]; then
  compare "the target" "$case_dir/expected.txt" "$work/target.txt"
elif [ -e "$case_dir/no-target" ] && [ -e "$work/target.txt" ]; then
  fail "target.txt was created"
fi

if [ -f "$case_dir/expected-debug.txt" ]; then
  trace=$work/DEBUG.TXT
  if [ -f "$case_dir/debug-blocks" ] && [ -f "$trace" ]; then
    # Only the dumps under the listed titles, so that a case about the reader does not change
    # whenever a later phase adds its dump.
    trace=$work/.debug-blocks
    awk -v titles_file="$case_dir/debug-blocks" '
      BEGIN { while ((getline t < titles_file) > 0) { sub(/\r$/, "", t); wanted[t] = 1 } }
      { line = $0; sub(/\r$/, "", line) }
      line == "parse" || line == "Identify" || line == "Lookup" || line == "Choose" ||
        line == "Rules" || line == "Form" { keep = (line in wanted); if (keep) print; next }
      line ~ /^[0-9]+\) / || line ~ /^\*\*\*  / { if (keep) print; next }
      # Lines of their own between the dumps ("index = ..., rule = ...") belong to choosing.
      { if ("Choose" in wanted) print }
    ' "$work/DEBUG.TXT" >"$trace"
  fi
  compare "DEBUG.TXT" "$case_dir/expected-debug.txt" "$trace"
fi

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed; the run is kept in $work" >&2
  exit 1
fi
exit 0
