#!/usr/bin/python3
"""Measures lor against the peer system, Apertium's spa-eng mode, on the same Spanish text.

  measure.py eval  --lor LOR --dictionary DIR [--brevo BREVO] [--report FILE] [--limit N]
                   [--no-peer] TSV...
  measure.py bench --lor LOR --dictionary DIR [--lordic LORDIC --sources FILE...]
                   [--runs N] [--no-import] PROSE

`eval` translates the Spanish column of each TAB-separated file (Spanish, then one or more English
references) with lor in test mode, with brevo's default output (when --brevo names it) and with
the peer, and prints corpus BLEU against all references (NLTK) and chrF, the share of word
tokens each left untranslated and of Spanish words each copied, the sentences per second and
the words lor left in brackets most often. `bench` translates a large prose file with both and
prints words per CPU-second (user and system time of every process: the peer is a pipeline),
wall time, peak resident memory (sampled) and their ratios, lor's start-up time on a one-line
input, and
the times of `lordic build` and `lordic import`.

Run by scripts/eval.sh and scripts/bench.sh with Debian's /usr/bin/python3 and python3-nltk.
"""

import argparse
import collections
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import unicodedata

PEER = ["apertium", "spa-eng"]

# The one tokenisation used for every score: lower-cased; a token is a run of letters and
# digits, with inner apostrophes kept ("don't", "tom's"), or any single other non-blank
# character. Untranslated-word marks are removed before scoring (lor's brackets, the peer's
# "*", "#" and "@"), so both systems are scored on the words they print.
TOKEN = re.compile(r"\w+(?:'\w+)*|[^\w\s]")
WORD = re.compile(r"\w+(?:'\w+)*")
BRACKETED = re.compile(r"\[([^\[\]]*)\]")
PEER_UNKNOWN = re.compile(r"(?<![\w*])\*(\w+(?:'\w+)*)")
PEER_MARK = re.compile(r"(?<![\w])[*#@](?=\w)")
ALTERNATIVES = re.compile(r"(\w+(?:'\w+)*)(?:/\w+(?:'\w+)*)+")

TOKENISATION_NOTE = (
    "tokenisation: lower-cased; words (letters and digits, inner apostrophes kept) and single "
    "punctuation marks; brackets and unknown-word marks removed before scoring")

# Characters that code page 437 lacks and their best fit, beyond the accents that decomposition
# removes (Á becomes A).
BEST_FIT = {
    "\u2018": "'", "\u2019": "'", "\u201a": "'", "\u201c": '"', "\u201d": '"', "\u201e": '"',
    "\u2013": "-", "\u2014": "-", "\u2026": "...", "\u00a0": " ",
}


def to_cp437(text):
    """The text in code page 437; a character it lacks becomes its best fit, or "?"."""
    out = bytearray()
    for ch in text:
        try:
            out += ch.encode("cp437")
            continue
        except UnicodeEncodeError:
            pass
        fit = BEST_FIT.get(ch)
        if fit is None:
            base = "".join(c for c in unicodedata.normalize("NFKD", ch)
                           if not unicodedata.combining(c))
            fit = base if base and all(ord(c) < 128 for c in base) else "?"
        out += fit.encode("cp437", errors="replace")
    return bytes(out)


def tokens(text):
    return TOKEN.findall(text.lower())


def word_count(text):
    return len(WORD.findall(text))


class Run:
    """One finished program run: wall and CPU seconds (all its processes), peak memory."""

    def __init__(self, wall, cpu, peak_kib, exit_code, stderr=""):
        self.wall, self.cpu, self.peak_kib = wall, cpu, peak_kib
        self.exit_code, self.stderr = exit_code, stderr


