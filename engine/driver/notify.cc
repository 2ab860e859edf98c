#include "engine/driver/notify.h"

#include "engine/core/report.h"
#include "platform/ui/front_end.h"
#include "platform/ui/ui.h"

namespace driver {

using core::ReportError;

namespace {}  // namespace

void NotifyFrontEnd() {
  namespace ui = platform::ui;
  const ui::Hwnd front_end = ui::FindWindow(platform::front_end::kWindowClass);
  // A window that vanished between finding and posting is as absent as one never found: the
  // front end would wait for a message that never comes, so the user is told either way.
  if (front_end == ui::kNoWindow ||
      !ui::PostMessage(front_end, ui::kWmCommand, platform::front_end::kEngineFinished, 0)) {
    ReportError(core::Text(platform::front_end::kNoFrontEndWindow));
  }
}

}  // namespace driver
