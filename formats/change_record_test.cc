#include "formats/change_record.h"

#include <string>

#include <gtest/gtest.h>

namespace change_file {
namespace {

// The expected bytes of a record, spelt field by field: blanks everywhere, then the fields.
std::string Bytes(char command, std::string_view ing, std::string_view esp,
                  std::string_view codes) {
  std::string bytes(kRecordSize, ' ');
  bytes[0] = command;
  bytes[1] = static_cast<char>(ing.size());
  bytes.replace(2, ing.size(), ing);
  bytes[47] = static_cast<char>(esp.size());
  bytes.replace(48, esp.size(), esp);
  bytes.replace(98, codes.size(), codes);
  return bytes;
}

TEST(ChangeRecord, EncodesEachFieldAtItsOffset) {
  datarec record;
  record.command = kAdd;
  record.ing = "RUN";
  record.esp = "CORRER";
  record.pao = 'V';
  record.gen = 'M';
  record.num = 'S';
  record.com = 'T';
  record.post = 'x';  // the second to last code field: order of the code table
  const std::string bytes = EncodeRecord(record);
  ASSERT_EQ(bytes.size(), 114u);
  EXPECT_EQ(bytes, Bytes('A', "RUN", "CORRER", "V  MS         xT"));
  EXPECT_EQ(bytes[98], 'V');
  EXPECT_EQ(bytes[101], 'M');
  EXPECT_EQ(bytes[102], 'S');
  EXPECT_EQ(bytes[113], 'T');
}

TEST(ChangeRecord, DeleteRecordSetsOnlyCommandAndEnglish) {
  std::string expected = Bytes('D', "CAT", "", "");
  expected[47] = ' ';  // not even the Spanish length
  EXPECT_EQ(EncodeRecord(DeleteRecord("CAT")), expected);
  const DecodedRecord decoded = DecodeRecord(expected);
  EXPECT_EQ(decoded.record, DeleteRecord("CAT"));
  EXPECT_FALSE(decoded.esp_was_cut());
}

TEST(ChangeRecord, RoundTripsThroughTheBytes) {
  datarec record;
  record.command = kChange;
  record.ing = std::string(45, 'E');
  record.esp =
      "<>CAS/sA\xA0"
      "aERO=1";  // code page 437
  record.esp += std::string(50 - record.esp.size(), 'x');
  SetCodes("ABCDEFGHIJKLMNOP", &record);
  EXPECT_TRUE(FitsInRecord(record));
  const DecodedRecord decoded = DecodeRecord(EncodeRecord(record));
  EXPECT_EQ(decoded.record, record);
  EXPECT_EQ(CodesOf(decoded.record), "ABCDEFGHIJKLMNOP");
  EXPECT_FALSE(decoded.ing_was_cut());
  EXPECT_FALSE(decoded.esp_was_cut());
}

TEST(ChangeRecord, EncodeCutsTextsLongerThanTheirFields) {
  datarec record;
  record.command = kAdd;
  record.ing = std::string(46, 'E') + "Z";
  record.esp = std::string(50, 'S') + "Z";
  EXPECT_FALSE(FitsInRecord(record));
  const std::string bytes = EncodeRecord(record);
  ASSERT_EQ(bytes.size(), 114u);
  EXPECT_EQ(bytes, Bytes('A', std::string(45, 'E'), std::string(50, 'S'), ""));
}

TEST(ChangeRecord, DecodeCutsStoredLengthsAboveTheFieldsAndSaysSo) {
  struct Case {
    int ing_length;
    int esp_length;
    size_t ing_size;
    size_t esp_size;
  };
  const Case kCases[] = {
      {45, 50, 45, 50}, {46, 50, 45, 50}, {255, 0, 45, 0},
      {0, 51, 0, 50},   {32, 32, 32, 32},  // a blank length byte, as in the trailer records
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.ing_length << "/" << c.esp_length);
    std::string bytes(kRecordSize, 'x');
    bytes[1] = static_cast<char>(c.ing_length);
    bytes[47] = static_cast<char>(c.esp_length);
    const DecodedRecord decoded = DecodeRecord(bytes);
    EXPECT_EQ(decoded.stored_ing_length, c.ing_length);
    EXPECT_EQ(decoded.stored_esp_length, c.esp_length);
    // A cut field is taken whole and never reaches the length byte or field behind it.
    EXPECT_EQ(decoded.record.ing, std::string(c.ing_size, 'x'));
    EXPECT_EQ(decoded.record.esp, std::string(c.esp_size, 'x'));
    EXPECT_EQ(decoded.ing_was_cut(), c.ing_length > 45);
    EXPECT_EQ(decoded.esp_was_cut(), c.esp_length > 50);
  }
}

TEST(ChangeFile, EndsWithTwoBlankTrailerRecords) {
  const std::string bytes = EncodeChangeFile({DeleteRecord("CAT")});
  ASSERT_EQ(bytes.size(), 342u);
  EXPECT_EQ(bytes.substr(0, 114), EncodeRecord(DeleteRecord("CAT")));
  EXPECT_EQ(bytes.substr(114), std::string(228, ' '));
  EXPECT_TRUE(IsTrailerRecord(bytes.substr(114, 114)));
  EXPECT_FALSE(IsTrailerRecord(bytes.substr(0, 114)));
  EXPECT_EQ(EncodeChangeFile({}), std::string(228, ' '));
}

TEST(ChangeFile, DecodesEveryRecordOrRefusesAPartialOne) {
  datarec add;
  add.command = kAdd;
  add.ing = "CAT";
  add.esp = "GATO";
  const std::string bytes = EncodeChangeFile({add, DeleteRecord("DOG")});
  std::vector<DecodedRecord> records;
  ASSERT_TRUE(DecodeChangeFile(bytes, &records));
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].record, add);
  EXPECT_EQ(records[1].record, DeleteRecord("DOG"));
  EXPECT_EQ(records[2].record.command, ' ');
  EXPECT_EQ(records[3].record.command, ' ');

  EXPECT_FALSE(DecodeChangeFile(bytes.substr(0, bytes.size() - 1), &records));
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(DecodeChangeFile("", &records));
  EXPECT_TRUE(records.empty());
}

}  // namespace
}  // namespace change_file
