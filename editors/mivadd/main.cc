// mivadd: the English-to-Spanish user dictionary editor, on the whole terminal, over
// "MIVUSER.TXT" and "MIVUSER.DAT" in the current directory.
#include <cstdio>
#include <cstring>

#include "editors/mivadd/windows.h"
#include "platform/screen.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(
        "usage: mivadd\n"
        "Edits the English-to-Spanish user dictionary MIVUSER.TXT in the current directory.\n"
        "On closing after changes it writes MIVUSER.TXT and the change file MIVUSER.DAT and\n"
        "starts the update utility mivaddx (MIVADDX_PROGRAM names another), which applies the\n"
        "changes to BREVODIC.DAT and BREVODIC.NDX; its output goes to MIVADDX.LOG.\n"
        "Keys: Enter or E edit, Insert or A add, Delete or D delete, S search, H help,\n"
        "Esc or Q quit (saving the changes). Alt+Space opens the menu with \"Confirm\".\n");
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "mivadd: unknown argument %s (try --help)\n", argv[1]);
    return 2;
  }
  std::string why;
  platform::ui::TakeInterruptKey(true);  // Ctrl+C asks to save, as Quit does
  if (!platform::ui::StartScreen(&why)) {
    std::fprintf(stderr, "mivadd: %s\n", why.c_str());
    return 1;
  }
  platform::ui::UseBackend(platform::ui::Backend::kScreen);
  const int code = mivadd::RunMivadd();
  platform::ui::StopScreen();
  return code;
}
