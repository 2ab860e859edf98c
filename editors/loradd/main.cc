// loradd: the Spanish-to-English user dictionary editor, on the whole terminal, over
// "LORUSER.TXT" in the current directory.
#include <cstdio>
#include <cstring>
#include <string>

#include "editors/loradd/user_dictionary_file.h"
#include "editors/loradd/windows.h"
#include "platform/screen.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(
        "usage: loradd\n"
        "Edits the Spanish-to-English user dictionary LORUSER.TXT in the current directory,\n"
        "which lor reads at its next start. Keys: Enter or E edit, Insert or A add, Delete or D\n"
        "delete, S search, H help, Shift+Up and Shift+Down reorder entries of the same Spanish\n"
        "word, Esc or Q quit (saving the changes). Alt+Space opens the menu with \"Confirm\".\n");
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "loradd: unknown argument %s (try --help)\n", argv[1]);
    return 2;
  }
  std::string why;
  platform::ui::TakeInterruptKey(true);  // Ctrl+C asks to save, as Quit does
  if (!platform::ui::StartScreen(&why)) {
    std::fprintf(stderr, "loradd: %s\n", why.c_str());
    return 1;
  }
  platform::ui::UseBackend(platform::ui::Backend::kScreen);
  const int code = loradd::RunLoradd(loradd::kDictionaryFileName);
  platform::ui::StopScreen();
  return code;
}
