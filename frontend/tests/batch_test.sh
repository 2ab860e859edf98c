#!/usr/bin/env bash
# Drives brevo's batches through its command line: many files into a directory, large files on
# several engines with the output of one run, failures, Ctrl+C, progress and GNU parallel.
#   batch_test.sh BREVO LOR LORDIC TESTDIR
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
# An engine that notes each run, so that a test can see how many pieces were translated.
cat >engine.sh <<SCRIPT
#!/usr/bin/env bash
echo run >>"$work/runs.log"
exec "$lor" "\$@"
SCRIPT
chmod +x engine.sh
run() {  # run ARGS...: brevo translate with the test dictionary and the counting engine
  "$brevo" translate --dictionary dict --engine "$work/engine.sh" "$@"
}
runs() { wc -l <runs.log 2>/dev/null || echo 0; }

# Large texts on four engines give the bytes of one run. Each text is over 64 KB, so it is cut.
paragraphs() {  # paragraphs COUNT: Spanish paragraphs with quotes, alternatives and wrapped lines
  for ((i = 0; i < $1; i++)); do
    printf 'El «libro» de Tom es muy bueno y la canción del niño es larga, dijo “Tom”.\n'
    printf 'Tengo dos libros; el libro de Tom.\n\n'
  done
}
paragraphs 620 >paragraphs.txt
{ paragraphs 310; printf '\n\n\n'; paragraphs 310; printf 'Un final sin salto de línea.'; } \
  >blank-runs-no-final-newline.txt
paragraphs 620 | tr -s '\n' >no-paragraphs.txt   # no blank line anywhere: never cut
paragraphs 620 | sed 's/$/\r/' >crlf.txt
for case in paragraphs blank-runs-no-final-newline no-paragraphs crlf; do
  rm -f runs.log
  run --jobs 1 "$case.txt" -o "$case.one" 2>err.txt
  one_run=$(runs)
  rm -f runs.log
  run --jobs 4 "$case.txt" -o "$case.four" 2>>err.txt
  pieces=$(runs)
  check "$case: four engines give the bytes of one run" \
    $(cmp -s "$case.one" "$case.four"; echo $?) "$(cat err.txt; diff "$case.one" "$case.four" | head -5)"
  if [ "$case" = no-paragraphs ]; then
    check "$case: not cut" $([ "$pieces" -eq 1 ]; echo $?) "runs: $pieces"
  else
    check "$case: cut into pieces" $([ "$one_run" -eq 1 ] && [ "$pieces" -gt 1 ]; echo $?) \
      "runs: $one_run and $pieces"
  fi
done
check "the quote marks come back across pieces" $(grep -q '«book»' paragraphs.four; echo $?)
check "no working directory is left" $(no_leftovers; echo $?) "$(ls -A "$TMPDIR")"

# Many inputs into a directory: the tree is kept, a failed file is named, the others finish.
mkdir -p docs/sub
printf 'Tengo dos libros.\n' >docs/a.txt
printf 'La canción.\n' >docs/sub/b.txt
printf 'El libro.\n' >single.txt
printf 'Hola\0binario\n' >docs/binary.txt
ln -s .. docs/sub/loop
run --jobs 3 docs single.txt -o out 2>err.txt; code=$?
check "a failed file gives exit status 1" $([ $code -eq 1 ]; echo $?) "$code $(cat err.txt)"
check "every other file is translated, the tree kept" \
  $(grep -q 'two books' out/a.txt && grep -q song out/sub/b.txt && grep -q book out/single.txt; echo $?) \
  "$(ls -R out; cat err.txt)"
check "a file that is not text is named with its reason" \
  $(grep -q 'docs/binary.txt: not a text file' err.txt && [ ! -e out/binary.txt ]; echo $?) "$(cat err.txt)"
check "a directory loop is detected" $(grep -q 'directory loop' err.txt; echo $?) "$(cat err.txt)"
printf 'Tengo un libro.\n' >docs/a.txt
run docs/a.txt single.txt -o out 2>err.txt; code=$?
check "an existing output is kept without --force" \
  $([ $code -eq 1 ] && grep -q 'two books' out/a.txt && grep -q 'exists (use --force' err.txt; echo $?) \
  "$(cat err.txt)"
