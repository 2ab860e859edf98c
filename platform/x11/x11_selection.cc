#include "platform/x11/x11_selection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

#include "platform/text/codepage.h"

// Xlib names its own result type with a macro, which would rewrite platform::Status below.
#undef Status

namespace platform::x11_selection {

void Transfer::Fail(std::string why) {
  state_ = State::kFailed;
  error_ = std::move(why);
  text_.clear();
}

void Transfer::Append(int format, std::string_view bytes, bool more_left) {
  if (format != 8) {
    Fail("its owner offers no text");
    return;
  }
  if (more_left || bytes.size() > max_bytes_ - text_.size()) {
    Fail("the selection is larger than " + std::to_string(max_bytes_ >> 20) + " MB");
    return;
  }
  text_.append(bytes);
}

void Transfer::First(bool incremental, int format, std::string_view bytes, bool more_left) {
  if (state_ != State::kWaiting) {
    return;
  }
  if (incremental) {
    state_ = State::kIncremental;
    return;
  }
  Append(format, bytes, more_left);
  if (state_ != State::kFailed) {
    state_ = State::kDone;
  }
}

void Transfer::Piece(int format, std::string_view bytes, bool more_left) {
  if (state_ != State::kIncremental) {
    return;
  }
  if (bytes.empty() && !more_left) {
    state_ = State::kDone;
    return;
  }
  Append(format, bytes, more_left);
}

namespace {

// The property read whole and deleted: its type, format and bytes (8-bit units for format 8).
struct Property {
  bool read = false;
  Atom type = None;
  int format = 0;
  std::string bytes;
  bool more_left = false;
};

Property ReadProperty(Display* display, Window window, Atom property) {
  Property result;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  // The length is in 32-bit units: one more byte than the limit shows a text beyond it.
  const long units = static_cast<long>(kMaxSelectionBytes / 4 + 1);
  if (XGetWindowProperty(display, window, property, 0, units, True, AnyPropertyType, &result.type,
                         &result.format, &count, &left, &data) != Success) {
    return result;
  }
  result.read = true;
  result.more_left = left > 0;
  if (data != nullptr) {
    if (result.format == 8) {
      result.bytes.assign(reinterpret_cast<const char*>(data), count);
    }
    XFree(data);
  }
  return result;
}

// Waits up to `timeout_ms` for the next event that `wanted` accepts; false on timeout.
template <typename Wanted>
bool NextEvent(Display* display, int timeout_ms, XEvent* event, Wanted wanted) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    while (XPending(display) > 0) {
      XNextEvent(display, event);
      if (wanted(*event)) {
        return true;
      }
    }
    const auto left_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             deadline - std::chrono::steady_clock::now())
                             .count();
    if (left_ms <= 0) {
      return false;
    }
    pollfd descriptor = {ConnectionNumber(display), POLLIN, 0};
    poll(&descriptor, 1, static_cast<int>(left_ms));
  }
}

// Asks the owner for a conversion into `target` and reads its answer, an INCR transfer to its
// end: the converted text, or nothing with the reason.
std::optional<std::string> Convert(Display* display, Window window, Atom selection, Atom target,
                                   int timeout_ms, bool* timed_out, std::string* why) {
  const Atom property = XInternAtom(display, "LOR_SELECTION", False);
  const Atom incr = XInternAtom(display, "INCR", False);
  XDeleteProperty(display, window, property);
  XConvertSelection(display, selection, target, property, window, CurrentTime);
  XFlush(display);
  XEvent event;
  if (!NextEvent(display, timeout_ms, &event, [&](const XEvent& e) {
        return e.type == SelectionNotify && e.xselection.selection == selection;
      })) {
    *timed_out = true;
    return std::nullopt;
  }
  if (event.xselection.property == None) {
    *why = "its owner offers no text";
    return std::nullopt;
  }
  Transfer transfer;
  // Reading the INCR property deletes it, which asks the owner for the first piece.
  const Property first = ReadProperty(display, window, property);
  if (!first.read) {
    *why = "its owner offers no text";
    return std::nullopt;
  }
  transfer.First(first.type == incr, first.format, first.bytes, first.more_left);
  while (transfer.state() == Transfer::State::kIncremental) {
    if (!NextEvent(display, timeout_ms, &event, [&](const XEvent& e) {
          return e.type == PropertyNotify && e.xproperty.window == window &&
                 e.xproperty.atom == property && e.xproperty.state == PropertyNewValue;
        })) {
      *timed_out = true;
      XDeleteProperty(display, window, property);
      return std::nullopt;
    }
    const Property piece = ReadProperty(display, window, property);
    if (!piece.read) {
      *why = "its owner's transfer broke off";
      return std::nullopt;
    }
    transfer.Piece(piece.format, piece.bytes, piece.more_left);
  }
  if (transfer.state() != Transfer::State::kDone) {
    *why = transfer.error();
    return std::nullopt;
  }
  return transfer.text();
}

}  // namespace

Result<std::string> GetSelectionText(const std::string& display_name, std::string_view selection,
                                     int timeout_ms) {
  Display* display = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
  if (display == nullptr) {
    return Status::Failure("cannot open the X display");
  }
  const Atom selection_atom = XInternAtom(display, std::string(selection).c_str(), False);
  std::optional<std::string> text;
  std::string error;
  if (XGetSelectionOwner(display, selection_atom) == None) {
    error = std::string(selection) + " has no owner";
  } else {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // The pieces of an INCR transfer are announced as new values of our property.
    XSelectInput(display, window, PropertyChangeMask);
    bool timed_out = false;
    std::string why = "its owner offers no text";
    text = Convert(display, window, selection_atom, XInternAtom(display, "UTF8_STRING", False),
                   timeout_ms, &timed_out, &why);
    if (!text && !timed_out && why == "its owner offers no text") {
      // An owner without UTF-8 may still offer Latin-1 text.
      std::optional<std::string> latin1 =
          Convert(display, window, selection_atom, XA_STRING, timeout_ms, &timed_out, &why);
      if (latin1) {
        text.emplace();
        for (const char c : *latin1) {
          codepage::AppendUtf8(static_cast<unsigned char>(c), *text);
        }
      }
    }
    if (!text) {
      error = std::string(selection) + ": " + (timed_out ? "its owner did not answer" : why);
    }
    XDestroyWindow(display, window);
  }
  XCloseDisplay(display);
  if (!text) {
    return Status::Failure(error);
  }
  return *std::move(text);
}

}  // namespace platform::x11_selection
