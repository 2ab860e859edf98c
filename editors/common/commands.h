// The list window's command ids (its buttons and the system-menu item) and what each key of
// the keyboard table does: keys become the same commands and scroll requests as the buttons
// and the scroll bar send, so that every path runs the same code.
#ifndef EDITORS_COMMON_COMMANDS_H_
#define EDITORS_COMMON_COMMANDS_H_

#include <cstdint>
#include <optional>

#include "editors/common/list_model.h"

namespace common {

inline constexpr int kScrollBarId = 100;
inline constexpr int kEditCommand = 101;     // "&Edit"
inline constexpr int kAddCommand = 102;      // "&Add"
inline constexpr int kDeleteCommand = 103;   // "&Delete"
inline constexpr int kSearchCommand = 104;   // "&Search"
inline constexpr int kQuitCommand = 105;     // "&Quit"
inline constexpr int kHelpCommand = 106;     // "&Help"
inline constexpr int kConfirmCommand = 107;  // system menu item "Confirm"

// A key-down message's effect: a command, a scroll request, or nothing (other keys are ignored).
struct KeyAction {
  int command = 0;
  std::optional<ScrollRequest> scroll;
  bool operator==(const KeyAction&) const = default;
};
// `virtual_key` is a platform/ui/input.h virtual key.
KeyAction ActionForKey(uint16_t virtual_key);

}  // namespace common

#endif  // EDITORS_COMMON_COMMANDS_H_
