#include "platform/ui/ipc.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"
#include "platform/ui/ui.h"

namespace platform::ipc {
namespace {

namespace fs = std::filesystem;

TEST(Datagram, IsTwelveLittleEndianBytes) {
  EXPECT_EQ(EncodeDatagram(Datagram{0x0111, 1993, 0}),
            std::string("\x11\x01\x00\x00\xC9\x07\x00\x00\x00\x00\x00\x00", 12));
  EXPECT_EQ(EncodeDatagram(Datagram{1, 2, -2}),
            std::string("\x01\x00\x00\x00\x02\x00\x00\x00\xFE\xFF\xFF\xFF", 12));
  EXPECT_EQ(DecodeDatagram(EncodeDatagram(Datagram{7, 0xFFFFFFFF, -1})),
            (Datagram{7, 0xFFFFFFFF, -1}));
  EXPECT_EQ(DecodeDatagram(std::string(11, '\0')), std::nullopt);
  EXPECT_EQ(DecodeDatagram(EncodeDatagram(Datagram{1, 2, 3}) + "later fields"),
            (Datagram{1, 2, 3}));
}

TEST(EntryName, EscapesTheClassAndParsesBack) {
  struct Case {
    const char* class_name;
    const char* name;
  };
  const Case kCases[] = {
      {"BREVO", "BREVO.42.1"},
      {"my.class", "my%2Eclass.42.1"},
      {"a/b c", "a%2Fb%20c.42.1"},
      {"\xA4", "%A4.42.1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EntryName(c.class_name, 42, 1), c.name);
    const std::optional<EntryParts> parts = ParseEntryName(c.name);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->class_name, c.class_name);
    EXPECT_EQ(parts->pid, 42);
    EXPECT_EQ(parts->serial, 1u);
  }
  for (const char* bad : {"BREVO", "BREVO.42", "BREVO.x.1", ".42.1", "BR%G0.42.1", "BR%4.42.1",
                          "BR.VO.42.1", "BREVO.0.1", "BREVO.42.", "BREVO.99999999999.1"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseEntryName(bad), std::nullopt);
  }
}

class IpcTest : public ::testing::Test {
 protected:
  testing::ScopedRuntimeDir runtime_dir_;
};

TEST_F(IpcTest, TheDirectoryIsCreatedPrivate) {
  const Result<std::string> dir = OpenRuntimeDirectory();
  ASSERT_TRUE(dir.ok()) << dir.status().message();
  EXPECT_EQ(*dir, runtime_dir_.path());
  struct stat info;
  ASSERT_EQ(lstat(dir->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(RuntimeDirectory, ComesFromTheEnvironment) {
  const char* saved_lor = std::getenv("LOR_RUNTIME_DIR");
  const char* saved_xdg = std::getenv("XDG_RUNTIME_DIR");
  const std::string old_lor = saved_lor ? saved_lor : "";
  const std::string old_xdg = saved_xdg ? saved_xdg : "";
  setenv("LOR_RUNTIME_DIR", "/chosen", 1);
  setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
  EXPECT_EQ(RuntimeDirectoryPath(), "/chosen");
  setenv("LOR_RUNTIME_DIR", "", 1);
  EXPECT_EQ(RuntimeDirectoryPath(), "/run/user/7/lor-windows");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(RuntimeDirectoryPath(), "/tmp/lor-windows-" + std::to_string(getuid()));
  saved_lor ? setenv("LOR_RUNTIME_DIR", old_lor.c_str(), 1) : unsetenv("LOR_RUNTIME_DIR");
  saved_xdg ? setenv("XDG_RUNTIME_DIR", old_xdg.c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(IpcTest, ADirectoryOthersCanWriteToOrThatIsALinkIsRefused) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
    const char* error;
  };
  const Case kCases[] = {
      {"world-writable",
       [](const std::string& p) {
         fs::create_directory(p);
         chmod(p.c_str(), 0777);
       },
       "writable by others"},
      {"group-writable",
       [](const std::string& p) {
         fs::create_directory(p);
         chmod(p.c_str(), 0770);
       },
       "writable by others"},
      {"a link",
       [](const std::string& p) {
         fs::create_directory(p + "-real");
         chmod((p + "-real").c_str(), 0700);
         fs::create_directory_symlink(p + "-real", p);
       },
       "not a directory"},
      {"a file", [](const std::string& p) { std::fclose(std::fopen(p.c_str(), "w")); },
       "not a directory"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    testing::ScopedRuntimeDir dir;
    c.make(dir.path());
    const Result<std::string> refused = OpenRuntimeDirectory();
    EXPECT_FALSE(refused.ok());
    std::string error = refused.status().message();
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    const Result<std::unique_ptr<Endpoint>> announced = Endpoint::Announce("BREVO");
    ASSERT_FALSE(announced.ok());
    EXPECT_EQ(announced.status().message(), error) << "the directory's refusal, as it is";
    EXPECT_TRUE(FindEndpoints("BREVO").empty());
    // Nothing was put there.
    if (fs::is_directory(dir.path())) {
      EXPECT_TRUE(fs::is_empty(dir.path()));
    }
  }
}

TEST_F(IpcTest, ADirectoryOfAnotherUserIsRefused) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "only the super-user can give a directory away";
  }
  fs::create_directory(runtime_dir_.path());
  chmod(runtime_dir_.path().c_str(), 0700);
  ASSERT_EQ(chown(runtime_dir_.path().c_str(), 65534, 65534), 0);
  const Result<std::string> refused = OpenRuntimeDirectory();
  EXPECT_FALSE(refused.ok());
  std::string error = refused.status().message();
  EXPECT_NE(error.find("owned by another user"), std::string::npos) << error;
  EXPECT_FALSE(Endpoint::Announce("BREVO").ok());
}

TEST_F(IpcTest, AnAnnouncedEndpointIsFoundAndReceivesWhatIsSent) {
  Result<std::unique_ptr<Endpoint>> announced_endpoint = Endpoint::Announce("BREVO");
  ASSERT_TRUE(announced_endpoint.ok()) << announced_endpoint.status().message();
  std::unique_ptr<Endpoint> endpoint = *std::move(announced_endpoint);
  EXPECT_EQ(fs::path(endpoint->path()).parent_path(), runtime_dir_.path());

  const std::vector<std::string> found = FindEndpoints("brevo");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], endpoint->path());
  EXPECT_TRUE(FindEndpoints("BREVO", getpid()).empty());  // our own are left out on request
  EXPECT_TRUE(FindEndpoints("OTHER").empty());

  EXPECT_EQ(Send(found[0], Datagram{0x0111, 1993, 0}).code(), 0);
  Datagram received;
  ASSERT_TRUE(endpoint->Receive(&received));
  EXPECT_EQ(received, (Datagram{0x0111, 1993, 0}));
  EXPECT_FALSE(endpoint->Receive(&received));

  const std::string path = endpoint->path();
  endpoint.reset();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(Send(path, Datagram{}).code(), ENOENT);
}

TEST_F(IpcTest, FindOwnEndpointTakesThisProcesssSocketOfThatSerial) {
  Result<std::unique_ptr<Endpoint>> announced_first = Endpoint::Announce("BREVO");
  ASSERT_TRUE(announced_first.ok()) << announced_first.status().message();
  const std::unique_ptr<Endpoint> first = *std::move(announced_first);
  Result<std::unique_ptr<Endpoint>> announced_second = Endpoint::Announce("Other class");
  ASSERT_TRUE(announced_second.ok()) << announced_second.status().message();
  const std::unique_ptr<Endpoint> second = *std::move(announced_second);
  const std::optional<EntryParts> parts = ParseEntryName(fs::path(second->path()).filename().string());
  ASSERT_TRUE(parts);
  // What only looks like a window: the entry of another process, a file that is no socket.
  const unsigned serial = parts->serial + 100;
  std::ofstream(runtime_dir_.path() + "/" + EntryName("BREVO", getpid(), serial));
  const pid_t other = getpid() == 1 ? 2 : 1;
  std::ofstream(runtime_dir_.path() + "/" + EntryName("BREVO", other, parts->serial + 200));

  const Result<std::string> own = FindOwnEndpoint(parts->serial);
  ASSERT_TRUE(own.ok()) << own.status().message();
  EXPECT_EQ(*own, second->path());
  for (const unsigned not_ours : {serial, parts->serial + 200}) {
    const Result<std::string> none = FindOwnEndpoint(not_ours);
    ASSERT_TRUE(none.ok()) << "nothing found is no error: " << none.status().message();
    EXPECT_EQ(*none, "");
  }

  ASSERT_EQ(chmod(runtime_dir_.path().c_str(), 0777), 0);
  const Result<std::string> refused = FindOwnEndpoint(parts->serial);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.status().message().find("writable by others"), std::string::npos)
      << refused.status().message();
  ASSERT_EQ(chmod(runtime_dir_.path().c_str(), 0700), 0);
}

TEST_F(IpcTest, AShortDatagramIsDropped) {
  Result<std::unique_ptr<Endpoint>> announced_endpoint = Endpoint::Announce("BREVO");
  ASSERT_TRUE(announced_endpoint.ok()) << announced_endpoint.status().message();
  std::unique_ptr<Endpoint> endpoint = *std::move(announced_endpoint);
  const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, endpoint->path().c_str());
  ASSERT_EQ(sendto(fd, "short", 5, 0, reinterpret_cast<sockaddr*>(&address), sizeof address), 5);
  close(fd);
  ASSERT_EQ(Send(endpoint->path(), Datagram{1, 2, 3}).code(), 0);
  Datagram received;
  ASSERT_TRUE(endpoint->Receive(&received));
  EXPECT_EQ(received, (Datagram{1, 2, 3}));
}