def process_tree(root):
    """The process ids of `root` and of all its descendants that are alive now."""
    children = collections.defaultdict(list)
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The command name may hold blanks and parentheses; the parent id follows the last ")".
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        children[parent].append(int(name))
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def peak_rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def run_measured(argv, cwd=None, sample_tree=False, capture=True):
    """Runs argv and waits for it. CPU time covers the process and every descendant it waited
    for. With `sample_tree`, peak memory is the sum of the peak resident sets (VmHWM) of every
    process of its tree, read every 5 ms while it runs; a high-water mark read late in the run
    misses at most what the last few milliseconds add. The kernel's own maximum for a child
    (ru_maxrss) cannot serve: it counts the resident pages of this Python process, which the
    child shares between fork and exec. Without `sample_tree` no memory is measured."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE if capture else None)
    peaks = {}
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG if sample_tree else 0)
        if pid != 0:
            break
        for member in process_tree(proc.pid):
            peaks[member] = max(peaks.get(member, 0), peak_rss_kib(member))
        time.sleep(0.005)
    wall = time.monotonic() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    stderr = proc.stderr.read().decode("utf-8", "replace") if capture else ""
    peak = sum(peaks.values()) if sample_tree else 0
    return Run(wall, usage.ru_utime + usage.ru_stime, peak, proc.returncode, stderr)


def dictionary_setting(directory):
    return os.path.join(os.path.abspath(directory), "")


# lor reads a source line of at most 255 characters; a longer sentence is given as pieces that
# fit, cut at blanks, each a test item of its own, and their translations are joined.
LOR_LINE_LIMIT = 250


def lor_pieces(line, limit=LOR_LINE_LIMIT):
    """`line` (code page 437 bytes) cut at blanks into pieces of at most `limit` bytes; a word
    longer than that is cut where the limit falls."""
    pieces = []
    while len(line) > limit:
        cut = line.rfind(b" ", 0, limit + 1)
        if cut <= 0:
            cut = limit
        pieces.append(line[:cut])
        line = line[cut:].lstrip(b" ")
    pieces.append(line)
    return pieces


def run_lor_test_mode(lor, dictionary, sentences, work):
    """Translates each sentence as one test item (or, when it is longer than lor reads in one
    line, as several); returns the Run and the translations."""
    source = bytearray(b"$TEST=YES\r\n$MAINDICTIONARY=" +
                       to_cp437(dictionary_setting(dictionary)) + b"\r\n")
    # The reference line after each item is a marker of our own, so that the items can be told
    # apart in the output however many sentences and lines each translation takes.
    owner = []
    for number, sentence in enumerate(sentences):
        for piece in lor_pieces(to_cp437(sentence)):
            source += piece + b"\r\n" + b"#%d\r\n" % len(owner)
            owner.append(number)
    with open(os.path.join(work, "source.txt"), "wb") as f:
        f.write(source)
    run = run_measured([os.path.abspath(lor), "source.txt", "target.txt"], cwd=work)
    with open(os.path.join(work, "target.txt"), "rb") as f:
        target = f.read().decode("cp437")
    translations = [[] for _ in sentences]
    for number, text in zip(owner, parse_test_output(target, len(owner))):
        if text:
            translations[number].append(text)
    return run, [" ".join(t) for t in translations]


def parse_test_output(target, count):
    """The translation of each of `count` items from a target written in test mode: for each
    item its translation lines (one per sentence, long ones wrapped), the source line, the
    reference line (our marker "#N") and an empty line."""
    translations = [""] * count
    pending = []
    for line in target.replace("\r\n", "\n").split("\n"):
        marker = re.fullmatch(r"#(\d+)", line)
        if marker and pending and int(marker.group(1)) < count:
            # The line before the marker is the copy of the source line.
            translations[int(marker.group(1))] = " ".join(p.strip() for p in pending[:-1]
                                                          if p.strip())
            pending = []
        elif line or pending:
            pending.append(line)
    return translations


def run_peer(lines, work, sample_tree=False):
    with open(os.path.join(work, "peer-in.txt"), "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in lines))
    run = run_measured(PEER + ["peer-in.txt", "peer-out.txt"], cwd=work, sample_tree=sample_tree)
    with open(os.path.join(work, "peer-out.txt"), encoding="utf-8") as f:
        out = f.read().split("\n")
    return run, out


def run_brevo(brevo, dictionary, sentences, work):
    """brevo's default output for each sentence: one run over the sentences as paragraphs of
    their own (the engine ends each with an empty line), or one run per sentence when an empty
    translation makes the paragraphs impossible to match up."""
    path = os.path.join(work, "brevo-in.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(s + "\n\n" for s in sentences))
    argv = [os.path.abspath(brevo), "translate", "--dictionary", os.path.abspath(dictionary)]
    out_path = os.path.join(work, "brevo-out.txt")
    run = run_measured(argv + [path, "-o", out_path], cwd=work)
    if run.exit_code != 0:
        return run, None
    with open(out_path, encoding="utf-8") as f:
        out = f.read()
    paragraphs = [" ".join(p.split()) for p in out.strip("\n").split("\n\n")]
    if len(paragraphs) == len(sentences):
        return run, paragraphs
    print("eval: brevo's paragraphs do not match the sentences; one run per sentence...",
          file=sys.stderr)
    paragraphs = []
    for sentence in sentences:
        done = subprocess.run(argv, cwd=work, input=sentence + "\n", capture_output=True,
                              text=True)
        paragraphs.append(" ".join(done.stdout.split()))
    return run, paragraphs


def lor_plain(text):
    return BRACKETED.sub(r"\1", text)


def peer_plain(text):
    return PEER_MARK.sub("", text)


def first_alternatives(text):
    return ALTERNATIVES.sub(r"\1", text)


# The untranslated share counts the Spanish words each system left as they were, out of the
# words of the Spanish input, the same for both: lor writes many more English words than the
# peer ("he/she/it/you"), and its own word count would make its share look smaller.
def untranslated_lor(outputs):
    counter = collections.Counter()
    marked = 0
    for text in outputs:
        for inside in BRACKETED.findall(text):
            words = WORD.findall(inside.lower())
            marked += len(words)
            counter.update(words)
    return marked, counter


def untranslated_peer(outputs):
    counter = collections.Counter()
    marked = 0
    for text in outputs:
        found = [w.lower() for w in PEER_UNKNOWN.findall(text)]
        marked += len(found)
        counter.update(found)
    return marked, counter


def bleu(references, hypotheses):
    from nltk.translate.bleu_score import corpus_bleu
    return 100 * corpus_bleu([[tokens(r) for r in refs] for refs in references],
                             [tokens(h) for h in hypotheses])


def sentence_bleu(refs, hypothesis):
    from nltk.translate.bleu_score import SmoothingFunction, sentence_bleu as nltk_sentence
    return 100 * nltk_sentence([tokens(r) for r in refs], tokens(hypothesis),
                               smoothing_function=SmoothingFunction().method1)


# chrF (character n-gram F-score, n = 1..6, recall weighted twice as much as precision): the
# n-gram counts are summed over the corpus for each n, and the score is the mean of the six
# F-scores. Case is kept and blanks are left out, so a capital lost or a word glued to the next
# costs little, a word left in Spanish much. Of several references, each sentence is counted
# with the one it matches best.
CHRF_ORDER = 6
CHRF_BETA = 2


def char_ngrams(text, n):
    letters = "".join(text.split())
    return collections.Counter(letters[i:i + n] for i in range(len(letters) - n + 1))


def chrf_statistics(reference, hypothesis):
    """[(matching, hypothesis n-grams, reference n-grams) for n = 1..6]."""
    stats = []
    for n in range(1, CHRF_ORDER + 1):
        hyp, ref = char_ngrams(hypothesis, n), char_ngrams(reference, n)
        stats.append((sum((hyp & ref).values()), sum(hyp.values()), sum(ref.values())))
    return stats


def chrf_score(stats):
    factor = CHRF_BETA ** 2
    total, orders = 0.0, 0
    for matching, hyp, ref in stats:
        if hyp == 0 or ref == 0:
            continue
        orders += 1
        precision, recall = matching / hyp, matching / ref
        if precision + recall > 0:
            total += (1 + factor) * precision * recall / (factor * precision + recall)
    return 100 * total / orders if orders else 0.0


def chrf(references, hypotheses):
    sums = [[0, 0, 0] for _ in range(CHRF_ORDER)]
    for refs, hypothesis in zip(references, hypotheses):
        best = max((chrf_statistics(r, hypothesis) for r in refs), key=chrf_score)
        for total, counts in zip(sums, best):
            for i in range(3):
                total[i] += counts[i]
    return chrf_score(sums)


# A copied word is a Spanish word that the translation repeats as it stands and no reference
# holds ("Grecia", "Universidad"), counted at most as often as the Spanish has it; numbers and
# names that English writes the same ("Tom", "Madrid") are in the references and do not count.
# Words in lor's brackets count here too, so the share covers every word left in Spanish. Words
# of one letter do not count: Spanish "a" and English "a" are different words spelt alike.
def copyable(word):
    return len(word) > 1 and not word.isdigit()


def copied_words(spanish, translation, references):
    source = collections.Counter(w for w in WORD.findall(spanish.lower()) if copyable(w))
    output = collections.Counter(WORD.findall(translation.lower()))
    referenced = set()
    for ref in references:
        referenced.update(WORD.findall(ref.lower()))
    return sum(min(n, output[w]) for w, n in source.items() if w not in referenced)


def read_eval_file(path, limit):
    items = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 2 or not fields[0].strip():
                sys.exit(f"measure: {path}:{number}: expected Spanish, TAB, English reference(s)")
            items.append((fields[0].strip(), [r.strip() for r in fields[1:]]))
            if limit and len(items) == limit:
                break
    return items


def share(marked, total):
    return f"{100 * marked / total:.2f}% ({marked} of {total})" if total else "-"


def report_path(report, tsv, several):
    """The per-sentence report of one set: REPORT itself, or with several sets REPORT with the
    set's name before its extension (report.txt -> report-newstest.txt)."""
    if not several:
        return report
    stem, ext = os.path.splitext(report)
    name = os.path.splitext(os.path.basename(tsv))[0]
    return f"{stem}-{name}{ext}"


