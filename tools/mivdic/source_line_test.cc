#include "tools/mivdic/source_line.h"

#include <string>

#include <gtest/gtest.h>

namespace mivdic {
namespace {

TEST(SourceLine, ReadsAndWritesEntries) {
  struct Case {
    const char* line;
    const char* english;  // code page 437
    const char* spanish;
    const char* codes;
  };
  const Case kCases[] = {
      {"CAT | GATO | gen=M num=S", "CAT", "GATO", "   MS           "},
      {"RUN | CORRER | pao=V", "RUN", "CORRER", "V               "},
      {"CASA | <>CAS/sAaERO=1", "CASA", "<>CAS/sAaERO=1", "                "},
      {"QUICK | RáPIDO=1 | pao=A com=M", "QUICK", "R\xA0PIDO=1", "A              M"},
      {"CAT FOOD | ", "CAT FOOD", "", "                "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const platform::Result<updater::Entry> read = ParseSourceLine(c.line);
    ASSERT_EQ(read.status().message(), "");
    const updater::Entry& entry = *read;
    EXPECT_EQ(entry.english, c.english);
    EXPECT_EQ(entry.spanish, c.spanish);
    EXPECT_EQ(entry.codes, c.codes);
    EXPECT_EQ(SourceLine(entry), c.line);
  }
  const platform::Result<updater::Entry> read = ParseSourceLine("cat | GATO\r");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->english, "CAT");  // a to z upper-cased, CR dropped
  EXPECT_EQ(read->spanish, "GATO");
}

TEST(SourceLine, RefusesWhatIsNoEntry) {
  struct Case {
    const char* line;
    const char* problem;
  };
  const Case kCases[] = {
      {"CAT", "expected ENGLISH | SPANISH [| CODES]"},
      {"CAT | GATO | gen=M | x", "expected ENGLISH | SPANISH [| CODES]"},
      {" | GATO", "the English text is empty"},
      {"CAT | GATO | sex=M", "unknown code field \"sex=M\""},
      {"CAT | GATO | gen=MF", "the code field gen needs one character"},
      {"CAT | GATO | gen", "unknown code field \"gen\""},
      {"CAT | GA→TO", "the Spanish field has a character that code page 437 lacks"},
      {"CA|T | GATO", "\"|\" cannot be part of a text"},
      // A CR inside the line would be read as the line's end once the entry is written back.
      {"CAT | GATO | gen=\r ", "a control character cannot be part of an entry"},
      {"CAT | GATO\r\r", "a control character cannot be part of an entry"},
      {"CAT\t | GATO", "a control character cannot be part of an entry"},
      {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA | GATO",
       "the English text is longer than 45 bytes"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const platform::Result<updater::Entry> read = ParseSourceLine(c.line);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.status().message(), c.problem);
  }
  EXPECT_TRUE(IsCommentLine("# a comment"));
  EXPECT_TRUE(IsCommentLine("   "));
  EXPECT_FALSE(IsCommentLine("CAT | GATO"));
}

}  // namespace
}  // namespace mivdic
