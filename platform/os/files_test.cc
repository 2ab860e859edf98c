#include "platform/os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/durable_file.h"
#include "platform/testing/temp_dir.h"

namespace platform::files {
namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(path, &bytes).code(), 0) << path;
  return bytes;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.Join("Dict/Sub"));
    fs::create_directories(dir_.Join("diccionário"));
    fs::create_directories(dir_.Join("año"));
    fs::create_directories(dir_.Join("Data"));
    fs::create_directories(dir_.Join("DATA"));
    WriteFile(dir_.Join("Dict/Sub/lor.dic"), "main dictionary");
    WriteFile(dir_.Join("LORUSER.TXT"), "user");
    WriteFile(dir_.Join("diccionário/x.txt"), "x");
  }

  std::string Root() const { return dir_.path() + "/"; }

  testing::TempDir dir_;
};

TEST_F(FilesTest, ResolvesDosPathsWithoutRegardToCase) {
  struct Case {
    const char* dos_path;
    const char* expected;
  };
  const Case kCases[] = {
      {"DICT\\SUB\\LOR.DIC", "Dict/Sub/lor.dic"},
      {"dict\\sub\\", "Dict/Sub/"},  // a directory setting keeps its final separator
      {"DICT/SUB/LOR.DIC", "Dict/Sub/lor.dic"},
      {"DICT\\\\SUB\\LOR.DIC", "Dict/Sub/lor.dic"},  // doubled separators
      {"DICT\\NEW.TXT", "Dict/NEW.TXT"},             // a file still to be created keeps its name
      {"MISSING\\LOR.DIC", "MISSING/LOR.DIC"},
      {"loruser.txt", "LORUSER.TXT"},
      {"DICT\\..\\LORUSER.TXT", "Dict/../LORUSER.TXT"},
      {"DICCION\xA0RIO\\X.TXT", "diccionário/x.txt"},  // code page 437 á
      {"DICCIONáRIO\\X.TXT", "diccionário/x.txt"},     // UTF-8 á, upper-cased byte by byte
      {"A\xA5O", "año"},                               // code page 437 Ñ
      {"Data", "Data"},                                // the exact name wins
      {"data", "DATA"},                                // else the first in byte order
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.dos_path);
    EXPECT_EQ(ResolveDosPath(Root() + c.dos_path), Root() + c.expected);
  }
  EXPECT_EQ(ResolveDosPath(""), "");
}

TEST_F(FilesTest, RelativePathsResolveFromTheCurrentDirectory) {
  const fs::path old = fs::current_path();
  fs::current_path(dir_.path());
  EXPECT_EQ(ResolveDosPath("DICT\\SUB\\LOR.DIC"), "Dict/Sub/lor.dic");
  EXPECT_EQ(ResolveDosPath(".\\LORUSER.txt"), "./LORUSER.TXT");
  fs::current_path(old);
}

TEST_F(FilesTest, OpenFileFindsTheFileOrSetsErrno) {
  std::FILE* file = OpenFile(Root() + "DICT\\SUB\\LOR.DIC", "rb");
  ASSERT_NE(file, nullptr);
  char buffer[32] = {};
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, file), 15u);
  EXPECT_STREQ(buffer, "main dictionary");
  std::fclose(file);

  errno = 0;
  EXPECT_EQ(OpenFile(Root() + "DICT\\NONE.DIC", "rb"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_EQ(OpenFile("", "rb"), nullptr);
  EXPECT_EQ(errno, ENOENT);

  // Writing through a case-insensitive directory creates the file inside it.
  file = OpenFile(Root() + "DICT\\OUT.TXT", "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(fs::exists(dir_.Join("Dict/OUT.TXT")));
}

TEST_F(FilesTest, SaveFileReplacesTheContentAndKeepsThePermissions) {
  const std::string path = dir_.Join("Dict/user.txt");
  WriteFile(path, "old");
  chmod(path.c_str(), 0640);
  EXPECT_EQ(SaveFile(Root() + "DICT\\USER.TXT", "new content").code(), 0);
  EXPECT_EQ(ReadFile(path), "new content");
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // Only the saved file is there: no temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Join("Dict")), fs::directory_iterator()),
            2);  // Sub and user.txt
}

TEST_F(FilesTest, SaveFileCreatesAMissingFile) {
  EXPECT_EQ(SaveFile(Root() + "DICT\\FRESH.TXT", "fresh").code(), 0);
  EXPECT_EQ(ReadFile(dir_.Join("Dict/FRESH.TXT")), "fresh");
}

TEST_F(FilesTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  const std::string path = dir_.Join("Dict/user.txt");
  WriteFile(path, "old");
  const Status result = SaveFileWith(path, [](std::FILE* file) {
    std::fputs("half a fi", file);
    errno = ENOSPC;
    return false;
  });
  EXPECT_EQ(result.code(), ENOSPC);
  EXPECT_EQ(result.message(), "cannot write " + path + ": No space left on device");
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Join("Dict")), fs::directory_iterator()), 2);
}

