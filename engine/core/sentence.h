// The word store: the one sentence the engine is translating, as up to 256 word slots at
// positions 1 to 256, and the heap routines for owned texts and entry lists.
//
// Every phase reaches the store only through these operations. Positions are 1-based; a
// position is in use when 1 <= i <= WordCount() and in range when 1 <= i <= kMaxWords.
// Out-of-range positions are not errors: getters give the empty text, false or none, and
// setters, inserts, deletes and moves do nothing.
//
// Ownership: the store owns every text and list reachable from slots 1 to 256, those of slots
// beyond the count included (a deleted slot keeps its contents as the spare slot). Getters hand
// out copies (entry lists excepted: `GetEntries` lends the list itself); setters take copies.
// An owned heap text is a block of exactly length + 1 bytes (length byte, then characters); the
// live block count and bytes are counted so that tests can see nothing leaks.
#ifndef ENGINE_CORE_SENTENCE_H_
#define ENGINE_CORE_SENTENCE_H_

#include <cstdint>

#include "engine/core/text.h"

namespace core {

inline constexpr int kMaxWords = 256;

// Slot flag bits; no others are used.
inline constexpr uint16_t SpaceBefore = 0x01;  // white space before the token, or line start
inline constexpr uint16_t InitialCap = 0x02;   // the token's first letter is a capital
inline constexpr uint16_t AllCaps = 0x04;      // every character is a capital letter

// An owned heap text: length byte then characters, exactly length + 1 bytes; none is nullptr.
using HeapText = unsigned char*;

struct EntryNode {
  HeapText text = nullptr;  // owned; may be a one-byte block holding the empty text
  EntryNode* next = nullptr;
};

// Owned texts and nodes. Exhausted memory ends the process.
HeapText NewHeapString(const Text& text);
void FreeHeapString(HeapText text);  // none is ignored
EntryNode* NewEntryNode(const Text& text);
void AppendNode(EntryNode*& head, EntryNode* node);
void FreeNodeList(EntryNode* head);
inline Text NodeText(const EntryNode* node) {
  return Text::FromBlock(node->text);
}

// What is allocated now: heap texts (entry node texts included) and entry nodes.
struct HeapCounts {
  long texts = 0;
  long text_bytes = 0;
  long nodes = 0;
};
HeapCounts LiveHeap();

int WordCount();
bool HasFlag(int i, uint16_t bits);
void SetFlag(int i, uint16_t bits, bool on);
Text GetSpanish(int i);
void SetSpanish(int i, const Text& text);
Text GetEnglish(int i);
void SetEnglish(int i, const Text& text);
Text GetTags(int i);
void SetTags(int i, const Text& text);
// The slot's texts where they lie, for the many looks of the generation rules: valid until the
// slot or the store changes; empty when i is not in use.
std::string_view SpanishView(int i);
std::string_view EnglishView(int i);
std::string_view TagsView(int i);
// The bit that stands for a tag's opening, its brace and the three characters after it, in a
// slot's tag marks (below); 0 for a text that opens no tag that way, which marks cannot rule out.
// Worked out where the tag is written, as tags mostly are literals.
constexpr uint64_t TagMark(std::string_view tag) {
  if (tag.size() < 4 || tag[0] != '{') {
    return 0;
  }
  const uint64_t opening = uint64_t{static_cast<unsigned char>(tag[1])} << 16 |
                           uint64_t{static_cast<unsigned char>(tag[2])} << 8 |
                           uint64_t{static_cast<unsigned char>(tag[3])};
  return uint64_t{1} << ((opening * 0x9E3779B97F4A7C15u) >> 58);
}
// Whether the slot's tags contain `tag`, given TagMark(tag): the slot keeps the marks of every
// tag opening in its tags, so that a tag it lacks (most of the generation rules' tests) is
// mostly ruled out by one bit, without a search.
bool SlotHasTag(int i, std::string_view tag, uint64_t mark);
// The slot's tags contain `tag` (Contains, so "{NOUN}" is not found in "{PROPER NOUN}").
inline bool HasTag(int i, std::string_view tag) {
  return SlotHasTag(i, tag, TagMark(tag));
}
// The slot's list itself, not a copy: walk it, do not change it. None when i is not in use.
const EntryNode* GetEntries(int i);
// Appends `node` (possibly the head of a chain) to the slot's list, which takes ownership.
// Out of range, the chain is released so that nothing leaks.
void AddEntry(int i, EntryNode* node);
void FreeEntries(int i);
void ClearSlot(int i);
void InsertSlot(int i);
void DeleteSlot(int i);
void MoveSlot(int from, int to);
void AppendWord(const Text& text);
void SqueezeSlots();
void ClearSentence();
// Start-up state, releasing nothing: call once before anything else touches the store.
void InitSentence();

}  // namespace core

#endif  // ENGINE_CORE_SENTENCE_H_
