// xkeyclient: a small X client for the tests of the X11 input back end. It opens a window,
// takes the input focus, prints "ready", and then records the keys it receives: every press as
// a line "press KEYSYM" in the --keys file, and the text they type so far in the --typed file
// (rewritten after each key). With --select TEXT it owns the PRIMARY selection with TEXT, as an
// editor does where the user has marked TEXT. It runs until it is killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

void Answer(Display* display, const XSelectionRequestEvent& request, const std::string& text) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom targets = XInternAtom(display, "TARGETS", False);
  XSelectionEvent reply = {};
  reply.type = SelectionNotify;
  reply.display = display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = request.property == None ? request.target : request.property;
  if (request.target == targets) {
    const Atom offered[] = {utf8, XA_STRING, targets};
    XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 3);
  } else if (request.target == utf8 || request.target == XA_STRING) {
    XChangeProperty(display, request.requestor, reply.property, request.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
  } else {
    reply.property = None;
  }
  XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  std::string keys_file;
  std::string typed_file;
  std::string selection;
  bool has_selection = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--keys") == 0) {
      keys_file = argv[i + 1];
    } else if (std::strcmp(argv[i], "--typed") == 0) {
      typed_file = argv[i + 1];
    } else if (std::strcmp(argv[i], "--select") == 0) {
      selection = argv[i + 1];
      has_selection = true;
    }
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "xkeyclient: cannot open the display\n");
    return 1;
  }
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 300, 100,
                                            1, BlackPixel(display, 0), WhitePixel(display, 0));
  XSelectInput(display, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
  XMapWindow(display, window);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify) {
      break;
    }
  }
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  if (has_selection) {
    XSetSelectionOwner(display, XA_PRIMARY, window, CurrentTime);
  }
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);

  std::string typed;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionRequest) {
      Answer(display, event.xselectionrequest, selection);
    } else if (event.type == KeyPress) {
      char buffer[16];
      KeySym keysym = NoSymbol;
      const int length = XLookupString(&event.xkey, buffer, sizeof buffer, &keysym, nullptr);
      const char* name = XKeysymToString(keysym);
      if (!keys_file.empty()) {
        std::ofstream(keys_file, std::ios::app) << "press " << (name ? name : "?") << "\n";
      }
      // Control characters (a Ctrl chord) are keys, not text.
      if (length > 0 && static_cast<unsigned char>(buffer[0]) >= 0x20) {
        typed.append(buffer, static_cast<size_t>(length));
      } else if (keysym == XK_Return) {
        typed += '\n';
      }
      if (!typed_file.empty()) {
        std::ofstream(typed_file, std::ios::trunc) << typed;
      }
    }
  }
}
