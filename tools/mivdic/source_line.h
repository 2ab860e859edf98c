// The text form of an English-to-Spanish dictionary entry, as `mivdic build` reads it and
// `mivdic dump` writes it: UTF-8, one entry a line, the entry string's three parts separated by
// " | ", the code fields that are not blank named as NAME=VALUE:
//
//     CAT | GATO | gen=M num=S
//     RUN | CORRER | pao=V
//     CASA | <>CAS/sAaERO=1
//
// The English text (letters a to z are upper-cased) and the encoded Spanish field are taken as
// they stand, blanks included; the code names are those of the change file (pao, pao1, pao3,
// gen, num, fun, fn, per, tem, tip, pri, med, ult, pre, post, com), each value one character.
// Blank lines and lines whose first character is "#" are comments. See
// docs/english-spanish-dictionary.md.
#ifndef TOOLS_MIVDIC_SOURCE_LINE_H_
#define TOOLS_MIVDIC_SOURCE_LINE_H_

#include <string>
#include <string_view>

#include "platform/result.h"
#include "updater/entry_string.h"

namespace mivdic {

// True for a blank or comment line.
bool IsCommentLine(std::string_view line);

// Reads one entry line (without its line end): the entry, or what is wrong with the line.
platform::Result<updater::Entry> ParseSourceLine(std::string_view line);

// The line of an entry (code page 437 inside) in UTF-8.
std::string SourceLine(const updater::Entry& entry);

}  // namespace mivdic

#endif  // TOOLS_MIVDIC_SOURCE_LINE_H_
