// Shared libraries loaded at run time, under the names of the system's KERNEL: LoadLibrary,
// GetProcAddress, FreeLibrary. A library is loaded with every symbol bound at once, so a
// library that needs what the program does not offer fails here, with the loader's message,
// rather than at its first call.
#ifndef PLATFORM_OS_LIBRARY_H_
#define PLATFORM_OS_LIBRARY_H_

#include <string>

namespace platform::library {

struct Library;
using Hmodule = Library*;

// nullptr with the loader's reason in `*error` when the library cannot be loaded. On the first
// of our open loads of a library, its entry routine LIBMAIN runs, when it exports one.
Hmodule LoadLibrary(const std::string& path, std::string* error);
// The address of an exported symbol; nullptr when the library has none of that name.
void* GetProcAddress(Hmodule module, const char* name);
// Unloads the library; on the last of our open loads its exit routine WEP runs, when it exports
// one (a library that cannot be unmapped stays in memory, its hooks removed). nullptr is
// ignored.
void FreeLibrary(Hmodule module);

}  // namespace platform::library

#endif  // PLATFORM_OS_LIBRARY_H_
