/*
 * Fetches selected text over a short-lived X connection of its own. The caller's request is first
 * checked for an owner, then converted to UTF-8 and, if that is refused, to Latin-1, which is
 * re-encoded. Each conversion is asynchronous: the owner writes its answer into a property of a
 * window made here, and an event tells when to read it. A refusal and a timeout are kept apart,
 * since only a refusal leads to the second attempt.
 */
#include "platform/x11_selection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

#include "platform/codepage.h"

namespace platform::x11_selection {
namespace {

// Waits for the owner's answer to a conversion into `target`: the converted text, or nothing.
std::optional<std::string> Convert(Display* display, Window window, Atom selection, Atom target,
                                   int timeout_ms, bool* timed_out) {
  const Atom property = XInternAtom(display, "LOR_SELECTION", False);
  XConvertSelection(display, selection, target, property, window, CurrentTime);
  XFlush(display);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Events that Xlib has already read into its queue no longer show on the socket, so the queue
    // is emptied before each poll.
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != SelectionNotify || event.xselection.selection != selection) {
        continue;
      }
      // The owner refused this target. The timeout flag stays unset, which lets the caller try
      // another target.
      if (event.xselection.property == None) {
        return std::nullopt;
      }
      Atom type = None;
      int format = 0;
      unsigned long count = 0;
      unsigned long left = 0;
      unsigned char* data = nullptr;
      // Up to 1 MB of text (the length is in 32-bit units); a longer selection is cut there.
      if (XGetWindowProperty(display, window, property, 0, 1 << 18, True, AnyPropertyType, &type,
                             &format, &count, &left, &data) != Success ||
          data == nullptr) {
        return std::nullopt;
      }
      std::string text;
      if (format == 8) {
        text.assign(reinterpret_cast<const char*>(data), count);
      }
      // Freed before the format is tested, so that both returns below release it. Empty text in
      // 8-bit format is still an answer: it returns an empty string, not nothing.
      XFree(data);
      if (format != 8) {
        return std::nullopt;
      }
      return text;
    }
    const auto left_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             deadline - std::chrono::steady_clock::now())
                             .count();
    // The remainder is truncated, so less than a millisecond counts as expired. Stopping here also
    // keeps a negative timeout from poll, which would wait without end.
    if (left_ms <= 0) {
      *timed_out = true;
      return std::nullopt;
    }
    pollfd descriptor = {ConnectionNumber(display), POLLIN, 0};
    poll(&descriptor, 1, static_cast<int>(left_ms));
  }
}

}  // namespace

std::optional<std::string> GetSelectionText(const std::string& display_name,
                                            std::string_view selection, int timeout_ms,
                                            std::string* error) {
  Display* display = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
  if (display == nullptr) {
    *error = "cannot open the X display";
    return std::nullopt;
  }
  // The view need not end in a null character, which XInternAtom requires, hence the temporary
  // string.
  const Atom selection_atom = XInternAtom(display, std::string(selection).c_str(), False);
  std::optional<std::string> text;
  if (XGetSelectionOwner(display, selection_atom) == None) {
    *error = std::string(selection) + " has no owner";
  } else {
    // This window is not mapped, so the user does not see it; it exists to receive the answer's
    // property and event.
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    bool timed_out = false;
    text = Convert(display, window, selection_atom, XInternAtom(display, "UTF8_STRING", False),
                   timeout_ms, &timed_out);
    // An owner that stayed silent is not asked again, which would cost a second full wait.
    if (!text && !timed_out) {
      // An owner without UTF-8 may still offer Latin-1 text.
      std::optional<std::string> latin1 =
          Convert(display, window, selection_atom, XA_STRING, timeout_ms, &timed_out);
      if (latin1) {
        text.emplace();
        // Latin-1 bytes equal their code points: F1 becomes U+00F1. The cast matters where char is
        // signed, since F1 would otherwise be passed as a negative number.
        for (const char c : *latin1) {
          codepage::AppendUtf8(static_cast<unsigned char>(c), *text);
        }
      }
    }
    if (!text) {
      *error = timed_out ? std::string(selection) + ": its owner did not answer"
                         : std::string(selection) + ": its owner offers no text";
    }
    XDestroyWindow(display, window);
  }
  XCloseDisplay(display);
  return text;
}

}  // namespace platform::x11_selection
