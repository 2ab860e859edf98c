// `brevo desktop`: translate the selection of any application of an X11 desktop on Ctrl+Alt+T.
//
// It loads the hook library (libbrevodll.so) on the X11 input back end, owns the window of
// class "BREVO" and names it the library's intercept window. On command 2001 (the hot key,
// pressed in any application) it takes the selected text (the PRIMARY selection, else the
// CLIPBOARD), translates it as `brevo translate` does (TranslateForReader: the same reading
// choice, reader's rules and options; a paragraph as running text), and types the English into the focused
// application through SENDVIRTUALKEYARRAY, in arrays of at most 255 keys. Characters the
// keyboard has no key for are left out, and counted. It reports on standard error, ends cleanly
// on Ctrl+C, SIGTERM and SIGHUP (hooks removed, grab released), and runs once per display.
#ifndef FRONTEND_DESKTOP_H_
#define FRONTEND_DESKTOP_H_

#include <optional>
#include <string>
#include <vector>

#include "frontend/options.h"

namespace frontend {

struct DesktopOptions {
  std::string display;                   // empty: $DISPLAY
  std::string library;                   // empty: libbrevodll.so found beside this program
  std::optional<std::string> type_text;  // --type: type this once and end
  Options translate;                     // the options of `brevo translate` that apply
};

struct ParsedDesktopCommand {
  enum class Kind { kHelp, kRun, kError } kind = Kind::kError;
  DesktopOptions options;
  std::string error;
};

// `args` are the arguments after "desktop".
ParsedDesktopCommand ParseDesktopCommandLine(const std::vector<std::string>& args);
const char* DesktopHelpText();

// The whole command; returns the exit status (0 ended on request, 1 failed, 2 wrong use).
int RunDesktop(const std::vector<std::string>& args, const std::string& program_path);

}  // namespace frontend

#endif  // FRONTEND_DESKTOP_H_
