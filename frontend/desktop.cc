#include "frontend/desktop.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>

#include "frontend/translate.h"
#include "hooklib/brevodll.h"
#include "hooklib/key_text.h"
#include "platform/os/environment.h"
#include "platform/os/library.h"
#include "platform/os/process.h"
#include "platform/os/stop_signals.h"
#include "platform/ui/input.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/ui.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_selection.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;
namespace input = platform::input;
namespace library = platform::library;
namespace ui = platform::ui;

// Applies to each request: when neither PRIMARY nor CLIPBOARD is answered, a hot key press can
// wait about 4 seconds.
constexpr int kSelectionTimeoutMs = 2000;

// Messages go to standard error; standard output carries only the help text.
void Say(std::string_view line) {
  std::cerr << "brevo desktop: " << line << "\n";
}

// The exports the front end calls, found by name in the loaded library.
struct HookLibrary {
  // Null while no library is loaded. The function pointers below point into this module and must
  // not be called after it is freed.
  library::Hmodule module = nullptr;
  decltype(&SENDVIRTUALKEYARRAY) send_keys = nullptr;
  decltype(&SETINTERCEPTWINDOW) set_intercept_window = nullptr;
};

std::string FindLibrary(const DesktopOptions& options, const std::string& program_path) {
  if (!options.library.empty()) {
    return options.library;
  }
  std::error_code error;
  fs::path program = fs::canonical(program_path, error);
  if (error) {
    program = fs::canonical(platform::process::CurrentProgramPath(), error);
  }
  const fs::path dir = program.parent_path();
  // Installed beside the program, or in the build tree's hooklib/ beside frontend/.
  for (const fs::path& candidate :
       {dir / "libbrevodll.so", dir.parent_path() / "hooklib" / "libbrevodll.so",
        dir.parent_path() / "lib" / "libbrevodll.so"}) {
    if (fs::exists(candidate, error)) {
      return candidate.string();
    }
  }
  return (dir / "libbrevodll.so").string();
}

// On false the reason has been printed and no module is held, so the caller has nothing to free.
// The function pointers may be used only after true.
bool Load(const std::string& path, HookLibrary* hooks) {
  std::string error;
  hooks->module = library::LoadLibrary(path, &error);
  if (hooks->module == nullptr) {
    Say("cannot load the hook library: " + error);
    return false;
  }
  // The lookup is by name alone, so the compiler cannot check the cast: the signature in
  // hooklib/brevodll.h must match the one in the library that is loaded.
  hooks->send_keys = reinterpret_cast<decltype(&SENDVIRTUALKEYARRAY)>(
      library::GetProcAddress(hooks->module, "SENDVIRTUALKEYARRAY"));
  hooks->set_intercept_window = reinterpret_cast<decltype(&SETINTERCEPTWINDOW)>(
      library::GetProcAddress(hooks->module, "SETINTERCEPTWINDOW"));
  if (hooks->send_keys == nullptr || hooks->set_intercept_window == nullptr) {
    Say(path + " is not the hook library: it lacks SENDVIRTUALKEYARRAY or SETINTERCEPTWINDOW");
    library::FreeLibrary(hooks->module);
    hooks->module = nullptr;
    return false;
  }
  return true;
}

// Types `text` into the focused application. False when the keys could not all be typed.
bool TypeText(const HookLibrary& hooks, std::string_view text) {
  // The text becomes one or more key arrays, played in order. A failure stops at that array, and
  // the keys of earlier arrays stay typed.
  const hooklib::TypedText typed = hooklib::KeyArraysForText(text);
  size_t keys = 0;
  for (const std::vector<uint32_t>& array : typed.arrays) {
    const int16_t result = hooks.send_keys(array.data());
    if (result == BREVO_NOT_PLAYED) {
      Say("cannot type now: another program of this session is typing, or there is no keyboard");
      return false;
    }
    // Only a pointer is passed to the library, so each array has to mark its own end. That last
    // element is not a key: an array of 5 elements counts as 4 keys.
    keys += array.size() - 1;
    if (result == BREVO_CUT_SHORT) {
      Say("typing was cut short by a system dialog");
      return false;
    }
  }
  std::string line = "typed " + std::to_string(keys) + " keys";
  // Characters without a key are reported but do not make the call fail.
  if (typed.left_out > 0) {
    line += "; " + std::to_string(typed.left_out) +
            (typed.left_out == 1 ? " character" : " characters") +
            " left out (no key on the keyboard)";
  }
  Say(line);
  return true;
}