TEST_F(FilesTest, ASaveIntoAnUnwritableDirectoryFailsWithoutHarm) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "permissions do not bind the super-user";
  }
  const std::string path = dir_.Join("Dict/Sub/lor.dic");
  chmod(dir_.Join("Dict/Sub").c_str(), 0500);
  EXPECT_EQ(SaveFile(path, "overwritten").code(), EACCES);
  chmod(dir_.Join("Dict/Sub").c_str(), 0700);
  EXPECT_EQ(ReadFile(path), "main dictionary");
}

TEST_F(FilesTest, SavingThroughASymbolicLinkUpdatesTheLinkedFile) {
  fs::create_symlink(dir_.Join("LORUSER.TXT"), dir_.Join("link.txt"));
  EXPECT_EQ(SaveFile(dir_.Join("link.txt"), "through the link").code(), 0);
  EXPECT_TRUE(fs::is_symlink(dir_.Join("link.txt")));
  EXPECT_EQ(ReadFile(dir_.Join("LORUSER.TXT")), "through the link");
}

// The names a program may be asked to write, each with what the rule of written files makes
// of it: 0 (written; a link's target gets the new content) or the refusal.
struct WriteCase {
  const char* name;
  int refusal;
};

class WriteRuleTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    WriteFile(dir_.Join("own.txt"), "kept");
    WriteFile(dir_.Join("theirs.txt"), "kept");
    fs::create_symlink(dir_.Join("own.txt"), dir_.Join("to-own"));
    fs::create_symlink("to-own", dir_.Join("to-to-own"));
    fs::create_symlink(dir_.Join("theirs.txt"), dir_.Join("to-theirs"));
    fs::create_symlink(dir_.Join("nowhere.txt"), dir_.Join("dangling"));
    fs::create_symlink("/dev/null", dir_.Join("to-device"));
    fs::create_symlink(dir_.Join("Data"), dir_.Join("to-directory"));
    ASSERT_EQ(mkfifo(dir_.Join("fifo").c_str(), 0600), 0);
    // Only the super-user can give a file away; others skip the rows that need one.
    others_file_ = chown(dir_.Join("theirs.txt").c_str(), 65534, 65534) == 0;
  }
  std::vector<WriteCase> Cases() const {
    std::vector<WriteCase> cases = {
        {"new.txt", 0},          {"own.txt", 0},         {"to-own", 0},
        {"to-to-own", 0},        {"dangling", ELOOP},    {"to-device", EINVAL},
        {"to-directory", EISDIR}, {"Data", EISDIR},       {"fifo", EINVAL}};
    if (others_file_) {
      cases.push_back({"theirs.txt", EPERM});
      cases.push_back({"to-theirs", EPERM});
    }
    return cases;
  }
  void ExpectUntouched() {
    EXPECT_EQ(ReadFile(dir_.Join("theirs.txt")), "kept");
    EXPECT_FALSE(fs::exists(dir_.Join("nowhere.txt")));
    EXPECT_TRUE(fs::is_fifo(dir_.Join("fifo")));
    EXPECT_TRUE(fs::is_symlink(dir_.Join("to-theirs")));
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left " << entry.path();
    }
  }
  bool others_file_ = false;
};

