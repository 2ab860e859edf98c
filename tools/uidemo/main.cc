// uidemo: the window system on the terminal, every control kind and a dialog from a template.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/ui/message_box.h"
#include "platform/ui/screen.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/ui.h"
#include "tools/uidemo/uidemo.h"

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(
        "usage: uidemo\n"
        "Shows a window with a list, a scroll bar, buttons and a system menu (Alt+Space), and\n"
        "a dialog with every control kind (Enter or the Dialog button). Esc asks\n"
        "whether to quit.\n");
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "uidemo: unknown argument %s (try --help)\n", argv[1]);
    return 2;
  }
  if (const platform::Status started = platform::ui::StartScreen(); !started.ok()) {
    std::fprintf(stderr, "uidemo: %s\n", started.message().c_str());
    return 1;
  }
  platform::ui::UseBackend(platform::ui::Backend::kScreen);
  std::unique_ptr<platform::instance::InstanceLock> lock;
  std::string why;
  if (platform::instance::InstanceLock::Acquire("UIDEMO", &lock, &why) ==
      platform::instance::InstanceLock::Result::kAlreadyRunning) {
    platform::ui::MessageBox("Already running.", "", platform::ui::kMbOk);
    return 0;
  }
  const int code = uidemo::RunDemo();
  platform::ui::StopScreen();
  return code;
}
