#!/usr/bin/env bash
# The installed tree: `cmake --install` into a prefix of the test's own, the tree moved
# elsewhere, and the programs run from there with a PATH that does not have them: brevo
# translates with the installed engine and dictionary, mivdic init copies the installed English
# dictionary into a working folder, libbrevodll.so loads in a program linked with nothing of
# ours; then a tree that lacks its data or a program says so.
#   install_test.sh BUILD_DIR LORDIC MIVDIC C_FRONT_END TESTDIR
set -u
build=$1 lordic=$2 mivdic=$3 c_front_end=$4 testdir=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
check() {  # check NAME RESULT(0/1) DETAIL
  if [ "$2" -eq 0 ]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    echo "FAIL: $1"
    [ -n "${3:-}" ] && printf '%s\n' "$3" | sed 's/^/  /'
  fi
}
clean_env=(env -i PATH=/usr/bin:/bin HOME="$work" LOR_RUNTIME_DIR="$work/run")

# A small dictionary of the test's own stands in for the default one.
mkdir "$work/dict"
"$lordic" build "$testdir/dict.txt" "$work/dict" >/dev/null 2>&1 || { echo "FAIL: lordic build"; exit 1; }
# Its English forms: a capital the engine's own rules would not give, so that a tree that lost
# the file shows it.
printf 'C song Song\n' >"$work/dict/LORENG.TXT"
printf 'CAT | GATO | gen=M num=S\n' >"$work/english.txt"
"$mivdic" build "$work/english.txt" "$work/dict" >/dev/null 2>&1 || { echo "FAIL: mivdic build"; exit 1; }

LOR_DICTIONARY_DIR="$work/dict" cmake --install "$build" --prefix "$work/first" >"$work/install.log" 2>&1
check "cmake --install" $? "$(tail -n 5 "$work/install.log")"
mv "$work/first" "$work/moved"
tree=$work/moved
for file in bin/brevo bin/lor bin/lorworker bin/loradd bin/mivadd bin/mivaddx bin/lordic bin/mivdic \
            lib/libbrevodll.so lib/libbrevouser.so.1 share/lor/dict/LOR.NDX share/lor/dict/LORENG.TXT \
            share/lor/dict/BREVODIC.NDX \
            share/lor/help/LORADD.HLP share/lor/help/MIVADD.HLP share/lor/examples/la-casa.txt; do
  [ -e "$tree/$file" ]
  check "installed: $file" $? ""
