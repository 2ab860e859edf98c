#!/usr/bin/env bash
# The set-up's build of the English-to-Spanish dictionary never drops what mivaddx applied: after
# an update, a newer import makes it keep the dictionary and say so, where it used to build a new
# one over it without a word.
#
#   bash scripts/build_english_dictionary_test.sh MIVDIC MIVADDX
set -euo pipefail
mivdic=$(realpath "$1")
mivaddx=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$here/build-english-dictionary.sh" "$mivdic" "$work/dict" 2>"$work/first.txt"
python3 "$here/../updater/tests/write_change_file.py" /dev/stdin "$work/dict/MIVUSER.DAT" \
  <<<"A ZZYZX | ZIZAX"
(cd "$work/dict" && "$mivaddx" >/dev/null)
touch -d '+1 minute' "$work/dict/english.txt"   # an import newer than the dictionary
failed=0
bash "$here/build-english-dictionary.sh" "$mivdic" "$work/dict" 2>"$work/second.txt" || {
  echo "the set-up failed on an updated dictionary:"
  cat "$work/second.txt"
  failed=1
}
grep -q "kept .*mivaddx has changed them" "$work/second.txt" ||
  { echo "the set-up does not say that it kept the dictionary:"; cat "$work/second.txt"; failed=1; }
"$mivdic" find "$work/dict" ZZYZX | grep -q ZIZAX ||
  { echo "the word mivaddx added is gone"; failed=1; }
exit $failed
