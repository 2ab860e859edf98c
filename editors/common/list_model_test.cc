/*
 * Checks the list arithmetic without a window: a state is built from plain numbers, one function
 * is applied, and the new state and the reported repaint are compared with values worked out by
 * hand. The larger tests run through tables of cases, each starting from a fresh state, so the
 * order of the cases does not matter. State supplies a position as it is given, while ModelOf
 * builds a whole model for the search tests.
 */
#include "editors/common/list_model.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace common {
namespace {

// Sets `lines` as ResetList would, 11 at most, but corrects nothing else, so the position passed
// in has to be valid for `count`.
ListState State(int topindex, int selection, int count) {
  ListState state{topindex, selection, 0};
  state.lines = count > 10 ? 11 : count;
  return state;
}

TEST(ResetList, BringsTheStateBackIntoRange) {
  struct Case {
    int topindex, selection, count;
    ListState expected;
  };
  // The selected entry is the sum of the first two numbers. In the sliding case 10 + 3 and 9 + 4
  // are both entry 13, since 20 entries allow no window start beyond 9.
  const Case kCases[] = {
      {0, 0, 0, {0, 0, 0}},      // empty
      {0, 4, 5, {0, 4, 5}},      // in range
      {0, 5, 5, {0, 4, 5}},      // the last entry was removed
      {10, 3, 20, {9, 4, 11}},   // the window slides back, the same entry stays selected
      {9, 10, 19, {8, 10, 11}},  // slides back, then the selection moves up
      {0, 10, 11, {0, 10, 11}}, {0, 10, 10, {0, 9, 10}},  // from 11 to 10 entries: one row less
      {0, 3, 0, {0, 0, 0}},                               // all entries gone
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.topindex << "," << c.selection << " of " << c.count);
    // `lines` starts at 0, so the expected value also proves that ResetList works it out from the
    // count.
    ListState state{c.topindex, c.selection, 0};
    ResetList(state, c.count);
    EXPECT_EQ(state, c.expected);
  }
}

TEST(ScrollButtonPosition, ProportionalToTheSelectedEntry) {
  EXPECT_FALSE(ScrollButtonPosition(State(0, 0, 0), 0).has_value());
  EXPECT_FALSE(ScrollButtonPosition(State(0, 0, 1), 1).has_value());
  // With two entries the thumb has just its two ends, 0 and 10000.
  EXPECT_EQ(ScrollButtonPosition(State(0, 0, 2), 2), 0);
  EXPECT_EQ(ScrollButtonPosition(State(0, 1, 2), 2), 10000);
  EXPECT_EQ(ScrollButtonPosition(State(3989, 10, 4000), 4000), 10000);  // 32-bit product
  EXPECT_EQ(ScrollButtonPosition(State(0, 1, 4), 4), 3333);
}

