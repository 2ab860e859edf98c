// The loader's calls of LIBMAIN and WEP, which the system makes when it loads and unloads a
// library; only the shared library has them, so the tests call the two themselves. A program
// that has chosen no input back end before loading the library drives no input system: the
// library then opens the X display itself and pumps it on its own thread (library_state.h).
#include "hooklib/brevodll.h"
#include "hooklib/library_state.h"
#include "platform/ui/input.h"
#include "platform/x11/x11_input.h"

namespace {

// This copy of the library: another file of it loaded into the same process has another.
const char kThisCopy = 0;

__attribute__((constructor)) void LoadLibraryState() {
  hooklib::LibraryState& state = hooklib::CurrentLibrary();
  if (platform::input::LibraryDriver() != nullptr) {
    state.stands_aside = true;
  } else if (!platform::input::BackendChosen()) {
    state.drives_input = true;
    platform::input::SetLibraryDriver(&kThisCopy);
    platform::input::UseBackend(platform::x11_input::OpenBackend(""));
  }
  LIBMAIN(0, 0, 0, "");
}

__attribute__((destructor)) void UnloadLibraryState() {
  WEP(0);
}

}  // namespace