TEST_F(WriteRuleTest, EverySaveWritesOnlyTheUsersOwnRegularFiles) {
  using Save = std::function<int(const std::string&)>;
  const std::pair<const char*, Save> kSaves[] = {
      {"SaveFile", [](const std::string& path) { return SaveFile(path, "new").code(); }},
      {"SavePosixFile", [](const std::string& path) { return SavePosixFile(path, "new").code(); }},
      {"SaveFilesTogether",
       [this](const std::string& path) {
         const Status saved = SaveFilesTogether({{dir_.Join("pair.txt"), "pair"}, {path, "new"}});
         const int code = saved.code();
         // Refused as a whole: the first file of the pair is not written either.
         if (code != 0) {
           EXPECT_EQ(saved.message(), Status::FileError("cannot write", path, code).message());
           EXPECT_FALSE(fs::exists(dir_.Join("pair.txt")));
         }
         fs::remove(dir_.Join("pair.txt"));
         return code;
       }},
      {"OpenForWritingOwnFile",
       [](const std::string& path) {
         const Result<int> fd = OpenForWritingOwnFile(path, false, 0644);
         if (!fd.ok()) {
           const int code = fd.status().code();
           EXPECT_EQ(fd.status().message(), "cannot write " + path + ": " + WriteErrorText(code));
           return code;
         }
         const bool written = write(*fd, "new", 3) == 3;
         close(*fd);
         return written ? 0 : EIO;
       }},
  };
  for (const auto& [how, save] : kSaves) {
    for (const WriteCase& c : Cases()) {
      SCOPED_TRACE(std::string(how) + " " + c.name);
      WriteFile(dir_.Join("own.txt"), "kept");
      fs::remove(dir_.Join("new.txt"));
      // The check alone says what the save will be told, in the rule's words.
      const Status checked = CheckWriteTarget(dir_.Join(c.name));
      EXPECT_EQ(checked.code(), c.refusal);
      if (c.refusal != 0) {
        EXPECT_EQ(checked.message(),
                  "cannot write " + dir_.Join(c.name) + ": " + WriteErrorText(c.refusal));
      }
      EXPECT_EQ(save(dir_.Join(c.name)), c.refusal);
      if (c.refusal == 0) {
        EXPECT_EQ(ReadFile(dir_.Join(c.name)), "new");
        EXPECT_EQ(fs::is_symlink(dir_.Join(c.name)), std::string(c.name).starts_with("to-"));
      }
      ExpectUntouched();
    }
  }
  EXPECT_EQ(WriteErrorText(EPERM), "it is a file of another user, never written");
  EXPECT_EQ(WriteErrorText(ENOSPC), std::strerror(ENOSPC));
}