std::optional<std::string> SelectedText(const std::string& display) {
  // Why a selection gives nothing to translate: its failure, or its being blank.
  std::string why[2];
  const char* const kSelections[2] = {"PRIMARY", "CLIPBOARD"};
  for (int i = 0; i < 2; ++i) {
    platform::Result<std::string> text =
        platform::x11_selection::GetSelectionText(display, kSelections[i], kSelectionTimeoutMs);
    if (!text.ok()) {
      why[i] = text.status().message();
    } else if (text->find_first_not_of(" \t\r\n") != std::string::npos) {
      return *std::move(text);
    } else {
      why[i] = std::string(kSelections[i]) + " is empty";
    }
  }
  Say("nothing to translate: " + why[0] + ", " + why[1]);
  return std::nullopt;
}

void TranslateSelection(const DesktopOptions& options, const std::string& display,
                        const HookLibrary& hooks, const std::string& program_path) {
  Say("Ctrl+Alt+T: reading the selection");
  const std::optional<std::string> text = SelectedText(display);
  if (!text) {
    return;
  }
  Say("translating " + std::to_string(text->size()) + " bytes");
  Outcome outcome;
  {
    // The translation points these at its private directory, which is gone when it returns;
    // this program's window and the library's guard live in the user's.
    platform::environment::ScopedRestore runtime_dir("LOR_RUNTIME_DIR");
    platform::environment::ScopedRestore message_log("LOR_MESSAGE_LOG");
    // What `brevo translate` prints, but each paragraph as running text: typed, a line end is
    // an Enter key, which only the lines that stood alone in the selection get.
    Options translate = options.translate;
    translate.running_text = true;
    outcome = TranslateForReader(translate, *text, program_path);
  }
  for (const std::string& message : outcome.messages) {
    Say(message);
  }
  if (!outcome.status.ok()) {
    Say("the translation failed: " + outcome.status.message());
    return;
  }
  const std::string& english = outcome.english;
  Say("typing \"" + english + "\"");
  TypeText(hooks, english);
}

}  // namespace

const char* DesktopHelpText() {
  return R"(Usage: brevo desktop [options]
       brevo desktop --type TEXT [--display NAME]

Translates the selected text of any application of an X11 desktop: select Spanish text, press
Ctrl+Alt+T, and the English is typed in its place. Runs until Ctrl+C or SIGTERM; once per
display.

Options of desktop:
  --display NAME            the X display (default: $DISPLAY)
  --library FILE            the hook library (default: libbrevodll.so of brevo's own tree,
                            in lib/ once installed, in hooklib/ in the build tree)
  --type TEXT               type TEXT into the focused application and end
  --alternatives first|all, --reader-rules on|off, --wrap N, --dictionary DIR,
  --user-dictionary DIR, --contractions, --timeout SECONDS, --engine PROGRAM
                            as for brevo translate: the English typed is the English
                            brevo translate prints, each paragraph typed as one
                            line (an Enter only where a line of the selection
                            stood alone)
)";
}

// Takes out the options that belong to the desktop command and leaves the rest to the parser of
// brevo translate, so both commands accept and check them alike. The error returns set only the
// message and rely on kError being the initial kind.
ParsedDesktopCommand ParseDesktopCommandLine(const std::vector<std::string>& args) {
  ParsedDesktopCommand command;
  // The parser expects the command word first. For example, --display :1 --timeout 9 sets the
  // display and passes on translate --timeout 9.
  std::vector<std::string> translate_args = {"translate"};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      command.kind = ParsedDesktopCommand::Kind::kHelp;
      return command;
    }
    if (arg == "--display" || arg == "--library" || arg == "--type") {
      if (i + 1 >= args.size()) {
        command.error = arg + " needs a value";
        return command;
      }
      // The next argument is taken whatever it looks like: in "--display --help" the display is
      // named "--help" and no help is shown.
      const std::string& value = args[++i];
      if (arg == "--display") {
        command.options.display = value;
      } else if (arg == "--library") {
        command.options.library = value;
      } else {
        // An empty TEXT still counts as given, so it selects typing once and not the hot key loop.
        command.options.type_text = value;
      }
      continue;
    }
    translate_args.push_back(arg);
  }
  const ParsedCommand translate = ParseCommandLine(translate_args);
  if (translate.kind != ParsedCommand::Kind::kTranslate) {
    command.error = translate.kind == ParsedCommand::Kind::kError
                        ? translate.error
                        : "--help is brevo desktop --help";
    return command;
  }
  const Options& options = translate.options;
  // The text comes from the selection and leaves as keys, so files have no place here. "-" is the
  // value left when no file is named.
  if (options.input != "-" || options.output != "-" || options.interactive || options.debug_file ||
      options.crlf) {
    command.error = "brevo desktop takes no input or output file, --interactive, --debug or --crlf";
    return command;
  }
  command.options.translate = options;
  // Set only after every check has passed, so kRun implies complete options.
  command.kind = ParsedDesktopCommand::Kind::kRun;
  return command;
}

