// The state of the editors' shared list window without its drawing: which entry is shown in the
// first row, which row is selected, how many rows are visible, and every change the keys, the
// scroll bar, the mouse, the search and the close sequence make to it. The window procedure
// turns each message into one call here and repaints what the result names.
//
// Rows are 0-based list rows; the selected entry is `topindex` + `selection`. The list area
// starts 20 pixels below the window top and has 11 rows of 16 pixels.
#ifndef EDITORS_COMMON_LIST_MODEL_H_
#define EDITORS_COMMON_LIST_MODEL_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/common/entry_table.h"

namespace common {

inline constexpr int kVisibleRows = 11;
inline constexpr int kListTopPixels = 20;
inline constexpr int kRowHeightPixels = 16;
inline constexpr int kScrollRange = 10000;  // the scroll bar runs from 0 to this
inline constexpr int kSearchTextLimit = 127;

struct ListState {
  int topindex = 0;   // entry shown in the first row
  int selection = 0;  // selected row
  int lines = 0;      // visible rows: the smaller of the entry count and 11
  bool operator==(const ListState&) const = default;
};

// How many rows the list shows when it holds enough entries: 11, or as many as the window has
// room for when it fills a larger terminal (the window sets it; one list window per program).
void SetVisibleRows(int rows);
int VisibleRows();

// Brings the state back into range after the table changed to `count` entries (or the rows to
// VisibleRows()), keeping the selected entry where it can: the window slides back before the
// selection moves up.
void ResetList(ListState& state, int count);

// The scroll-bar thumb for the selected entry, 0 to 10000; nothing (the thumb stays where it
// is) with fewer than 2 entries.
std::optional<int> ScrollButtonPosition(const ListState& state, int count);

// The selected entry's index, or nothing when the table is empty.
std::optional<int> SelectedEntry(const ListState& state, int count);

// The list row under a pixel row of the window, or nothing above the list or below its
// visible rows.
std::optional<int> RowAtPixel(const ListState& state, int y_pixels);

enum class ScrollRequest {
  kLineUp,
  kLineDown,
  kPageUp,
  kPageDown,
  kTop,
  kBottom,
  kThumbPosition,  // the thumb was released at a position
};

// What one request did, for the window to repaint. An effect with `changed` false did nothing
// at all: no repaint and no thumb move.
struct ScrollEffect {
  bool changed = false;
  // The editor moves the selected entry among its homonyms instead (-1 up, +1 down); the list
  // itself has not changed.
  int move_entry = 0;
  // The list contents slid by one row: +1 down (line up), -1 up (line down). The row uncovered
  // is in `rows`.
  int slide_rows = 0;
  bool whole_list = false;  // repaint the whole list area
  std::vector<int> rows;    // rows to repaint (the old and the new selected row)
  bool operator==(const ScrollEffect&) const = default;
};

// Applies one scroll request to a list of `count` entries. `thumb_position` (0 to 10000) is
// read for kThumbPosition only. With `shift_moves_entry`, a line up or down is a request to
// move the entry (the Spanish-to-English editor with Shift held). A list without entries
// ignores every request.
ScrollEffect Scroll(ListState& state, int count, ScrollRequest request, int thumb_position = 0,
                    bool shift_moves_entry = false);

// A mouse press on list row `row`: selects it when it is a visible row.
ScrollEffect SelectRow(ListState& state, int row);

// Shows entry `index` in the first row, selected (after a search or an insertion).
void ShowEntryFirst(ListState& state, int count, int index);

// The state of one editor's window besides the table.
struct ListModel {
  EntryList entries;
  ListState list;
  bool modified = false;  // unsaved changes; never switched off while the program runs
  bool confirm = true;    // ask before deleting and before saving
  std::string searchstring;

  int count() const { return static_cast<int>(entries.size()); }
  std::optional<int> selected() const { return SelectedEntry(list, count()); }
};

// Remembers `text` (cut to 127 characters, as the search box holds) as the search text and
// shows the first entry whose key begins with it. False when none does: nothing moves.
bool Search(ListModel& model, std::string_view text, const KeyRule& rule);
// A search dialog that was cancelled still keeps what was typed, for the next search.
void KeepSearchText(ListModel& model, std::string_view text);

// The close sequence: what to do before the window may close.
enum class CloseStep {
  kClose,        // nothing changed: close
  kSave,         // save without asking (confirm off)
  kAskThenSave,  // ask "Save changes to user dictionary?"; save on Yes, close on No
};
CloseStep PlanClose(const ListModel& model);

inline constexpr char kSaveQuestion[] = "Save changes to user dictionary?";

}  // namespace common

#endif  // EDITORS_COMMON_LIST_MODEL_H_
