#!/usr/bin/env python3
"""Measures how long `lordic build` takes for a generated dictionary source.

    benchmark_build.py LORDIC [ENTRIES] [RUNS]

LORDIC is the lordic program; ENTRIES (default 100000) generated entries are written to a
temporary directory, built RUNS times (default 5) and the fastest and median wall times printed.
The source mixes single words with accents, pair-word expressions and tagged verbs, so that
stemming, pair keys and the code page conversion all take their share.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

STEMS = ["cas", "habl", "com", "viv", "libr", "canci", "ñand", "pes", "mir", "corr"]
ENDINGS = ["a", "o", "ar", "er", "ir", "ón", "ando", "ería", "ásemos", "es"]
PAIR_WORDS = ["al", "de", "en", "con", "por", "sin", "más"]
TAGS = ["{NOUN}{FEMININE}{90}", "{NOUN}{MASCULINE}{90}", "{VERB}{TRANSITIVE}{01}", "{ADJECTIVE}{92}"]


def entry(n):
    word = STEMS[n % len(STEMS)] + format(n, "x") + ENDINGS[(n // 7) % len(ENDINGS)]
    tags = TAGS[n % len(TAGS)]
    if n % 5 == 0:
        return f"{PAIR_WORDS[n % len(PAIR_WORDS)]} {word}{{ADVERB}}, phrase {n}"
    return f"{word}{tags}, word {n}/alternative {n}, with comma"


def main():
    if len(sys.argv) < 2 or len(sys.argv) > 4:
        sys.exit(__doc__)
    lordic = sys.argv[1]
    entries = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "source.txt")
        with open(source, "w", encoding="utf-8") as out:
            out.write("# generated\n")
            for n in range(entries):
                out.write(entry(n) + "\n")
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            result = subprocess.run([lordic, "build", source, os.path.join(work, "dict")],
                                    capture_output=True, text=True)
            times.append(time.perf_counter() - start)
            if result.returncode != 0:
                sys.exit(f"lordic build failed:\n{result.stderr}")
        size = os.path.getsize(source)
        print(f"{entries} entries ({size} bytes of source): fastest {min(times):.3f} s, "
              f"median {statistics.median(times):.3f} s over {runs} runs")
        print(result.stdout.strip())


if __name__ == "__main__":
    main()
