// lordic find DIR WORD [NEXT]: what the engine finds in the main dictionary in DIR for a
// sentence word WORD followed by NEXT: the lookup key, its hash and every line the engine's own
// reader returns for the key, in the order the engine sees them.
#ifndef TOOLS_LORDIC_FIND_COMMAND_H_
#define TOOLS_LORDIC_FIND_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace lordic {

// Output, in UTF-8: "key: KEY", "hash: HASH", then one "OFFSET<TAB>LINE" per line found, the
// line as the reader splits it (Spanish side, ", " and the English side when it has a comma).
int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lordic

#endif  // TOOLS_LORDIC_FIND_COMMAND_H_
