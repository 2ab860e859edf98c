// The editors' own handling of the user's dictionary files, besides their formats: a bounded
// read that takes only regular files, the recovery file that keeps unsaved changes when an
// editor is ended by a signal, and the removal of what a killed save left behind.
#ifndef EDITORS_COMMON_USER_FILE_H_
#define EDITORS_COMMON_USER_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "platform/ui/ui.h"

namespace common {

// The most an editor reads of a user file: its 4096 entries of lines of up to 1023 characters.
inline constexpr size_t kUserFileReadLimit = 4096 * 1024;

// What an editor says of a dictionary larger than it can keep; it then refuses to save it.
inline constexpr char kTooManyEntriesMessage[] =
    "The user dictionary holds more than 4096 entries, more than this editor can keep. Only the "
    "first 4096 are shown, and the dictionary will not be saved, so that no entry is lost.";

// Reads at most `limit` bytes of the regular file at `dos_path` (a symbolic link to one is
// followed) into `*bytes`; `*cut` is true when the file holds more. A FIFO, a device, a
// directory or a socket is refused (EINVAL, EISDIR) before anything is read, without waiting
// for a writer. A failure has the errno as its code.
platform::Status ReadUserFile(std::string_view dos_path, size_t limit, std::string* bytes,
                              bool* cut);

// Whether a dictionary file's bytes are UTF-8 (written by another program) rather than the
// code page 437 the engine reads: valid UTF-8 holding characters above ASCII. Text of code page
// 437 rarely passes, as its accented letters would have to come in UTF-8's exact byte pairs.
bool LooksLikeUtf8(std::string_view bytes);

// Where the unsaved changes of the file at `dos_path` are kept: beside it, its name plus
// ".recover".
std::string RecoveryPath(std::string_view dos_path);
// Writes them there, under the rule of every written file.
platform::Status WriteRecovery(std::string_view dos_path, std::string_view bytes);
// Removes the recovery file of `dos_path` (if there is one).
void RemoveRecovery(std::string_view dos_path);

// At start-up: when a recovery file of `dos_path` lies there, says so and asks (caption
// `title`): Yes takes its content (in `*bytes`) instead of the file's, No removes it, Cancel
// keeps it for later. A recovery file that cannot be read is said so and kept.
enum class RecoveryChoice { kNone, kUse, kDiscarded, kKept };
RecoveryChoice OfferRecovery(platform::ui::Hwnd owner, std::string_view dos_path,
                             std::string_view title, std::string* bytes);

// Removes the temporary files that a save of `dos_path` killed half-way left beside it
// (".NAME.XXXXXX", the user's own regular files). The editor runs as a single instance, so no
// save of its is under way meanwhile. Returns how many were removed.
int RemoveLeftoverTemporaries(std::string_view dos_path);

}  // namespace common

#endif  // EDITORS_COMMON_USER_FILE_H_
