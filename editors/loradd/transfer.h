// The user dictionary as a text to keep in version control or to share: UTF-8, one entry a
// line, its Spanish text with its tags as the dictionary writes them ("casa{NOUN}{FEMININE}{90}"),
// a tab and its English text. Import takes each line through the checks of the edit dialog.
#ifndef EDITORS_LORADD_TRANSFER_H_
#define EDITORS_LORADD_TRANSFER_H_

#include <string>
#include <string_view>
#include <vector>

#include "editors/loradd/editor.h"

namespace loradd {

// The entries of `editor` in table order, as the export text.
std::string ExportText(const Editor& editor);

// Adds the entries of an export text to `editor` (an entry the table holds already, the same
// Spanish, English and tags, is left out). Every line is checked before anything is added: a line
// the dialog would refuse, or without its tab, is named in `problems` (line number and why) and
// nothing is added. Returns the number of entries added.
int ImportText(std::string_view utf8, Editor* editor, std::vector<std::string>* problems);

// The command line's --export FILE (`to_file`) and --import FILE over "LORUSER.TXT" in the
// current directory; messages go to standard error. Import refuses to run beside a running
// editor. Returns the exit code: 0, or 1 after saying why.
int Transfer(bool to_file, const std::string& file);

}  // namespace loradd

#endif  // EDITORS_LORADD_TRANSFER_H_