done
# The debugging information of a build with it names its build folder; what runs must not.
named=""
for file in "$tree"/bin/* "$tree"/lib/*; do
  strip -o "$work/stripped" "$file" 2>/dev/null || cp "$file" "$work/stripped"
  grep -qF "$build" "$work/stripped" && named="$named $file"
done
check "nothing of the build tree is named in the installed programs" \
  $([ -z "$named" ]; echo $?) "$named"

out=$(echo "Tengo dos libros." | "${clean_env[@]}" "$tree/bin/brevo" translate 2>&1)
check "the moved tree translates with its own engine and dictionary" \
  $([ "$(printf '%s\n' "$out" | head -n 1)" = "I have two books." ]; echo $?) "$out"

out=$(echo "La canción." | "${clean_env[@]}" "$tree/bin/brevo" translate 2>&1)
check "the moved tree reads its English forms" $([ "$out" = "The Song." ]; echo $?) "$out"

# The server starts the engine workers of its own tree.
"${clean_env[@]}" "$tree/bin/brevo" serve --listen 127.0.0.1:0 --jobs 1 2>"$work/serve.log" &
serve_pid=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/serve.log")
  [ -n "$port" ] || ! kill -0 "$serve_pid" 2>/dev/null && break
  sleep 0.1
done
out=$([ -n "$port" ] && curl -s --max-time 20 "http://127.0.0.1:$port/translate?langpair=spa|eng&q=Tengo+dos+libros.")
kill "$serve_pid" 2>/dev/null
wait "$serve_pid" 2>/dev/null
check "the moved tree's server translates with its own engine workers" \
  $(printf '%s\n' "$out" | grep -qF '"translatedText":"I have two books."'; echo $?) \
  "$out$(printf '\n'; cat "$work/serve.log")"

out=$("${clean_env[@]}" "$tree/bin/mivdic" init "$work/my dictionary" 2>&1 &&
      "${clean_env[@]}" "$tree/bin/mivdic" find "$work/my dictionary" CAT 2>&1)
check "mivdic init copies the installed English dictionary" \
  $(printf '%s\n' "$out" | grep -q "CAT | GATO"; echo $?) "$out"
check "the installed dictionary stays as it was" \
  $(cmp -s "$tree/share/lor/dict/BREVODIC.NDX" "$work/dict/BREVODIC.NDX"; echo $?) ""

# Without a display here: it loads, says why, and types nothing.
out=$("${clean_env[@]}" "$c_front_end" "$tree/lib/libbrevodll.so" --no-wait 2>&1)
check "the installed hook library loads in a program linked with nothing of ours" \
  $(printf '%s\n' "$out" | grep -q "no hot key and no key playback" &&
    printf '%s\n' "$out" | grep -qx "played 0"; echo $?) "$out"

# A second tree beside it, first on the PATH: each uses its own data, never the other's.
LOR_DICTIONARY_DIR="$work/dict" cmake --install "$build" --prefix "$work/beside" >"$work/install.log" 2>&1
check "a second install beside the first" $? "$(tail -n 5 "$work/install.log")"
both=(env -i PATH="$work/beside/bin:$tree/bin:/usr/bin:/bin" HOME="$work" LOR_RUNTIME_DIR="$work/run")
mv "$tree/share/lor/dict" "$work/dict-away"
out=$(echo "Tengo dos libros." | "${both[@]}" brevo translate 2>&1)
check "the tree first on the PATH works without the other's data" \
  $([ "$(printf '%s\n' "$out" | head -n 1)" = "I have two books." ]; echo $?) "$out"
mv "$work/dict-away" "$tree/share/lor/dict"
mv "$work/beside/share/lor/dict" "$work/dict-away"
out=$(echo "Tengo dos libros." | "${both[@]}" brevo translate 2>&1)
check "a tree without its data does not take the other's" \
  $(printf '%s\n' "$out" | grep -q "no default dictionary"; echo $?) "$out"
out=$(echo "Tengo dos libros." | "${clean_env[@]}" "$tree/bin/brevo" translate 2>&1)
check "the other tree still works" \
  $([ "$(printf '%s\n' "$out" | head -n 1)" = "I have two books." ]; echo $?) "$out"
mv "$work/dict-away" "$work/beside/share/lor/dict"

# A tree without its data, or without the engine: clear messages, no crash.
mv "$tree/share/lor/dict" "$work/dict-away"
out=$(echo "Tengo." | "${clean_env[@]}" "$tree/bin/brevo" translate 2>&1)
status=$?
check "no dictionary: brevo says so and fails" \
  $([ $status -eq 1 ] && printf '%s\n' "$out" | grep -q "no default dictionary"; echo $?) "$status: $out"
out=$("${clean_env[@]}" "$tree/bin/mivdic" init "$work/other" 2>&1)
status=$?
check "no dictionary: mivdic init says so and fails" \
  $([ $status -eq 1 ] && printf '%s\n' "$out" | grep -q "no default dictionary"; echo $?) "$status: $out"
mv "$work/dict-away" "$tree/share/lor/dict"
mv "$tree/bin/lor" "$work/lor-away"
out=$(echo "Tengo." | "${clean_env[@]}" "$tree/bin/brevo" translate 2>&1)
status=$?
check "no engine: brevo says so and fails" \
  $([ $status -eq 1 ] && printf '%s\n' "$out" | grep -q "cannot start lor"; echo $?) "$status: $out"
mv "$work/lor-away" "$tree/bin/lor"
mv "$tree/bin/lorworker" "$work/lorworker-away"
out=$(timeout 20 env -i PATH="$work/beside/bin:/usr/bin:/bin" HOME="$work" LOR_RUNTIME_DIR="$work/run" \
        "$tree/bin/brevo" serve --listen 127.0.0.1:0 --jobs 1 2>&1)
status=$?
check "no engine worker: brevo serve says so, and takes none of another tree" \
  $([ $status -ne 0 ] && [ $status -ne 124 ] &&
    printf '%s\n' "$out" | grep -qF "cannot start $tree/bin/lorworker"; echo $?) "$status: $out"
mv "$work/lorworker-away" "$tree/bin/lorworker"

# Without its dictionaries the install stops with the way to make them.
mkdir "$work/empty"
out=$(LOR_DICTIONARY_DIR="$work/empty" cmake --install "$build" --prefix "$work/second" 2>&1)
status=$?
check "an install without dictionaries stops and says how to build them" \
  $([ $status -ne 0 ] && printf '%s\n' "$out" | grep -q "scripts/setup.sh"; echo $?) "$status: $out"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
