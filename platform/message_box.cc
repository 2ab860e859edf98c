#include "platform/message_box.h"

#include <cstdio>

namespace platform::ui {
namespace {

MessageBoxBackend current_backend = MessageBoxBackend::kHeadless;

int FirstButton(unsigned style) {
  switch (style & 0x0F) {
    case kMbYesNo:
    case kMbYesNoCancel:
      return kIdYes;
    default:
      return kIdOk;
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

void UseMessageBoxBackend(MessageBoxBackend backend) { current_backend = backend; }

int MessageBox(std::string_view text, std::string_view caption, unsigned style) {
  if (current_backend == MessageBoxBackend::kHeadless) {
    HeadlessMessageLog().emplace_back(text);
    std::vector<int>& answers = HeadlessMessageAnswers();
    if (answers.empty()) {
      return FirstButton(style);
    }
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  // TODO(#2): the terminal box with its buttons; until then every box reads as its first button.
  (void)caption;
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  return FirstButton(style);
}

}  // namespace platform::ui
