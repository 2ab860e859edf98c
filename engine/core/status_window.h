// The run's status window: the class "LOR", a small pop-up window with the program's name, a
// notice line and a progress bar. The engine runs no message loop, so everything here is drawn
// directly, at the moments the driver chooses.
#ifndef ENGINE_CORE_STATUS_WINDOW_H_
#define ENGINE_CORE_STATUS_WINDOW_H_

namespace core {

// Registers the window class "LOR" and creates the status window (320 x 130 pixels, centred on
// the screen, caption "LOR"), flashes its caption once and shows the wait cursor. Returns false
// when the window cannot be created; the caller reports it.
bool CreateStatusWindow();

// Erases the window and draws its text and the empty progress rectangle.
void PaintStatusWindow();

// Draws the progress bar at `percent` (0 to 100; other values are clamped) with its centred
// percentage text. Does nothing before CreateStatusWindow has succeeded.
void DrawProgress(int percent);

}  // namespace core

#endif  // ENGINE_CORE_STATUS_WINDOW_H_
