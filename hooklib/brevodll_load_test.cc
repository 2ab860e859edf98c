// The built libbrevodll.so, loaded by a host as a front end loads it: its exports, and the
// keyboard it hooks being the host's own.
#include <elf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hooklib/brevodll.h"
#include "platform/os/library.h"
#include "platform/testing/temp_dir.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace {

namespace input = platform::input;
namespace library = platform::library;
namespace ui = platform::ui;

// The symbols a shared object defines for others: the global and weak entries of its dynamic
// symbol table that are not undefined.
std::set<std::string> ExportedSymbols(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  // A file that cannot be opened gives an empty image and ends here as well. The failure is
  // recorded without ending the test, and the empty set then fails the caller's comparison too.
  if (image.size() < sizeof(Elf64_Ehdr)) {
    ADD_FAILURE() << path << ": not an ELF file";
    return names;
  }
  Elf64_Ehdr header;
  // The structures are copied out of the image instead of being read through a cast pointer,
  // because their offsets in a byte buffer guarantee no alignment.
  std::copy_n(image.data(), sizeof header, reinterpret_cast<char*>(&header));
  for (int i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr section;
    std::copy_n(image.data() + header.e_shoff + i * sizeof section, sizeof section,
                reinterpret_cast<char*>(&section));
    if (section.sh_type != SHT_DYNSYM) {
      continue;
    }
    // The symbol table's sh_link is the index of the section that holds its names; each st_name
    // below is an offset into that section.
    Elf64_Shdr strings;
    std::copy_n(image.data() + header.e_shoff + section.sh_link * sizeof strings, sizeof strings,
                reinterpret_cast<char*>(&strings));
    // The condition admits whole entries only: with 24-byte symbols and a sh_size of 72, the
    // offsets are 0, 24 and 48.
    for (size_t offset = 0; offset + sizeof(Elf64_Sym) <= section.sh_size;
         offset += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      std::copy_n(image.data() + section.sh_offset + offset, sizeof symbol,
                  reinterpret_cast<char*>(&symbol));
      const int binding = ELF64_ST_BIND(symbol.st_info);
      // Undefined entries are what the library imports, such as the platform functions it takes
      // from the host, so they are not exports.
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) {
        continue;
      }
      names.insert(std::string(image.data() + strings.sh_offset + symbol.st_name));
    }
  }
  return names;
}

// The fixture is the host: the library works on this process's window registry, message queue and
// hook chain, so keys simulated here pass through the library's hooks and end in sunk_ unless a
// hook swallows them.
class BrevodllLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::ResetUi();
    input::UseBackend(nullptr);
    input::ResetInput();
    // The application with the focus, which the window system hands the keys to.
    ui::WindowClass application;
    application.name = "APP";
    // Presses and releases are both recorded by key code alone, so one full keystroke adds two
    // equal entries.
    application.procedure = [this](ui::Hwnd, uint32_t message, uintptr_t wparam, intptr_t) {
      if (input::IsKeyMessage(message)) {
        sunk_.push_back(static_cast<uint16_t>(wparam));
      }
      return intptr_t{0};
    };
    ui::RegisterClass(application);
    ui::SetFocus(ui::CreateWindow("APP", "", ui::kWsPopup, 0, 0, 10, 10));
  }
  // The window procedures record keys and commands only when messages are dispatched, so a test
  // drains the queue before it checks them.
  void Drain() {
    ui::Message message;
    while (ui::PeekMessage(&message)) {
      ui::DispatchMessage(message);
    }
  }
  void TearDown() override {
    // Unloading comes first, so that WEP can remove its hook and give back the key chord while the
    // input state they belong to still exists.
    library::FreeLibrary(module_);
    input::ResetInput();
    ui::ResetUi();
  }
  // A failed assertion here returns from Load only, not from the test that called it.
  void Load() {
    std::string error;
    module_ = library::LoadLibrary(BREVODLL_PATH, &error);
    ASSERT_NE(module_, nullptr) << error;
  }
  // Function is the function type taken from the header with decltype, so the test needs no link
  // to the library. The cast is unchecked: the name and the type must belong together.
  template <typename Function>
  Function* Export(const char* name) {
    return reinterpret_cast<Function*>(library::GetProcAddress(module_, name));
  }

  platform::testing::ScopedRuntimeDir runtime_dir_;
  library::Hmodule module_ = nullptr;
  std::vector<uint16_t> sunk_;
};