def command_eval(args):
    for tsv in args.tsv:
        evaluate_set(args, tsv, report_path(args.report, tsv, len(args.tsv) > 1)
                     if args.report else None)


def evaluate_set(args, tsv, report):
    items = read_eval_file(tsv, args.limit)
    spanish = [s for s, _ in items]
    references = [refs for _, refs in items]
    work = tempfile.mkdtemp(prefix="lor-eval-")
    try:
        print(f"eval: {tsv}: translating {len(items)} sentences with lor...", file=sys.stderr)
        lor_run, lor_out = run_lor_test_mode(args.lor, args.dictionary, spanish, work)
        if lor_run.exit_code != 0:
            sys.exit(f"eval: lor failed ({lor_run.exit_code}):\n{lor_run.stderr}")
        brevo_run = brevo_out = None
        if args.brevo:
            print("eval: translating them with brevo...", file=sys.stderr)
            brevo_run, brevo_out = run_brevo(args.brevo, args.dictionary, spanish, work)
            if brevo_out is None:
                sys.exit(f"eval: brevo failed ({brevo_run.exit_code}):\n{brevo_run.stderr}")
        peer_run = peer_out = None
        if not args.no_peer:
            print(f"eval: translating them with {' '.join(PEER)}...", file=sys.stderr)
            peer_run, peer_out = run_peer(spanish, work)
            if peer_run.exit_code != 0:
                sys.exit(f"eval: {' '.join(PEER)} failed ({peer_run.exit_code}):\n"
                         f"{peer_run.stderr}")
            peer_out = peer_out[:len(spanish)]
            if len(peer_out) != len(spanish):
                sys.exit("eval: the peer's output does not have one line per sentence")
    finally:
        shutil.rmtree(work, ignore_errors=True)

    spanish_words = sum(word_count(s) for s in spanish)
    lor_marked, lor_words = untranslated_lor(lor_out)
    # Each system's output as it is scored: marks removed.
    plain = [("lor", [lor_plain(t) for t in lor_out]),
             ("brevo", [lor_plain(t) for t in brevo_out] if brevo_out else None),
             ("peer", [peer_plain(t) for t in peer_out] if peer_out else None)]

    def each(measure):
        return tuple(measure(texts) if texts is not None else "-" for _, texts in plain)

    def copied(texts):
        count = sum(copied_words(es, t, refs) for (es, refs), t in zip(items, texts))
        return share(count, spanish_words)

    # Columns: lor's raw target, brevo's default output (one reading per word), the peer.
    rows = [("", "lor", "brevo (default)", " ".join(PEER))]
    rows.append(("BLEU",) + each(lambda texts: f"{bleu(references, texts):.2f}"))
    rows.append(("chrF",) + each(lambda texts: f"{chrf(references, texts):.2f}"))
    rows.append(("BLEU, first of each a/b alternative",
                 f"{bleu(references, [first_alternatives(t) for t in plain[0][1]]):.2f}",
                 "-", "-"))
    peer_marked = 0
    peer_words = collections.Counter()
    if peer_out:
        peer_marked, peer_words = untranslated_peer(peer_out)
    brevo_marked = untranslated_lor(brevo_out)[0] if brevo_out else 0
    rows.append(("untranslated Spanish word tokens", share(lor_marked, spanish_words),
                 share(brevo_marked, spanish_words) if brevo_out else "-",
                 share(peer_marked, spanish_words) if peer_out else "-"))
    rows.append(("copied Spanish words (no reference has them)",) + each(copied))
    rows.append(("sentences per second", f"{len(items) / lor_run.wall:.0f}",
                 f"{len(items) / brevo_run.wall:.0f}" if brevo_run else "-",
                 f"{len(items) / peer_run.wall:.0f}" if peer_run else "-"))
    print(f"Evaluation of {tsv}: {len(items)} sentences, "
          f"{sum(len(r) for r in references)} references")
    print(TOKENISATION_NOTE)
    width = max(len(r[0]) for r in rows)
    for name, a, b, c in rows:
        print(f"  {name:<{width}}  {a:>22}  {b:>22}  {c:>22}")
    print(f"Words lor left in brackets most often ({len(lor_words)} different):")
    print("  " + ", ".join(f"{w} {n}" for w, n in lor_words.most_common(args.top)))
    if peer_out:
        print(f"Words the peer marked unknown most often ({len(peer_words)} different):")
        print("  " + ", ".join(f"{w} {n}" for w, n in peer_words.most_common(args.top)))
    if brevo_out:
        words = collections.Counter()
        for (es, refs), t in zip(items, plain[1][1]):
            source = set(WORD.findall(es.lower()))
            referenced = {w for r in refs for w in WORD.findall(r.lower())}
            words.update(w for w in WORD.findall(t.lower())
                         if w in source and w not in referenced and copyable(w))
        print(f"Words brevo copied most often ({len(words)} different):")
        print("  " + ", ".join(f"{w} {n}" for w, n in words.most_common(args.top)))

    if report:
        with open(report, "w", encoding="utf-8") as f:
            f.write(f"# {tsv}: each sentence, its references and both translations, with "
                    "sentence BLEU (smoothed) of each\n")
            for number, (es, refs) in enumerate(items):
                lor_text = lor_out[number]
                f.write(f"\n#{number + 1}  lor {sentence_bleu(refs, lor_plain(lor_text)):.1f}")
                if brevo_out:
                    f.write(f"  brevo {sentence_bleu(refs, lor_plain(brevo_out[number])):.1f}")
                if peer_out:
                    f.write(f"  peer {sentence_bleu(refs, peer_plain(peer_out[number])):.1f}")
                f.write(f"\nes:   {es}\n")
                for ref in refs:
                    f.write(f"ref:  {ref}\n")
                f.write(f"lor:  {lor_text}\n")
                if brevo_out:
                    f.write(f"brevo: {brevo_out[number]}\n")
                if peer_out:
                    f.write(f"peer: {peer_out[number]}\n")
        print(f"Per-sentence report: {report}")


