// `lordic import [--data DIR] [--report FILE] [--jobs N] OUTPUT`: writes the source text of the
// default main dictionary from the Spanish-English data installed on this machine (the Debian
// package apertium-eng-spa), for `lordic build` to turn into "LOR.DIC" and "LOR.NDX".
//
// The data is read with the lexical toolkit's own programs, found on PATH and started without
// a shell: lt-paradigm (package lttoolbox-dev) lists every Spanish form with its analysis from
// DIR/spa-eng.automorf.bin, and lt-proc (package lttoolbox) gives the English equivalents of
// every word from DIR/spa-eng.autobil.bin, the data's default first. import_entries.h says
// what becomes an entry and what is left out.
//
// OUTPUT is UTF-8, one entry a line, with a few "#" comment lines at the top; FILE (by default
// OUTPUT with ".report" appended) lists everything left out with its reason, and the verbs
// whose conjugation model misses some of their listed forms. Progress goes to standard error.
// N processes share the listing (default: the number of processors, at most 4).
//
// Exit codes: 0 done (also for --help), 1 the data or a program is missing, a program failed,
// or a file could not be written; 2 wrong use.
#ifndef TOOLS_LORDIC_IMPORT_COMMAND_H_
#define TOOLS_LORDIC_IMPORT_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace lordic {

// `args` are the words after "import".
int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lordic

#endif  // TOOLS_LORDIC_IMPORT_COMMAND_H_
