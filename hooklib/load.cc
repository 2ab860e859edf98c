// The loader's calls of LIBMAIN and WEP, which the system makes when it loads and unloads a
// library; only the shared library has them, so the tests call the two themselves.
#include "hooklib/brevodll.h"

namespace {

__attribute__((constructor)) void LoadLibraryState() {
  LIBMAIN(0, 0, 0, "");
}

__attribute__((destructor)) void UnloadLibraryState() {
  WEP(0);
}

}  // namespace
