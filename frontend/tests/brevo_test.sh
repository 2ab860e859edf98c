#!/usr/bin/env bash
# Drives brevo through its command line as a user would.
#   brevo_test.sh BREVO LOR LORDIC TESTDIR
set -u
brevo=$1 lor=$2 lordic=$3 testdir=$4
work=$(mktemp -d)
small_disk=
cleanup() {
  [ -n "$small_disk" ] && umount "$small_disk" 2>/dev/null
  chmod -R u+rwx "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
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
# What code page 437 lacks comes back as written, in its place, and is not "replaced".
out=$(printf 'Árbol de 29¾ libros — ΛΟΓΟΣ “libro” ‘libro’ libro​libro.\n' | "$brevo" translate --dictionary dict --engine "$lor" 2>err.txt)
check "characters the engine lacks are kept" $([ "$out" = '[Árbol] of 29¾ books — ΛΟΓΟΣ “book” ‘book’ book​book.' ] &&
  ! grep -q replaced err.txt; echo $?) "$out $(cat err.txt)"
# One reading of each group of alternatives by default, all of them on request; quote marks
# the engine does not read come back as they were written, with the comma after a quotation
# inside it as English writes it.
out=$(printf 'El «libro» de “Tom”, el libro.\n' | "$brevo" translate --dictionary dict --engine "$lor" 2>err.txt)
check "one reading by default, quotes restored" $([ "$out" = 'The «book» of “Tom,” the book.' ]; echo $?) "$out $(cat err.txt)"
out=$(printf 'El libro de Tom.\n' | "$brevo" translate --alternatives all --dictionary dict --engine "$lor" 2>err.txt)
check "every reading with --alternatives all" $([ "$out" = 'The book of/from Tom.' ]; echo $?) "$out $(cat err.txt)"
# The English keeps the lines of the Spanish: list items, indentation, blank lines, a long
# paragraph on one line; nothing is added at the end.
printf -- '- El libro.\n- La canción.\n\n  Tengo dos libros y el libro del niño.' >layout.txt
"$brevo" translate --dictionary dict --engine "$lor" layout.txt -o out.txt 2>err.txt
check "the layout is kept" $([ "$(cat -A out.txt)" = "$(printf -- '- The book.\n- The song.\n\n  I have two books and the child\047s book.' | cat -A)" ]; echo $?) "$(cat -A out.txt; cat err.txt)"
"$brevo" translate --dictionary dict --engine "$lor" --wrap 20 layout.txt -o out.txt 2>err.txt
check "--wrap wraps at a width" $([ "$(cat out.txt)" = "$(printf -- '- The book.\n- The song.\n\n  I have two books\n  and the child\047s\n  book.')" ]; echo $?) "$(cat -A out.txt; cat err.txt)"

# Bad input: each is translated or passed through unchanged, never cut, never merged into a
# neighbour, and never a crash.
{ for _ in $(seq 5600); do printf 'Tengo dos libros. '; done; printf '\n'; } >long-line.txt
"$brevo" translate --dictionary dict --engine "$lor" long-line.txt -o out.txt 2>err.txt; code=$?
check "a paragraph of 100 000 characters on one line" $([ $code -eq 0 ] && [ "$(wc -l <out.txt)" -eq 1 ] &&
  [ "$(grep -o 'I have two books\.' out.txt | wc -l)" -eq 5600 ] &&
  [ "$(tr -s ' ' '\n' <out.txt | sort -u | tr '\n' ' ')" = "I books. have two " ]; echo $?) "$code $(cut -c1-300 out.txt; cat err.txt)"
head -c 100000 /dev/zero | tr '\0' 'a' >no-spaces.txt
"$brevo" translate --dictionary dict --engine "$lor" no-spaces.txt -o out.txt 2>err.txt; code=$?
check "a text without spaces passes unchanged" $([ $code -eq 0 ] && cmp -s out.txt no-spaces.txt; echo $?) "$code $(cat err.txt)"
printf '!!!\n...\n---\n***\n(((\n' >punctuation.txt
"$brevo" translate --dictionary dict --engine "$lor" punctuation.txt -o out.txt 2>err.txt; code=$?
check "lines of punctuation stay lines of their own" $([ $code -eq 0 ] && cmp -s out.txt punctuation.txt; echo $?) "$code $(cat -A out.txt; cat err.txt)"
printf 'El libro 😀 東京 עברית مرحبا Ελληνικά e\xcc\x81 👨‍👩‍👧 ‮x‬.\nEl niño.\n' >blocks.txt
"$brevo" translate --dictionary dict --engine "$lor" blocks.txt -o out.txt 2>err.txt; code=$?
check "every Unicode block comes back in place" $([ $code -eq 0 ] &&
  [ "$(cat out.txt)" = "$(printf 'The book 😀 東京 עברית مرحبا Ελληνικά [é] 👨‍👩‍👧 ‮[x]‬.\nThe child.')" ]; echo $?) "$code $(cat out.txt; cat err.txt)"
# Words the engine reorders after an opening bracket or quote mark keep their blanks and the
# mark its spacing (the engine moved a word's blank with it: "( redbook)").
{ cat "$testdir/dict.txt"; printf 'rojo{ADJECTIVE}{MASCULINE}{92}, red\n'; } >glue-dict.txt
"$lordic" build glue-dict.txt glue-dict >/dev/null 2>&1
out=$(printf 'Un (libro rojo), «libro rojo», “libro rojo” y ( libro rojo ).\n' | "$brevo" translate --dictionary glue-dict --engine "$lor" 2>err.txt)
check "no glued words or stray blanks after opening marks" $([ "$out" = 'A (red book), «red book,» “red book” and ( red book ).' ]; echo $?) "$out $(cat err.txt)"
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

one_line_failure() {  # one_line_failure NAME CODE ERRFILE PATTERN
  check "$1" $([ "$2" -eq 1 ] && [ "$(wc -l <"$3")" -eq 1 ] && grep -q -- "$4" "$3" &&
               ! grep -q 'terminate called' "$3"; echo $?) "code $2: $(cat "$3")"
}
dict_dir=$(pwd)/dict

# What cannot be read as text: one line naming it and status 1, never an abort.
mkdir -p folder
"$brevo" translate --dictionary dict --engine "$lor" folder >out.txt 2>err.txt; code=$?
one_line_failure "a directory as input" $code err.txt 'cannot read folder: Is a directory'
"$brevo" translate --dictionary dict --engine "$lor" <folder >out.txt 2>err.txt; code=$?
one_line_failure "a directory as standard input" $code err.txt 'cannot read standard input: Is a directory'
if (ulimit -v 400000; "$brevo" --help >/dev/null 2>&1); then
  head -c 500000000 /dev/zero >huge.txt
  (ulimit -v 400000; "$brevo" translate --dictionary dict --engine "$lor" huge.txt >out.txt 2>err.txt); code=$?
  one_line_failure "an input larger than memory" $code err.txt 'huge.txt: Cannot allocate memory'
  rm -f huge.txt
else
  echo "skipped: an input larger than memory (address space cannot be limited in this build)"
fi
printf 'Hola.\n' >-dash.txt
out=$("$brevo" translate --dictionary dict --engine "$lor" -- -dash.txt 2>err.txt); code=$?
check "-- before a file name that begins with -" $([ $code -eq 0 ] && [ -n "$out" ]; echo $?) "$code $(cat err.txt)"

# A current directory that was removed under the run.
mkdir -p gone && (
  cd gone && rmdir ../gone &&
    printf 'Tengo dos libros.\n' | "$brevo" translate --dictionary "$dict_dir" --engine "$lor" >../out.txt 2>../err.txt
); code=$?
check "a removed current directory" $([ $code -eq 0 ] && grep -q 'two books' out.txt; echo $?) "$code $(cat err.txt)"
mkdir -p gone && (
  cd gone && rmdir ../gone &&
    printf 'Hola.\n' | "$brevo" translate --dictionary dict --engine "$lor" >../out.txt 2>../err.txt
); code=$?
one_line_failure "a relative dictionary in a removed directory" $code err.txt 'dict: No such file or directory'
check "nothing left after a removed directory" $(no_leftovers; echo $?) "$(ls -A "$TMPDIR")"

# The output replaces a file only when it is complete: -o INPUT keeps the Spanish till then.
printf 'Tengo dos libros.\n' >same.txt
"$brevo" translate --dictionary dict --engine "$lor" same.txt -o same.txt 2>err.txt; code=$?
check "-o the input file" $([ $code -eq 0 ] && grep -q 'two books' same.txt; echo $?) "$code $(cat err.txt) $(cat same.txt)"
# A device or a pipe named as the output, or as the trace file, is written as it is: never
# refused, never replaced by a file.
printf 'Tengo dos libros.\n' >in-device.txt
"$brevo" translate --dictionary dict --engine "$lor" in-device.txt -o /dev/null 2>err.txt; code=$?
check "-o /dev/null" $([ $code -eq 0 ] && [ ! -s err.txt ] && [ -c /dev/null ]; echo $?) "$code $(cat err.txt)"
"$brevo" translate --dictionary dict --engine "$lor" in-device.txt -o /dev/stdout 2>err.txt | cat >piped.txt
code=${PIPESTATUS[0]}
check "-o /dev/stdout on a pipe" $([ $code -eq 0 ] && grep -q 'two books' piped.txt; echo $?) "$code $(cat err.txt)"
rm -f trace.fifo && mkfifo trace.fifo
cat trace.fifo >trace.txt &
reader=$!
"$brevo" translate --dictionary dict --engine "$lor" in-device.txt --debug trace.fifo -o out.txt 2>err.txt; code=$?
# A reader that never gets a writer is ended by hand.
for _ in $(seq 50); do kill -0 $reader 2>/dev/null || break; sleep 0.1; done
kill $reader 2>/dev/null
wait $reader 2>/dev/null
check "--debug to a named pipe" $([ $code -eq 0 ] && [ -p trace.fifo ] && [ -s trace.txt ] &&
  grep -q 'two books' out.txt; echo $?) "$code $(cat err.txt)"
rm -f trace.fifo
if [ "$(id -u)" -eq 0 ] && mkdir -p small && mount -t tmpfs -o size=64k tmpfs small 2>/dev/null; then
  small_disk=$(pwd)/small
  printf 'the old output\n' >small/out.txt
  head -c 1000000 /dev/zero >small/filler 2>/dev/null
  "$brevo" translate --dictionary dict --engine "$lor" in.txt -o small/out.txt 2>err.txt; code=$?
  one_line_failure "a full disk fails" $code err.txt 'cannot write small/out.txt: No space left on device'
  check "a full disk keeps the old output" $([ "$(cat small/out.txt)" = "the old output" ] &&
    [ "$(ls -A small)" = "$(printf 'filler\nout.txt')" ]; echo $?) "$(ls -A small)"
  umount small && small_disk=
else
  echo "skipped: the output on a full disk (no small file system can be mounted here)"
fi

# Dictionary pairs: a pair from two builds is refused, a file that is no dictionary is warned
# of, and a build that fails on a full disk keeps the old pair.
for i in $(seq 40); do printf 'aaaa%02d{NOUN}, one\n' $i; done >a.txt
for i in $(seq 40); do printf 'bbbb%02d{NOUN}, one\n' $i; done >b.txt
for i in $(seq 40); do printf 'c%02d{NOUN}, one\n' $i; done >c.txt
for name in a b c; do "$lordic" build $name.txt dict-$name >/dev/null 2>&1; done
mkdir -p mixed garbage
cp dict-a/LOR.DIC mixed/ && cp dict-c/LOR.NDX mixed/
cp dict-a/LOR.DIC garbage/ && cp dict-b/LOR.NDX garbage/
printf 'Hola.\n' | "$brevo" translate --dictionary mixed --engine "$lor" >/dev/null 2>err.txt; code=$?
check "a pair of two builds is refused" $([ $code -eq 1 ] && grep -q 'LOR.NDX does not belong to LOR.DIC' err.txt; echo $?) "$code $(cat err.txt)"
printf 'Hola.\n' | "$brevo" translate --dictionary garbage --engine "$lor" >/dev/null 2>err.txt; code=$?
check "a dictionary of garbage is warned of" $([ $code -eq 0 ] && grep -q 'garbage/LOR.DIC does not look like a dictionary' err.txt; echo $?) "$code $(cat err.txt)"
printf 'Hola.\n' | "$brevo" translate --dictionary dict-a --engine "$lor" >/dev/null 2>err.txt
check "a sound dictionary gets no warning" $(! grep -q 'dictionary' err.txt; echo $?) "$(cat err.txt)"
if [ "$(id -u)" -eq 0 ] && mkdir -p small && mount -t tmpfs -o size=64k tmpfs small 2>/dev/null; then
  small_disk=$(pwd)/small
  "$lordic" build c.txt small/dict >/dev/null 2>&1
  cp -r small/dict old-pair
  # Sized so that the new "LOR.DIC" alone would fit and the index after it would not.
  for i in $(seq 1000); do printf 'p%04d{NOUN}{90}, x\n' $i; done >big.txt
  head -c 30000 /dev/zero >small/filler 2>/dev/null
  "$lordic" build big.txt small/dict >/dev/null 2>err.txt; code=$?
  check "lordic build on a full disk fails" $([ $code -eq 1 ] && grep -q 'No space left on device' err.txt; echo $?) "$code $(cat err.txt)"
  check "lordic build on a full disk keeps the old pair" $(cmp -s small/dict/LOR.DIC old-pair/LOR.DIC &&
    cmp -s small/dict/LOR.NDX old-pair/LOR.NDX && [ "$(ls -A small/dict | wc -l)" -eq 2 ]; echo $?) "$(ls -la small/dict)"
  umount small && small_disk=
else
  echo "skipped: lordic build on a full disk (no small file system can be mounted here)"
fi

# lordic dump streams a file of any size.
if (ulimit -v 90000; "$lordic" --help >/dev/null 2>&1); then
  mkdir -p huge-dict && truncate -s 120M huge-dict/LOR.DIC
  (ulimit -v 90000; "$lordic" dump huge-dict >/dev/null 2>err.txt); code=$?
  check "lordic dump of a file larger than memory" $([ $code -eq 0 ]; echo $?) "$code $(cat err.txt)"
  rm -rf huge-dict
else
  echo "skipped: lordic dump of a file larger than memory (address space cannot be limited in this build)"
fi

# Losses the output does not show are told: words past the 256 a sentence holds, and a run the
# user ended with Esc in the chooser (on a real terminal, in tmux).
# A sentence of 302 words, longer than the 256 the engine holds, is given to it in parts: every
# word arrives. lor alone drops the words past the 256 and says so (its report is brevo's note).
{ printf 'Tengo'; for _ in $(seq 100); do printf ' el libro y'; done; printf ' libros.\n'; } >long.txt
out=$("$brevo" translate --dictionary dict --engine "$lor" long.txt 2>err.txt); code=$?
check "a sentence too long for the engine loses no word" $([ $code -eq 0 ] &&
  [ "$(printf '%s' "$out" | grep -o 'the book and' | wc -l)" -eq 100 ] && ! grep -q untranslated err.txt; echo $?) "$code $out $(cat err.txt)"
if command -v tmux >/dev/null; then
  printf 'bajo{PREPOSITION}, under\nbajo{ADJECTIVE}{MASCULINE}{92}, low\n' >amb.txt
  "$lordic" build amb.txt dict-amb >/dev/null 2>&1
  printf 'El gato bajo.\n' >amb-in.txt
  socket=brevo-test-$$
  tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 30 \
    "cd '$work' && TMPDIR='$TMPDIR' '$brevo' translate --interactive --dictionary dict-amb --engine '$lor' amb-in.txt -o amb-out.txt 2>amb-err.txt; echo \$? >amb-code.txt; sleep 1"
  for _ in $(seq 100); do
    tmux -L "$socket" capture-pane -p 2>/dev/null | grep -q 'SKIP' && break
    sleep 0.1
  done
  tmux -L "$socket" send-keys Escape
  for _ in $(seq 100); do [ -s amb-code.txt ] && break; sleep 0.1; done
  tmux -L "$socket" kill-server 2>/dev/null
  check "Esc in the chooser fails and says the output is partial" $([ "$(cat amb-code.txt 2>/dev/null)" = 1 ] &&
    grep -q 'stopped before the end of the text; the output is partial' amb-err.txt; echo $?) "$(cat amb-code.txt amb-err.txt 2>&1)"
else
  echo "skipped: Esc in the chooser (no tmux)"
fi

# lor itself: the same file as source and target, and a planted trace file link.
mkdir -p engine-run && (
  cd engine-run
  printf '$MAINDICTIONARY=%s\r\n$DEBUG=YES\r\nTengo dos libros.\r\n' "$dict_dir" >source.txt
  cp source.txt before.txt
  ln -s source.txt link.txt
  "$lor" source.txt link.txt </dev/null >out.txt 2>err.txt
)
check "lor SRC SRC keeps the source" $(cmp -s engine-run/source.txt engine-run/before.txt &&
  grep -q 'source and target are the same file' engine-run/err.txt; echo $?) "$(cat engine-run/err.txt)"
(
  cd engine-run
  printf 'not yours\n' >victim.txt
  ln -s victim.txt DEBUG.TXT
  "$lor" source.txt target.txt </dev/null >out.txt 2>err.txt
)
check "lor never writes the trace through a link" $([ "$(cat engine-run/victim.txt)" = "not yours" ] &&
  grep -q 'two books' engine-run/target.txt; echo $?) "$(cat engine-run/err.txt)"

# Signals: each one stops the engine and cleans up; after SIGKILL the engine ends by itself and
# the next run removes what was left.
engine_of() {  # the slow engine's process under brevo $1
  for _ in $(seq 100); do
    child=$(pgrep -P "$1" 2>/dev/null | head -1)
    [ -n "$child" ] && { echo "$child"; return; }
    sleep 0.05
  done
}
for sig in QUIT USR1 ALRM KILL; do
  "$brevo" translate --dictionary dict --engine ./slow.sh hola.txt >/dev/null 2>err.txt &
  brevo_pid=$!
  engine_pid=$(engine_of $brevo_pid)
  kill -$sig $brevo_pid
  wait $brevo_pid; code=$?
  gone=1
  for _ in $(seq 50); do
    kill -0 "$engine_pid" 2>/dev/null || { gone=0; break; }
    sleep 0.1
  done
  check "SIG$sig: the engine ends" $([ -n "$engine_pid" ] && [ $gone -eq 0 ]; echo $?) "engine $engine_pid"
  if [ $sig = KILL ]; then
    check "SIGKILL leaves the working directory" $(! no_leftovers; echo $?)
    printf 'Hola.\n' | "$brevo" translate --dictionary dict --engine "$lor" >/dev/null 2>&1
  else
    check "SIG$sig: an interrupted run fails" $([ $code -eq 1 ] && grep -q 'interrupted' err.txt; echo $?) "$code $(cat err.txt)"
  fi
  check "SIG$sig: nothing left behind" $(no_leftovers; echo $?) "$(ls -A "$TMPDIR")"
done

# A temporary directory whose path is too long for a socket address.
long=$TMPDIR/$(printf 'x%.0s' $(seq 120))
mkdir -p "$long"
out=$(printf 'Tengo dos libros.\n' | TMPDIR=$long "$brevo" translate --dictionary dict --engine "$lor" 2>err.txt); code=$?
check "a long TMPDIR" $([ $code -eq 0 ] && printf '%s' "$out" | grep -q 'two books'; echo $?) "$code $(cat err.txt)"
check "nothing left in a long TMPDIR" $([ -z "$(ls -A "$long")" ]; echo $?) "$(ls -A "$long")"
rmdir "$long"

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
