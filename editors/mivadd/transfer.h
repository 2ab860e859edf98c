// The English-to-Spanish user dictionary as a text to keep in version control or to share:
// UTF-8, one entry a line, its English text, a tab, its Spanish texts joined by "/", a tab and
// its attribute word in hexadecimal as "MIVUSER.TXT" holds it (docs/mivadd-files.md), without
// the pending command. Import takes each line through the checks of the edit dialog and queues
// every entry it adds for the main dictionary.
#ifndef EDITORS_MIVADD_TRANSFER_H_
#define EDITORS_MIVADD_TRANSFER_H_

#include <string>
#include <string_view>
#include <vector>

#include "editors/mivadd/editor.h"

namespace mivadd {

std::string ExportText(const Editor& editor);

// Adds the entries of an export text (an entry the table holds already, spelt and attributed the
// same, is left out). A line the dialog would refuse, one whose English spelling the table holds
// with other values, or one not in the form, is named in `problems` (line number and why), and
// then nothing is added. Returns the number of entries added.
int ImportText(std::string_view utf8, Editor* editor, std::vector<std::string>* problems);

// The command line's --export FILE (`to_file`) and --import FILE over the files in the current
// directory; an import that added entries saves them and starts the update utility, as closing
// the editor does. Returns the exit code: 0, or 1 after saying why on standard error.
int Transfer(bool to_file, const std::string& file);

}  // namespace mivadd

#endif  // EDITORS_MIVADD_TRANSFER_H_