TEST(Scroll, EveryRequestOfTheTable) {
  using R = ScrollRequest;
  struct Case {
    const char* what;
    int count, topindex, selection;
    R request;
    int thumb;
    int top_after, selection_after;
    bool changed, whole_list;
    int slide_rows;
    std::vector<int> rows;
  };
  // Some results come from the limits: a page up from 5 would reach -6 and so ends at entry 0, and
  // a page down from 2 would reach 13 and so ends at window start 9 with row 10 selected. Thumb
  // position 50 of 100 entries gives 99 * 50 / 10000, rounded down to 0, so nothing changes.
  const Case kCases[] = {
      {"line up at the first entry", 20, 0, 0, R::kLineUp, 0, 0, 0, false, false, 0, {}},
      {"line up moves the selection", 20, 0, 3, R::kLineUp, 0, 0, 2, true, false, 0, {3, 2}},
      {"line up slides the window", 20, 5, 0, R::kLineUp, 0, 4, 0, true, false, 1, {0}},
      {"line down at the last entry", 20, 9, 10, R::kLineDown, 0, 9, 10, false, false, 0, {}},
      {"line down moves the selection", 5, 0, 0, R::kLineDown, 0, 0, 1, true, false, 0, {0, 1}},
      {"line down slides the window", 20, 0, 10, R::kLineDown, 0, 1, 10, true, false, -1, {10}},
      {"line down on the last row of 5", 5, 0, 4, R::kLineDown, 0, 0, 4, false, false, 0, {}},
      {"page up at the first entry", 20, 0, 0, R::kPageUp, 0, 0, 0, false, false, 0, {}},
      {"page up on the first page", 20, 0, 6, R::kPageUp, 0, 0, 0, true, false, 0, {6, 0}},
      {"page up by a page", 30, 15, 4, R::kPageUp, 0, 4, 4, true, true, 0, {}},
      {"page up past the start", 30, 5, 4, R::kPageUp, 0, 0, 0, true, true, 0, {}},
      {"page down on the last page", 20, 9, 2, R::kPageDown, 0, 9, 10, true, false, 0, {2, 10}},
      {"page down again does nothing", 20, 9, 10, R::kPageDown, 0, 9, 10, false, false, 0, {}},
      {"page down by a page", 40, 0, 3, R::kPageDown, 0, 11, 3, true, true, 0, {}},
      {"page down past the end", 20, 2, 3, R::kPageDown, 0, 9, 10, true, true, 0, {}},
      {"page down with few entries", 4, 0, 1, R::kPageDown, 0, 0, 3, true, false, 0, {1, 3}},
      {"top on the first page", 20, 0, 5, R::kTop, 0, 0, 0, true, false, 0, {5, 0}},
      {"top from further down", 20, 7, 5, R::kTop, 0, 0, 0, true, true, 0, {}},
      {"bottom on the last page", 20, 9, 0, R::kBottom, 0, 9, 10, true, false, 0, {0, 10}},
      {"bottom from the start", 20, 0, 0, R::kBottom, 0, 9, 10, true, true, 0, {}},
      {"thumb at the end", 100, 0, 0, R::kThumbPosition, 10000, 89, 10, true, true, 0, {0, 10}},
      {"thumb at the start", 100, 50, 5, R::kThumbPosition, 0, 0, 0, true, true, 0, {5, 0}},
      {"thumb where it is", 100, 0, 0, R::kThumbPosition, 50, 0, 0, false, false, 0, {}},
      {"thumb within the page", 100, 10, 0, R::kThumbPosition, 1300, 10, 2, true, false, 0, {0, 2}},
      {"thumb with one entry", 1, 0, 0, R::kThumbPosition, 10000, 0, 0, false, false, 0, {}},
      // An empty list: nothing moves, so the selection stays at 0.
      {"page down on an empty list", 0, 0, 0, R::kPageDown, 0, 0, 0, false, false, 0, {}},
      {"bottom on an empty list", 0, 0, 0, R::kBottom, 0, 0, 0, false, false, 0, {}},
      {"line down on an empty list", 0, 0, 0, R::kLineDown, 0, 0, 0, false, false, 0, {}},
      {"thumb on an empty list", 0, 0, 0, R::kThumbPosition, 10000, 0, 0, false, false, 0, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A count of 0 gives a state with no visible rows, which is what the empty-list cases need.
    ListState state = State(c.topindex, c.selection, c.count);
    const ScrollEffect effect = Scroll(state, c.count, c.request, c.thumb);
    EXPECT_EQ(state.topindex, c.top_after);
    EXPECT_EQ(state.selection, c.selection_after);
    EXPECT_EQ(effect.changed, c.changed);
    EXPECT_EQ(effect.whole_list, c.whole_list);
    EXPECT_EQ(effect.slide_rows, c.slide_rows);
    EXPECT_EQ(effect.rows, c.rows);
    // Shift is left at its default here, so no case may ask for an entry to be moved.
    EXPECT_EQ(effect.move_entry, 0);
  }
}

TEST(Scroll, ShiftTurnsALineIntoAMoveOfTheEntry) {
  // Row 2 of 5 has a neighbour on both sides, so both directions give a move.
  ListState state = State(0, 2, 5);
  EXPECT_EQ(Scroll(state, 5, ScrollRequest::kLineUp, 0, true).move_entry, -1);
  EXPECT_EQ(Scroll(state, 5, ScrollRequest::kLineDown, 0, true).move_entry, 1);
  EXPECT_EQ(state, State(0, 2, 5));  // the editor moves the entry, the list stays
  // At the ends there is nothing to move past.
  ListState first = State(0, 0, 5);
  EXPECT_FALSE(Scroll(first, 5, ScrollRequest::kLineUp, 0, true).changed);
  ListState last = State(0, 4, 5);
  EXPECT_FALSE(Scroll(last, 5, ScrollRequest::kLineDown, 0, true).changed);
}

TEST(Scroll, ThumbAtTheEndAlwaysReachesTheLastEntry) {
  // The counts cover lists that fit into the 11 rows as well as lists that need the window to
  // move.
  for (int count = 2; count < 40; ++count) {
    SCOPED_TRACE(count);
    ListState state = State(0, 0, count);
    Scroll(state, count, ScrollRequest::kThumbPosition, kScrollRange);
    EXPECT_EQ(SelectedEntry(state, count), count - 1);
    // The thumb must come back to the position it was released at, so a repaint does not pull it
    // away from the end.
    EXPECT_EQ(ScrollButtonPosition(state, count).value_or(-1), kScrollRange);
  }
}

TEST(SelectRow, OnlyVisibleRows) {
  // Three rows of 16 pixels from pixel 20 cover pixels 20 to 67.
  ListState state = State(0, 0, 3);
  EXPECT_EQ(RowAtPixel(state, 19), std::nullopt);  // the heading line
  EXPECT_EQ(RowAtPixel(state, 20), 0);
  EXPECT_EQ(RowAtPixel(state, 67), 2);
  EXPECT_EQ(RowAtPixel(state, 68), std::nullopt);  // below the last of 3 entries
  EXPECT_EQ(SelectRow(state, 2).rows, (std::vector<int>{0, 2}));
  EXPECT_EQ(state.selection, 2);
  // A row outside the visible ones leaves the earlier selection in place.
  EXPECT_FALSE(SelectRow(state, 3).changed);
  EXPECT_EQ(state.selection, 2);
}

// Puts the keys into `spanish` in the order given, without sorting them. ResetList then sets
// `lines`, which is 0 in a new model.
ListModel ModelOf(const std::vector<std::string>& keys) {
  ListModel model;
  for (const std::string& key : keys) {
    model.entries.push_back(ENTRY{key, "x", 0, ""});
  }
  ResetList(model.list, model.count());
  return model;
}

TEST(Search, ShowsTheFoundEntryInTheFirstRowAsFarAsTheListAllows) {
  std::vector<std::string> keys;
  // Gives "ax" to "tx", already in key order.
  for (char c = 'a'; c <= 't'; ++c) {
    keys.push_back(std::string(1, c) + "x");
  }
  ListModel model = ModelOf(keys);  // 20 entries
  // The capital finds "cx" although this key order is case-sensitive, because the prefix match
  // folds letters by itself.
  ASSERT_TRUE(Search(model, "C", kSpanishKey));
  EXPECT_EQ(model.list, (ListState{2, 0, 11}));
  // Entry 18 cannot be shown in the first row: the last window start is 20 - 11 = 9, which leaves
  // it in row 9.
  ASSERT_TRUE(Search(model, "S", kSpanishKey));  // the 19th: the window slides back
  EXPECT_EQ(model.list, (ListState{9, 9, 11}));
  EXPECT_EQ(model.selected(), 18);
  // A failed search changes the remembered text but not the position.
  EXPECT_FALSE(Search(model, "zz", kSpanishKey));
  EXPECT_EQ(model.list, (ListState{9, 9, 11}));
  EXPECT_EQ(model.searchstring, "zz");  // offered again next time
  KeepSearchText(model, std::string(200, 'q'));
  EXPECT_EQ(model.searchstring.size(), 127u);
}

TEST(PlanClose, AsksOnlyWhenConfirmIsOn) {
  // A new model has no changes and asks by default, so the three steps are reached by switching
  // one flag at a time.
  ListModel model;
  EXPECT_EQ(PlanClose(model), CloseStep::kClose);
  model.modified = true;
  EXPECT_EQ(PlanClose(model), CloseStep::kAskThenSave);
  model.confirm = false;
  EXPECT_EQ(PlanClose(model), CloseStep::kSave);
}

}  // namespace
}  // namespace common
