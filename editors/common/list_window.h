// The editors' shared main window: the two-column list of every entry with its headings, the
// scroll bar, the six buttons, the system-menu item "Confirm", the keys and the mouse, the
// search dialog, the help viewer and the close sequence. Each editor supplies what differs
// (its texts, its key order, its file and its commands) and the window runs the same code for
// both.
//
// Geometry (pixels, 8 x 16 to a cell): a 440 x 266 window with a caption; the headings in the
// client area's first row, the list's 11 rows of 16 pixels from y = 20, the scroll bar at the
// right of the list and the buttons below it. The line under the headings (y = 19) falls in the
// headings' row of cells, so the first list row is the second row of cells. On a terminal larger
// than 80 x 25 the window fills it: the list takes the rows there are, and the last row tells
// the keys; a change of the terminal's size (kWmDisplayChange) lays the window out again.
#ifndef EDITORS_COMMON_LIST_WINDOW_H_
#define EDITORS_COMMON_LIST_WINDOW_H_

#include <functional>
#include <string>

#include "editors/common/entry_table.h"
#include "editors/common/list_model.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui.h"

namespace common {

inline constexpr int kWindowWidth = 440;
inline constexpr int kWindowHeight = 266;
inline constexpr int kListBottomPixels = kListTopPixels + kVisibleRows * kRowHeightPixels;  // 196
inline constexpr int kButtonWidth = 60;
inline constexpr int kButtonHeight = 36;
inline constexpr char kSearchDialogName[] = "SEARCH_DIALOG";
inline constexpr int kSearchEditId = 101;

// What differs between the two editors.
struct ListWindowConfig {
  std::string AppName;      // window class, and the name of the single-instance lock
  std::string WindowTitle;  // caption; also the caption of the save question
  std::string HelpName;     // help file opened at its index by "Help"
  KeyRule key;              // sort order, search and left column
  std::string ENTRY::*right_field = &ENTRY::english;
  std::string left_heading;
  std::string right_heading;
  std::string search_label;        // the search dialog's label
  std::string search_failure;      // shown when no key begins with the search text
  bool shift_moves_entry = false;  // Shift+Up and Shift+Down reorder homonyms
};

// The editor's own work. Every callback runs inside the window procedure with the main window;
// the table changes go to the ListModel the window was given, and the window brings its list
// back into range and repaints after each of them.
struct ListWindowCallbacks {
  std::function<void(platform::ui::Hwnd)> read;  // fills the table at window creation
  std::function<void(platform::ui::Hwnd)> edit;
  std::function<void(platform::ui::Hwnd)> add;
  std::function<void(platform::ui::Hwnd)> remove;  // the "Delete" command
  // Moves the selected entry among its homonyms (-1 up, +1 down); false when nothing moved.
  std::function<bool(platform::ui::Hwnd, int direction)> move_entry;
  // Saves the table; false (after telling the user why) keeps the window open with the changes.
  std::function<bool(platform::ui::Hwnd)> write;
  // After a save (or a declined save) of a changed table, before the window goes.
  std::function<void(platform::ui::Hwnd)> after_close;
  // A signal (hang-up, kill, an interrupt from outside) ends the window with unsaved changes:
  // keep them where the next start offers them, never over the user's file.
  std::function<void(platform::ui::Hwnd)> recover;
};

// The search dialog, as data: caption "Search", edit box 101, the label, "Search" and "Cancel".
platform::ui::DialogTemplate SearchDialogTemplate(const std::string& label);

class ListWindow {
 public:
  ListWindow(ListWindowConfig config, ListWindowCallbacks callbacks, ListModel* model);
  ~ListWindow();
  ListWindow(const ListWindow&) = delete;
  ListWindow& operator=(const ListWindow&) = delete;

  // Start-up: the single-instance check ("Already running."), the window class, the window,
  // then the message loop until the window closes. Returns the exit code. Headless, the loop
  // also ends when the scripted input is used up. While it runs, SIGINT, SIGTERM and SIGHUP
  // end it through `recover` (exit code 128 + the signal), dialogs and questions being left
  // unanswered.
  int Run();

  // The parts of Run, for tests that drive the window themselves.
  bool RegisterWindowClass();
  platform::ui::Hwnd Create();  // kNoWindow on failure
  int MessageLoop();

  platform::ui::Hwnd window() const { return window_; }
  const ListModel& model() const { return *model_; }
  const ListWindowConfig& config() const { return config_; }

  // After a change of the table: the list back into range, the thumb placed, all repainted.
  void ResetList();

  // Geometry, client pixels.
  int ListRight() const;   // the list area's right edge
  int ListBottom() const;  // the list area's bottom edge: 196 with the 11 rows
  // The column divider: the list's right edge halved (as designed); on a larger terminal moved
  // to the last pixel column of its cell, so that the cell holds the line, not the text.
  int Middle() const {
    const int half = ListRight() / 2;
    return hint_line_ ? half / platform::ui::kCellWidthPixels * platform::ui::kCellWidthPixels + 7
                      : half;
  }
  platform::ui::Rect RowRect(int row) const;
  platform::ui::Rect ListRect() const;

 private:
  intptr_t Procedure(platform::ui::Hwnd window, uint32_t message, uintptr_t wparam,
                     intptr_t lparam);
  void OnCreate(platform::ui::Hwnd window);
  void Paint();
  void DrawTitle(platform::ui::Hdc dc, const platform::ui::Rect& rect, const std::string& text);
  void SetScrollButtonPosition();
  void OnScroll(ScrollRequest request, int position);
  void ApplyEffect(const ScrollEffect& effect);
  void OnMouse(uint32_t message, intptr_t lparam);
  void Command(int id);
  void Search();
  void Help();
  void ToggleConfirm();
  void Close();
  void Stop();
  // The window's size and rows for the screen: the designed 440 x 266 with 11 rows up to an
  // 80 x 25 terminal, the whole terminal with as many rows as fit above it.
  void PlanLayout();
  void Relayout();  // after the terminal changed size

  ListWindowConfig config_;
  ListWindowCallbacks callbacks_;
  ListModel* model_;
  platform::ui::Hwnd window_ = platform::ui::kNoWindow;
  platform::ui::Hgdiobj hilightbrush_ = 0;
  int width_ = kWindowWidth;
  int height_ = kWindowHeight;
  bool hint_line_ = false;  // the keys are told in the client area's last row
};

}  // namespace common

#endif  // EDITORS_COMMON_LIST_WINDOW_H_
