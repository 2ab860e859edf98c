#include "engine/core/sentence.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace core {
namespace {

class SentenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing comes before the snapshot, so what an earlier test left in the store is not part of
    // the baseline.
    ClearSentence();
    start_ = LiveHeap();
  }
  void TearDown() override {
    // Releases what the store still owns; a difference after this is a block that nobody owns or
    // that was counted off twice.
    ClearSentence();
    const HeapCounts end = LiveHeap();
    EXPECT_EQ(end.texts, start_.texts) << "heap texts leaked or freed twice";
    EXPECT_EQ(end.text_bytes, start_.text_bytes);
    EXPECT_EQ(end.nodes, start_.nodes);
  }

  void Append(const std::string& words) {
    std::istringstream in(words);
    std::string word;
    while (in >> word) {
      AppendWord(word);
    }
  }

  // The Spanish words of the slots in use, blank-separated.
  std::string Words() {
    std::string out;
    for (int i = 1; i <= WordCount(); ++i) {
      out += (i > 1 ? " " : "") + GetSpanish(i).str();
    }
    return out;
  }

  HeapCounts start_;
};

TEST_F(SentenceTest, OutOfRangeGettersGiveEmptyValues) {
  Append("a");
  // With one word, 2 is in range but not in use, while 0, 257 and -1 are out of range.
  for (int i : {0, 2, 257, -1}) {
    EXPECT_EQ(GetSpanish(i), "");
    EXPECT_EQ(GetEnglish(i), "");
    EXPECT_EQ(GetTags(i), "");
    EXPECT_EQ(GetEntries(i), nullptr);
    EXPECT_FALSE(HasFlag(i, SpaceBefore));
  }
  SetSpanish(0, "x");
  SetSpanish(257, "x");
  EXPECT_EQ(Words(), "a");
}

TEST_F(SentenceTest, SpareSlotKeepsWhatIsStoredBeyondTheCount) {
  Append("a b");
  // The count is 2, so this writes to a slot that is in range but not in use; the setter accepts
  // it although the getter hides it.
  SetEnglish(3, "the");
  EXPECT_EQ(GetEnglish(3), "");  // not in use yet
  InsertSlot(3);
  EXPECT_EQ(WordCount(), 3);
  EXPECT_EQ(GetEnglish(3), "the");
}

TEST_F(SentenceTest, DeletedSlotBecomesTheSpareAndComesBackOnInsert) {
  Append("a b c");
  SetEnglish(2, "bee");
  AddEntry(2, NewEntryNode("b{NOUN}"));
  // The slots become a, c and the spare b at 3. Inserting at 1 takes that spare and shifts a and c
  // up, giving "b a c".
  DeleteSlot(2);
  EXPECT_EQ(Words(), "a c");
  InsertSlot(1);
  EXPECT_EQ(Words(), "b a c");
  EXPECT_EQ(GetEnglish(1), "bee");
  ASSERT_NE(GetEntries(1), nullptr);
  EXPECT_EQ(NodeText(GetEntries(1)), "b{NOUN}");
}

TEST_F(SentenceTest, MoveSlotDeletesThenInserts) {
  Append("A B C D");
  // The target is a position in the sentence after the removal: B C D is left, and A goes in at 3,
  // giving B C A D.
  MoveSlot(1, 3);
  EXPECT_EQ(Words(), "B C A D");
  ClearSentence();
  Append("A B C D");
  MoveSlot(4, 2);
  EXPECT_EQ(Words(), "A D B C");
  MoveSlot(1, 5);  // not in use: nothing happens
  EXPECT_EQ(Words(), "A D B C");
}

TEST_F(SentenceTest, AFullSentenceTakesNoMoreWords) {
  for (int i = 0; i < kMaxWords; ++i) {
    AppendWord("w");
  }
  AppendWord("lost");
  InsertSlot(1);
  EXPECT_EQ(WordCount(), kMaxWords);
  EXPECT_EQ(GetSpanish(kMaxWords), "w");
  DeleteSlot(1);
  InsertSlot(kMaxWords);  // the last position: the spare slot comes into use where it is
  EXPECT_EQ(WordCount(), kMaxWords);
}

TEST_F(SentenceTest, SqueezeKeepsSlotsWithSpanishOrEnglish) {
  Append("x y z");
  SetSpanish(2, "");
  SetEnglish(2, "the");
  SetSpanish(3, "");
  // Tags and an entry do not save slot 3, which has neither Spanish nor English; slot 2 stays for
  // its English alone.
  SetTags(3, "{NOUN}");
  AddEntry(3, NewEntryNode("z"));
  SqueezeSlots();
  EXPECT_EQ(WordCount(), 2);
  EXPECT_EQ(GetEnglish(2), "the");
}

TEST_F(SentenceTest, EmptyTextsStoreNothing) {
  Append("a");
  const HeapCounts before = LiveHeap();
  SetEnglish(1, "x");
  // Releases the block of "x" and stores none, unlike an entry node, whose empty text still takes
  // its length byte.
  SetEnglish(1, "");
  EXPECT_EQ(GetEnglish(1), "");
  EXPECT_EQ(LiveHeap().texts, before.texts);
  EntryNode* node = NewEntryNode("");
  EXPECT_EQ(LiveHeap().text_bytes, before.text_bytes + 1);  // a one-byte block
  // The node was never given to the store, so the test has to free it.
  FreeNodeList(node);
}

