// loradd: the Spanish-to-English user dictionary editor, on the whole terminal, over
// "LORUSER.TXT" in the current directory.
#include <cstdio>
#include <cstring>
#include <string>

#include "editors/loradd/transfer.h"
#include "editors/loradd/user_dictionary_file.h"
#include "editors/loradd/windows.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(
        "usage: loradd | loradd --export FILE | loradd --import FILE\n"
        "Edits the Spanish-to-English user dictionary LORUSER.TXT in the current directory,\n"
        "which lor reads at its next start.\n"
        "Keys in the list: Up, Down, Page Up, Page Down, Home and End move (so does the mouse\n"
        "wheel; a click selects, a double click edits); Enter or E edits the entry, Insert or A\n"
        "adds one, Delete or D deletes it, S or / searches, H or F1 shows the help, Shift+Up and\n"
        "Shift+Down reorder entries of the same Spanish word;\n"
        "Esc, Q or Ctrl+C quits, asking whether to save (Yes, No, Cancel); Alt+Space opens the\n"
        "menu with \"Confirm\".\n"
        "Keys in a dialog: Tab and Shift+Tab move, Enter is OK, Esc or Ctrl+C Cancel,\n"
        "Alt+letter (or the letter outside a text box) the marked field, Space ticks or presses,\n"
        "Alt+Down or F4 opens a list. A long message scrolls with the arrows and the page keys.\n"
        "A hang-up or SIGTERM never writes the dictionary: unsaved changes go to\n"
        "LORUSER.TXT.recover, which the next start offers.\n"
        "--export FILE writes the dictionary to FILE in UTF-8, one entry a line: the Spanish, a\n"
        "tab, the English, a tab and the tags. --import FILE adds the entries of such a file\n"
        "(those not there already), checked as the dialog checks them; any refused line is\n"
        "named and nothing is changed.\n");
    return 0;
  }
  if (argc == 3 && (std::strcmp(argv[1], "--export") == 0 || std::strcmp(argv[1], "--import") == 0)) {
    return loradd::Transfer(std::strcmp(argv[1], "--export") == 0, argv[2]);
  }
  if (argc > 1) {
    std::fprintf(stderr, "loradd: unknown argument %s (try --help)\n", argv[1]);
    return 2;
  }
  platform::ui::TakeInterruptKey(true);  // Ctrl+C asks to save, as Quit does
  if (const platform::Status started = platform::ui::StartScreen(); !started.ok()) {
    std::fprintf(stderr, "loradd: %s\n", started.message().c_str());
    return 1;
  }
  platform::ui::UseBackend(platform::ui::Backend::kScreen);
  const int code = loradd::RunLoradd(loradd::kDictionaryFileName);
  platform::ui::StopScreen();
  return code;
}
