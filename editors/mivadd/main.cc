// mivadd: the English-to-Spanish user dictionary editor, on the whole terminal, over
// "MIVUSER.TXT" and "MIVUSER.DAT" in the current directory.
#include <cstdio>
#include <cstring>

#include "editors/mivadd/transfer.h"
#include "editors/mivadd/windows.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(
        "usage: mivadd | mivadd --export FILE | mivadd --import FILE\n"
        "Edits the English-to-Spanish user dictionary MIVUSER.TXT in the current directory.\n"
        "On closing after changes it writes MIVUSER.TXT and the change file MIVUSER.DAT and\n"
        "starts the update utility mivaddx (MIVADDX_PROGRAM names another), which applies the\n"
        "changes to BREVODIC.DAT and BREVODIC.NDX; its output goes to MIVADDX.LOG.\n"
        "Keys in the list: Up, Down, Page Up, Page Down, Home and End move (so does the mouse\n"
        "wheel; a click selects, a double click edits); Enter or E edits the entry, Insert or A\n"
        "adds one, Delete or D deletes it, S or / searches, H or F1 shows the help;\n"
        "Esc, Q or Ctrl+C quits, asking whether to save (Yes, No, Cancel); Alt+Space opens the\n"
        "menu with \"Confirm\".\n"
        "Keys in a dialog: Tab and Shift+Tab move, Enter is OK, Esc or Ctrl+C Cancel,\n"
        "Alt+letter (or the letter outside a text box) the marked field, Space ticks or presses,\n"
        "Alt+Down or F4 opens a list. A long message scrolls with the arrows and the page keys.\n"
        "A hang-up or SIGTERM never writes the dictionary: unsaved changes go to\n"
        "MIVUSER.TXT.recover, which the next start offers.\n"
        "--export FILE writes the dictionary to FILE in UTF-8, one entry a line: the English, a\n"
        "tab, the Spanish texts joined by /, a tab and the attributes in hexadecimal as\n"
        "MIVUSER.TXT holds them. --import FILE adds the entries of such a file, checked as the\n"
        "dialog checks them (any refused line is named and nothing is changed), saves and\n"
        "starts mivaddx.\n");
    return 0;
  }
  if (argc == 3 && (std::strcmp(argv[1], "--export") == 0 || std::strcmp(argv[1], "--import") == 0)) {
    return mivadd::Transfer(std::strcmp(argv[1], "--export") == 0, argv[2]);
  }
  if (argc > 1) {
    std::fprintf(stderr, "mivadd: unknown argument %s (try --help)\n", argv[1]);
    return 2;
  }
  platform::ui::TakeInterruptKey(true);  // Ctrl+C asks to save, as Quit does
  if (const platform::Status started = platform::ui::StartScreen(); !started.ok()) {
    std::fprintf(stderr, "mivadd: %s\n", started.message().c_str());
    return 1;
  }
  platform::ui::UseBackend(platform::ui::Backend::kScreen);
  const int code = mivadd::RunMivadd();
  platform::ui::StopScreen();
  return code;
}
