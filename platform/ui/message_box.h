// Modal message boxes. Two back ends: headless (tests: every box is recorded and answered with
// a scripted button) and terminal. On the terminal a box writes its caption ("Error" when none
// is given), its text in UTF-8 and its buttons ("[Y]es  [N]o ? ") to standard error and reads
// the answer from standard input: a button's first letter, or Enter for the first button. With
// no terminal on standard input, the text alone goes to standard error and the box returns at
// once: OK for an OK box; for a question, Cancel where the box has it, else No, the answers
// that change least. The back end is chosen once at start-up (ui::UseBackend); headless is the
// default until a program chooses the terminal.
#ifndef PLATFORM_UI_MESSAGE_BOX_H_
#define PLATFORM_UI_MESSAGE_BOX_H_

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

// kScreen: the full-screen back end; a box is drawn over the active window (dialog.h).
enum class MessageBoxBackend { kHeadless, kTerminal, kScreen };
void UseMessageBoxBackend(MessageBoxBackend backend);

// Headless: the texts shown so far, in order; the answers to give, in order (then kIdOk, or
// the first button of the set).
std::vector<std::string>& HeadlessMessageLog();
std::vector<int>& HeadlessMessageAnswers();

}  // namespace platform::ui

#endif  // PLATFORM_UI_MESSAGE_BOX_H_
