#include "platform/ui/message_box.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text/codepage.h"
#include "platform/ui/dialog.h"
#include "platform/ui/front_end.h"
#include "platform/ui/terminal_view.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui {
namespace {

MessageBoxBackend current_backend = MessageBoxBackend::kHeadless;

// The caption the system gives a box whose caller names none.
constexpr std::string_view kDefaultCaption = "Error";

struct Button {
  const char* label;  // the first letter is the key that chooses it
  int id;
};

std::vector<Button> ButtonsOf(unsigned style) {
  switch (style & 0x0F) {
    case kMbOkCancel:
      return {{"OK", kIdOk}, {"Cancel", kIdCancel}};
    case kMbYesNo:
      return {{"Yes", kIdYes}, {"No", kIdNo}};
    case kMbYesNoCancel:
      return {{"Yes", kIdYes}, {"No", kIdNo}, {"Cancel", kIdCancel}};
    default:
      return {{"OK", kIdOk}};
  }
}

int FirstButton(unsigned style) {
  return ButtonsOf(style).front().id;
}

// With nobody to ask, the answer that changes least: Cancel where there is one, else No.
int UnattendedAnswer(const std::vector<Button>& buttons) {
  for (const Button& button : buttons) {
    if (button.id == kIdCancel) {
      return kIdCancel;
    }
  }
  return buttons.back().id;
}

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// A program that starts this one and must know what it reported (the front end, which decides
// its exit code by it) names a file in LOR_MESSAGE_LOG: every box's text is appended to it as one
// UTF-8 line, besides being shown.
void AppendToMessageLog(const std::string& message) {
  const char* log_path = std::getenv(platform::front_end::kMessageLogVariable);
  if (log_path == nullptr || *log_path == '\0') {
    return;
  }
  if (std::FILE* log = std::fopen(log_path, "ab")) {
    std::fprintf(log, "%s\n", message.c_str());
    std::fclose(log);
  }
}

int TerminalMessageBox(std::string_view text, std::string_view caption, unsigned style) {
  // The box is written below whatever window the terminal shows; that window's next redraw
  // starts afresh below the box instead of overwriting it.
  internal::ForgetBlock();
  const std::vector<Button> buttons = ButtonsOf(style);
  const std::string message = codepage::Cp437ToUtf8(text);
  AppendToMessageLog(message);
  const bool can_ask = isatty(STDIN_FILENO) == 1;
  if (!can_ask) {
    Print(message + "\n");
    return buttons.size() == 1 ? buttons.front().id : UnattendedAnswer(buttons);
  }
  std::string prompt;
  for (const Button& button : buttons) {
    prompt +=
        std::string(prompt.empty() ? "" : "  ") + "[" + button.label[0] + "]" + (button.label + 1);
  }
  Print("-- " + codepage::Cp437ToUtf8(caption.empty() ? kDefaultCaption : caption) + " --\n" +
        message + "\n");
  while (true) {
    Print(prompt + " ? ");
    char line[256];
    if (std::fgets(line, sizeof line, stdin) == nullptr) {
      Print("\n");
      return UnattendedAnswer(buttons);
    }
    // An empty answer takes the default button, the first, as Enter does in a box.
    const char key = line[0] == '\n' ? buttons.front().label[0] : line[0];
    for (const Button& button : buttons) {
      if ((key | 0x20) == (button.label[0] | 0x20)) {
        return button.id;
      }
    }
  }
}

}  // namespace

std::vector<std::string>& HeadlessMessageLog() {
  static std::vector<std::string> log;
  return log;
}

std::vector<int>& HeadlessMessageAnswers() {
  static std::vector<int> answers;
  return answers;
}

void UseMessageBoxBackend(MessageBoxBackend backend) {
  current_backend = backend;
}

int MessageBox(std::string_view text, std::string_view caption, unsigned style) {
  if (current_backend == MessageBoxBackend::kScreen) {
    // Drawn over the window the user works in; its texts are this call's code page 437.
    AppendToMessageLog(codepage::Cp437ToUtf8(text));
    return MessageBox(GetActiveWindow(), codepage::OemToAnsi(text), codepage::OemToAnsi(caption),
                      style);
  }
  if (current_backend == MessageBoxBackend::kTerminal) {
    return TerminalMessageBox(text, caption, style);
  }
  HeadlessMessageLog().emplace_back(text);
  std::vector<int>& answers = HeadlessMessageAnswers();
  if (answers.empty()) {
    return FirstButton(style);
  }
  const int answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

namespace {

// Message boxes follow the window system's back end (ui::UseBackend, through ui_internal.h).
[[maybe_unused]] const bool kHooksSet = [] {
  internal::Backends().use_message_boxes = [](Backend backend) {
    UseMessageBoxBackend(backend == Backend::kScreen     ? MessageBoxBackend::kScreen
                         : backend == Backend::kTerminal ? MessageBoxBackend::kTerminal
                                                         : MessageBoxBackend::kHeadless);
  };
  return true;
}();

}  // namespace

}  // namespace platform::ui