TEST_F(IpcTest, EntriesOfDeadProcessesAreIgnoredAndRemoved) {
  // A process that announces a window and dies without cleaning up leaves its socket file.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (Result<std::unique_ptr<Endpoint>> announced = Endpoint::Announce("BREVO"); announced.ok()) {
      announced->release();
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  std::vector<fs::path> leftovers(fs::directory_iterator(runtime_dir_.path()),
                                  fs::directory_iterator());
  ASSERT_EQ(leftovers.size(), 1u);
  EXPECT_EQ(ParseEntryName(leftovers[0].filename().string())->pid, child);
  EXPECT_TRUE(FindEndpoints("BREVO").empty());
  EXPECT_FALSE(fs::exists(leftovers[0]));
}

TEST_F(IpcTest, LookingForOneClassTidiesDeadEntriesOfEveryClass) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (Result<std::unique_ptr<Endpoint>> announced = Endpoint::Announce("LOR"); announced.ok()) {
      announced->release();
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(fs::is_empty(runtime_dir_.path()));
  EXPECT_TRUE(FindEndpoints("BREVO").empty());
  EXPECT_TRUE(fs::is_empty(runtime_dir_.path()));
}

TEST_F(IpcTest, AnEntryNobodyListensOnIsIgnored) {
  // A live process (this one, under another serial) whose socket was closed without removing
  // its file: the process is there, but nobody answers on the socket.
  const Result<std::string> opened = OpenRuntimeDirectory();
  ASSERT_TRUE(opened.ok()) << opened.status().message();
  const std::string stale = runtime_dir_.path() + "/" + EntryName("BREVO", getpid(), 999);
  const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, stale.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
  EXPECT_TRUE(FindEndpoints("BREVO").empty());
  EXPECT_TRUE(fs::exists(stale));  // its process lives: not ours to remove
}

