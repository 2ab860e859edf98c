#!/usr/bin/env python3
"""Writes a change file "MIVUSER.DAT" (docs/change-file.md) from a readable text, for the
end-to-end cases of mivaddx.

    write_change_file.py CHANGES OUTPUT

CHANGES is UTF-8, one record a line: a command letter, a blank, then for "A" and "C" an entry as
mivdic's sources spell it ("A CAT | GATO | gen=M num=S"), for "D" the English text ("D CAT").
Blank lines and lines starting with "#" are skipped. The two blank trailer records end the file.
"""
import sys

CODE_NAMES = ["pao", "pao1", "pao3", "gen", "num", "fun", "fn", "per",
              "tem", "tip", "pri", "med", "ult", "pre", "post", "com"]


def record(line):
    command, rest = line[0], line[2:]
    parts = rest.split(" | ")
    ing = parts[0].encode("cp437")
    esp = parts[1].encode("cp437") if command != "D" and len(parts) > 1 else b""
    out = bytearray(b" " * 114)
    out[0] = ord(command)
    out[1] = min(len(ing), 45)
    out[2:2 + out[1]] = ing[:45]
    out[47] = min(len(esp), 50)
    out[48:48 + out[47]] = esp[:50]
    if command != "D" and len(parts) > 2:
        for item in parts[2].split():
            name, value = item.split("=")
            out[98 + CODE_NAMES.index(name)] = value.encode("cp437")[0]
    return bytes(out)


def main():
    records = bytearray()
    with open(sys.argv[1], encoding="utf-8") as changes:
        for line in changes:
            line = line.rstrip("\n")
            if line.strip() and not line.startswith("#"):
                records += record(line)
    records += b" " * 228
    with open(sys.argv[2], "wb") as output:
        output.write(records)


if __name__ == "__main__":
    main()
