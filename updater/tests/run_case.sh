#!/usr/bin/env bash
# One end-to-end case of mivaddx: builds CASE/dictionary.txt with mivdic, writes the change file
# from CASE/changes.txt, runs mivaddx there and compares its console output, its exit status
# and then 'mivdic dump' of the dictionary with CASE/expected-console.txt, CASE/expected-status
# (0 when missing) and CASE/expected-dump.txt; the dictionary must also pass 'mivdic dump
# --check'. Prints the differences and exits 1 when anything differs.
#
#   bash updater/tests/run_case.sh CASE MIVDIC MIVADDX
set -euo pipefail
case_dir=$1
mivdic=$2
mivaddx=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$mivdic" build "$case_dir/dictionary.txt" "$work" >/dev/null
python3 "$here/write_change_file.py" "$case_dir/changes.txt" "$work/MIVUSER.DAT"
status=0
(cd "$work" && "$mivaddx" >console.txt 2>errors.txt) || status=$?
"$mivdic" dump "$work" >"$work/dump.txt"

failed=0
expected_status=0
[ -f "$case_dir/expected-status" ] && expected_status=$(cat "$case_dir/expected-status")
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status; standard error:"
  cat "$work/errors.txt"
  failed=1
fi
diff -u "$case_dir/expected-console.txt" "$work/console.txt" || failed=1
diff -u "$case_dir/expected-dump.txt" "$work/dump.txt" || failed=1
"$mivdic" dump --check "$work" >"$work/check.txt" || { cat "$work/check.txt"; failed=1; }
exit $failed
