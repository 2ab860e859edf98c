#include "engine/driver/notify.h"

#include "engine/driver/report.h"

namespace driver {

// TODO(#2): find the window through the platform's window registry and post to it.
void NotifyFrontEnd() { ReportError("Can't find window."); }

}  // namespace driver
