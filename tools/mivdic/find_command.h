// `mivdic find DIR WORD` and `mivdic find DIR --words FILE`: the update utility's find, the
// first entry whose key is not less than the word (letters a to z upper-cased, UTF-8 in and
// out), and whether it is the word's own entry.
#ifndef TOOLS_MIVDIC_FIND_COMMAND_H_
#define TOOLS_MIVDIC_FIND_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace mivdic {

int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mivdic

#endif  // TOOLS_MIVDIC_FIND_COMMAND_H_
