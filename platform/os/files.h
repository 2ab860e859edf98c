// DOS file semantics over POSIX, for programs written against DOS paths: a backslash separates
// path components as "/" does, and a component that does not exist with its exact case is
// matched case-insensitively against the directory's entries, so "LOR.DIC" finds lor.dic and an
// upper-cased directory setting ("DICT\") still finds its directory (dict/). Error codes are the
// operating system's: errno is what the system calls the "ioresult".
//
// Case-insensitive matching folds ASCII letters and the code page 437 letter pairs (ñ Ñ, é É,
// ...); an entry whose UTF-8 name converts exactly to code page 437 also matches a component
// spelt in code page 437 ("DICCION\xA0RIO" finds diccionário/). When several entries match, the
// exact one wins, then the first in byte order, so the result does not depend on the file system.
#ifndef PLATFORM_OS_FILES_H_
#define PLATFORM_OS_FILES_H_

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/status.h"

namespace platform::files {

// The POSIX path that `dos_path` names. Components are resolved from the left; the first one
// that matches nothing (a file still to be created) and everything after it are kept as given,
// with "/" for "\". An absolute path stays absolute; an empty path stays empty.
std::string ResolveDosPath(std::string_view dos_path);

// fopen() of the resolved path ("rb", "wb", "ab", ...). On failure returns nullptr with errno set.
std::FILE* OpenFile(std::string_view dos_path, const char* mode);

// Opens the file at `dos_path` for writing ("wb" empties it, "ab" appends) without ever
// following a symbolic link at its last component: in a directory that others can write to, a
// link planted under the name would otherwise redirect the write into someone else's file. A
// new file gets mode 0666 less the umask; a link, a directory or anything but a regular file
// there is refused (ELOOP, EISDIR, EINVAL). On failure returns nullptr with errno set.
std::FILE* OpenForWritingNoFollow(std::string_view dos_path, const char* mode);

// True when both paths name one existing file (same device and inode), also through links or
// different spellings. False when either cannot be examined (a target still to be created).
bool IsSameFile(std::string_view dos_path_a, std::string_view dos_path_b);

// Reads the whole file into `*bytes`. A failure has the errno as its code and "cannot read
// PATH: the system's text" as its message.
Status ReadWholeFile(std::string_view dos_path, std::string* bytes);

// ReadWholeFile for a path of this system (no DOS semantics), and for standard input. A
// directory gives EISDIR, memory too small for the content ENOMEM.
Status ReadPosixFile(const std::string& path, std::string* bytes);
Status ReadStandardInput(std::string* bytes);

// The rule for every file the programs write (docs/written-files.md): a name is written only
// when nothing is there, or when it names a regular file of the user's own (the effective user
// id), directly or through symbolic links, whose target is then what is written. Anything else
// is refused and left as it is: a link to no file (which would create one elsewhere), to a file
// of another user or to something not a regular file; a device, a FIFO, a directory.
// A refusal has the code ELOOP (a link to nothing), EISDIR (a directory), EINVAL (not a regular
// file), EPERM (another user's file), or the errno of the failure to look, and the message
// "cannot write PATH: WriteErrorText(code)".
Status CheckWriteTarget(const std::string& path);
// What the user is told of an error of writing: for the refusals of the rule above, the rule's
// own words ("it is a file of another user, never written"), otherwise strerror().
std::string WriteErrorText(int code);
// Opens `path` for writing under the rule above, emptied ("w") or for appending ("a"), without
// blocking on a FIFO and never following a link that appears after the check. A new file gets
// `new_mode` less the umask. Gives the descriptor; a failure is worded as CheckWriteTarget's.
Result<int> OpenForWritingOwnFile(const std::string& path, bool append, mode_t new_mode);

// Replaces the file at `dos_path` with `bytes`: the new content goes to a temporary file in the
// same directory, is flushed to the disk and renamed over the old file, so a save that fails at
// any point leaves the old file as it was (and no temporary file behind). A replaced file keeps
// its permission bits. A save obeys CheckWriteTarget: through a link it replaces the linked file,
// and what the rule refuses is left untouched.
//
// Each save below fails with the errno as its code and "cannot write PATH: the system's text"
// as its message; callers that tell the user of a refusal in the rule's words give
// WriteErrorText(status.code()).
Status SaveFile(std::string_view dos_path, std::string_view bytes);
// The same with the content written by `write` to the temporary file; `write` returns false
// (with errno set) when it fails, and nothing is replaced.
Status SaveFileWith(std::string_view dos_path, const std::function<bool(std::FILE*)>& write);
// SaveFile for a path of this system (no DOS semantics: a backslash is part of a name, no case
// folding), as the programs that speak to a Linux user take their file names.
Status SavePosixFile(const std::string& path, std::string_view bytes);
// SavePosixFile for a name where nothing may be yet: fails with EEXIST, writing nothing, when
// anything is there (a link too), also when another program puts a file there while this one
// writes; the look and the rename are one step, so of two programs saving one new name exactly
// one succeeds.
Status SaveNewPosixFile(const std::string& path, std::string_view bytes);
// The file a user named as a program's one output ("-o NAME", "--debug NAME"). A character
// device or a FIFO there, directly or through links (/dev/null, /dev/stdout on a pipe, a named
// pipe), is what the user asked to be written: it is opened for writing as it is (never created,
// emptied or replaced; a FIFO waits for its reader) and gets `bytes`. Anything else is saved by
// SavePosixFile, under its rule.
Status WriteNamedOutput(const std::string& path, std::string_view bytes);
// rename() that replaces only a regular file or a symbolic link at `to` (or nothing): a device,
// a FIFO or a socket there is never replaced by a file (EINVAL), which the super-user could
// otherwise do to /dev/null. Every rename of the programs' saves goes through it. A failure has
// the errno as its code ("cannot rename FROM to TO: the system's text").
Status RenameOverFile(const std::string& from, const std::string& to);
// A save's temporary file is ".NAME.PID.XXXXXX.tmp" beside NAME (PID the saving process); a
// process killed while it saves leaves one behind. Removes those in `dir` ("" the current
// directory) that belong to the user, are regular files and whose process no longer runs.
// Returns how many were removed.
int RemoveAbandonedSaves(const std::string& dir);
// Writes `bytes` to a file of a private working directory that nothing outlives: no temporary
// name and no flush to the disk, which would only cost time (the machine going down takes the
// directory's purpose with it).
Status WriteScratchFile(const std::string& path, std::string_view bytes);

// Replaces several files that belong together (a data file and its index) with new contents
// (POSIX paths): every new content is first written in full beside its old file and flushed,
// and only then are the files renamed over the old ones, in the order given. A failure while
// writing (a full disk) leaves every old file as it was; a failed rename puts back the files
// already replaced. No temporary file is left behind. A failure's message names the file it
// concerns ("cannot write out/LOR.NDX: No space left on device").
struct NewContent {
  std::string path;
  std::string_view bytes;
};
Status SaveFilesTogether(const std::vector<NewContent>& files);

// A file's last-change time in the DOS packed form: date in the high 16 bits (bits 15-9 years
// since 1980, 8-5 month, 4-0 day), time in the low 16 bits (15-11 hours, 10-5 minutes, 4-0
// seconds / 2), local time. Later moments compare greater, to a resolution of two seconds.
// Times before 1980 give 1980-01-01 00:00:00, times after 2107 give the last DOS moment.
uint32_t PackDosTime(std::time_t time);
// The packed last-change time of the file, or nothing (errno set) when it cannot be examined.
std::optional<uint32_t> FileTimeStamp(std::string_view dos_path);

// Queries of POSIX paths (links followed). Each answers false, or nothing, for a path that does
// not exist or cannot be examined, with errno as the system set it.
bool Exists(const std::string& path);
bool IsRegularFile(const std::string& path);
// The size of a regular file; nothing for anything else.
std::optional<uint64_t> FileSize(const std::string& path);
// True when this process may run the file (a directory searched counts, as it does for the
// system: callers name files).
bool IsExecutable(const std::string& path);
// Ok when this process may read the file, else the errno ("cannot read PATH: ...").
Status CheckReadable(const std::string& path);
// A directory this process may create files in.
bool IsWritableDirectory(const std::string& path);

// What a look at a file tells: its kind, its size and its last change.
struct FileInfo {
  enum class Kind { kRegular, kDirectory, kLink, kSocket, kFifo, kDevice, kOther };
  Kind kind = Kind::kOther;
  uint64_t size_bytes = 0;
  std::time_t modified = 0;
};
// The file at the POSIX path `path`, links followed; nothing (errno set) when it cannot be
// examined.
std::optional<FileInfo> Examine(const std::string& path);
// The same for the name itself: a symbolic link is examined, not followed (kind kLink).
std::optional<FileInfo> ExamineLink(const std::string& path);
// The absolute path without links, "." or ".." of an existing file; nothing (errno set) else.
std::optional<std::string> RealPath(const std::string& path);
// The current directory, or empty when it cannot be named (it has been removed, say).
std::string CurrentDirectory();
// The bytes that this process may still write on the file system of `path` (an existing file
// or directory); nothing (errno set) when it cannot be examined.
std::optional<uint64_t> AvailableBytes(const std::string& path);
// Makes the directory `path` with `mode` (less the umask). A failure has the errno as its code
// (EEXIST when anything is there).
Status MakeDirectory(const std::string& path, mode_t mode);

// Opens the regular file at `dos_path` for reading ("rb"), as OpenFile does; a name that opens
// but is no regular file (a directory) is closed again and gives nullptr, with EISDIR or EINVAL.
std::FILE* OpenRegularFile(std::string_view dos_path);
// The size of the open file's content; nothing (errno set) when it cannot be examined.
std::optional<uint64_t> SizeOfOpenFile(std::FILE* file);
// Reads at most `limit` bytes of the regular file at `dos_path` (a symbolic link to one is
// followed) into `*bytes`; `*cut` is true when the file holds more. A FIFO, a device, a
// directory or a socket is refused (EINVAL, EISDIR) before anything is read, without waiting
// for a writer. A failure has the errno as its code and "cannot read PATH: ..." as its message.
Status ReadRegularFile(std::string_view dos_path, size_t limit, std::string* bytes, bool* cut);

// Removes from the directory `dir` the regular files of this user (the effective user id) whose
// names `matches` accepts, never following a link. Returns how many were removed.
int RemoveOwnFiles(const std::string& dir, const std::function<bool(std::string_view)>& matches);
// Removes a file of a private working directory (see WriteScratchFile), without flushing the
// directory. A failure has the errno as its code (ENOENT when nothing was there).
Status RemoveScratchFile(const std::string& path);

// A pipe between this process and a child it starts (platform::process::StartOptions): both
// ends close-on-exec, so no other child inherits them. A failure has the errno as its code, and
// nothing is opened.
Status OpenPipe(int* read_end, int* write_end);

// Copies the regular file `from` to the new file `to` (mode 0644, with `from`'s modification
// time) through a temporary file beside `to` that takes the name only when it is whole, so a
// failed copy leaves nothing behind and a `to` that exists, or appears meanwhile, is never
// replaced (EEXIST). The message names the file at fault and the reason ("dict/BREVODIC.NDX:
// No space left on device").
Status CopyToNewFile(const std::string& from, const std::string& to);

// The standard streams. True when descriptor `fd` (STDERR_FILENO, say) is a terminal.
bool IsTerminal(int fd);
// Standard input reads from /dev/null from now on, for a program that must never wait on the
// keys; false (errno set) when /dev/null cannot be opened, and standard input is as it was.
bool ReadStandardInputFromNothing();

}  // namespace platform::files

#endif  // PLATFORM_OS_FILES_H_
