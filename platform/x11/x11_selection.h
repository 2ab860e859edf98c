// The text that the user has selected in an X11 application: the PRIMARY selection (what is
// marked) or the CLIPBOARD (what was copied), asked of their owner as UTF-8 (falling back to
// Latin-1 text for old owners). A large selection arrives by the INCR transfer (its owner hands
// it over in pieces), which is read to its end.
#ifndef PLATFORM_X11_X11_SELECTION_H_
#define PLATFORM_X11_X11_SELECTION_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform::x11_selection {

// The largest selection read: more is refused whole rather than cut.
inline constexpr size_t kMaxSelectionBytes = 16u << 20;

// The text of `selection` ("PRIMARY", "CLIPBOARD") on display `display_name` (empty:
// $DISPLAY), as UTF-8. Fails, saying which, when the selection has no owner, the owner offers
// no text, does not answer within `timeout_ms` (for an INCR transfer: between two of its
// pieces), offers more than kMaxSelectionBytes, or the display cannot be opened.
Result<std::string> GetSelectionText(const std::string& display_name, std::string_view selection,
                                     int timeout_ms);

// How the owner's answer is put together, apart from the display: the property its
// SelectionNotify names holds the whole text, or the type INCR, after which each new value of
// the property is a piece and an empty piece ends it. Each property is read whole (`more_left`:
// the display held more than was read, which only a text beyond the limit does).
class Transfer {
 public:
  enum class State { kWaiting, kIncremental, kDone, kFailed };

  explicit Transfer(size_t max_bytes = kMaxSelectionBytes) : max_bytes_(max_bytes) {}

  // The property named by the SelectionNotify: `incremental` when its type is INCR, else the
  // text with its format (8 for text; other formats are no text).
  void First(bool incremental, int format, std::string_view bytes, bool more_left);
  // A new value of the property during an INCR transfer.
  void Piece(int format, std::string_view bytes, bool more_left);

  State state() const { return state_; }
  const std::string& text() const { return text_; }  // the text so far; whole when kDone
  const std::string& error() const { return error_; }  // why, when kFailed

 private:
  void Append(int format, std::string_view bytes, bool more_left);
  void Fail(std::string why);

  size_t max_bytes_;
  State state_ = State::kWaiting;
  std::string text_;
  std::string error_;
};

}  // namespace platform::x11_selection

#endif  // PLATFORM_X11_X11_SELECTION_H_
