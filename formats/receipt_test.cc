#include "formats/receipt.h"

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/os/files.h"
#include "platform/testing/temp_dir.h"

namespace change_file {
namespace {

class ReceiptTest : public ::testing::Test {
 protected:
  platform::testing::TempDir dir_;
  std::string change_file_ = dir_.Join("MIVUSER.DAT");
  std::string receipt_file_ = dir_.Join("MIVUSER.RCP");

  void WriteChangeFile(const std::string& bytes) {
    ASSERT_EQ(platform::files::SaveFile(change_file_, bytes).code(), 0);
  }
  // The receipt a run that applied the change file as it is now would write.
  Receipt ReceiptOfChangeFile() {
    std::string bytes;
    Receipt receipt;
    EXPECT_EQ(platform::files::ReadWholeFileWithIdentity(change_file_, &bytes, &receipt.change_file)
                  .code(),
              0);
    receipt.checksum = Checksum(bytes);
    receipt.records_applied = 1;
    return receipt;
  }
};

TEST_F(ReceiptTest, TextRoundTripsAndRejectsWhatIsNotAReceipt) {
  Receipt receipt;
  receipt.change_file = {342, 1766320000123456789};
  receipt.checksum = 0x0123456789ABCDEFull;
  receipt.records_applied = 7;
  const std::string text = FormatReceipt(receipt);
  EXPECT_EQ(text,
            "MIVADDX RECEIPT 1\r\nSIZE 342\r\nMODIFIED 1766320000123456789\r\n"
            "CHECKSUM 0123456789ABCDEF\r\nRECORDS 7\r\n");
  Receipt read;
  ASSERT_TRUE(ParseReceipt(text, &read));
  EXPECT_EQ(read, receipt);

  const char* const kNotReceipts[] = {
      "",
      "MIVADDX RECEIPT 1\r\nSIZE 342\r\n",
      "MIVADDX RECEIPT 2\nSIZE 342\nMODIFIED 1\nCHECKSUM 0123456789ABCDEF\nRECORDS 7\n",
      "MIVADDX RECEIPT 1\nSIZE 342x\nMODIFIED 1\nCHECKSUM 0123456789ABCDEF\nRECORDS 7\n",
      "MIVADDX RECEIPT 1\nSIZE -3\nMODIFIED 1\nCHECKSUM 0123456789ABCDEF\nRECORDS 7\n",
      "MIVADDX RECEIPT 1\nSIZE 342\nMODIFIED 1\nCHECKSUM 123\nRECORDS 7\n",
      "MIVADDX RECEIPT 1\nSIZE 342\nMODIFIED 1\nCHECKSUM 0123456789ABCDEF\nRECORDS\n",
  };
  for (const char* text_case : kNotReceipts) {
    SCOPED_TRACE(text_case);
    EXPECT_FALSE(ParseReceipt(text_case, &read));
  }
  EXPECT_TRUE(ParseReceipt(
      "MIVADDX RECEIPT 1\nSIZE 342\nMODIFIED 1\nCHECKSUM 0123456789abcdef\nRECORDS 7\n", &read));
}

TEST_F(ReceiptTest, AppliedOnlyForTheChangeFileItNames) {
  WriteChangeFile(std::string(342, ' '));
  EXPECT_EQ(CheckReceipt(change_file_, receipt_file_), ReceiptStatus::kNoReceipt);

  ASSERT_EQ(WriteReceipt(receipt_file_, ReceiptOfChangeFile()).code(), 0);
  EXPECT_EQ(CheckReceipt(change_file_, receipt_file_), ReceiptStatus::kApplied);

  // A new save of the change file, even with the same size, makes the receipt stale.
  WriteChangeFile(std::string(342, 'x'));
  EXPECT_EQ(CheckReceipt(change_file_, receipt_file_), ReceiptStatus::kStale);
}

TEST_F(ReceiptTest, SameBytesAndTimeButOtherContentIsStale) {
  WriteChangeFile(std::string(228, ' '));
  Receipt receipt = ReceiptOfChangeFile();
  receipt.checksum ^= 1;
  ASSERT_EQ(WriteReceipt(receipt_file_, receipt).code(), 0);
  EXPECT_EQ(CheckReceipt(change_file_, receipt_file_), ReceiptStatus::kStale);
}

TEST_F(ReceiptTest, DamagedReceiptAndMissingChangeFile) {
  ASSERT_EQ(platform::files::SaveFile(receipt_file_, "MIVADDX RECEIPT 1\r\nSIZE").code(), 0);
  WriteChangeFile(std::string(228, ' '));
  EXPECT_EQ(CheckReceipt(change_file_, receipt_file_), ReceiptStatus::kDamaged);

  ASSERT_EQ(WriteReceipt(receipt_file_, ReceiptOfChangeFile()).code(), 0);
  ASSERT_EQ(platform::files::RemoveFileDurably(change_file_).code(), 0);
  EXPECT_EQ(CheckReceipt(change_file_, receipt_file_), ReceiptStatus::kNoChangeFile);
}

}  // namespace
}  // namespace change_file