TEST_F(BrevodllLoadTest, ExportsExactlyTheSixFunctions) {
  // Comparing whole sets makes an extra export fail as surely as a missing one.
  EXPECT_EQ(ExportedSymbols(BREVODLL_PATH),
            (std::set<std::string>{"JOURNALPLAYBACKHOOK", "KEYBOARDHOOK", "LIBMAIN",
                                   "SENDVIRTUALKEYARRAY", "SETINTERCEPTWINDOW", "WEP"}));
  Load();
  for (const char* name : {"JOURNALPLAYBACKHOOK", "KEYBOARDHOOK", "SENDVIRTUALKEYARRAY",
                           "SETINTERCEPTWINDOW", "WEP", "LIBMAIN"}) {
    EXPECT_NE(library::GetProcAddress(module_, name), nullptr) << name;
  }
  EXPECT_EQ(library::GetProcAddress(module_, "_ZN7hooklib14CurrentLibraryEv"), nullptr);
  EXPECT_EQ(library::GetProcAddress(module_, "LoadNextKey"), nullptr);
}

TEST_F(BrevodllLoadTest, LoadingHooksTheHostsKeyboardAndUnloadingUnhooksIt) {
  ui::WindowClass window_class;
  window_class.name = "BREVO";
  std::vector<uintptr_t> commands;
  window_class.procedure = [&](ui::Hwnd, uint32_t message, uintptr_t wparam, intptr_t) {
    if (message == ui::kWmCommand) {
      commands.push_back(wparam);
    }
    return intptr_t{0};
  };
  ui::RegisterClass(window_class);
  const ui::Hwnd window = ui::CreateWindow("BREVO", "", ui::kWsPopup, 0, 0, 10, 10);
  Load();
  auto* set_intercept_window = Export<decltype(SETINTERCEPTWINDOW)>("SETINTERCEPTWINDOW");
  auto* send_keys = Export<decltype(SENDVIRTUALKEYARRAY)>("SENDVIRTUALKEYARRAY");
  ASSERT_NE(set_intercept_window, nullptr);
  ASSERT_NE(send_keys, nullptr);
  // Without an existing intercept window KEYBOARDHOOK passes the chord on instead of posting a
  // command.
  EXPECT_EQ(set_intercept_window(window), window);

  // The chord makes six key events. The press of T posts command 2001 and its release is swallowed
  // too, so four events reach the application.
  input::SimulateChord({input::kVkControl, input::kVkMenu, 'T'});
  Drain();
  EXPECT_EQ(commands, (std::vector<uintptr_t>{BREVO_HOT_KEY_COMMAND}));
  EXPECT_EQ(sunk_, (std::vector<uint16_t>{input::kVkControl, input::kVkMenu, input::kVkMenu,
                                          input::kVkControl}));

  sunk_.clear();
  // Q is 0x51, so the elements are 0x00010051 for the press, 0x51 for the release and the
  // terminating 0.
  const uint32_t keys[] = {'Q' | BREVO_KEY_DOWN, 'Q', 0};
  EXPECT_EQ(send_keys(keys), BREVO_PLAYED);
  // The waiting loop stops as soon as the playback is done, which can leave the last key message
  // in the queue.
  Drain();
  EXPECT_EQ(sunk_, (std::vector<uint16_t>{'Q', 'Q'}));

  library::FreeLibrary(module_);
  // TearDown frees module_ again, so it must not keep the handle released here.
  module_ = nullptr;
  sunk_.clear();
  input::SimulateChord({input::kVkControl, input::kVkMenu, 'T'});
  Drain();
  // With the hook gone, T's press and release arrive too: three keys, two events each.
  EXPECT_EQ(sunk_.size(), 6u);
}

class NoDisplayBackend : public input::Backend {
 public:
  std::string Name() const override { return "x11"; }
  platform::Status Available() const override {
    return platform::Status::Failure("cannot open the X display \"\" (DISPLAY is not set)");
  }
  bool Poll() override { return false; }
  int PollIntervalMs() const override { return -1; }
  bool PlayKey(const input::KeyEvent&) override { return true; }
  void StateReplaced(const input::KeyboardState&, const input::KeyboardState&) override {}
  void PlaybackChanged(bool) override {}
};

TEST_F(BrevodllLoadTest, WithoutADisplayTheLibraryLoadsSaysWhyAndRefusesToPlay) {
  // The back end must be in place before Load, since LIBMAIN asks for the input while the library
  // is loading and reports the reason then.
  input::UseBackend(std::make_unique<NoDisplayBackend>());
  testing::internal::CaptureStderr();
  Load();
  auto* send_keys = Export<decltype(SENDVIRTUALKEYARRAY)>("SENDVIRTUALKEYARRAY");
  ASSERT_NE(send_keys, nullptr);
  const uint32_t keys[] = {'Q' | BREVO_KEY_DOWN, 'Q', 0};
  EXPECT_EQ(send_keys(keys), BREVO_NOT_PLAYED);
  const std::string said = testing::internal::GetCapturedStderr();
  // A search rather than an equality, because the refused playback writes a line of its own to the
  // same stream.
  EXPECT_NE(said.find("libbrevodll: no hot key and no key playback: cannot open the X display"),
            std::string::npos)
      << said;
  input::UseBackend(nullptr);
}

}  // namespace
