#!/usr/bin/env bash
# Drives brevo through its command line as a user would.
#   brevo_test.sh BREVO LOR LORDIC TESTDIR
set -u
brevo=$1 lor=$2 lordic=$3 testdir=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work/tmp   # brevo's working directories go here, so leftovers show
mkdir -p "$TMPDIR"
cd "$work"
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
no_leftovers() {
  [ -z "$(ls -A "$TMPDIR")" ]
}

"$lordic" build "$testdir/dict.txt" dict >/dev/null 2>&1 || { echo "FAIL: lordic build"; exit 1; }

# Wrong use: exit code 2 and one line.
out=$("$brevo" translate --nonsense 2>&1); code=$?
check "unknown option gives 2" $([ $code -eq 2 ] && [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ]; echo $?) "$out"
"$brevo" --help | grep -q 'brevo translate'; check "help text" $?

# A translation through the real engine, accents in and out.
out=$(printf 'Tengo dos libros.\n' | "$brevo" translate --dictionary dict --engine "$lor" 2>err.txt); code=$?
check "translation exits 0" $([ $code -eq 0 ]; echo $?) "$(cat err.txt)"
check "translation is English" $(printf '%s' "$out" | grep -q 'two books'; echo $?) "$out"
out=$(printf 'La canción del niño.\n' | "$brevo" translate --dictionary dict --engine "$lor" 2>err.txt)
check "accented words are found" $(printf '%s' "$out" | grep -q 'song'; echo $?) "$out $(cat err.txt)"
out=$(printf 'Vi a Ñandú Gómez.\n' | "$brevo" translate --dictionary dict --engine "$lor" 2>err.txt)
check "accents survive the round trip" $(printf '%s' "$out" | grep -q 'Ñandú Gómez'; echo $?) "$out"
printf 'Árbol.\n' | "$brevo" translate --dictionary dict --engine "$lor" >/dev/null 2>err.txt
check "replacements are counted" $(grep -q '1 character replaced' err.txt; echo $?) "$(cat err.txt)"
# One reading of each group of alternatives by default, all of them on request; quote marks
# the engine does not read come back as they were written.
out=$(printf 'El «libro» de “Tom”, el libro.\n' | "$brevo" translate --dictionary dict --engine "$lor" 2>err.txt)
check "one reading by default, quotes restored" $([ "$out" = 'The «book» of “Tom”, the book.' ]; echo $?) "$out $(cat err.txt)"
out=$(printf 'El libro de Tom.\n' | "$brevo" translate --alternatives all --dictionary dict --engine "$lor" 2>err.txt)
check "every reading with --alternatives all" $([ "$out" = 'The book of/from Tom.' ]; echo $?) "$out $(cat err.txt)"
printf 'Tengo dos libros.\n' >in.txt
"$brevo" translate --dictionary dict --engine "$lor" --crlf in.txt -o out.txt 2>err.txt
check "CR LF output to a file" $(grep -q $'books.\r$' out.txt; echo $?) "$(cat -A out.txt)"
check "no working directory is left" $(no_leftovers; echo $?) "$(ls -A "$TMPDIR")"

# Failures: a clear message and a non-zero exit code, and still nothing left behind.
mkdir -p empty
printf 'Hola.\n' | "$brevo" translate --dictionary empty --engine "$lor" >/dev/null 2>err.txt; code=$?
check "missing dictionary fails" $([ $code -eq 1 ] && grep -q "can't open main translation database" err.txt; echo $?) "$(cat err.txt)"
"$brevo" translate --dictionary dict --engine "$lor" no-such-file.txt >/dev/null 2>err.txt; code=$?
check "unreadable input fails" $([ $code -eq 1 ] && grep -q 'no-such-file.txt' err.txt; echo $?) "$(cat err.txt)"
printf 'Hola.\n' | "$brevo" translate --dictionary dict --engine ./no-such-engine >/dev/null 2>err.txt; code=$?
check "missing engine fails" $([ $code -eq 1 ] && grep -q 'no-such-engine' err.txt; echo $?) "$(cat err.txt)"
printf '#!/bin/sh\nkill -9 $$\n' >killed.sh && chmod +x killed.sh
printf 'Hola.\n' | "$brevo" translate --dictionary dict --engine ./killed.sh >/dev/null 2>err.txt; code=$?
check "killed engine fails" $([ $code -eq 1 ] && grep -q 'signal 9' err.txt; echo $?) "$(cat err.txt)"
printf '#!/bin/sh\nexec sleep 30\n' >slow.sh && chmod +x slow.sh
printf 'Hola.\n' | "$brevo" translate --dictionary dict --engine ./slow.sh --timeout 1 >/dev/null 2>err.txt; code=$?
check "engine time-out fails" $([ $code -eq 1 ] && grep -q 'did not finish within 1 seconds' err.txt; echo $?) "$(cat err.txt)"
printf 'Hola.\n' >hola.txt
"$brevo" translate --dictionary dict --engine ./slow.sh hola.txt >/dev/null 2>err.txt &
brevo_pid=$!
for _ in $(seq 100); do  # until its working directory exists: the engine is about to start
  [ -n "$(ls -A "$TMPDIR")" ] && break
  sleep 0.1
done
sleep 0.2
kill -TERM $brevo_pid
wait $brevo_pid; code=$?
check "an interrupted run stops the engine and fails" $([ $code -eq 1 ] && grep -q 'interrupted' err.txt; echo $?) "$code $(cat err.txt)"
check "nothing left after failures" $(no_leftovers; echo $?) "$(ls -A "$TMPDIR")"

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