run --force docs/a.txt single.txt -o out 2>err.txt; code=$?
check "--force overwrites" $([ $code -eq 0 ] && grep -q 'a book' out/a.txt; echo $?) "$(cat err.txt)"
check "no temporary output is left" $([ -z "$(find out -name '.*.tmp')" ]; echo $?) "$(find out)"
"$brevo" translate --dictionary dict --interactive docs -o out 2>err.txt; code=$?
check "no choosing on a terminal for a batch" $([ $code -eq 2 ] && grep -q 'one input at a time' err.txt; echo $?) \
  "$code $(cat err.txt)"
mkdir -p many
for ((i = 0; i < 30; i++)); do printf 'Tengo %d libros.\n' "$i" >"many/f$i.txt"; done
run --jobs 4 many -o many-out 2>err.txt; code=$?
check "thirty small files on four engines" \
  $([ $code -eq 0 ] && [ "$(ls many-out | wc -l)" -eq 30 ] && grep -q books many-out/f7.txt; echo $?) \
  "$(cat err.txt)"

# Progress: nothing on a pipe unless asked; one line per update with --progress.
run --jobs 2 many -o many-out --force 2>err.txt
check "no progress on a pipe" $([ ! -s err.txt ]; echo $?) "$(cat err.txt)"
run --jobs 2 --progress many -o many-out --force 2>err.txt
check "--progress on a pipe" $(grep -Eq '^brevo: [0-9]+/30 files' err.txt; echo $?) "$(cat err.txt)"
run --jobs 2 --progress --quiet many -o many-out --force 2>err.txt
check "--quiet wins" $([ ! -s err.txt ]; echo $?) "$(cat err.txt)"

# Ctrl+C stops every engine and leaves no working directory and no temporary output.
# An engine that never finishes; being one process, the kill that stops it leaves nothing behind.
cat >slow.sh <<SCRIPT
#!/usr/bin/env bash
exec sleep 30
SCRIPT
chmod +x slow.sh
"$brevo" translate --dictionary dict --engine "$work/slow.sh" --jobs 4 many -o slow-out 2>err.txt &
pid=$!
sleep 1
kill -INT $pid
wait $pid; code=$?
check "an interrupted batch ends with 130" $([ $code -eq 130 ]; echo $?) "$code $(cat err.txt)"
check "nothing of an interrupted batch is left" \
  $(no_leftovers && [ -z "$(find slow-out -type f 2>/dev/null)" ]; echo $?) \
  "$(ls -AR "$TMPDIR" slow-out 2>/dev/null)"

# SIGQUIT (Ctrl+\\) stops a batch as Ctrl+C does.
"$brevo" translate --dictionary dict --engine "$work/slow.sh" --jobs 4 many -o quit-out 2>err.txt &
pid=$!
sleep 1
kill -QUIT $pid
wait $pid; code=$?
check "a batch that gets SIGQUIT ends with 130 and leaves nothing" \
  $([ $code -eq 130 ] && no_leftovers && [ -z "$(find quit-out -type f 2>/dev/null)" ]; echo $?) \
  "$code $(cat err.txt; ls -AR "$TMPDIR" quit-out 2>/dev/null)"

# A batch killed outright leaves its working directory and perhaps a temporary output (planted
# here, named as a save names it); the next batch removes both, once that process is gone.
"$brevo" translate --dictionary dict --engine "$work/slow.sh" --jobs 4 many -o killed-out 2>err.txt &
pid=$!
sleep 1
kill -KILL $pid
wait $pid 2>/dev/null
mkdir -p killed-out
printf 'half an output' >"killed-out/.f1.txt.$pid.aB3dE5.tmp"
printf 'not a save of brevo' >"killed-out/.notes.txt"
left=$(ls -A "$TMPDIR")
check "a killed batch leaves its working directory, named with its process" \
  $([ -n "$left" ] && ls -A "$TMPDIR" | grep -q "^brevo-batch\.$pid\."; echo $?) "$left"
