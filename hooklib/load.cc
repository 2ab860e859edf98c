// The loader's calls of LIBMAIN and WEP, which the system makes when it loads and unloads a
// library; only the shared library has them, so the tests call the two themselves. A program
// that has chosen no input back end before loading the library drives no input system: the
// library then opens the X display itself and pumps it on its own thread (library_state.h).
#include "hooklib/brevodll.h"
#include "hooklib/library_state.h"
#include "platform/input.h"
#include "platform/x11_input.h"

namespace {

__attribute__((constructor)) void LoadLibraryState() {
  if (!platform::input::BackendChosen()) {
    hooklib::CurrentLibrary().drives_input = true;
    platform::input::UseBackend(platform::x11_input::OpenBackend(""));
  }
  LIBMAIN(0, 0, 0, "");
}

__attribute__((destructor)) void UnloadLibraryState() {
  WEP(0);
}

}  // namespace
