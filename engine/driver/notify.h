// The end of every run: the front end learns that the engine has finished only from this.
#ifndef ENGINE_DRIVER_NOTIFY_H_
#define ENGINE_DRIVER_NOTIFY_H_

namespace driver {

// Posts WM_COMMAND with command 1993 (word parameter) and 0 (long parameter) to the top-level
// window of class "BREVO"; without one, reports "Can't find window.".
void NotifyFrontEnd();

}  // namespace driver

#endif  // ENGINE_DRIVER_NOTIFY_H_
