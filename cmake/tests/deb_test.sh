#!/usr/bin/env bash
# The Debian package on a fresh Debian 12 system: a chroot made with debootstrap (its base
# kept in the build tree, so that only the first run downloads it) gets the package with apt,
# which installs the libraries it declares; the installed brevo translates a sentence and the
# hook library loads by its name in a program linked with nothing of ours; a newer package
# upgrades it, leaving the working folder that mivdic init made alone; the removal leaves none
# of its files. Needs root (chroot) and a Debian mirror ($LOR_DEBIAN_MIRROR, default
# deb.debian.org).
#   deb_test.sh BUILD_DIR LORDIC MIVDIC C_FRONT_END TESTDIR
set -u
build=$1 lordic=$2 mivdic=$3 c_front_end=$4 testdir=$5
mirror=${LOR_DEBIAN_MIRROR:-http://deb.debian.org/debian}
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the package is installed in a chroot, which needs root"
  exit 77
fi
work=$(mktemp -d)
root=$work/root
# The chroot's /proc is mounted while it is used, as on any system; nothing is removed under a
# mount that could not be taken away.
cleanup() {
  if mountpoint -q "$root/proc" 2>/dev/null; then
    umount "$root/proc" || { echo "cannot unmount $root/proc; $work is left"; return; }
  fi
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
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
fatal() { echo "FAIL: $*"; exit 1; }

# The packages, built from this tree with a small dictionary of the test's own.
mkdir "$work/dict" "$work/pkg"
"$lordic" build "$testdir/dict.txt" "$work/dict" >/dev/null 2>&1 || fatal "lordic build"
printf 'C song Song\n' >"$work/dict/LORENG.TXT"
printf 'CAT | GATO | gen=M num=S\n' >"$work/english.txt"
"$mivdic" build "$work/english.txt" "$work/dict" >/dev/null 2>&1 || fatal "mivdic build"
for version in 1.0.0 1.0.1; do
  LOR_DICTIONARY_DIR="$work/dict" cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" \
    -D CPACK_PACKAGE_VERSION=$version >"$work/cpack.log" 2>&1 ||
    fatal "cpack $version: $(tail -n 5 "$work/cpack.log")"
done
old_deb=$(ls "$work"/pkg/lor-translator_1.0.0_*.deb) new_deb=$(ls "$work"/pkg/lor-translator_1.0.1_*.deb)
depends=$(dpkg-deb -f "$old_deb" Depends)
check "the package declares the libraries the programs need" \
  $(for p in libc6 libstdc++6 libncursesw6 liblmdb0 libx11-6 libxtst6; do
      printf '%s\n' "$depends" | grep -q "\b$p\b" || exit 1
    done; echo $?) "$depends"

# A fresh system.
base=$build/deb-test/bookworm-minbase.tar
if [ ! -s "$base" ]; then
  mkdir -p "$build/deb-test"
  debootstrap --variant=minbase bookworm "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    fatal "debootstrap from $mirror: $(tail -n 5 "$work/debootstrap.log")"
  tar -C "$work/base" -cf "$base.new" . && mv "$base.new" "$base" || fatal "cannot keep the base"
  rm -rf "$work/base"
fi
mkdir "$root" && tar -C "$root" -xf "$base" || fatal "cannot unpack $base"
mount -t proc proc "$root/proc" || fatal "cannot mount /proc in the chroot"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
cp "$old_deb" "$new_deb" "$root/tmp/"
cp "$c_front_end" "$root/tmp/c_front_end"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }

in_root apt-get update -qq >"$work/apt.log" 2>&1 || fatal "apt-get update: $(tail -n 5 "$work/apt.log")"
in_root apt-get install -y -qq "/tmp/$(basename "$old_deb")" >"$work/apt.log" 2>&1
check "apt installs the package with its dependencies" $? "$(tail -n 10 "$work/apt.log")"

out=$(in_root sh -c 'echo "Tengo dos libros." | brevo translate' 2>&1)
check "the installed brevo translates" \
  $([ "$(printf '%s\n' "$out" | head -n 1)" = "I have two books." ]; echo $?) "$out"
check "the package carries brevo serve's engine worker beside lor" \
  $(in_root dpkg-query -L lor-translator | grep -qx /usr/bin/lorworker; echo $?) ""
out=$(in_root env LOR_RUNTIME_DIR=/tmp/run /tmp/c_front_end libbrevodll.so --no-wait 2>&1)
check "libbrevodll.so loads by its name" \
  $(printf '%s\n' "$out" | grep -qx "played 0"; echo $?) "$out"

# The user's working folder, with a dictionary of their own.
out=$(in_root sh -c 'mivdic init /tmp/my-dictionary && printf "tree, arbol, 30C00\r\n" > /tmp/my-dictionary/MIVUSER.TXT' 2>&1)
check "mivdic init makes a working folder" $? "$out"
before=$(cd "$root/tmp/my-dictionary" && md5sum BREVODIC.DAT BREVODIC.NDX MIVUSER.TXT)

in_root apt-get install -y -qq "/tmp/$(basename "$new_deb")" >"$work/apt.log" 2>&1
check "apt upgrades it" \
  $([ "$(in_root dpkg-query -W -f='${Version}' lor-translator)" = 1.0.1 ]; echo $?) "$(tail -n 10 "$work/apt.log")"
out=$(in_root sh -c 'echo "Tengo dos libros." | brevo translate' 2>&1)
check "the upgraded brevo translates" \
  $([ "$(printf '%s\n' "$out" | head -n 1)" = "I have two books." ]; echo $?) "$out"
check "the upgrade leaves the working folder alone" \
  $([ "$(cd "$root/tmp/my-dictionary" && md5sum BREVODIC.DAT BREVODIC.NDX MIVUSER.TXT)" = "$before" ]; echo $?) ""

files=$(in_root dpkg-query -L lor-translator | grep -v '/$')
in_root apt-get purge -y -qq lor-translator >"$work/apt.log" 2>&1
check "apt removes it" $? "$(tail -n 10 "$work/apt.log")"
left=""
while IFS= read -r file; do
  [ -n "$file" ] && [ -e "$root$file" ] && [ ! -d "$root$file" ] && left="$left $file"
done <<<"$files"
check "no file of the package is left" $([ -z "$left" ]; echo $?) "$left"
check "no folder of the package is left" $([ ! -e "$root/usr/share/lor" ]; echo $?) "$(ls -R "$root/usr/share/lor" 2>&1)"
check "the removal leaves the working folder alone" \
  $([ "$(cd "$root/tmp/my-dictionary" && md5sum BREVODIC.DAT BREVODIC.NDX MIVUSER.TXT)" = "$before" ]; echo $?) ""

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
