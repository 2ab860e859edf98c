// The command line's --export FILE and --import FILE of both editors: the steps are the same,
// the dictionary each editor holds is its own. Messages go to standard error as "PROGRAM: ...".
#ifndef EDITORS_COMMON_TRANSFER_COMMAND_H_
#define EDITORS_COMMON_TRANSFER_COMMAND_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace common {

// What an editor's dictionary does for a transfer; every text handed back is UTF-8.
struct TransferSteps {
  const char* program;   // "loradd", the prefix of every message
  const char* app_name;  // the single-instance name the running editor holds
  std::function<std::vector<std::string>()> open;  // loads it; what the load had to say
  std::function<int()> count;
  std::function<std::string()> export_text;
  // Adds the entries of an export text; refused lines go to `problems` and nothing is added.
  std::function<int(std::string_view, std::vector<std::string>*)> import_text;
  // Saves after an import that added entries: a failure's message is what is said; warnings
  // and later work (starting the update utility) are the editor's own, written by it.
  std::function<platform::Status()> save;
};

// --export FILE (`to_file`) or --import FILE; import refuses to run beside a running editor.
// Returns the exit code: 0, or 1 after saying why.
int RunTransfer(const TransferSteps& steps, bool to_file, const std::string& file);

}  // namespace common

#endif  // EDITORS_COMMON_TRANSFER_COMMAND_H_
