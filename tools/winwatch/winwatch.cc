#include "tools/winwatch/winwatch.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/signals.h"
#include "platform/ui/ui.h"

namespace winwatch {
namespace {

namespace ui = platform::ui;

constexpr char kUsage[] =
    "usage: winwatch listen CLASS [--count N] [--timeout SECONDS]\n"
    "       winwatch post CLASS MESSAGE WPARAM LPARAM\n"
    "\n"
    "listen  creates a window of class CLASS that other processes can find, prints \"ready\"\n"
    "        once it can be found, then one line per message posted to it, such as\n"
    "        \"WM_COMMAND 1993 0\"; ends after N messages (exit 0) or when SECONDS have passed\n"
    "        (exit 1).\n"
    "post    posts MESSAGE (a name such as WM_COMMAND or a number) with its word and long\n"
    "        parameters to the newest window of class CLASS; exit 1 when there is none.\n"
    "\n"
    "The windows live in $LOR_RUNTIME_DIR, else $XDG_RUNTIME_DIR/lor-windows, else\n"
    "/tmp/lor-windows-UID (see docs/ipc.md).\n";

struct Name {
  uint32_t message;
  const char* name;
};

// clang-format off
constexpr Name kNames[] = {
    {ui::kWmNull, "WM_NULL"},       {ui::kWmCreate, "WM_CREATE"},   {ui::kWmDestroy, "WM_DESTROY"},
    {ui::kWmPaint, "WM_PAINT"},     {ui::kWmClose, "WM_CLOSE"},     {ui::kWmQuit, "WM_QUIT"},
    {ui::kWmEraseBackground, "WM_ERASEBKGND"},                      {ui::kWmCommand, "WM_COMMAND"},
    {ui::kWmTimer, "WM_TIMER"},     {ui::kWmUser, "WM_USER"},
};
// clang-format on

// A whole decimal or "0x" hexadecimal number in [minimum, maximum].
std::optional<int64_t> ParseNumber(std::string_view text, int64_t minimum, int64_t maximum) {
  int base = 10;
  bool negative = false;
  // The sign is taken off here because from_chars accepts no minus for an unsigned value. So
  // "-0x10" reads as -16, while "--5" fails.
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // At least one digit must follow the prefix: a bare "0x" stays decimal, stops at the x and is
  // refused below.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be used up, so "12x" fails. Values above INT64_MAX are refused before the
  // sign is applied, which keeps the negation from overflowing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      value > static_cast<uint64_t>(INT64_MAX)) {
    return std::nullopt;
  }
  const int64_t signed_value =
      negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
  if (signed_value < minimum || signed_value > maximum) {
    return std::nullopt;
  }
  return signed_value;
}

int Listen(const std::string& class_name, std::optional<int64_t> count,
           std::optional<double> timeout_seconds, std::ostream& out, std::ostream& err) {
  ui::WindowClass window_class;
  window_class.name = class_name;
  ui::RegisterClass(window_class);
  const ui::Hwnd window =
      ui::CreateWindow(class_name, "winwatch " + class_name, ui::kWsPopup, 0, 0, 0, 0);
  const std::optional<ui::WindowInfo> info = ui::GetWindowInfo(window);
  if (!info) {
    err << "winwatch: cannot create a window of class " << class_name << "\n";
    return kExitFailed;
  }
  if (!info->announced) {
    err << "winwatch: cannot announce the window: " << info->announce_error << "\n";
    return kExitFailed;
  }
  // A signal that ends the listener must not leave its announcement behind.
  constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
  platform::signals::RemoveFileAndExitOn(kEnding, info->announce_path);

  out << "ready" << std::endl;
  using Clock = std::chrono::steady_clock;
  const auto deadline =
      Clock::now() + std::chrono::milliseconds(
                         timeout_seconds ? static_cast<int64_t>(*timeout_seconds * 1000) : 0);
  int64_t received = 0;
  while (!count || received < *count) {
    int wait_ms = -1;
    if (timeout_seconds) {
      wait_ms = static_cast<int>(std::max<int64_t>(
          0,
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    }
    ui::Message message;
    if (!ui::WaitMessage(wait_ms) || !ui::PeekMessage(&message)) {
      err << "winwatch: timed out after " << timeout_seconds.value_or(0) << " s with " << received
          << " message" << (received == 1 ? "" : "s") << "\n";
      return kExitFailed;
    }
    out << DescribeMessage(message.message, static_cast<uint32_t>(message.wparam),
                           static_cast<int32_t>(message.lparam))
        << std::endl;
    ++received;
  }
  return kExitOk;
}

int Post(const std::vector<std::string>& args, std::ostream& err) {
  // Run has checked that there are five arguments. The values are read before the window is looked
  // up, so a wrong one ends with 2 even when no such window exists.
  const std::optional<uint32_t> message = ParseMessage(args[2]);
  const std::optional<int64_t> wparam = ParseNumber(args[3], 0, UINT32_MAX);
  const std::optional<int64_t> lparam = ParseNumber(args[4], INT32_MIN, UINT32_MAX);
  if (!message || !wparam || !lparam) {
    err << "winwatch: MESSAGE is a name or a number, WPARAM a number from 0 to 4294967295, "
           "LPARAM a number from -2147483648 to 4294967295\n";
    return kExitUsage;
  }
  const ui::Hwnd window = ui::FindWindow(args[1]);
  if (window == ui::kNoWindow) {
    err << "winwatch: no window of class " << args[1] << "\n";
    return kExitFailed;
  }
  // The long parameter may be written signed or as an unsigned 32-bit pattern: -1, 4294967295 and
  // 0xFFFFFFFF all pass the range check and are posted as -1.
  if (!ui::PostMessage(window, *message, static_cast<uintptr_t>(*wparam),
                       static_cast<int32_t>(static_cast<uint32_t>(*lparam)))) {
    err << "winwatch: the message was not delivered: " << std::strerror(errno) << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

std::string DescribeMessage(uint32_t message, uint32_t wparam, int32_t lparam) {
  std::string name;
  for (const Name& known : kNames) {
    if (known.message == message) {
      name = known.name;
    }
  }
  // WM_USER itself has its name from the table, so N starts at 1 here; from 0x8000 on, a message
  // is shown in hexadecimal.
  if (name.empty() && message > ui::kWmUser && message < 0x8000) {
    name = "WM_USER+" + std::to_string(message - ui::kWmUser);
  }
  if (name.empty()) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", message);
    name = hex;
  }
  return name + " " + std::to_string(wparam) + " " + std::to_string(lparam);
}

std::optional<uint32_t> ParseMessage(std::string_view text) {
  for (const Name& known : kNames) {
    if (text == known.name) {
      return known.message;
    }
  }
  if (text.starts_with("WM_USER+")) {
    // The upper limit makes 0x7FFF the highest message, the same end as in DescribeMessage. The
    // offset may be hexadecimal too, and "WM_USER+0" is WM_USER.
    const std::optional<int64_t> offset = ParseNumber(text.substr(8), 0, 0x7FFF - ui::kWmUser);
    if (offset) {
      return static_cast<uint32_t>(ui::kWmUser + *offset);
    }
    return std::nullopt;
  }
  const std::optional<int64_t> number = ParseNumber(text, 0, UINT32_MAX);
  if (!number) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(*number);
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return kExitOk;
  }
  if (args.size() == 5 && args[0] == "post") {
    return Post(args, err);
  }
  // A class name may not begin with "-", so that a forgotten one, as in "listen --count 1", is not
  // taken for a class called "--count".
  if (args.size() >= 2 && args[0] == "listen" && !args[1].starts_with("-")) {
    std::optional<int64_t> count;
    std::optional<double> timeout_seconds;
    bool ok = true;
    for (size_t i = 2; i < args.size() && ok; i += 2) {
      // Options come in pairs. This test must precede any use of args[i + 1]; an option without
      // its value clears `ok` and ends the loop. When an option is repeated the last value counts.
      ok = i + 1 < args.size();
      if (ok && args[i] == "--count") {
        count = ParseNumber(args[i + 1], 1, INT64_MAX);
        ok = count.has_value();
      } else if (ok && args[i] == "--timeout") {
        char* end = nullptr;
        const double seconds = std::strtod(args[i + 1].c_str(), &end);
        // Refuses an empty number, trailing text, infinity and NaN. Below 2e6 seconds the time-out
        // stays under 2,000,000,000 ms, which fits the int that Listen passes to WaitMessage.
        ok = end != args[i + 1].c_str() && *end == '\0' && std::isfinite(seconds) && seconds >= 0 &&
             seconds < 2e6;
        timeout_seconds = seconds;
      } else {
        ok = false;
      }
    }
    if (ok) {
      return Listen(args[1], count, timeout_seconds, out, err);
    }
  }
  err << kUsage;
  return kExitUsage;
}

}  // namespace winwatch
