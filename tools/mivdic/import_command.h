// `mivdic import [--data DIR] [--report FILE] OUTPUT`: writes the source text of the default
// English-to-Spanish main dictionary (tools/mivdic/source_line.h) from the English-to-Spanish
// direction of the data installed on this machine (the Debian package apertium-eng-spa), for
// `mivdic build` to turn into "BREVODIC.DAT" and "BREVODIC.NDX".
//
// The data is read with the lexical toolkit's own programs, found on PATH and started without
// a shell: lt-paradigm (package lttoolbox-dev) lists the English nouns, verbs, adjectives,
// adverbs and prepositions from DIR/eng-spa.automorf.bin; lt-proc (package lttoolbox) gives
// their Spanish equivalents from DIR/eng-spa.autobil.bin, the gender of a Spanish noun the
// equivalents leave open from DIR/spa-eng.automorf.bin, and the four forms of a Spanish
// adjective (for its ending class) from DIR/eng-spa.autogen.bin. import_entries.h says what
// becomes an entry. Its working files lie beside OUTPUT while it runs.
//
// Exit codes: 0 done (also for --help), 1 the data or a program is missing (a data file that is
// empty or not a file counts as missing), a program failed, the data gave no entries, or a file
// could not be written; 2 wrong use.
#ifndef TOOLS_MIVDIC_IMPORT_COMMAND_H_
#define TOOLS_MIVDIC_IMPORT_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace mivdic {

int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mivdic

#endif  // TOOLS_MIVDIC_IMPORT_COMMAND_H_
