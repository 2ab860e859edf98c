/*
 * Wraps a dlopen() handle in a heap object that the caller holds from LoadLibrary until
 * FreeLibrary closes the handle and deletes the object.
 */
#include "platform/library.h"

#include <dlfcn.h>

namespace platform::library {

struct Library {
  void* handle = nullptr;
};

Hmodule LoadLibrary(const std::string& path, std::string* error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror() clears the message it returns, so it is called once and the result kept.
    const char* reason = dlerror();
    *error = reason != nullptr ? reason : path + ": cannot be loaded";
    return nullptr;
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
  dlclose(module->handle);
  delete module;
}

}  // namespace platform::library
