#!/usr/bin/env bash
# mivaddx on a full disk: a small file system of its own (tmpfs in a private mount namespace,
# gone with the test) holds a dictionary and a change file whose additions do not fit. The run
# must fail naming the reason the system gave ("No space left on device"), leave a dictionary
# that checks whole, and finish the work once there is room again.
#
#   bash updater/tests/full_disk_test.sh MIVDIC MIVADDX
set -euo pipefail
mivdic=$(realpath "$1")
mivaddx=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/probe"
if ! unshare -rm mount -t tmpfs -o size=64k tmpfs "$work/probe" 2>/dev/null; then
  echo "SKIP: no private mount namespace with tmpfs here (unshare -rm), so no small file system"
  exit 77
fi
{
  for i in $(seq 1 300); do echo "WORD$i | PALABRA"; done
} >"$work/dictionary.txt"
{
  for i in $(seq 1 3000); do
    echo "A LONGWORD$i ABCDEFGHIJKLMNOPQRSTUVWXYZ | PALABRALARGA$i ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"
  done
} >"$work/changes.txt"
python3 "$here/write_change_file.py" "$work/changes.txt" "$work/MIVUSER.DAT"
# The script runs as root of the new namespace, on a file system of 640 KB: the dictionary and
# the change file fit, the new records and index pages do not.
unshare -rm bash -s "$work" "$mivdic" "$mivaddx" <<'INNER'
set -euo pipefail
work=$1 mivdic=$2 mivaddx=$3
mkdir "$work/disk"
mount -t tmpfs -o size=640k tmpfs "$work/disk"
"$mivdic" build "$work/dictionary.txt" "$work/disk" >/dev/null
cp "$work/MIVUSER.DAT" "$work/disk/"
head -c 200000 /dev/zero >"$work/disk/filler" 2>/dev/null || true
status=0
(cd "$work/disk" && "$mivaddx" >"$work/out.txt" 2>"$work/err.txt") || status=$?
failed=0
if [ "$status" != 1 ]; then
  echo "exit status $status on a full disk, expected 1"
  failed=1
fi
if ! grep -q "No space left on device" "$work/err.txt" || grep -q "Input/output error" "$work/err.txt"; then
  echo "the full disk is not named as such:"
  cat "$work/err.txt"
  failed=1
fi
if [ -e "$work/disk/MIVUSER.RCP" ]; then
  echo "a receipt after a run that failed"
  failed=1
fi
"$mivdic" dump --check "$work/disk" >"$work/check.txt" || { echo "damaged:"; cat "$work/check.txt"; failed=1; }
rm "$work/disk/filler"
mount -o remount,size=4m "$work/disk"
if ! (cd "$work/disk" && "$mivaddx" >/dev/null 2>"$work/err2.txt"); then
  echo "with room again the run does not finish:"
  cat "$work/err2.txt"
  failed=1
fi
"$mivdic" find "$work/disk" LONGWORD3000 | grep -q PALABRALARGA3000 || { echo "the last addition is missing"; failed=1; }
exit $failed
INNER
