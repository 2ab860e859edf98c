#include "platform/os/library.h"

#include <dlfcn.h>

#include <cstdint>
#include <map>

namespace platform::library {
namespace {

// How many of our loads of each library are open: the system runs a library's entry routine
// on its first load and its exit routine on its last unload. A library that cannot be unmapped
// (it was linked -z nodelete, as one that keeps threads or hooks running must be) runs its
// constructors only once, so its entry and exit routines are called here too; both are
// harmless when called again.
std::map<void*, int>& OpenCounts() {
  static std::map<void*, int>& counts = *new std::map<void*, int>;
  return counts;
}

using EntryRoutine = int16_t (*)(uint32_t, uint16_t, uint16_t, const char*);
using ExitRoutine = int16_t (*)(int16_t);

}  // namespace

struct Library {
  void* handle = nullptr;
};

Hmodule LoadLibrary(const std::string& path, std::string* error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    *error = reason != nullptr ? reason : path + ": cannot be loaded";
    return nullptr;
  }
  if (OpenCounts()[handle]++ == 0) {
    if (auto entry = reinterpret_cast<EntryRoutine>(dlsym(handle, "LIBMAIN"))) {
      entry(0, 0, 0, "");
    }
  }
  return new Library{handle};
}

void* GetProcAddress(Hmodule module, const char* name) {
  if (module == nullptr) {
    return nullptr;
  }
  return dlsym(module->handle, name);
}

void FreeLibrary(Hmodule module) {
  if (module == nullptr) {
    return;
  }
  auto count = OpenCounts().find(module->handle);
  if (count != OpenCounts().end() && --count->second == 0) {
    OpenCounts().erase(count);
    if (auto exit = reinterpret_cast<ExitRoutine>(dlsym(module->handle, "WEP"))) {
      exit(0);
    }
  }
  dlclose(module->handle);
  delete module;
}

}  // namespace platform::library
