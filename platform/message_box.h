// Modal message boxes. Two back ends: headless (tests: every box is recorded and answered with
// a scripted button) and terminal (the text and its buttons on the terminal; with only an OK
// button and no terminal on standard input, the text goes to standard error and the box returns
// at once). The back end is chosen once at start-up; headless is the default until a program
// chooses the terminal.
#ifndef PLATFORM_MESSAGE_BOX_H_
#define PLATFORM_MESSAGE_BOX_H_

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// Button sets and answers, with the values the system's callers expect.
inline constexpr unsigned kMbOk = 0x0000;
inline constexpr unsigned kMbOkCancel = 0x0001;
inline constexpr unsigned kMbYesNo = 0x0004;
inline constexpr unsigned kMbYesNoCancel = 0x0003;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// Shows `text` (code page 437) under `caption` (empty: the default caption) and returns the
// button chosen.
int MessageBox(std::string_view text, std::string_view caption, unsigned style);

enum class MessageBoxBackend { kHeadless, kTerminal };
void UseMessageBoxBackend(MessageBoxBackend backend);

// Headless: the texts shown so far, in order; the answers to give, in order (then kIdOk, or
// the first button of the set).
std::vector<std::string>& HeadlessMessageLog();
std::vector<int>& HeadlessMessageAnswers();

}  // namespace platform::ui

#endif  // PLATFORM_MESSAGE_BOX_H_
