/*
 * Checks the source reader's percentage, its end-of-input handling and its open failures. The
 * fixture gives each test its own current directory, so the relative names used here do not
 * collide. Contents come either from a temporary stream handed to the reader or from a file
 * written and then opened by name.
 */
#include "engine/core/source_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/testing/source_fixture.h"

namespace core {

namespace {

using SourceFileTest = testing::SourceTest;

TEST_F(SourceFileTest, PercentFollowsThePositionAndClamps) {
  EXPECT_EQ(SourcePercent(), 0) << "nothing open";
  UseSource("");
  EXPECT_EQ(SourcePercent(), 100) << "an empty source is read through";
  EXPECT_TRUE(SourceAtEnd());

  UseSource(std::string(200, 'x'));
  struct Case {
    int64_t position;
    int percent;
  };
  // The division rounds down: 1 x 100 / 200 gives 0 and 199 x 100 / 200 gives 99, so 100 appears
  // only at the end.
  const Case kCases[] = {{0, 0}, {1, 0}, {2, 1}, {199, 99}, {200, 100}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.position);
    SeekSource(c.position);
    EXPECT_EQ(SourcePercent(), c.percent);
  }
}

TEST_F(SourceFileTest, PercentOfALargeFileDoesNotOverflow) {
  // Past 21 MB, position x 100 no longer fits in 32 bits. The file is sparse: cheap to make.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // One byte written at offset 30,000,000 makes the size 30,000,001.
  ASSERT_EQ(std::fseek(file, 30'000'000, SEEK_SET), 0);
  ASSERT_EQ(std::fputc('x', file), 'x');
  ASSERT_TRUE(AttachSourceFile(file));
  EXPECT_EQ(SourceSize(), 30'000'001);
  SeekSource(25'000'000);
  // 25,000,000 x 100 is 2.5 billion, above the signed 32-bit limit; divided by 30,000,001 it gives
  // 83.
  EXPECT_EQ(SourcePercent(), 83);
}

TEST_F(SourceFileTest, ASourceCutShortWhileReadingEndsTheInput) {
  {
    std::ofstream out("source.txt", std::ios::binary);
    // Ten lines of 9 bytes and fifty of 10 make 590 bytes, well above the 100 kept below.
    for (int i = 0; i < 60; ++i) {
      out << "linea " << i << "\r\n";
    }
  }
  ASSERT_TRUE(OpenSourceFile("source.txt"));
  const int64_t size = SourceSize();
  EXPECT_GT(size, 100);
  std::filesystem::resize_file("source.txt", 100);
  int lines = 0;
  // The line limit turns an endless wait into a failed check.
  while (!SourceAtEnd() && lines < 1000) {
    ReadSourceLine();
    ++lines;
  }
  EXPECT_LT(lines, 1000) << "the reader kept waiting for the bytes that were cut off";
  EXPECT_TRUE(SourceAtEnd());
  // Where it ends depends on what the C library had buffered before the cut.
  EXPECT_LT(SourceSize(), size);
  EXPECT_EQ(SourcePosition(), SourceSize());
}

TEST_F(SourceFileTest, WhatCannotBeReadAsAFileDoesNotOpen) {
  std::filesystem::create_directory("folder");
  struct Case {
    const char* path;
    int error;
  };
  const Case kCases[] = {{"missing.txt", ENOENT}, {"folder", EISDIR}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    // Cleared so that the code left by the previous case cannot pass for this one's.
    errno = 0;
    EXPECT_FALSE(OpenSourceFile(c.path));
    EXPECT_EQ(errno, c.error);
    EXPECT_FALSE(SourceIsOpen());
  }
}

TEST_F(SourceFileTest, DosPathsFindTheFileWhateverItsCase) {
  std::filesystem::create_directory("Textos");
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before it
  // is opened.
  std::ofstream("Textos/fuente.txt", std::ios::binary) << "Hola.\r\n";
  ASSERT_TRUE(OpenSourceFile("TEXTOS\\FUENTE.TXT"));
  EXPECT_EQ(ReadSourceLine(), "Hola.");
}

}  // namespace
}  // namespace core
