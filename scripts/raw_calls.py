#!/usr/bin/python3
"""Lists every call of the operating system made outside platform/.

    /usr/bin/python3 scripts/raw_calls.py [ROOT]

ROOT is the source tree (default: the one this script is in). Prints one line per call,
"path:line: name(", and exits 1 when there is any, 0 when there is none (2 when ROOT is
not a folder).

Only platform/ talks to the system, so that a service (signals, temporary files, processes,
the environment) is handled one way and tested in one place. The calls looked for are those
a program would reach for instead of a platform service; generic names that are also common
method names (read, write, close on their own) are left out, so the check has no false alarms
on std::ifstream::close and the like, and a descriptor opened without open() cannot exist.

Tests, fuzz targets and benchmarks (*_test.cc, *_fuzzer.cc, *_bench.cc, testing/ folders) may
set up their fixtures with the system directly: they are not part of any program.

A file that still makes such calls and belongs to work in progress elsewhere is listed in
ALLOWED with the reason it is there; the entry goes when its calls move behind platform/.
"""

import os
import re
import sys

# The system's calls that have a platform service, or should get one.
CALLS = [
    # files and descriptors
    "open", "openat", "creat", "dup", "dup2", "dup3", "pipe", "pipe2", "fcntl",
    "stat", "fstat", "lstat", "access", "isatty", "unlink", "rename", "realpath", "readlink",
    "mkdir", "rmdir", "mkdtemp", "mkstemp", "mkostemp", "chdir", "fileno", "link", "symlink",
    "chmod", "fchmod", "futimens", "fsync", "opendir", "fstatat", "unlinkat", "statvfs",
    "getcwd",
    # signals
    "kill", "raise", "signal", "sigaction", "sigprocmask", "pthread_sigmask", "sigwait",
    # processes
    "fork", "vfork", "execv", "execvp", "execve", "execl", "execlp", "waitpid", "_exit",
    "getpid", "setsid",
    # the environment
    "getenv", "secure_getenv", "setenv", "unsetenv", "putenv",
]

# path (relative to ROOT) -> why it still calls the system itself ("to move: ..."), for a file
# whose calls belong to work in progress elsewhere. None does now.
ALLOWED = {}

SOURCE_SUFFIXES = (".cc", ".h")
SKIPPED_DIRS = {"platform", "build", ".git", "node_modules"}

CALL = re.compile(r"(?<![\w.>:])(?:::|std::)?(" + "|".join(map(re.escape, CALLS)) + r")\s*\(")
COMMENT = re.compile(r"//.*$")
STRING = re.compile(r'"(?:[^"\\]|\\.)*"')


def is_checked(relative):
    parts = relative.split("/")
    name = parts[-1]
    if not name.endswith(SOURCE_SUFFIXES):
        return False
    if name.endswith(("_test.cc", "_fuzzer.cc", "_bench.cc")) or "testing" in parts[:-1]:
        return False
    return True


def raw_calls(root):
    """(path, line number, name) of every call found, in path order."""
    found = []
    for directory, subdirs, files in os.walk(root):
        relative_dir = os.path.relpath(directory, root)
        if relative_dir == ".":
            subdirs[:] = [d for d in subdirs if d not in SKIPPED_DIRS]
        subdirs.sort()
        for name in sorted(files):
            relative = os.path.normpath(os.path.join(relative_dir, name)).replace(os.sep, "/")
            if not is_checked(relative) or relative in ALLOWED:
                continue
            with open(os.path.join(directory, name), encoding="utf-8", errors="replace") as f:
                in_block_comment = False
                for number, line in enumerate(f, 1):
                    if in_block_comment:
                        if "*/" not in line:
                            continue
                        line = line.split("*/", 1)[1]
                        in_block_comment = False
                    line = STRING.sub('""', line)
                    line = COMMENT.sub("", line)
                    line = re.sub(r"/\*.*?\*/", "", line)
                    if "/*" in line:
                        line = line.split("/*", 1)[0]
                        in_block_comment = True
                    for match in CALL.finditer(line):
                        found.append((relative, number, match.group(1)))
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not os.path.isdir(root):
        print(f"raw_calls: {root} is not a folder", file=sys.stderr)
        return 2
    found = raw_calls(root)
    for path, number, name in found:
        print(f"{path}:{number}: {name}(")
    if found:
        print(f"raw_calls: {len(found)} call(s) of the system outside platform/; "
              "use a platform service (or add one)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