int RunDesktop(const std::vector<std::string>& args, const std::string& program_path) {
  const ParsedDesktopCommand command = ParseDesktopCommandLine(args);
  if (command.kind == ParsedDesktopCommand::Kind::kHelp) {
    std::cout << DesktopHelpText();
    return 0;
  }
  if (command.kind == ParsedDesktopCommand::Kind::kError) {
    Say(command.error);
    return 2;
  }
  const DesktopOptions& options = command.options;
  const std::string display = options.display.empty()
                                  ? platform::environment::Get("DISPLAY").value_or("")
                                  : options.display;
  if (display.empty()) {
    Say("no X display (DISPLAY is not set; or use --display)");
    return 1;
  }

  // Once per display: a second instance would fight the first over the hot key.
  std::unique_ptr<platform::instance::InstanceLock> instance;
  if (!options.type_text) {
    std::string error;
    switch (
        platform::instance::InstanceLock::Acquire("brevo-desktop-" + display, &instance, &error)) {
      case platform::instance::InstanceLock::Result::kAcquired:
        break;
      case platform::instance::InstanceLock::Result::kAlreadyRunning:
        Say("already running on display " + display);
        return 1;
      case platform::instance::InstanceLock::Result::kFailed:
        Say("cannot start: " + error);
        return 1;
    }
  }

  input::UseBackend(platform::x11_input::OpenBackend(display));
  if (const platform::Status available = input::InputAvailable(); !available.ok()) {
    Say(available.message());
    input::UseBackend(nullptr);
    return 1;
  }

  platform::stop_signals::StopSignals stop_signals;
  HookLibrary hooks;
  if (!Load(FindLibrary(options, program_path), &hooks)) {
    input::UseBackend(nullptr);
    return 1;
  }
  int status = 0;
  if (options.type_text) {
    status = TypeText(hooks, *options.type_text) ? 0 : 1;
  } else {
    bool hot_key = false;
    ui::WindowClass window_class;
    window_class.name = "BREVO";
    window_class.procedure = [&hot_key](ui::Hwnd window, uint32_t message, uintptr_t wparam,
                                        intptr_t lparam) -> intptr_t {
      if (message == ui::kWmCommand && wparam == BREVO_HOT_KEY_COMMAND) {
        // Handled in the main loop: typing keeps messages flowing, and must not nest.
        hot_key = true;
        return 0;
      }
      return ui::DefWindowProc(window, message, wparam, lparam);
    };
    ui::RegisterClass(window_class);
    const ui::Hwnd window = ui::CreateWindow("BREVO", "brevo desktop", ui::kWsPopup, 0, 0, 8, 16);
    if (window == ui::kNoWindow) {
      Say("cannot create the BREVO window");
      status = 1;
    } else {
      hooks.set_intercept_window(window);
      Say("ready on display " + display +
          ": select Spanish text in any application and press Ctrl+Alt+T");
      while (stop_signals.Requested() == 0) {
        ui::PumpEvents();
        ui::Message message;
        while (ui::PeekMessage(&message)) {
          ui::TranslateMessage(message);
          ui::DispatchMessage(message);
        }
        if (hot_key) {
          hot_key = false;
          TranslateSelection(options, display, hooks, program_path);
          continue;
        }
        ui::WaitMessage(input::MillisecondsUntilInput());
      }
      hooks.set_intercept_window(0);
      ui::DestroyWindow(window);
    }
    ui::UnregisterClass("BREVO");
  }
  // Unloading removes the hooks and releases the hot key's grab.
  library::FreeLibrary(hooks.module);
  input::UseBackend(nullptr);
  if (stop_signals.Requested() != 0) {
    Say("stopped");
  }
  return status;
}

}  // namespace frontend