// A window of another process, found and posted to through the window calls.
TEST_F(IpcTest, AWindowOfAnotherProcessIsFoundAndPostedTo) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    ui::ResetUi();
    ui::WindowClass window_class;
    window_class.name = "BREVO";
    ui::RegisterClass(window_class);
    const ui::Hwnd window = ui::CreateWindow("BREVO", "front end", ui::kWsPopup, 0, 0, 10, 10);
    const bool announced = window != ui::kNoWindow && ui::GetWindowInfo(window)->announced;
    if (write(ready[1], announced ? "y" : "n", 1) != 1 || !announced) {
      _exit(3);
    }
    ui::Message message;
    if (!ui::WaitMessage(20000) || !ui::PeekMessage(&message)) {
      _exit(4);
    }
    const bool right = message.window == window && message.message == ui::kWmCommand &&
                       message.wparam == 1993 && message.lparam == -5;
    _exit(right ? 0 : 5);
  }
  close(ready[1]);
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  ASSERT_EQ(answer, 'y');

  ui::ResetUi();
  const ui::Hwnd front_end = ui::FindWindow("BREVO");
  ASSERT_NE(front_end, ui::kNoWindow);
  EXPECT_EQ(ui::GetWindowInfo(front_end), std::nullopt);  // not a window of ours
  EXPECT_TRUE(ui::IsWindow(front_end));
  EXPECT_TRUE(ui::PostMessage(front_end, ui::kWmCommand, 1993, -5));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // The window went with its process.
  EXPECT_FALSE(ui::PostMessage(front_end, ui::kWmCommand, 1993, 0));
  EXPECT_EQ(ui::FindWindow("BREVO"), ui::kNoWindow);
}

}  // namespace
}  // namespace platform::ipc
