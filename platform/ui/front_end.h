// What the engine and a front end agree on, in one place for both sides (docs/ipc.md): the
// front end's window class, the command that tells it the engine has finished, the variable
// that names the engine's message log, and the messages by which a run that failed can be told
// from one that translated.
//
// The engine always exits with 0 and always posts the command, also after a failure, so the
// front end learns of a failure only from the message log: a run failed when one of its lines
// starts with one of kRunFailures. The other messages (about the user dictionary, the
// interactive choice) leave the translation complete.
#ifndef PLATFORM_UI_FRONT_END_H_
#define PLATFORM_UI_FRONT_END_H_

#include <cstdint>
#include <string_view>

namespace platform::front_end {

// The top-level window that receives the end of every run.
inline constexpr char kWindowClass[] = "BREVO";
// WM_COMMAND's word parameter at the end of a run; its long parameter is 0.
inline constexpr uint32_t kEngineFinished = 1993;

// When set and not empty, every message box's text is appended to the file it names, one
// UTF-8 line per box, besides being shown.
inline constexpr char kMessageLogVariable[] = "LOR_MESSAGE_LOG";

// When set and not empty, the file it names receives the run report at the end of every run:
// what the run lost that the target does not show (docs/ipc.md).
inline constexpr char kRunReportVariable[] = "LOR_RUN_REPORT";

// When set to "1", the engine applies its reader's rules besides the literal ones: English word
// order and idiom where the literal rendering is stiff or wrong for a reader (docs/ipc.md).
// Unset, the target is the literal translation, alternatives and all.
inline constexpr char kReaderRulesVariable[] = "LOR_READER_RULES";

// The failures that stop a run before or instead of its translation. Some are followed by a
// number (the operating system's error code); a line is compared by its start.
inline constexpr std::string_view kUsage = "USAGE: LOR source_file_name target_file_name";
inline constexpr std::string_view kCannotOpenFiles = "can not open files. ioresult = ";
inline constexpr std::string_view kSourceIsTarget =
    "can not open files. source and target are the same file";
inline constexpr std::string_view kCannotOpenMainDictionary =
    "can't open main translation database. ioresult = ";
inline constexpr std::string_view kMismatchedMainDictionary =
    "can't open main translation database. LOR.NDX does not belong to LOR.DIC";
inline constexpr std::string_view kCannotCreateStatusWindow = "Can't create status window.";
inline constexpr std::string_view kNoFrontEndWindow = "Can't find window.";

inline constexpr std::string_view kRunFailures[] = {
    kUsage,
    kCannotOpenFiles,
    kSourceIsTarget,
    kCannotOpenMainDictionary,
    kMismatchedMainDictionary,
    kCannotCreateStatusWindow,
    kNoFrontEndWindow,
};

// Whether `line` of the message log tells that the run failed.
inline bool IsRunFailure(std::string_view line) {
  for (std::string_view failure : kRunFailures) {
    if (line.starts_with(failure)) {
      return true;
    }
  }
  return false;
}

}  // namespace platform::front_end

#endif  // PLATFORM_UI_FRONT_END_H_
