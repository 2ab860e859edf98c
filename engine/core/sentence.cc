#include "engine/core/sentence.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/run_report.h"
#include "platform/os/fatal.h"

namespace core {
namespace {

struct WordSlot {
  uint16_t flags = SpaceBefore;
  HeapText spanish = nullptr;
  HeapText english = nullptr;
  HeapText tags = nullptr;
  EntryNode* entries = nullptr;
  uint64_t tag_marks = 0;  // TagMark of every "{" of `tags` with three characters after it
};

struct SentenceStore {
  WordSlot slots[kMaxWords + 1];  // index 0 unused: positions are 1-based
  int count = 0;
};

SentenceStore& Store() {
  static SentenceStore store;
  return store;
}

HeapCounts& Counts() {
  static HeapCounts counts;
  return counts;
}

// Entry nodes are made and released by the hundred thousand, some dozens a sentence: released
// ones wait here for the next, so that most cost no call of the allocator. Under the address
// sanitizer none wait, so that a node used after its release is still reported.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSpareNodes = 0;
#else
constexpr int kSpareNodes = 4096;
#endif
struct SpareNodes {
  EntryNode* first = nullptr;  // chained by `next`
  int count = 0;
};
SpareNodes& Spares() {
  static SpareNodes spares;
  return spares;
}

bool InRange(int i) {
  return i >= 1 && i <= kMaxWords;
}
bool InUse(int i) {
  return i >= 1 && i <= Store().count;
}

[[noreturn]] void OutOfMemory() {
  platform::FatalError("Run-time error 203: heap overflow");
}

void* Allocate(size_t size) {
  void* block = std::malloc(size);
  if (block == nullptr) {
    OutOfMemory();
  }
  return block;
}

// Replaces an owned field: the old text is released, the empty text stores none.
void Replace(HeapText& field, const Text& text) {
  FreeHeapString(field);
  // A null field therefore means an empty text, which SqueezeSlots and ClearSentence test for.
  field = text.empty() ? nullptr : NewHeapString(text);
}

}  // namespace

HeapText NewHeapString(const Text& text) {
  // One length byte plus the characters: a text of 4 takes 5 bytes.
  const size_t size = text.size() + 1u;
  auto* block = static_cast<HeapText>(Allocate(size));
  core::CopyTextBytes(block, text.block(), size);
  ++Counts().texts;
  Counts().text_bytes += static_cast<long>(size);
  return block;
}

void FreeHeapString(HeapText text) {
  if (text == nullptr) {
    return;
  }
  --Counts().texts;
  // Takes off what NewHeapString added by reading the length byte, so that byte must not change
  // while the block lives.
  Counts().text_bytes -= text[0] + 1L;
  std::free(text);
}

EntryNode* NewEntryNode(const Text& text) {
  SpareNodes& spares = Spares();
  EntryNode* node = spares.first;
  if (node != nullptr) {
    spares.first = node->next;
    --spares.count;
  } else {
    node = static_cast<EntryNode*>(Allocate(sizeof(EntryNode)));
  }
  node->text = NewHeapString(text);
  node->next = nullptr;
  ++Counts().nodes;
  return node;
}

// Walks to the end of the list, so entries keep the order in which they were added.
void AppendNode(EntryNode*& head, EntryNode* node) {
  if (head == nullptr) {
    head = node;
    return;
  }
  EntryNode* last = head;
  while (last->next != nullptr) {
    last = last->next;
  }
  last->next = node;
}

void FreeNodeList(EntryNode* head) {
  while (head != nullptr) {
    EntryNode* next = head->next;
    FreeHeapString(head->text);
    SpareNodes& spares = Spares();
    if (spares.count < kSpareNodes) {
      head->text = nullptr;
      head->next = spares.first;
      spares.first = head;
      ++spares.count;
    } else {
      std::free(head);
    }
    --Counts().nodes;
    head = next;
  }
}

HeapCounts LiveHeap() {
  return Counts();
}

int WordCount() {
  return Store().count;
}

// True when at least one of the given bits is set, not necessarily all of them.
bool HasFlag(int i, uint16_t bits) {
  return InUse(i) && (Store().slots[i].flags & bits) != 0;
}

void SetFlag(int i, uint16_t bits, bool on) {
  if (!InRange(i)) {
    return;
  }
  uint16_t& flags = Store().slots[i].flags;
  flags = on ? (flags | bits) : (flags & ~bits);
}

Text GetSpanish(int i) {
  return InUse(i) ? Text::FromBlock(Store().slots[i].spanish) : Text();
}
Text GetEnglish(int i) {
  return InUse(i) ? Text::FromBlock(Store().slots[i].english) : Text();
}
Text GetTags(int i) {
  return InUse(i) ? Text::FromBlock(Store().slots[i].tags) : Text();
}

namespace {
std::string_view BlockView(const unsigned char* block) {
  return block == nullptr ? std::string_view()
                          : std::string_view(reinterpret_cast<const char*>(block + 1), block[0]);
}

// The tag marks of a slot's tags: a tag found in them opens with a "{" followed by at least three
// characters, whose mark is then among these.
uint64_t MarksOf(std::string_view tags) {
  uint64_t marks = 0;
  for (size_t at = tags.find('{'); at != std::string_view::npos && at + 3 < tags.size();
       at = tags.find('{', at + 1)) {
    marks |= TagMark(tags.substr(at, 4));
  }
  return marks;
}
}  // namespace

std::string_view SpanishView(int i) {
  return InUse(i) ? BlockView(Store().slots[i].spanish) : std::string_view();
}
std::string_view EnglishView(int i) {
  return InUse(i) ? BlockView(Store().slots[i].english) : std::string_view();
}
std::string_view TagsView(int i) {
  return InUse(i) ? BlockView(Store().slots[i].tags) : std::string_view();
}

void SetSpanish(int i, const Text& text) {
  if (InRange(i)) {
    Replace(Store().slots[i].spanish, text);
  }
}

void SetEnglish(int i, const Text& text) {
  if (InRange(i)) {
    Replace(Store().slots[i].english, text);
  }
}

void SetTags(int i, const Text& text) {
  if (InRange(i)) {
    WordSlot& slot = Store().slots[i];
    Replace(slot.tags, text);
    slot.tag_marks = MarksOf(text.view());
  }
}

bool SlotHasTag(int i, std::string_view tag, uint64_t mark) {
  if (!InUse(i)) {
    return false;
  }
  const WordSlot& slot = Store().slots[i];
  if ((slot.tag_marks & mark) != mark) {
    return false;
  }
  return Contains(tag, BlockView(slot.tags));
}

const EntryNode* GetEntries(int i) {
  return InUse(i) ? Store().slots[i].entries : nullptr;
}

// Takes over the node in either case: with a position out of range it is freed at once, along with
// whatever is linked after it.
void AddEntry(int i, EntryNode* node) {
  if (!InRange(i)) {
    FreeNodeList(node);
    return;
  }
  AppendNode(Store().slots[i].entries, node);
}

void FreeEntries(int i) {
  if (!InRange(i)) {
    return;
  }
  FreeNodeList(Store().slots[i].entries);
  Store().slots[i].entries = nullptr;
}

void ClearSlot(int i) {
  if (!InRange(i)) {
    return;
  }
  WordSlot& slot = Store().slots[i];
  slot.flags = static_cast<uint16_t>((slot.flags | SpaceBefore) & ~(AllCaps | InitialCap));
  Replace(slot.tags, Text());
  slot.tag_marks = 0;
  Replace(slot.spanish, Text());
  Replace(slot.english, Text());
  FreeEntries(i);
}

void InsertSlot(int i) {
  SentenceStore& store = Store();
  if (!InRange(i) || i > store.count + 1 || store.count >= kMaxWords) {
    return;
  }
  ++store.count;
  if (i == kMaxWords) {
    return;
  }
  // The slot just past the old end. It is not cleared, so a word that DeleteSlot parked there
  // comes back at position i.
  const WordSlot spare = store.slots[store.count];
  std::memmove(&store.slots[i + 1], &store.slots[i], sizeof(WordSlot) * (store.count - i));
  store.slots[i] = spare;
}

void DeleteSlot(int i) {
  SentenceStore& store = Store();
  if (i < 1 || i > store.count || store.count <= 0) {
    return;
  }
  const WordSlot removed = store.slots[i];
  std::memmove(&store.slots[i], &store.slots[i + 1], sizeof(WordSlot) * (store.count - i));
  // Parked rather than freed: its texts and entries stay allocated until the slot is cleared or
  // brought back.
  store.slots[store.count] = removed;
  --store.count;
}

// Relies on DeleteSlot parking the slot where InsertSlot looks for its spare. With five words A B
// C D E, moving 2 to 4 first gives A C D E with B parked in slot 5, then A C D B E; `to` is thus
// the final position.
void MoveSlot(int from, int to) {
  if (!InUse(from) || !InUse(to)) {
    return;
  }
  DeleteSlot(from);
  InsertSlot(to);
}

void AppendWord(const Text& text) {
  SentenceStore& store = Store();
  if (store.count >= kMaxWords) {
    NoteDroppedWord();  // the store keeps its first 256 words; the front end hears of the rest
    return;
  }
  ++store.count;
  // The slot may still hold the texts and entries of a deleted word, which are released here
  // before reuse.
  ClearSlot(store.count);
  SetSpanish(store.count, text);
}

void SqueezeSlots() {
  int i = 1;
  while (i <= Store().count) {
    const WordSlot& slot = Store().slots[i];
    if (slot.spanish == nullptr && slot.english == nullptr) {
      // The next slot slides into position i, so i must not advance, or that slot would be
      // skipped.
      DeleteSlot(i);
    } else {
      ++i;
    }
  }
}

void ClearSentence() {
  SentenceStore& store = Store();
  store.count = 0;
  // Runs over the whole array, not just the old count, because deleted words can still own memory
  // past the end.
  for (int i = 1; i <= kMaxWords; ++i) {
    // Most of the 256 slots are clear already, and clearing a clear slot changes nothing.
    const WordSlot& slot = store.slots[i];
    const bool clear = slot.spanish == nullptr && slot.english == nullptr && slot.tags == nullptr &&
                       slot.entries == nullptr &&
                       (slot.flags & (SpaceBefore | AllCaps | InitialCap)) == SpaceBefore;
    if (!clear) {
      ClearSlot(i);
    }
  }
}

// Sets the pointers to null without freeing their blocks, so anything the slots own has to be
// released beforehand. Unlike ClearSlot, it resets every flag bit.
void InitSentence() {
  SentenceStore& store = Store();
  store.count = 0;
  for (WordSlot& slot : store.slots) {
    slot = WordSlot{};
  }
}

}  // namespace core
