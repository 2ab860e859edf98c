#include "tools/lordic/extra_key_words.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/testing/cp437.h"
#include "engine/lexicon/entry_text.h"
#include "tools/common/command.h"
#include "tools/lordic/dictionary_builder.h"
#include "tools/lordic/find_command.h"

namespace lordic {
namespace {

namespace fs = std::filesystem;
using core::testing::Cp437;
using core::testing::Utf8;

// Only the listed words are looked for, since a model gives many more forms. "dar cuenta" gives
// none because its tags follow "cuenta", which leaves the first word, "dar", without a model
// number.
TEST(ExtraKeyWords, GivesTheFormsOfAnEntryWithAModel) {
  struct Case {
    const char* spanish_side;
    std::vector<std::string> some_words;  // UTF-8
    bool none;
  };
  const Case kCases[] = {
      {"encontrar{VERB}{TRANSITIVE}{19}", {"encuentro", "encontramos", "encontrándola"}, false},
      {"componer{VERB}{54}", {"compuso", "compuesto", "compondré"}, false},
      {"luz{NOUN}{FEMININE}{91}", {"luz", "luces"}, false},
      {"español{ADJECTIVE}{93}", {"españolas"}, false},
      {"casa{NOUN}{FEMININE}", {}, true},  // no model: only its own key
      {"dar cuenta{VERB}{20}", {}, true},  // the model belongs to the last word
      {"{NOUN}{90}", {}, true},
      {"", {}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.spanish_side);
    const std::vector<Text> words = ExtraKeyWords(Cp437(c.spanish_side));
    EXPECT_EQ(words.empty(), c.none);
    for (const std::string& word : c.some_words) {
      EXPECT_NE(std::find(words.begin(), words.end(), Cp437(word)), words.end()) << word;
    }
  }
}

// Forms that share a key add no record: "casas" adds nothing to "casa", while "luces" brings the
// new key "lu" and a second record.
TEST(ExtraKeyWords, IndexesEachEntryOncePerDistinctKeyHash) {
  struct Case {
    const char* line;
    size_t records;
  };
  const Case kCases[] = {
      {"casa{NOUN}{FEMININE}, house", 1},
      {"casa{NOUN}{FEMININE}{90}, house", 1},  // casa, casas: both "cas"
      {"luz{NOUN}{FEMININE}{91}, light", 2},   // "luz" and "lu" for luces
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    DictionaryBuilder builder;
    builder.AddSource("t.txt", c.line, SourceEncoding::kUtf8);
    ASSERT_EQ(builder.error_count(), 0);
    EXPECT_EQ(builder.SortedIndex().size(), c.records);
  }
}

TEST(ExtraKeyWords, ChangedStemsFindTheirEntry) {
  const fs::path dir = fs::path("extra_key_words_test") /
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::remove_all(dir);
  DictionaryBuilder builder;
  builder.AddSource("t.txt",
                    "encontrar{VERB}{TRANSITIVE}{19}, find\n"
                    "componer{VERB}{TRANSITIVE}{54}, compose\n"
                    "luz{NOUN}{FEMININE}{91}, light\n"
                    "ir{VERB}{INTRANSITIVE}{41}, go\n",
                    SourceEncoding::kUtf8);
  ASSERT_TRUE(WriteDictionary(builder, dir.string()).ok());
  struct Case {
    const char* word;
    const char* line;  // expected among the lines found, "" for none of these
  };
  const Case kCases[] = {
      {"encuentro", "encontrar{VERB}{TRANSITIVE}{19}, find"},
      {"encontraba", "encontrar{VERB}{TRANSITIVE}{19}, find"},
      {"compuso", "componer{VERB}{TRANSITIVE}{54}, compose"},
      {"compuestas", "componer{VERB}{TRANSITIVE}{54}, compose"},
      {"luces", "luz{NOUN}{FEMININE}{91}, light"},
      {"ido", "ir{VERB}{INTRANSITIVE}{41}, go"},
      {"voy", ""},  // another first letter: the form never matches, so it gets no key
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunFindCommand({dir.string(), c.word}, out, err), tools::kExitOk) << err.str();
    const std::string found = out.str();
    if (*c.line != '\0') {
      EXPECT_NE(found.find(std::string("\t") + c.line + "\n"), std::string::npos) << found;
    } else {
      EXPECT_EQ(found.find('\t'), std::string::npos) << found;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lordic
