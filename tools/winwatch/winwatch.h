// winwatch: a window that other processes can find, for watching what is posted to it, and a
// way to post one message. It is how tests, and people integrating a front end, see `lor`
// finish (WM_COMMAND 1993 to the window of class "BREVO").
//
//   winwatch listen CLASS [--count N] [--timeout SECONDS]
//   winwatch post CLASS MESSAGE WPARAM LPARAM
//
// `listen` creates a top-level window of class CLASS. Once the window can be found (it is
// announced in the runtime directory before anything is printed) it prints "ready", then one
// line per message posted to it ("WM_COMMAND 1993 0": message, word parameter, long
// parameter), flushing after every line. It ends with 0 after N messages, or with 1 when the
// time-out passes first (without --count only the time-out ends it; without either, a signal).
// `post` sends one message to the newest window of class CLASS and ends with 0, or 1 when there
// is none or the message could not be delivered. Wrong use ends with 2.
#ifndef TOOLS_WINWATCH_WINWATCH_H_
#define TOOLS_WINWATCH_WINWATCH_H_

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace winwatch {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // timed out, no such window, not delivered
inline constexpr int kExitUsage = 2;

// Runs one command line (without the program name). Lines for the user go to `out`, errors to
// `err`.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// "WM_COMMAND 1993 0": the message's name (or "WM_USER+N", or hexadecimal "0x00A1"), the word
// parameter unsigned and the long parameter signed, in decimal.
std::string DescribeMessage(uint32_t message, uint32_t wparam, int32_t lparam);

// A message given by name ("WM_COMMAND", "WM_USER+5") or number (273, "0x0111").
std::optional<uint32_t> ParseMessage(std::string_view text);

}  // namespace winwatch

#endif  // TOOLS_WINWATCH_WINWATCH_H_
