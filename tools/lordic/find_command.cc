#include "tools/lordic/find_command.h"

#include <iostream>
#include <string_view>

#include "engine/core/text.h"
#include "engine/dictionary/main_dictionary.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/lookup_key.h"
#include "platform/text/codepage.h"
#include "tools/common/command.h"

namespace lordic {
namespace {

using core::Text;

constexpr std::string_view kHelp =
    "usage: lordic find DIR WORD [NEXT]\n"
    "\n"
    "Looks WORD up in the main dictionary DIR/LOR.DIC, DIR/LOR.NDX exactly as lor does for a\n"
    "sentence word WORD followed by the word NEXT (none: WORD ends the sentence). Prints the\n"
    "lookup key, its hash and every line lor reads for that key, in lor's order, each after its\n"
    "byte offset in LOR.DIC:\n"
    "\n"
    "  key: al men\n"
    "  hash: 34577\n"
    "  0\tal menos{ADVERB}, at least\n"
    "\n"
    "Words are UTF-8 and taken in lower case, as lor reads them.\n"
    "\n"
    "Exit status: 0 looked up (found or not), 1 the dictionary could not be opened, 2 wrong use.\n";

// The engine's texts are code page 437 and lower case; a word that does not fit is wrong use.
bool ToEngineWord(std::string_view utf8, Text& word) {
  int replaced = 0;
  const std::string cp437 = platform::codepage::Utf8ToCp437(utf8, &replaced);
  // The length is measured after the conversion, because the limit counts code page bytes: "é" is
  // two bytes in UTF-8 but one here. On failure `word` keeps its old value.
  if (replaced > 0 || cp437.size() > static_cast<size_t>(core::kMaxTextLength)) {
    return false;
  }
  word = core::LowerCase(Text(cp437));
  return true;
}

std::string Shown(const Text& cp437) {
  return platform::codepage::Cp437ToUtf8(cp437.view());
}

}  // namespace

int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (tools::WantsHelp(args)) {
    out << kHelp;
    return tools::kExitOk;
  }
  if (args.size() < 2 || args.size() > 3) {
    return tools::kLordic.WrongUse(err, "find", "needs DIR, WORD and at most one NEXT word");
  }
  if (args[0].size() > 1 && args[0][0] == '-') {
    return tools::kLordic.WrongUse(err, "find", "unknown option " + args[0]);
  }
  Text word;
  Text next_word;
  if (!ToEngineWord(args[1], word) || (args.size() == 3 && !ToEngineWord(args[2], next_word))) {
    return tools::kLordic.WrongUse(err, "find",
                                   "a word must fit in 255 characters of code page 437");
  }
  if (word.empty()) {
    return tools::kLordic.WrongUse(err, "find", "WORD is empty");
  }

  // The engine's directory setting is a text of at most 255 characters; a longer one would be
  // cut and name another directory.
  const std::string dir = args[0].ends_with('/') ? args[0] : args[0] + "/";
  if (dir.size() + std::string_view(dictionary::kDictionaryFileName).size() >
      static_cast<size_t>(core::kMaxTextLength)) {
    return tools::kLordic.WrongUse(err, "find", "the directory name is too long for lor");
  }
  if (const platform::Status opened = dictionary::OpenMainDictionary(dir); !opened.ok()) {
    return tools::kLordic.Failure(err, "find", opened.message());
  }

  const Text key = lexicon::KeyOfWords(word, next_word);
  out << "key: " << Shown(key) << "\n";
  out << "hash: " << lexicon::KeyHash(key.view()) << "\n";
  for (int32_t offset = dictionary::FindFirstEntry(key); offset != -1;
       offset = dictionary::FindNextEntry()) {
    const Text entry = dictionary::ReadEntryLine(offset);
    out << offset << "\t" << Shown(lexicon::FieldOf(entry, 1));
    if (entry.Find(lexicon::kFieldSeparator) >= 0) {
      out << ", " << Shown(lexicon::FieldOf(entry, 2));
    }
    out << "\n";
  }
  dictionary::CloseMainDictionary();
  if (!out.flush()) {
    return tools::kLordic.Failure(err, "find", "cannot write the output");
  }
  return tools::kExitOk;
}

}  // namespace lordic