sleep 1   # the killed batch's pieces end as their parent went
run --jobs 2 many -o killed-out 2>err.txt; code=$?
check "the next batch removes what the killed one left" \
  $([ $code -eq 0 ] && no_leftovers && [ ! -e "killed-out/.f1.txt.$pid.aB3dE5.tmp" ] &&
    [ -e killed-out/.notes.txt ]; echo $?) \
  "$code $(cat err.txt; ls -A "$TMPDIR" killed-out)"

# Outputs follow the rule of written files: a link to the user's own file is written through,
# one to nothing or to another user's file is refused and left alone.
mkdir -p linked-out elsewhere
printf 'old\n' >elsewhere/own.txt
ln -sf "$work/elsewhere/own.txt" linked-out/f1.txt
ln -sf "$work/elsewhere/nowhere.txt" linked-out/f2.txt
run --force many/f1.txt many/f2.txt -o linked-out 2>err.txt; code=$?
check "an output through a link to one's own file is written, one to nothing refused" \
  $([ $code -eq 1 ] && grep -q books elsewhere/own.txt && [ -L linked-out/f1.txt ] &&
    [ ! -e elsewhere/nowhere.txt ] && grep -q 'f2.txt: .*symbolic link to no file' err.txt; echo $?) \
  "$code $(cat err.txt)"
printf 'not yours\n' >elsewhere/theirs.txt
if chown 65534:65534 elsewhere/theirs.txt 2>/dev/null; then
  ln -sf "$work/elsewhere/theirs.txt" linked-out/f3.txt
  run --force many/f3.txt -o linked-out 2>err.txt; code=$?
  check "an output through a link to another user's file is refused" \
    $([ $code -eq 1 ] && [ "$(cat elsewhere/theirs.txt)" = "not yours" ] &&
      grep -q 'a file of another user' err.txt; echo $?) "$code $(cat err.txt)"
  "$brevo" translate --dictionary dict many/f3.txt -o linked-out/f3.txt 2>err.txt; code=$?
  check "a single translation's output likewise" \
    $([ $code -eq 1 ] && [ "$(cat elsewhere/theirs.txt)" = "not yours" ] &&
      grep -q 'a file of another user' err.txt; echo $?) "$code $(cat err.txt)"
fi

# Two batches into one directory without --force: each output is written by exactly one of them,
# whole, and the other reports it as existing.
mkdir -p race-a race-b
for ((i = 0; i < 200; i++)); do
  printf 'Tengo %d libros.\n' "$i" >"race-a/f$i.txt"
  printf 'Tengo %d canciones.\n' "$i" >"race-b/f$i.txt"
done
"$brevo" translate --dictionary dict --engine "$lor" --jobs 4 race-a -o race-out 2>race-a.err &
a=$!
"$brevo" translate --dictionary dict --engine "$lor" --jobs 4 race-b -o race-out 2>race-b.err &
b=$!
wait $a; wait $b
refused_a=$(grep -c 'exists (use --force' race-a.err)
refused_b=$(grep -c 'exists (use --force' race-b.err)
mixed=0
for ((i = 0; i < 200; i++)); do
  grep -q "I have $i books\|I have $i songs" "race-out/f$i.txt" || mixed=$((mixed + 1))
done
check "two batches into one directory: every output written by exactly one" \
  $([ $((refused_a + refused_b)) -eq 200 ] && [ "$(ls race-out | wc -l)" -eq 200 ] &&
    [ $mixed -eq 0 ]; echo $?) \
  "refused: $refused_a and $refused_b of 200; outputs not whole: $mixed"

# Beyond one machine: GNU parallel spreads the files over hosts; ":" is this one.
if command -v parallel >/dev/null; then
  rm -rf par-out && mkdir par-out
  ls many/*.txt | parallel --will-cite --sshlogin : --jobs 2 \
    "$brevo" translate --quiet --dictionary "$work/dict" --engine "$lor" {} -o par-out/{/} 2>err.txt
  check "GNU parallel with ':' as the host" \
    $([ "$(ls par-out | wc -l)" -eq 30 ] && cmp -s par-out/f7.txt many-out/f7.txt; echo $?) "$(cat err.txt)"
else
  check "GNU parallel is installed (scripts/setup.sh)" 1
fi

echo "batch_test: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
