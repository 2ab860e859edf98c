#!/usr/bin/env bash
# Documents through brevo's command line, against the real engine: each format by its name, by
# --format and on standard input; DOCX and ODT made by LibreOffice, translated, and opened again
# by LibreOffice; bad input refused; a batch of mixed formats.
#   documents_test.sh BREVO LOR LORDIC TESTDIR
set -u
brevo=$1 lor=$2 lordic=$3 testdir=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work/tmp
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
same() {  # same NAME EXPECTED ACTUAL
  check "$1" "$([ "$2" = "$3" ]; echo $?)" "expected: $2
actual:   $3"
}

"$lordic" build "$testdir/dict.txt" dict >/dev/null 2>&1 || { echo "FAIL: lordic build"; exit 1; }
translate() { "$brevo" translate --dictionary dict --engine "$lor" "$@"; }

# Each format, chosen by the name of the file; the English as a client would get it.
printf '<!DOCTYPE html>\n<html lang="es"><head><title>El libro</title><script>var libro = "<p>";</script></head>\n<body><p title="Un libro">Tengo dos <b>libros</b>.</p>\n<pre>El libro</pre>\n<p>La canci&oacute;n del ni&ntilde;o.</p></body></html>\n' >page.html
out=$(translate page.html 2>err.txt); code=$?
same "html" '<!DOCTYPE html>
<html lang="en"><head><title>The book</title><script>var libro = "<p>";</script></head>
<body><p title="A book">I have two <b>books</b>.</p>
<pre>El libro</pre>
<p>The child'"'"'s song.</p></body></html>' "$out"
check "html exits 0 and says nothing" "$([ $code -eq 0 ] && [ ! -s err.txt ]; echo $?)" "$(cat err.txt)"

printf -- '---\ntitle: El libro\n---\n# El libro\n\nTengo dos **libros**, [un libro](libro.html) y `libro`.\n\n```\nEl libro\n```\n' >notes.md
same "markdown" '---
title: El libro
---
# The book

I have two **books**, [a book](libro.html) and `libro`.

```
El libro
```' "$(translate notes.md 2>&1)"

printf '1\r\n00:00:01,000 --> 00:00:02,000\r\n<i>Tengo dos libros.</i>\r\n\r\n2\r\n00:00:02,500 --> 00:00:04,000\r\nLa canción\r\ndel niño.\r\n' >film.srt
same "subrip keeps numbers, times, line ends and two lines" "$(printf '1\r\n00:00:01,000 --> 00:00:02,000\r\n<i>I have two books.</i>\r\n\r\n2\r\n00:00:02,500 --> 00:00:04,000\r\nThe child'"'"'s\r\nsong.\r\n')" "$(translate film.srt 2>&1)"

printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n#, c-format\nmsgid "Tengo %%d libros."\nmsgstr ""\n\nmsgid "El libro"\nmsgstr "Das Buch"\n' >app.po
same "po fills the empty msgstr and marks it fuzzy" 'msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

#, c-format, fuzzy
msgid "Tengo %d libros."
msgstr "I have %d books."

msgid "El libro"
msgstr "Das Buch"' "$(translate app.po 2>&1)"

# Standard input and a file without a telling name: the content decides, --format overrides.
same "standard input read as HTML by its content" '<p>I have two <b>books</b>.</p>' \
  "$(printf '<p>Tengo dos <b>libros</b>.</p>\n' | translate 2>&1)"
out=$(printf 'Tengo dos libros.\n' | translate --format docx 2>&1); code=$?
check "--format docx on text is refused" "$([ $code -eq 1 ] && printf '%s' "$out" | grep -q 'not a DOCX'; echo $?)" "$out"
out=$(translate --format rtf page.html 2>&1); code=$?
check "an unknown --format is wrong use" "$([ $code -eq 2 ] && printf '%s' "$out" | grep -q 'txt, html'; echo $?)" "$out"

