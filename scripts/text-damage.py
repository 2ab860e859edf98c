#!/usr/bin/env python3
"""Counts the damage brevo's text path does to sentences, on development sets.

  python3 scripts/text-damage.py --brevo BREVO --dictionary DIR [--wordnet DIR] TSV...

Each TSV holds a Spanish sentence and its English reference per line (tab-separated). The
Spanish sentences are translated by one run of brevo's default output, each as a paragraph of
its own, and three kinds of damage are counted in the English:

  words cut     a word of the Spanish given back in two pieces ("Canadie [nse]"): an
                untranslated piece in brackets that is no word of its sentence but the start or
                end of one of them
  glued words   two words run together ("exhaustivemodification", "israeliParliament"): a word
                that no English word list knows (nor a form of one: "polled", "firemen") and
                that is two known words of three letters or more, or a small letter followed
                by a capital inside a word
  stray blanks  a blank after an opening bracket or quote mark (" ( " "«" "“") that the
                Spanish did not have there

The English word list is the references of the given sets and, when found, WordNet's index
(Debian's wordnet-base, /usr/share/wordnet). Prints one line per set and exits 0; the figures
are for a report, not a test.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

WORD = re.compile(r"[^\W\d_]+")
BRACKETED = re.compile(r"\[([^\]\s]+)\]")
CAMEL = re.compile(r"^[a-z]{2,}[A-Z][a-z]{2,}$")
OPENERS = ["(", "\u00ab", "\u201c"]


def read_sets(paths):
    sets = []
    for path in paths:
        spanish, english = [], []
        with open(path, encoding="utf-8") as f:
            for line in f:
                parts = line.rstrip("\n").split("\t")
                if len(parts) >= 2:
                    spanish.append(parts[0])
                    english.append(parts[1])
        sets.append((path, spanish, english))
    return sets


def word_list(sets, wordnet):
    words = set()
    for _, _, english in sets:
        for sentence in english:
            words.update(w.lower() for w in WORD.findall(sentence))
    for part in ("noun", "verb", "adj", "adv"):
        # The exception lists give the irregular forms ("forbade", "firemen").
        path = os.path.join(wordnet, part + ".exc")
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    form = line.split(" ", 1)[0]
                    if "_" not in form:
                        words.add(form.lower())
        path = os.path.join(wordnet, "index." + part)
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    if not line.startswith(" "):
                        lemma = line.split(" ", 1)[0]
                        if "_" not in lemma:
                            words.add(lemma.lower())
    return words


def translate(brevo, dictionary, sentences):
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "in.txt")
        target = os.path.join(work, "out.txt")
        with open(source, "w", encoding="utf-8") as f:
            f.write("".join(s + "\n\n" for s in sentences))
        done = subprocess.run([brevo, "translate", "--dictionary", dictionary, source, "-o", target],
                              capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit(f"text-damage: brevo failed: {done.stderr}")
        with open(target, encoding="utf-8") as f:
            paragraphs = f.read().strip("\n").split("\n\n")
    if len(paragraphs) != len(sentences):
        sys.exit(f"text-damage: {len(paragraphs)} paragraphs for {len(sentences)} sentences")
    return [" ".join(p.split()) for p in paragraphs]


def cut_words(spanish, english):
    words = {w.lower() for w in WORD.findall(spanish)}
    cut = 0
    for piece in BRACKETED.findall(english):
        piece = piece.lower().strip(".,;:!?\"'()")
        if len(piece) < 2 or piece in words or not WORD.fullmatch(piece):
            continue
        if any(w != piece and (w.startswith(piece) or w.endswith(piece)) for w in words):
            cut += 1
    return cut


SUFFIXES = ["s", "es", "ed", "d", "ing", "er", "est", "ies", "ied", "ly", "al", "ness", "ment", "ion"]


def is_known(word, known):
    """Whether `word` is a known word or an inflected or derived form of one ("polled",
    "discovering", "commentaries")."""
    if word in known or (word.endswith("men") and word[:-3] + "man" in known):
        return True
    for suffix in SUFFIXES:
        if word.endswith(suffix) and len(word) > len(suffix) + 2:
            base = word[: -len(suffix)]
            candidates = {base, base + "e", base + "y"}
            if len(base) > 2 and base[-1] == base[-2]:
                candidates.add(base[:-1])  # "regretted"
            if base.endswith("i"):
                candidates.add(base[:-1] + "y")  # "happier"
            if base.endswith("ck"):
                candidates.add(base[:-1])  # "trafficking"
            if candidates & known:
                return True
    return False


def glued_words(spanish, english, known):
    source = {w.lower() for w in WORD.findall(spanish)}
    glued = 0
    for token in english.split():
        word = token.strip(".,;:!?\"'()[]\u00ab\u00bb\u201c\u201d")
        if CAMEL.match(word):
            glued += 1
            continue
        lower = word.lower()
        if len(lower) < 6 or not WORD.fullmatch(lower) or is_known(lower, known) or lower in source:
            continue
        if any(lower[:i] in known and lower[i:] in known for i in range(3, len(lower) - 2)):
            glued += 1
    return glued


def stray_blanks(spanish, english):
    return sum(max(0, english.count(mark + " ") - spanish.count(mark + " ")) for mark in OPENERS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--brevo", required=True)
    parser.add_argument("--dictionary", required=True)
    parser.add_argument("--wordnet", default="/usr/share/wordnet")
    parser.add_argument("sets", nargs="+")
    args = parser.parse_args()
    sets = read_sets(args.sets)
    known = word_list(sets, args.wordnet)
    for path, spanish, _ in sets:
        english = translate(os.path.abspath(args.brevo), os.path.abspath(args.dictionary), spanish)
        cut = sum(cut_words(s, e) for s, e in zip(spanish, english))
        glued = sum(glued_words(s, e, known) for s, e in zip(spanish, english))
        stray = sum(stray_blanks(s, e) for s, e in zip(spanish, english))
        print(f"{os.path.basename(path)}: {len(spanish)} sentences, {cut} words cut, "
              f"{glued} glued words, {stray} stray blanks")


if __name__ == "__main__":
    main()
