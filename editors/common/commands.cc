#include "editors/common/commands.h"

#include "platform/ui/input.h"

namespace common {

KeyAction ActionForKey(uint16_t virtual_key) {
  namespace input = platform::input;
  switch (virtual_key) {
    case input::kVkReturn:
    case input::kVkA + ('E' - 'A'):
      return {kEditCommand, std::nullopt};
    case input::kVkEscape:
    case input::kVkA + ('Q' - 'A'):
      return {kQuitCommand, std::nullopt};
    case input::kVkInsert:
    case input::kVkA:
      return {kAddCommand, std::nullopt};
    case input::kVkDelete:
    case input::kVkA + ('D' - 'A'):
      return {kDeleteCommand, std::nullopt};
    case input::kVkA + ('H' - 'A'):
    case input::kVkF1:
      return {kHelpCommand, std::nullopt};
    case input::kVkA + ('S' - 'A'):
    case input::kVkOem2:  // "/", the search key of terminal programs
      return {kSearchCommand, std::nullopt};
    case input::kVkPrior:
      return {0, ScrollRequest::kPageUp};
    case input::kVkNext:
      return {0, ScrollRequest::kPageDown};
    case input::kVkEnd:
      return {0, ScrollRequest::kBottom};
    case input::kVkHome:
      return {0, ScrollRequest::kTop};
    case input::kVkUp:
      return {0, ScrollRequest::kLineUp};
    case input::kVkDown:
      return {0, ScrollRequest::kLineDown};
    default:
      return {};
  }
}

}  // namespace common
