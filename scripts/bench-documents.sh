#!/usr/bin/env bash
# Benchmarks brevo against the peer, Apertium's spa-eng mode, on documents, side by side in one
# run: an HTML page and a DOCX made of a Spanish prose file (its paragraphs, blank-line
# separated, as <p> elements; the DOCX converted from that page by LibreOffice).
#
#   bash scripts/bench-documents.sh [--runs N] BUILD_DIR PROSE_FILE
#
# Prints for each document and each system the CPU time (user and system time of all the
# processes a run starts: the peer is a pipeline of many, brevo starts the engine), the wall
# time, the words per CPU-second and brevo's ratio to the peer, the best of N runs (default 3).
# brevo's target: at least 5 times the peer's words per CPU-second; the exit status is 1 when
# it is missed. Both outputs are checked to be documents of their format. The documents and
# outputs live in a scratch directory removed at the end.
set -euo pipefail
usage="usage: bash scripts/bench-documents.sh [--runs N] BUILD_DIR PROSE_FILE"
runs=3
while (($#)); do
  case "$1" in
    --runs) (($# >= 2)) || { echo "$usage" >&2; exit 2; }; runs=$2; shift 2 ;;
    -h | --help) echo "$usage"; exit 0 ;;
    -*) echo "bench-documents: unknown option $1 ($usage)" >&2; exit 2 ;;
    *) break ;;
  esac
done
(($# == 2)) || { echo "$usage" >&2; exit 2; }
build=$(cd "$1" && pwd)
prose=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
brevo=$build/frontend/brevo
for tool in "$brevo" apertium libreoffice unzip; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bench-documents: $tool is missing (bash scripts/setup.sh)" >&2; exit 1; }
done
[ -f "$build/dict/LOR.DIC" ] || { echo "bench-documents: no dictionary in $build/dict (bash scripts/setup.sh)" >&2; exit 1; }
[ -f "$prose" ] || { echo "bench-documents: no such file: $prose" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/bench-documents.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

exec /usr/bin/python3 - "$brevo" "$prose" "$scratch" "$runs" <<'PY'
import html, os, resource, subprocess, sys, time, zipfile

brevo, prose, scratch, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
text = open(prose, encoding="utf-8").read()
words = len(text.split())
paragraphs = [" ".join(p.split()) for p in text.split("\n\n") if p.strip()]
page = os.path.join(scratch, "prose.html")
with open(page, "w", encoding="utf-8") as f:
    f.write('<!DOCTYPE html>\n<html lang="es"><head><meta charset="utf-8"><title>Prosa</title></head>\n<body>\n')
    for p in paragraphs:
        f.write("<p>" + html.escape(p, quote=False) + "</p>\n")
    f.write("</body></html>\n")
office = ["libreoffice", "--headless", "-env:UserInstallation=file://" + scratch + "/office-profile",
          "--convert-to", "docx:MS Word 2007 XML", "--outdir", scratch, page]
subprocess.run(office, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
               env=dict(os.environ, HOME=scratch))
docx = os.path.join(scratch, "prose.docx")

def measure(command):
    """Best CPU and wall seconds of `runs` runs of `command` (all its processes)."""
    best_cpu = best_wall = None
    for _ in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.monotonic()
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        wall = time.monotonic() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        if result.returncode != 0:
            sys.exit("bench-documents: %s failed: %s" % (command[0], result.stderr.decode()[-400:]))
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        best_cpu = cpu if best_cpu is None else min(best_cpu, cpu)
        best_wall = wall if best_wall is None else min(best_wall, wall)
    return best_cpu, best_wall

def valid(kind, path):
    if kind == "html":
        out = open(path, encoding="utf-8", errors="replace").read()
        return out.count("<p>") == len(paragraphs)
    with zipfile.ZipFile(path) as z:
        return z.testzip() is None and b"<w:t" in z.read("word/document.xml")

print("documents of %s: %d words, %d paragraphs; best of %d runs" % (os.path.basename(prose), words, len(paragraphs), runs))
print("%-6s %-28s %9s %9s %14s" % ("format", "system", "CPU s", "wall s", "words/CPU-s"))
failed = False
for kind, source in (("html", page), ("docx", docx)):
    ours_out = os.path.join(scratch, "brevo." + kind)
    peer_out = os.path.join(scratch, "peer." + kind)
    ours = measure([brevo, "translate", "--quiet", "--format", kind, source, "-o", ours_out])
    peer = measure(["apertium", "-f", kind, "spa-eng", source, peer_out])
    for name, (cpu, wall), out in (("brevo translate --format " + kind, ours, ours_out),
                                   ("apertium -f %s spa-eng" % kind, peer, peer_out)):
        if not valid(kind, out):
            print("bench-documents: the output of %s is no %s document" % (name, kind))
            failed = True
        print("%-6s %-28s %9.2f %9.2f %14.0f" % (kind, name, cpu, wall, words / max(cpu, 1e-9)))
    ratio = peer[0] / max(ours[0], 1e-9)
    verdict = "ok" if ratio >= 5 else "MISSED"
    failed = failed or ratio < 5
    print("%-6s brevo per CPU-second: %.1f times the peer (target 5): %s" % (kind, ratio, verdict))
sys.exit(1 if failed else 0)
PY
