#include "engine/driver/status_window.h"

namespace driver {

// TODO(#2): the window and its drawing through the platform's painting calls.
bool CreateStatusWindow() { return true; }

void PaintStatusWindow() {}

void DrawProgress(int percent) { (void)percent; }

}  // namespace driver
