#include "engine/driver/notify.h"

#include "engine/core/report.h"
#include "platform/ui.h"

namespace driver {

using core::ReportError;

namespace {

constexpr char kFrontEndClass[] = "BREVO";
constexpr uintptr_t kTranslationFinished = 1993;

}  // namespace

void NotifyFrontEnd() {
  namespace ui = platform::ui;
  const ui::Hwnd front_end = ui::FindWindow(kFrontEndClass);
  // A window that vanished between finding and posting is as absent as one never found: the
  // front end would wait for a message that never comes, so the user is told either way.
  if (front_end == ui::kNoWindow ||
      !ui::PostMessage(front_end, ui::kWmCommand, kTranslationFinished, 0)) {
    ReportError("Can't find window.");
  }
}

}  // namespace driver