// A named output that is a device or a pipe is written as it is; everything else keeps the
// rule of the saves.
TEST_F(WriteRuleTest, NamedOutputWritesDevicesAndPipesInPlaceAndSavesTheRest) {
  fs::create_symlink(dir_.Join("fifo"), dir_.Join("to-fifo"));
  struct NamedCase {
    const char* name;
    int result;
    bool through_pipe;  // the bytes arrive at a reader of the FIFO
  };
  const NamedCase kNamed[] = {
      {"fifo", 0, true},       {"to-fifo", 0, true},  {"to-device", 0, false},
      {"new.txt", 0, false},   {"own.txt", 0, false}, {"to-own", 0, false},
      {"dangling", ELOOP, false}, {"to-directory", EISDIR, false}, {"Data", EISDIR, false}};
  for (const NamedCase& c : kNamed) {
    SCOPED_TRACE(c.name);
    WriteFile(dir_.Join("own.txt"), "kept");
    fs::remove(dir_.Join("new.txt"));
    std::string received;
    std::atomic<bool> read_all = false;
    std::thread reader;
    if (c.through_pipe) {
      reader = std::thread([&] {
        static_cast<void>(ReadPosixFile(dir_.Join("fifo"), &received));
        read_all = true;
      });
    }
    EXPECT_EQ(WriteNamedOutput(dir_.Join(c.name), "new").code(), c.result);
    if (reader.joinable()) {
      // A write that never came must not leave the reader waiting for ever.
      while (!read_all) {
        const int fd = open(dir_.Join("fifo").c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
          close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      reader.join();
      EXPECT_EQ(received, "new");
    } else if (c.result == 0 && std::string(c.name) != "to-device") {
      EXPECT_EQ(ReadFile(dir_.Join(c.name)), "new");
    }
    EXPECT_TRUE(fs::is_symlink(dir_.Join("to-device")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    ExpectUntouched();
  }
  EXPECT_EQ(WriteNamedOutput("/dev/null", "new").code(), 0);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Between a save's check and its rename, a FIFO put at the name (as a device could be by the
// super-user) is never replaced by the saved file, for every way of saving.
TEST_F(WriteRuleTest, NoSaveRenamesOverWhatIsNotAFileThatAppearedDuringTheSave) {
  const std::string target = dir_.Join("becomes-fifo");
  auto plant = [&] {
    fs::remove(target);
    return mkfifo(target.c_str(), 0600) == 0;
  };
  WriteFile(target, "old");
  EXPECT_EQ(
      SaveFileWith(target, [&](std::FILE* file) { return plant() && std::fputs("new", file) >= 0; })
          .code(),
      EINVAL);
  EXPECT_TRUE(fs::is_fifo(target));

  // The rename of the updater's dictionary pair, and the rename of every save.
  WriteFile(dir_.Join("source.txt"), "source");
  EXPECT_EQ(RenameFileDurably(dir_.Join("source.txt"), target).code(), EINVAL);
  EXPECT_EQ(RenameOverFile(dir_.Join("source.txt"), target).code(), EINVAL);
  EXPECT_EQ(RenameOverFile(dir_.Join("source.txt"), dir_.Join("fifo")).code(), EINVAL);
  EXPECT_EQ(ReadFile(dir_.Join("source.txt")), "source");
  EXPECT_TRUE(fs::is_fifo(target));
  for (const char* over : {"own.txt", "to-own", "nothing-yet.txt"}) {
    SCOPED_TRACE(over);
    WriteFile(dir_.Join("source.txt"), "source");
    EXPECT_TRUE(RenameOverFile(dir_.Join("source.txt"), dir_.Join(over)).ok());
    EXPECT_FALSE(fs::is_symlink(dir_.Join(over)));
    EXPECT_EQ(ReadFile(dir_.Join(over)), "source");
  }
  fs::remove(dir_.Join("to-own"));
  fs::create_symlink(dir_.Join("own.txt"), dir_.Join("to-own"));
  fs::remove(dir_.Join("nothing-yet.txt"));
  fs::remove(target);
  ExpectUntouched();
}

TEST_F(FilesTest, SaveNewPosixFileLetsExactlyOneOfTwoRacingSavesWin) {
  // Two threads per name, each saving its own content: one wins, the other is told EEXIST, and
  // the file holds the winner's bytes whole.
  constexpr int kNames = 50;
  for (int i = 0; i < kNames; ++i) {
    const std::string path = dir_.Join("new" + std::to_string(i) + ".txt");
    int results[2] = {-1, -1};
    std::thread first([&] { results[0] = SaveNewPosixFile(path, std::string(5000, 'a')).code(); });
    std::thread second([&] { results[1] = SaveNewPosixFile(path, std::string(7000, 'b')).code(); });
    first.join();
    second.join();
    SCOPED_TRACE(path);
    ASSERT_TRUE((results[0] == 0) != (results[1] == 0)) << results[0] << " " << results[1];
    EXPECT_EQ(results[0] == 0 ? results[1] : results[0], EEXIST);
    EXPECT_EQ(ReadFile(path), results[0] == 0 ? std::string(5000, 'a') : std::string(7000, 'b'));
  }
  // A link, even a dangling one, takes the name too.
  fs::create_symlink(dir_.Join("nowhere"), dir_.Join("dangling"));
  EXPECT_EQ(SaveNewPosixFile(dir_.Join("dangling"), "x").code(), EEXIST);
  EXPECT_EQ(SaveNewPosixFile(dir_.Join("LORUSER.TXT"), "x").code(), EEXIST);
  EXPECT_EQ(ReadFile(dir_.Join("LORUSER.TXT")), "user");
  EXPECT_FALSE(fs::exists(dir_.Join("nowhere")));
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
  }
}

TEST_F(FilesTest, RemoveAbandonedSavesRemovesOnlyTheTemporaryFilesOfEndedProcesses) {
  // A process that has ended, for its number.
  const pid_t ended = fork();
  if (ended == 0) {
    _exit(0);
  }
  ASSERT_GT(ended, 0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string dead = std::to_string(ended);
  const std::string alive = std::to_string(getpid());
  const std::string removed[] = {".out.txt." + dead + ".a1B2c3.tmp",
                                 ".LORUSER.TXT." + dead + ".zzzzzz.tmp"};
  const std::string kept[] = {
      ".out.txt." + alive + ".a1B2c3.tmp",  // its process still runs
      "out.txt." + dead + ".a1B2c3.tmp",    // not hidden: not a save's
      ".out.txt." + dead + ".a1B2.tmp",     // not six random characters
      ".out.txt." + dead + ".a1B2c3",       // no suffix
      "." + dead + ".a1B2c3.tmp",           // no name
      ".out.txt.x" + dead + ".a1B2c3.tmp",  // not a process number
  };
  for (const std::string& name : removed) {
    WriteFile(dir_.Join(name), "part");
  }
  for (const std::string& name : kept) {
    WriteFile(dir_.Join(name), "part");
  }
  fs::create_directory(dir_.Join(".dir.txt." + dead + ".a1B2c3.tmp"));
  fs::create_symlink(dir_.Join("LORUSER.TXT"), dir_.Join(".link.txt." + dead + ".a1B2c3.tmp"));
  const std::string theirs = dir_.Join(".theirs.txt." + dead + ".a1B2c3.tmp");
  WriteFile(theirs, "part");
  const bool others = chown(theirs.c_str(), 65534, 65534) == 0;
  EXPECT_EQ(RemoveAbandonedSaves(dir_.path()), 2);
  for (const std::string& name : removed) {
    EXPECT_FALSE(fs::exists(dir_.Join(name))) << name;
  }
  for (const std::string& name : kept) {
    EXPECT_TRUE(fs::exists(dir_.Join(name))) << name;
  }
  EXPECT_TRUE(fs::is_directory(dir_.Join(".dir.txt." + dead + ".a1B2c3.tmp")));
  EXPECT_TRUE(fs::is_symlink(dir_.Join(".link.txt." + dead + ".a1B2c3.tmp")));
  EXPECT_EQ(fs::exists(theirs), others);
  EXPECT_EQ(ReadFile(dir_.Join("LORUSER.TXT")), "user");
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm = {};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

TEST_F(FilesTest, OpenForWritingNoFollowRefusesWhatIsNotAPlainFileOfItsOwn) {
  WriteFile(dir_.Join("victim.txt"), "kept");
  fs::create_symlink(dir_.Join("victim.txt"), dir_.Join("link.txt"));
  fs::create_symlink(dir_.Join("nowhere.txt"), dir_.Join("dangling.txt"));
  ASSERT_EQ(mkfifo(dir_.Join("fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    int error;
  };
  const Case kCases[] = {
      {"link.txt", ELOOP}, {"dangling.txt", ELOOP}, {"Data", EISDIR}, {"fifo", ENXIO}};
  for (const Case& c : kCases) {
    for (const char* mode : {"wb", "ab"}) {
      SCOPED_TRACE(std::string(c.name) + " " + mode);
      errno = 0;
      EXPECT_EQ(OpenForWritingNoFollow(dir_.Join(c.name), mode), nullptr);
      EXPECT_EQ(errno, c.error);
    }
  }
  EXPECT_EQ(ReadFile(dir_.Join("victim.txt")), "kept");
  EXPECT_FALSE(fs::exists(dir_.Join("nowhere.txt")));
}

TEST_F(FilesTest, OpenForWritingNoFollowEmptiesOrAppendsAndHonoursTheUmask) {
  WriteFile(dir_.Join("old.txt"), "old");
  for (const char* mode : {"ab", "wb", "ab"}) {
    std::FILE* file = OpenForWritingNoFollow(dir_.Join("old.txt"), mode);
    ASSERT_NE(file, nullptr) << mode;
    std::fputs(mode, file);
    std::fclose(file);
  }
  EXPECT_EQ(ReadFile(dir_.Join("old.txt")), "wbab");
  const mode_t old_mask = umask(027);
  std::FILE* file = OpenForWritingNoFollow(dir_.Join("new.txt"), "wb");
  umask(old_mask);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(fs::status(dir_.Join("new.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FilesTest, IsSameFileSeesThroughLinksAndSpellings) {
  WriteFile(dir_.Join("other.txt"), "other");
  fs::create_symlink(dir_.Join("LORUSER.TXT"), dir_.Join("link.txt"));
  EXPECT_TRUE(IsSameFile(dir_.Join("LORUSER.TXT"), dir_.Join("loruser.txt")));
  EXPECT_TRUE(IsSameFile(dir_.Join("LORUSER.TXT"), dir_.Join("link.txt")));
  EXPECT_TRUE(IsSameFile(dir_.Join("Dict/Sub/lor.dic"), dir_.Join("dict\\sub\\..\\Sub\\LOR.DIC")));
  EXPECT_FALSE(IsSameFile(dir_.Join("LORUSER.TXT"), dir_.Join("other.txt")));
  EXPECT_FALSE(IsSameFile(dir_.Join("LORUSER.TXT"), dir_.Join("missing.txt")));
}

TEST_F(FilesTest, SavePosixFileTakesABackslashAsPartOfTheName) {
  ASSERT_EQ(SavePosixFile(dir_.Join("a\\b.txt"), "new").code(), 0);
  EXPECT_TRUE(fs::exists(dir_.Join("a\\b.txt")));
  EXPECT_FALSE(fs::exists(dir_.Join("a")));
}

TEST_F(FilesTest, SaveFilesTogetherReplacesAllOrNone) {
  const std::string text = dir_.Join("pair/TEXT");
  const std::string index = dir_.Join("pair/INDEX");
  fs::create_directory(dir_.Join("pair"));
  ASSERT_EQ(SaveFilesTogether({{text, "text 1"}, {index, "index 1"}}).code(), 0);
  // The message names the file at fault, which is all the caller tells.
  auto failed = [](const Status& status) {
    const std::string& message = status.message();
    return message.substr(0, message.rfind(": "));
  };
  EXPECT_EQ(ReadFile(text) + "|" + ReadFile(index), "text 1|index 1");

  // The second file cannot be written: nothing is replaced.
  const Status missing =
      SaveFilesTogether({{text, "text 2"}, {dir_.Join("pair/missing/INDEX"), "index 2"}});
  EXPECT_EQ(missing.code(), ENOENT);
  EXPECT_EQ(failed(missing), "cannot write " + dir_.Join("pair/missing/INDEX"));
  // The second file cannot be renamed into place (a directory holds its name): the first is put
  // back.
  fs::create_directory(dir_.Join("pair/FOLDER"));
  const Status folder =
      SaveFilesTogether({{text, "text 3"}, {dir_.Join("pair/FOLDER"), "index 3"}});
  EXPECT_NE(folder.code(), 0);
  EXPECT_EQ(failed(folder), "cannot write " + dir_.Join("pair/FOLDER"));
  // A new file that was not there before goes again.
  EXPECT_NE(
      SaveFilesTogether({{dir_.Join("pair/NEW"), "new"}, {dir_.Join("pair/FOLDER"), "x"}}).code(),
      0);
  EXPECT_EQ(ReadFile(text) + "|" + ReadFile(index), "text 1|index 1");
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Join("pair"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FOLDER", "INDEX", "TEXT"})) << "nothing left over";
}

TEST(PackDosTime, PacksDateAndTimeIntoSixteenBitsEach) {
  struct Case {
    int year, month, day, hour, minute, second;
    uint32_t expected;
  };
  const Case kCases[] = {
      {1980, 1, 1, 0, 0, 0, 0x00210000},
      {2024, 3, 15, 13, 45, 31, 0x586F6DAF},  // seconds count in twos
      {2107, 12, 31, 23, 59, 59, 0xFF9FBF7D},
      {1975, 6, 1, 12, 0, 0, 0x00210000},  // before the first DOS date
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(PackDosTime(LocalTime(c.year, c.month, c.day, c.hour, c.minute, c.second)),
              c.expected);
  }
  EXPECT_LT(PackDosTime(LocalTime(2024, 3, 15, 23, 59, 58)),
            PackDosTime(LocalTime(2024, 3, 16, 0, 0, 0)));
}

TEST_F(FilesTest, FileTimeStampIsTheLastChangeInDosForm) {
  const std::time_t when = LocalTime(2021, 7, 4, 10, 20, 30);
  const std::string path = dir_.Join("LORUSER.TXT");
  utimbuf times{when, when};
  ASSERT_EQ(utime(path.c_str(), &times), 0);
  EXPECT_EQ(FileTimeStamp(Root() + "loruser.txt"), PackDosTime(when));
  EXPECT_EQ(FileTimeStamp(Root() + "NONE.TXT"), std::nullopt);
}

TEST_F(FilesTest, PathQueriesTellFilesFromWhatIsNotOne) {
  const std::string script = dir_.Join("run.sh");
  WriteFile(script, "#!/bin/sh\n");
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  const std::string plain = dir_.Join("LORUSER.TXT");  // "user", mode 0644 or tighter
  const std::string link = dir_.Join("link");
  ASSERT_EQ(symlink(plain.c_str(), link.c_str()), 0);
  const std::string dangling = dir_.Join("dangling");
  ASSERT_EQ(symlink(dir_.Join("none").c_str(), dangling.c_str()), 0);
  const std::string folder = dir_.Join("Data");
  const std::string missing = dir_.Join("none");
  struct Case {
    std::string path;
    bool exists;
    bool regular;
    std::optional<uint64_t> size;
    bool executable;
    int readable;  // CheckReadable's answer
    bool writable_directory;
  };
  const Case cases[] = {
      {script, true, true, 10, true, 0, false},
      {plain, true, true, 4, false, 0, false},
      {link, true, true, 4, false, 0, false},
      {dangling, false, false, std::nullopt, false, ENOENT, false},
      {folder, true, false, std::nullopt, true, 0, true},
      {missing, false, false, std::nullopt, false, ENOENT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Exists(c.path), c.exists);
    EXPECT_EQ(IsRegularFile(c.path), c.regular);
    EXPECT_EQ(FileSize(c.path), c.size);
    EXPECT_EQ(IsExecutable(c.path), c.executable);
    const Status readable = CheckReadable(c.path);
    EXPECT_EQ(readable.code(), c.readable);
    if (c.readable != 0) {
      EXPECT_EQ(readable.message(), Status::FileError("cannot read", c.path, c.readable).message());
    }
    EXPECT_EQ(IsWritableDirectory(c.path), c.writable_directory);
  }
}

TEST_F(FilesTest, CopyToNewFileKeepsTheTimeAndNeverReplacesOrLeavesAPart) {
  const std::string from = dir_.Join("LORUSER.TXT");
  const std::time_t when = LocalTime(2020, 1, 2, 3, 4, 6);
  utimbuf times{when, when};
  ASSERT_EQ(utime(from.c_str(), &times), 0);
  const std::string to = dir_.Join("Data/copy.txt");
  const Status copied = CopyToNewFile(from, to);
  ASSERT_TRUE(copied.ok()) << copied.message();
  EXPECT_EQ(ReadFile(to), "user");
  EXPECT_EQ(FileTimeStamp(to), PackDosTime(when));
  struct stat info {};
  ASSERT_EQ(stat(to.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);

  struct Case {
    std::string from, to;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {from, to, EEXIST, to + ": File exists"},
      {dir_.Join("none"), dir_.Join("Data/b"), ENOENT,
       dir_.Join("none") + ": No such file or directory"},
      {dir_.Join("Dict"), dir_.Join("Data/c"), 0, dir_.Join("Dict") + ": not a regular file"},
      {from, dir_.Join("gone/d"), ENOENT, dir_.Join("gone") + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Status failed = CopyToNewFile(c.from, c.to);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.code(), c.code);
    EXPECT_EQ(failed.message(), c.message);
  }
  EXPECT_EQ(ReadFile(to), "user");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_.Join("Data"))) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"copy.txt"}) << "no temporary file stays";
}

TEST_F(FilesTest, ExamineTellsTheKindSizeAndTimeOfTheFileOrOfTheLinkItself) {
  const std::string plain = dir_.Join("LORUSER.TXT");  // "user"
  const std::time_t when = LocalTime(2021, 5, 6, 7, 8, 10);
  const struct utimbuf times = {when, when};
  ASSERT_EQ(utime(plain.c_str(), &times), 0);
  const std::string link = dir_.Join("link");
  ASSERT_EQ(symlink(plain.c_str(), link.c_str()), 0);
  const std::string dangling = dir_.Join("dangling");
  ASSERT_EQ(symlink(dir_.Join("none").c_str(), dangling.c_str()), 0);
  const std::string fifo = dir_.Join("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  using Kind = FileInfo::Kind;
  struct Case {
    std::string path;
    std::optional<Kind> followed;  // Examine's kind; nothing: cannot be examined
    std::optional<Kind> itself;    // ExamineLink's
  };
  const Case cases[] = {
      {plain, Kind::kRegular, Kind::kRegular},
      {link, Kind::kRegular, Kind::kLink},
      {dangling, std::nullopt, Kind::kLink},
      {dir_.Join("Data"), Kind::kDirectory, Kind::kDirectory},
      {fifo, Kind::kFifo, Kind::kFifo},
      {"/dev/null", Kind::kDevice, Kind::kDevice},
      {dir_.Join("none"), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<FileInfo> followed = Examine(c.path);
    const std::optional<FileInfo> itself = ExamineLink(c.path);
    ASSERT_EQ(followed.has_value(), c.followed.has_value());
    ASSERT_EQ(itself.has_value(), c.itself.has_value());
    if (followed) {
      EXPECT_EQ(followed->kind, *c.followed);
    }
    if (itself) {
      EXPECT_EQ(itself->kind, *c.itself);
    }
  }
  EXPECT_EQ(Examine(link)->size_bytes, 4u);
  EXPECT_EQ(Examine(link)->modified, when);
  EXPECT_NE(ExamineLink(link)->modified, when) << "the link's own time, not its file's";
  EXPECT_EQ(ExamineLink(link)->size_bytes, plain.size()) << "a link's size is its target's name";
}

TEST_F(FilesTest, RealPathRoomAndDirectoriesOfThisProcess) {
  const std::string link = dir_.Join("to-sub");
  ASSERT_EQ(symlink(dir_.Join("Dict/Sub").c_str(), link.c_str()), 0);
  const std::string real = fs::canonical(dir_.path()).string();
  EXPECT_EQ(RealPath(link + "/../Sub/./lor.dic"), real + "/Dict/Sub/lor.dic");
  EXPECT_EQ(RealPath(dir_.Join("none")), std::nullopt);
  EXPECT_EQ(errno, ENOENT);

  EXPECT_TRUE(MakeDirectory(dir_.Join("new"), 0750).ok());
  struct stat info;
  ASSERT_EQ(stat(dir_.Join("new").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777 & ~0750u, 0u) << "no more than asked for";
  EXPECT_EQ(MakeDirectory(dir_.Join("new"), 0750).code(), EEXIST);
  EXPECT_EQ(MakeDirectory(dir_.Join("none/new"), 0750).code(), ENOENT);

  const std::optional<uint64_t> room = AvailableBytes(dir_.path());
  ASSERT_TRUE(room);
  EXPECT_GT(*room, 0u) << "the tests write here";
  EXPECT_EQ(AvailableBytes(dir_.Join("none")), std::nullopt);

  const std::string before = CurrentDirectory();
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(chdir(dir_.Join("Dict").c_str()), 0);
  EXPECT_EQ(CurrentDirectory(), real + "/Dict");
  ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST_F(FilesTest, OpenRegularFileTakesOnlyARegularFileAndTellsItsSize) {
  std::FILE* file = OpenRegularFile(Root() + "loruser.txt");
  ASSERT_NE(file, nullptr) << "found as OpenFile finds it";
  EXPECT_EQ(SizeOfOpenFile(file), 4u);
  WriteFile(dir_.Join("LORUSER.TXT"), "longer now");
  EXPECT_EQ(SizeOfOpenFile(file), 10u) << "the size of now, not of the open";
  std::fclose(file);
  errno = 0;
  EXPECT_EQ(OpenRegularFile(Root() + "DATA"), nullptr);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(OpenRegularFile("/dev/null"), nullptr);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(OpenRegularFile(Root() + "NONE.TXT"), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(FilesTest, ReadRegularFileReadsUpToItsLimitAndRefusesTheRestWithoutWaiting) {
  WriteFile(dir_.Join("LORUSER.TXT"), "0123456789");
  const std::string fifo = dir_.Join("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // nobody writes: a wait would hang the test
  struct Case {
    std::string path;
    size_t limit;
    int error;
    std::string bytes;
    bool cut;
  };
  const Case cases[] = {
      {Root() + "loruser.txt", 100, 0, "0123456789", false},
      {Root() + "loruser.txt", 10, 0, "0123456789", false},
      {Root() + "loruser.txt", 9, 0, "012345678", true},
      {Root() + "loruser.txt", 0, 0, "", true},
      {fifo, 100, EINVAL, "", false},
      {"/dev/zero", 100, EINVAL, "", false},
      {dir_.Join("Dict"), 100, EISDIR, "", false},
      {dir_.Join("none"), 100, ENOENT, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
    std::string bytes = "old";
    bool cut = !c.cut;
    const Status read = ReadRegularFile(c.path, c.limit, &bytes, &cut);
    EXPECT_EQ(read.code(), c.error);
    EXPECT_EQ(read.ok(), c.error == 0);
    if (c.error != 0) {
      EXPECT_EQ(read.message(), Status::FileError("cannot read", c.path, c.error).message());
    }
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(cut, c.cut);
  }
}

TEST_F(FilesTest, RemoveOwnFilesRemovesTheMatchingRegularFilesAndNeverFollowsALink) {
  const std::string dir = dir_.Join("Data");
  const std::string elsewhere = dir_.Join("elsewhere.tmp");
  WriteFile(elsewhere, "not in the directory");
  WriteFile(dir + "/a.tmp", "a");
  WriteFile(dir + "/b.tmp", "b");
  WriteFile(dir + "/keep.txt", "k");
  fs::create_directory(dir + "/sub.tmp");
  ASSERT_EQ(symlink(elsewhere.c_str(), (dir + "/link.tmp").c_str()), 0);
  const auto temporary = [](std::string_view name) { return name.ends_with(".tmp"); };
  EXPECT_EQ(RemoveOwnFiles(dir, temporary), 2);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"keep.txt", "link.tmp", "sub.tmp"}));
  EXPECT_TRUE(fs::exists(elsewhere));
  EXPECT_EQ(RemoveOwnFiles(dir_.Join("none"), temporary), 0);
}

TEST_F(FilesTest, ScratchFilesAndPipes) {
  const std::string scratch = dir_.Join("scratch");
  ASSERT_TRUE(WriteScratchFile(scratch, "x").ok());
  EXPECT_TRUE(RemoveScratchFile(scratch).ok());
  EXPECT_FALSE(fs::exists(scratch));
  EXPECT_EQ(RemoveScratchFile(scratch).code(), ENOENT);

  int read_end = -1;
  int write_end = -1;
  ASSERT_TRUE(OpenPipe(&read_end, &write_end).ok());
  EXPECT_NE(fcntl(read_end, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_NE(fcntl(write_end, F_GETFD) & FD_CLOEXEC, 0);
  ASSERT_EQ(write(write_end, "ab", 2), 2);
  char got[2] = {};
  ASSERT_EQ(read(read_end, got, 2), 2);
  EXPECT_EQ(std::string(got, 2), "ab");
  close(read_end);
  close(write_end);
}

TEST(StandardStreams, InputFromNothingReadsNothingAndIsNoTerminal) {
  const int saved = dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_TRUE(ReadStandardInputFromNothing());
  EXPECT_FALSE(IsTerminal(STDIN_FILENO));
  char byte = 0;
  EXPECT_EQ(read(STDIN_FILENO, &byte, 1), 0) << "at its end at once, never waiting";
  ASSERT_EQ(dup2(saved, STDIN_FILENO), STDIN_FILENO);
  close(saved);
}

}  // namespace
}  // namespace platform::files
