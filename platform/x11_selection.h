// The text that the user has selected in an X11 application: the PRIMARY selection (what is
// marked) or the CLIPBOARD (what was copied), asked of their owner as UTF-8 (falling back to
// Latin-1 text for old owners).
#ifndef PLATFORM_X11_SELECTION_H_
#define PLATFORM_X11_SELECTION_H_

#include <optional>
#include <string>
#include <string_view>

namespace platform::x11_selection {

// The text of `selection` ("PRIMARY", "CLIPBOARD") on display `display_name` (empty:
// $DISPLAY), as UTF-8. Nothing when the selection has no owner, the owner offers no text or
// does not answer within `timeout_ms`, or the display cannot be opened; `*error` then says
// which.
std::optional<std::string> GetSelectionText(const std::string& display_name,
                                            std::string_view selection, int timeout_ms,
                                            std::string* error);

}  // namespace platform::x11_selection

#endif  // PLATFORM_X11_SELECTION_H_