# Real word processor documents: made by LibreOffice, translated, opened again by it.
if command -v libreoffice >/dev/null 2>&1; then
  office() {
    HOME=$work/office-home timeout 180 libreoffice --headless \
      "-env:UserInstallation=file://$work/office-profile" "$@" >office.log 2>&1
  }
  printf '<html><body><h1>El libro</h1><p>Tengo dos <b>libros</b>.</p><table><tr><td>La canción del niño.</td></tr></table><ul><li>Un libro</li></ul></body></html>' >made.html
  office --convert-to 'docx:MS Word 2007 XML' made.html && office --convert-to odt made.html
  for kind in docx odt; do
    if [ ! -s "made.$kind" ]; then
      check "LibreOffice makes a $kind" 1 "$(cat office.log)"
      continue
    fi
    translate "made.$kind" -o "english.$kind" 2>err.txt
    check "$kind translated" $? "$(cat err.txt)"
    mkdir -p "text-$kind"
    office --convert-to txt:Text --outdir "text-$kind" "english.$kind"
    text=$(sed '1s/^\xEF\xBB\xBF//' "text-$kind/english.txt" 2>/dev/null | tr -d '\r')
    check "LibreOffice opens the English $kind" \
      "$(printf '%s' "$text" | grep -q '^The book$' && printf '%s' "$text" | grep -q 'I have two books.' &&
         printf '%s' "$text" | grep -q "child's song" && printf '%s' "$text" | grep -q 'A book' &&
         ! printf '%s' "$text" | grep -q 'libro'; echo $?)" "$text $(cat office.log)"
    # Everything but the text parts is the package it was.
    text_parts='word/document.xml|content.xml|styles.xml'
    unzip -Z1 "made.$kind" | grep -vxE "$text_parts" | sort >parts-in
    unzip -Z1 "english.$kind" | grep -vxE "$text_parts" | sort >parts-out
    differing=
    while read -r part; do
      literal=$(printf '%s' "$part" | sed 's/\[/[[]/g')  # unzip reads names as patterns
      cmp -s <(unzip -p "made.$kind" "$literal") <(unzip -p "english.$kind" "$literal") || differing+=" $part"
    done <parts-in
    check "$kind: the other parts unchanged" "$(cmp -s parts-in parts-out && [ -z "$differing" ]; echo $?)" "$differing"
  done
else
  echo "SKIP: LibreOffice is not installed (scripts/setup.sh installs libreoffice-writer-nogui)"
fi

# Bad input: a clear message, exit 1, no output written.
printf 'Tengo dos libros.\n' >lies.docx
printf 'PK\003\004 not really a zip' >broken.odt
printf '\001\002\003\000\377' >binary.html
python3 - <<'PY'
import zipfile
with zipfile.ZipFile("bomb.docx", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", "<Types/>")
    z.writestr("word/document.xml", "<w:document>" + " " * (80 << 20) + "</w:document>")
with zipfile.ZipFile("empty.odt", "w") as z:
    z.writestr("mimetype", "application/vnd.oasis.opendocument.text")
with zipfile.ZipFile("zip.html", "w") as z:
    z.writestr("a.txt", "Hola")
PY
printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=ISO-8859-1\\n"\n\nmsgid "El libro"\nmsgstr ""\n' >latin.po
printf '1\n00:00:01,000 --> 00:01:00,000\nUn libro.\n\n2\n00:99:00,000 --> 01:00:00,000\nDos libros.\n' >times.srt
for bad in "lies.docx:no zip package" "broken.odt:not an ODT document" "binary.html:not an HTML document" \
           "bomb.docx:inflates past the limit" "empty.odt:no content.xml" "zip.html:is a zip package" \
           "latin.po:only UTF-8" "times.srt:line 6"; do
  file=${bad%%:*} reason=${bad#*:}
  out=$(translate "$file" -o "out-$file" 2>&1); code=$?
  check "$file refused: $reason" "$([ $code -eq 1 ] && printf '%s' "$out" | grep -q "$file: .*$reason" &&
                                   [ ! -e "out-$file" ]; echo $?)" "exit $code: $out"
done

# A batch of mixed formats: each file keeps its format; a bad one is reported, the others done.
mkdir -p mixed/sub
cp page.html notes.md film.srt app.po mixed/
cp lies.docx mixed/sub/
printf 'Tengo dos libros.\n' >mixed/plain.txt
[ -s made.docx ] && cp made.docx mixed/sub/
[ -s made.odt ] && cp made.odt mixed/
out=$(translate --quiet mixed -o english/ 2>&1); code=$?
check "batch reports the bad file and fails" "$([ $code -eq 1 ] && printf '%s' "$out" | grep -q 'lies.docx: .*no zip package'; echo $?)" "$out"
for file in page.html notes.md film.srt app.po; do
  same "batch: $file as translated alone" "$(translate "$file" 2>/dev/null)" "$(cat "english/$file" 2>&1)"
done
same "batch: text stays text" 'I have two books.' "$(head -1 english/plain.txt)"
if [ -s made.docx ]; then
  check "batch: the DOCX is a DOCX in English" \
    "$(unzip -p english/sub/made.docx word/document.xml | grep -q "child's song"; echo $?)"
  check "batch: the ODT is an ODT in English" \
    "$(unzip -p english/made.odt content.xml | grep -q "child's song"; echo $?)"
fi
check "batch: nothing written for the bad file" "$([ ! -e english/sub/lies.docx ]; echo $?)"
check "no working directory is left" "$([ -z "$(ls -A "$TMPDIR")" ]; echo $?)" "$(ls -A "$TMPDIR")"

echo "documents_test: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