TEST_F(SentenceTest, ClearSlotResetsFlagsAndReleasesEverything) {
  Append("a");
  // Each flag is set opposite to its cleared state, so the checks below cannot pass by chance.
  SetFlag(1, SpaceBefore, false);
  SetFlag(1, InitialCap | AllCaps, true);
  SetTags(1, "{NOUN}");
  AddEntry(1, NewEntryNode("a"));
  ClearSlot(1);
  EXPECT_TRUE(HasFlag(1, SpaceBefore));
  EXPECT_FALSE(HasFlag(1, InitialCap | AllCaps));
  EXPECT_EQ(GetSpanish(1), "");
  EXPECT_EQ(GetEntries(1), nullptr);
}

// ClearSentence clears every position, also those beyond the words, as a spare slot that
// InsertSlot brings back shows; a slot whose only trace is a flag counts too.
TEST_F(SentenceTest, ClearSentenceClearsTheSlotsBeyondTheWords) {
  const HeapCounts before = LiveHeap();
  Append("a b c d");
  SetSpanish(3, "");  // no text left, only its flags
  SetFlag(3, SpaceBefore, false);
  SetFlag(3, AllCaps, true);
  SetFlag(4, InitialCap, true);
  SetTags(4, "{NOUN}");
  AddEntry(4, NewEntryNode("d"));
  DeleteSlot(4);  // its record becomes the spare slot at position 4
  ClearSentence();
  EXPECT_EQ(LiveHeap().texts, before.texts);
  EXPECT_EQ(LiveHeap().nodes, before.nodes);
  Append("x y");
  // Each insert goes just past the words in use, so it exposes the old record at that position
  // instead of shifting words.
  InsertSlot(3);
  InsertSlot(4);
  for (int i : {3, 4}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GetSpanish(i), "");
    EXPECT_EQ(GetTags(i), "");
    EXPECT_EQ(GetEntries(i), nullptr);
    EXPECT_TRUE(HasFlag(i, SpaceBefore));
    EXPECT_FALSE(HasFlag(i, AllCaps | InitialCap));
  }
}

// HasTag rules tags out by the marks a slot keeps of its tags: they must follow the tags through
// every change of the store, or a tag the slot has would be missed.
TEST_F(SentenceTest, HasTagFindsWhatASearchOfTheTagsFinds) {
  const std::string_view kTags[] = {
      "{NOUN}", "{PROPER NOUN}", "{PRONOUN}", "{ADJECTIVE}", "{ADVERB}", "{VERB}", "{IR}",
      "{SUBJUNCTIVE", "NOUN}", "{A}", "{", "ADJ", "{PLURAL}", "{PRESENT TENSE}", "{PRETERIT"};
  int found = 0;
  const auto expect_same = [&](const char* step) {
    for (int i = 0; i <= WordCount() + 1; ++i) {
      for (std::string_view tag : kTags) {
        found += HasTag(i, tag) ? 1 : 0;
        EXPECT_EQ(HasTag(i, tag), Contains(tag, TagsView(i)))
            << step << ": slot " << i << " " << TagsView(i) << " / " << tag;
      }
    }
  };
  Append("a b c d");
  SetTags(1, "{NOUN}{PLURAL}");
  SetTags(2, "{PROPER NOUN}");
  SetTags(3, "{ADVERB} {IR}");
  SetTags(4, "{PRESENT TENSE}{SUBJUNCTIVE TENSE}{A}{");
  expect_same("set");
  SetTags(1, "{ADJECTIVE}");  // the old tags' marks must not stand for the new ones
  SetTags(3, "");
  expect_same("replaced");
  MoveSlot(1, 4);
  InsertSlot(2);
  SetTags(2, "{VERB}{PRONOUN}");
  expect_same("moved and inserted");
  DeleteSlot(1);
  ClearSlot(2);
  expect_same("deleted and cleared");
  InsertSlot(5);  // the spare slot comes back with what it held
  expect_same("spare");
  ClearSentence();
  Append("x");
  expect_same("new sentence");
  EXPECT_GE(found, 30);  // the slots' tags were found, not only ruled out
}

TEST_F(SentenceTest, EntriesKeepTheirOrderAcrossChains) {
  Append("banco");
  EntryNode* chain = nullptr;
  AppendNode(chain, NewEntryNode("2"));
  AppendNode(chain, NewEntryNode("3"));
  AddEntry(1, NewEntryNode("1"));
  // Passing the head hands over the whole chain, so "2" and "3" follow "1" and the test must not
  // free them.
  AddEntry(1, chain);
  std::string order;
  for (const EntryNode* node = GetEntries(1); node != nullptr; node = node->next) {
    order += NodeText(node).str();
  }
  EXPECT_EQ(order, "123");
}

}  // namespace
}  // namespace core