def same_file(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def bench_brevo(args, text, work):
    """brevo translate with --jobs 1 and --jobs N on the prose file and on a folder of 200 small
    files cut from it at paragraph breaks; every output of N engines must equal that of one.
    Returns [(name, run with 1, run with N)]."""
    brevo = os.path.abspath(args.brevo)
    with open(os.path.join(work, "prose-utf8.txt"), "w", encoding="utf-8") as f:
        f.write(text)
    folder = os.path.join(work, "small")
    os.makedirs(folder)
    paragraphs = re.split(r"(?<=\n\n)(?=[^\n])", text)
    per_file = max(1, len(paragraphs) // 200)
    for n in range(200):
        chunk = "".join(paragraphs[n * per_file:(n + 1) * per_file]) or "Hola.\n"
        with open(os.path.join(folder, f"part{n:03}.txt"), "w", encoding="utf-8") as f:
            f.write(chunk)
    common = [brevo, "translate", "--quiet", "--dictionary", os.path.abspath(args.dictionary)]
    results = []
    for name, inputs, outputs in (("the prose file", ["prose-utf8.txt"], "prose-%d.txt"),
                                  ("a folder of 200 small files", ["small"], "small-%d/")):
        runs = {}
        for jobs in (1, args.brevo_jobs):
            print(f"bench: brevo translate --jobs {jobs} on {name}...", file=sys.stderr)
            output = outputs % jobs
            run = run_measured(common + ["--jobs", str(jobs)] + inputs + ["-o", output], cwd=work)
            if run.exit_code != 0:
                sys.exit(f"bench: brevo failed ({run.exit_code}):\n{run.stderr}")
            runs[jobs] = run
        one, many = (os.path.join(work, outputs % j) for j in (1, args.brevo_jobs))
        if os.path.isdir(one):
            names = sorted(os.listdir(one))
            identical = names == sorted(os.listdir(many)) and all(
                same_file(os.path.join(one, n), os.path.join(many, n)) for n in names)
        else:
            identical = same_file(one, many)
        if not identical:
            sys.exit(f"bench: brevo --jobs {args.brevo_jobs} and --jobs 1 give different English "
                     f"on {name}")
        results.append((name, runs[1], runs[args.brevo_jobs]))
    return results


def format_rate(value):
    return f"{value:,.0f}"


def command_bench(args):
    with open(args.prose, encoding="utf-8") as f:
        text = f.read()
    words = len(text.split())
    work = tempfile.mkdtemp(prefix="lor-bench-")
    try:
        header = b"$MAINDICTIONARY=" + to_cp437(dictionary_setting(args.dictionary)) + b"\r\n"
        with open(os.path.join(work, "prose.txt"), "wb") as f:
            f.write(header + to_cp437(text.replace("\n", "\r\n")))
        with open(os.path.join(work, "one-line.txt"), "wb") as f:
            f.write(header + b"Hola.\r\n")
        lor = os.path.abspath(args.lor)

        print(f"bench: {args.prose}: {words} words; lor, {args.runs} run(s)...", file=sys.stderr)
        lor_runs = []
        for _ in range(args.runs):
            run = run_measured([lor, "prose.txt", "target.txt"], cwd=work, sample_tree=True)
            if run.exit_code != 0:
                sys.exit(f"bench: lor failed ({run.exit_code}):\n{run.stderr}")
            lor_runs.append(run)
        lor_run = min(lor_runs, key=lambda r: r.cpu)

        baseline_run = None
        if args.baseline_lor:
            print(f"bench: the baseline engine {args.baseline_lor}, {args.runs} run(s)...",
                  file=sys.stderr)
            baseline_runs = []
            for _ in range(args.runs):
                run = run_measured([os.path.abspath(args.baseline_lor), "prose.txt",
                                    "baseline-target.txt"], cwd=work, sample_tree=True)
                if run.exit_code != 0:
                    sys.exit(f"bench: the baseline engine failed ({run.exit_code}):\n{run.stderr}")
                baseline_runs.append(run)
            baseline_run = min(baseline_runs, key=lambda r: r.cpu)
            baseline_same = same_file(os.path.join(work, "target.txt"),
                                      os.path.join(work, "baseline-target.txt"))

        brevo_runs = None
        if args.brevo:
            brevo_runs = bench_brevo(args, text, work)

        print(f"bench: {' '.join(PEER)}, 1 run...", file=sys.stderr)
        with open(os.path.join(work, "peer-in.txt"), "w", encoding="utf-8") as f:
            f.write(text)
        peer_run = run_measured(PEER + ["peer-in.txt", "peer-out.txt"], cwd=work,
                                sample_tree=True)
        if peer_run.exit_code != 0:
            sys.exit(f"bench: the peer failed ({peer_run.exit_code}):\n{peer_run.stderr}")

        print("bench: start-up on a one-line input...", file=sys.stderr)
        startups = [run_measured([lor, "one-line.txt", "one-out.txt"], cwd=work).wall
                    for _ in range(args.startup_runs)]
        peer_startup = run_measured(PEER + ["one-line.txt", "peer-one.txt"], cwd=work).wall

        build_time = import_time = None
        if args.lordic and args.sources:
            print("bench: lordic build...", file=sys.stderr)
            builds = []
            for _ in range(3):
                run = run_measured([os.path.abspath(args.lordic), "build"] +
                                   [os.path.abspath(s) for s in args.sources] +
                                   [os.path.join(work, "built")], cwd=work)
                if run.exit_code != 0:
                    sys.exit(f"bench: lordic build failed:\n{run.stderr}")
                builds.append(run.wall)
            build_time = statistics.median(builds)
        if args.lordic and not args.no_import:
            print("bench: lordic import --jobs 2 (about half a minute)...", file=sys.stderr)
            run = run_measured([os.path.abspath(args.lordic), "import", "--jobs", "2",
                                os.path.join(work, "imported.txt")], cwd=work)
            if run.exit_code != 0:
                sys.exit(f"bench: lordic import failed:\n{run.stderr}")
            import_time = run
    finally:
        shutil.rmtree(work, ignore_errors=True)

    lor_rate = words / lor_run.cpu
    peer_rate = words / peer_run.cpu
    print(f"Benchmark on {args.prose}: {words} words (wc -w); lor: best CPU time of "
          f"{args.runs} run(s); the peer's CPU time and memory cover all its processes")
    rows = [
        ("", "lor", " ".join(PEER), "lor vs peer"),
        ("words per CPU-second", format_rate(lor_rate), format_rate(peer_rate),
         f"{lor_rate / peer_rate:.1f}x as many"),
        ("CPU seconds (user + system)", f"{lor_run.cpu:.2f}", f"{peer_run.cpu:.2f}",
         f"{peer_run.cpu / lor_run.cpu:.1f}x less"),
        ("wall seconds", f"{lor_run.wall:.2f}", f"{peer_run.wall:.2f}",
         f"{peer_run.wall / lor_run.wall:.1f}x less"),
        ("peak resident memory, MiB", f"{lor_run.peak_kib / 1024:.1f}",
         f"{peer_run.peak_kib / 1024:.1f}", f"{peer_run.peak_kib / lor_run.peak_kib:.1f}x less"),
        ("start-up on one line, ms", f"{1000 * statistics.median(startups):.1f}",
         f"{1000 * peer_startup:.1f}", "median of %d runs" % len(startups)),
    ]
    width = max(len(r[0]) for r in rows)
    for name, a, b, c in rows:
        print(f"  {name:<{width}}  {a:>12}  {b:>16}  {c}")
    if baseline_run is not None:
        baseline_rate = words / baseline_run.cpu
        same = ("byte-identical English" if baseline_same else
                "DIFFERENT English: the revisions translate differently")
        print(f"Against the baseline engine {args.baseline_lor} (same input, {same}): "
              f"{format_rate(lor_rate)} against {format_rate(baseline_rate)} words per "
              f"CPU-second, {lor_rate / baseline_rate:.2f}x; peak memory "
              f"{lor_run.peak_kib / 1024:.1f} against {baseline_run.peak_kib / 1024:.1f} MiB")
    if brevo_runs is not None:
        print(f"brevo translate on {os.cpu_count()} processors (load average "
              f"{os.getloadavg()[0]:.1f} at the end), wall seconds, byte-identical English:")
        for name, one, many in brevo_runs:
            print(f"  {name:<34}  --jobs 1 {one.wall:7.2f}  --jobs {args.brevo_jobs} "
                  f"{many.wall:7.2f}  {one.wall / many.wall:.1f}x faster")
        one = brevo_runs[0][1]
        print(f"brevo translate --jobs 1 on the prose file: {one.cpu:.2f} CPU seconds (brevo and "
              f"its engines), {format_rate(words / one.cpu)} words per CPU-second, "
              f"{1e6 * one.cpu / words:.2f} CPU microseconds per word")
    print("Targets for lor: at least 50,000 words per CPU-second, start-up under 20 ms, peak "
          "resident memory under 16 MiB:")
    checks = [
        ("words per CPU-second", lor_rate >= 50000),
        ("start-up", 1000 * statistics.median(startups) < 20),
        ("peak memory", lor_run.peak_kib < 16 * 1024),
    ]
    print("  " + ", ".join(f"{name} {'met' if ok else 'MISSED'}" for name, ok in checks))
    if build_time is not None:
        print(f"lordic build of the default dictionary ({len(args.sources)} sources): "
              f"{build_time:.2f} s wall (median of 3)")
    if import_time is not None:
        print(f"lordic import --jobs 2: {import_time.wall:.1f} s wall, "
              f"{import_time.cpu:.1f} s CPU of all its processes")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)

    ev = commands.add_parser("eval", help="BLEU, untranslated share and speed on a TSV file")
    ev.add_argument("--lor", required=True)
    ev.add_argument("--dictionary", required=True, help="folder of LOR.DIC and LOR.NDX")
    ev.add_argument("--brevo", help="the brevo program, to score its default output as well")
    ev.add_argument("--report", help="write a per-sentence report to this file (with several "
                    "sets, one file each, the set's name added)")
    ev.add_argument("--limit", type=int, default=0, help="only the first N sentences")
    ev.add_argument("--top", type=int, default=20, help="how many untranslated words to list")
    ev.add_argument("--no-peer", action="store_true", help="measure lor alone")
    ev.add_argument("tsv", nargs="+")

    be = commands.add_parser("bench", help="speed and memory on a large prose file")
    be.add_argument("--lor", required=True)
    be.add_argument("--dictionary", required=True, help="folder of LOR.DIC and LOR.NDX")
    be.add_argument("--lordic", help="the lordic program, to time build and import")
    be.add_argument("--sources", nargs="*", default=[], help="the dictionary's sources")
    be.add_argument("--runs", type=int, default=3, help="lor runs on the prose (best counts)")
    be.add_argument("--startup-runs", type=int, default=21)
    be.add_argument("--no-import", action="store_true", help="do not time lordic import")
    be.add_argument("--baseline-lor", help="another engine (an earlier build) to compare with")
    be.add_argument("--brevo", help="the brevo program, to time --jobs 1 against --jobs N")
    be.add_argument("--brevo-jobs", type=int, default=4)
    be.add_argument("prose")

    args = parser.parse_args()
    if args.command == "eval":
        command_eval(args)
    else:
        command_bench(args)


if __name__ == "__main__":
    main()
