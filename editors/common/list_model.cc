#include "editors/common/list_model.h"

#include <algorithm>
#include <cstdint>

namespace common {
namespace {

bool AtFirstEntry(const ListState& state) {
  return state.topindex == 0 && state.selection == 0;
}

// When the whole list fits, `count - lines` is 0 and the first page is also the last. With 20
// entries the last page starts at 9.
bool OnLastPage(const ListState& state, int count) {
  return state.topindex == count - state.lines;
}

bool AtLastEntry(const ListState& state, int count) {
  return OnLastPage(state, count) && state.selection == state.lines - 1;
}

// Moving the selection repaints the row it leaves and the row it reaches.
void MoveSelection(ListState& state, int row, ScrollEffect& effect) {
  effect.changed = true;
  // The row being left is recorded before it is overwritten, so `rows` holds old, then new, such
  // as {3, 2}.
  effect.rows.push_back(state.selection);
  state.selection = row;
  effect.rows.push_back(row);
}

void Reposition(ScrollEffect& effect) {
  effect.changed = true;
  effect.whole_list = true;
}

}  // namespace

namespace {
int visible_rows = kVisibleRows;
}  // namespace

void SetVisibleRows(int rows) {
  visible_rows = std::max(rows, 1);
}

int VisibleRows() {
  return visible_rows;
}

void ResetList(ListState& state, int count) {
  state.lines = count > visible_rows - 1 ? visible_rows : count;
  // Fewer rows than before (a smaller terminal): the selected entry stays, in the last row.
  while (state.lines > 0 && state.selection > state.lines - 1) {
    --state.selection;
    ++state.topindex;
  }
  while (count - state.lines < state.topindex) {
    --state.topindex;
    ++state.selection;
  }
  while (state.selection > 0 && state.topindex + state.selection > count - 1) {
    --state.selection;
  }
}

std::optional<int> ScrollButtonPosition(const ListState& state, int count) {
  // Guards the division by `count - 1`. Entry 1 of 4 gives 10000 / 3, rounded down to 3333.
  if (count < 2) {
    return std::nullopt;
  }
  const int64_t selected = state.topindex + state.selection;
  return static_cast<int>(selected * kScrollRange / (count - 1));
}

std::optional<int> SelectedEntry(const ListState& state, int count) {
  const int index = state.topindex + state.selection;
  if (index < 0 || index >= count) {
    return std::nullopt;
  }
  return index;
}

std::optional<int> RowAtPixel(const ListState& state, int y_pixels) {
  // Tested before the division, which rounds toward zero: pixel 19 would otherwise give -1 / 16 =
  // 0 and hit the first row.
  if (y_pixels < kListTopPixels) {
    return std::nullopt;
  }
  const int row = (y_pixels - kListTopPixels) / kRowHeightPixels;
  if (row >= state.lines) {
    return std::nullopt;
  }
  return row;
}

ScrollEffect Scroll(ListState& state, int count, ScrollRequest request, int thumb_position,
                    bool shift_moves_entry) {
  ScrollEffect effect;
  // With no entries there is no row to select: every request leaves the selection at 0.
  if (count <= 0 || state.lines <= 0) {
    return effect;
  }
  switch (request) {
    case ScrollRequest::kLineUp:
      if (AtFirstEntry(state)) {
        break;
      }
      // The end of the list was ruled out above, so the entry has a neighbour to move past.
      if (shift_moves_entry) {
        effect.changed = true;
        effect.move_entry = -1;
      } else if (state.selection > 0) {
        MoveSelection(state, state.selection - 1, effect);
      } else {
        --state.topindex;
        effect.changed = true;
        effect.slide_rows = 1;
        effect.rows.push_back(0);
      }
      break;
    case ScrollRequest::kLineDown:
      if (AtLastEntry(state, count)) {
        break;
      }
      if (shift_moves_entry) {
        effect.changed = true;
        effect.move_entry = 1;
      } else if (state.selection < state.lines - 1) {
        MoveSelection(state, state.selection + 1, effect);
      } else if (state.topindex < count - state.lines) {
        ++state.topindex;
        effect.changed = true;
        effect.slide_rows = -1;
        effect.rows.push_back(state.lines - 1);
      }
      break;
    case ScrollRequest::kPageUp:
      if (AtFirstEntry(state)) {
        break;
      }
      if (state.topindex == 0) {
        MoveSelection(state, 0, effect);
      } else {
        // A full page back keeps the selected row: 15 becomes 4 with 11 rows. Only a step past the
        // start selects row 0 as well.
        state.topindex -= state.lines;
        if (state.topindex < 0) {
          state.topindex = 0;
          state.selection = 0;
        }
        Reposition(effect);
      }
      break;
    case ScrollRequest::kPageDown:
      if (AtLastEntry(state, count)) {
        break;
      }
      if (OnLastPage(state, count)) {
        MoveSelection(state, state.lines - 1, effect);
      } else {
        state.topindex += state.lines;
        if (state.topindex > count - state.lines) {
          state.topindex = count - state.lines;
          state.selection = state.lines - 1;
        }
        Reposition(effect);
      }
      break;
    case ScrollRequest::kTop:
      if (AtFirstEntry(state)) {
        break;
      }
      if (state.topindex == 0) {
        MoveSelection(state, 0, effect);
      } else {
        state.topindex = 0;
        state.selection = 0;
        Reposition(effect);
      }
      break;
    case ScrollRequest::kBottom:
      if (AtLastEntry(state, count)) {
        break;
      }
      if (OnLastPage(state, count)) {
        MoveSelection(state, state.lines - 1, effect);
      } else {
        state.topindex = count - state.lines;
        state.selection = state.lines - 1;
        Reposition(effect);
      }
      break;
    case ScrollRequest::kThumbPosition: {
      const int64_t position = std::clamp(thumb_position, 0, kScrollRange);
      // Rounds down to an index from 0 to `count - 1`: with 100 entries position 1300 gives 99 *
      // 1300 / 10000 = 12.
      const int target = static_cast<int>((count - 1) * position / kScrollRange);
      int d = target - (state.topindex + state.selection);
      if (d == 0) {
        break;
      }
      effect.changed = true;
      effect.rows.push_back(state.selection);
      // The selection covers as much of the distance as the visible rows allow, and only the rest
      // moves the window. From entry 0 to entry 99 the selection goes to 10 and `topindex` to 89.
      while (d < 0 && state.selection > 0) {
        --state.selection;
        ++d;
      }
      while (d > 0 && state.selection < state.lines - 1) {
        ++state.selection;
        --d;
      }
      effect.rows.push_back(state.selection);
      if (d != 0) {
        state.topindex = std::clamp(state.topindex + d, 0, count - state.lines);
        effect.whole_list = true;
      }
      break;
    }
  }
  return effect;
}

ScrollEffect SelectRow(ListState& state, int row) {
  ScrollEffect effect;
  if (row < 0 || row >= state.lines) {
    return effect;
  }
  MoveSelection(state, row, effect);
  return effect;
}

void ShowEntryFirst(ListState& state, int count, int index) {
  // This may lie beyond the last page until ResetList slides it back: entry 18 of 20 ends with
  // `topindex` 9 and row 9 selected.
  state.topindex = index;
  state.selection = 0;
  ResetList(state, count);
}

void KeepSearchText(ListModel& model, std::string_view text) {
  model.searchstring = std::string(text.substr(0, kSearchTextLimit));
}

bool Search(ListModel& model, std::string_view text, const KeyRule& rule) {
  // Kept before the lookup, so a failed search is remembered too, and the lookup uses the
  // shortened text.
  KeepSearchText(model, text);
  const std::optional<int> found = FindByPrefix(model.entries, model.searchstring, rule);
  if (!found) {
    return false;
  }
  ShowEntryFirst(model.list, model.count(), *found);
  return true;
}

CloseStep PlanClose(const ListModel& model) {
  if (!model.modified) {
    return CloseStep::kClose;
  }
  return model.confirm ? CloseStep::kAskThenSave : CloseStep::kSave;
}

}  // namespace common
