// Where a program of this system finds its data and the other programs it runs, relative to its
// own location, so that the same binaries work in the build tree and in an installed tree that
// may be moved anywhere (nothing absolute is compiled in).
//
// An installed tree is PREFIX/bin (the programs), PREFIX/lib (the shared libraries) and
// PREFIX/share/lor (dict/, help/, examples/). A build tree is recognised by the CMakeCache.txt
// at its top, above the program's own folder; its data sits in BUILD/dict and beside the
// programs.
#ifndef PLATFORM_OS_PROGRAM_FILES_H_
#define PLATFORM_OS_PROGRAM_FILES_H_

#include <string>
#include <string_view>

namespace platform::program_files {

// The folder under PREFIX/share that holds the installed data.
inline constexpr std::string_view kShareName = "lor";

// The folder of the running program, symbolic links resolved (from /proc, else from the path it
// was started by); empty when the system does not say.
std::string ProgramDirectory();

// The top of the build tree that holds `program_dir` (the nearest folder above it, itself
// included, with a CMakeCache.txt); empty when the program is not in a build tree.
std::string BuildTreeRoot(const std::string& program_dir);

// The installed data folder PREFIX/share/lor when `program_dir` is PREFIX/bin and that folder
// exists; empty otherwise.
std::string InstalledDataDirectory(const std::string& program_dir);

// The program `name` of this system for the program in `program_dir`: beside it (an installed
// tree, or a build folder that holds both), else at `build_path` under the top of its build
// tree ("updater/mivaddx"). Empty when neither is an executable file.
std::string FindProgram(const std::string& program_dir, std::string_view name,
                        std::string_view build_path);

// The default main dictionaries' folder for the program in `program_dir`: PREFIX/share/lor/dict
// in an installed tree, BUILD/dict in a build tree. Empty when neither exists.
std::string DefaultDictionaryDirectory(const std::string& program_dir);

}  // namespace platform::program_files

#endif  // PLATFORM_OS_PROGRAM_FILES_H_
