// The hook library on the simulated keyboard: keys pass the platform's one door to the focused
// window of our own window system, as a system hands them to the application with the focus.
#include "hooklib/brevodll.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hooklib/library_state.h"
#include "platform/os/process.h"
#include "platform/testing/temp_dir.h"
#include "platform/ui/input.h"
#include "platform/ui/ipc.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/ui.h"

namespace hooklib {
namespace {

namespace input = platform::input;
namespace ui = platform::ui;

using Lines = std::vector<std::string>;

// An array entry is a key code plus flag bits. A release is the bare code, so Up(0) would equal
// the 0 that ends an array.
constexpr uint32_t Down(uint32_t vk) {
  return vk | BREVO_KEY_DOWN;
}
constexpr uint32_t Up(uint32_t vk) {
  return vk;
}

// Digits and letters have their ASCII code as key code, so the code itself is the name. An
// unlisted key becomes its decimal number, which means that key code 0 and the digit key both read
// "0".
std::string KeyName(uint32_t vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
    return std::string(1, static_cast<char>(vk));
  }
  switch (vk) {
    case input::kVkControl:
      return "Ctrl";
    case input::kVkMenu:
      return "Alt";
    case input::kVkShift:
      return "Shift";
    case input::kVkCapital:
      return "Caps";
    default:
      return std::to_string(vk);
  }
}

class BrevodllTest : public ::testing::Test {
 protected:
  // The order matters: the windows, the back end and the input state are set up afresh before the
  // library's own state, and LIBMAIN comes last so that it installs its hook into the input system
  // the test will use.
  void SetUp() override {
    ui::ResetUi();
    input::UseBackend(nullptr);
    input::ResetInput();
    ResetLibraryState();
    ASSERT_EQ(LIBMAIN(1, 0, 0, ""), 1);

    application_ = MakeApplication();
    intercept_ = MakeWindow(
        "BREVO", [this](ui::Hwnd, uint32_t message, uintptr_t wparam, intptr_t) -> intptr_t {
          if (message == ui::kWmCommand) {
            commands_.push_back(wparam);
          }
          return 0;
        });
    // The window system hands each key that passes the door to the focused window.
    ui::SetFocus(application_);
  }

  void TearDown() override {
    // The library lets go of its hook while the input system still knows it; the resets of the
    // input and the windows come after.
    WEP(0);
    input::ResetInput();
    ui::ResetUi();
  }

  // The application with the focus: it records the key messages it gets.
  ui::Hwnd MakeApplication() {
    return MakeWindow(
        "APP", [this](ui::Hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam) -> intptr_t {
          if (input::IsKeyMessage(message)) {
            OnKey(message, static_cast<uint32_t>(wparam), static_cast<uint32_t>(lparam));
          } else if (message == ui::kWmUser && on_user_) {
            // Tests use this message to run a step from the message loop, later than the key
            // callback that asked for it. Without a callback set it is ignored.
            on_user_();
          }
          return 0;
        });
  }

  // The class name is also the window's title. The names have to stay as they are: the winwatch
  // command below addresses the application's window as APP.
  ui::Hwnd MakeWindow(const std::string& class_name, ui::WindowProc procedure) {
    ui::WindowClass window_class;
    window_class.name = class_name;
    window_class.procedure = std::move(procedure);
    ui::RegisterClass(window_class);
    return ui::CreateWindow(class_name, class_name, ui::kWsPopup, 0, 0, 80, 32);
  }

  // Records the key first and calls on_key_ last, so the count handed over includes this key and
  // is 1 for the first one. The callback runs inside the dispatch and may itself simulate keys or
  // call the library.
  void OnKey(uint32_t message, uint32_t vk, uint32_t key_data) {
    std::string line;
    switch (message) {
      case input::kWmKeyDown:
        line = "down ";
        break;
      case input::kWmKeyUp:
        line = "up ";
        break;
      case input::kWmSysKeyDown:
        line = "sysdown ";
        break;
      // The caller lets only key messages through, so what is left here is the release of a system
      // key.
      default:
        line = "sysup ";
        break;
    }
    keys_.push_back(line + KeyName(vk));
    key_data_.push_back(key_data);
    if (on_key_) {
      on_key_(keys_.size());
    }
  }

  // Dispatches what is still queued (the keys of device events, which no loop has taken yet).
  void Drain() {
    ui::Message message;
    while (ui::PeekMessage(&message)) {
      ui::DispatchMessage(message);
    }
  }

  // The caller supplies the terminating 0. The last key can still be queued when the library
  // returns, so the queue is emptied before a test looks at keys_.
  int16_t Play(std::vector<uint32_t> keys) {
    const int16_t result = SENDVIRTUALKEYARRAY(keys.data());
    Drain();
    return result;
  }

  // As a member it exists before SetUp and outlives TearDown, so LIBMAIN, WEP and the playback
  // lock all work in the same runtime directory.
  platform::testing::ScopedRuntimeDir runtime_dir_;
  ui::Hwnd application_ = ui::kNoWindow;
  ui::Hwnd intercept_ = ui::kNoWindow;
  Lines keys_;
  // Runs parallel to keys_: entry i holds the key data of the message named in entry i.
  std::vector<uint32_t> key_data_;
  std::vector<uintptr_t> commands_;
  // Tests bind it to their local variables by reference, so it must not be called once those are
  // gone.
  std::function<void(size_t key_count)> on_key_;  // called after each key the application gets
  std::function<void()> on_user_;
};

TEST_F(BrevodllTest, APressAndAReleaseTypeTheKeyOnceIntoTheFocusedWindow) {
  EXPECT_EQ(Play({Down('A'), Up('A'), 0}), BREVO_PLAYED);
  EXPECT_EQ(keys_, (Lines{"down A", "up A"}));
  // The scan code the system maps the key to travels with it.
  EXPECT_EQ(input::ScanCodeOfKeyData(key_data_[0]), 0x1Eu);
  EXPECT_NE(key_data_[1] & input::kKeyDataReleased, 0u);
  const LibraryState& state = CurrentLibrary();
  EXPECT_TRUE(state.PlaybackDone);
  EXPECT_FALSE(state.PlaybackBusy);
  // The count leaves out the terminator, which is stored behind the keys: two keys, then 0 at
  // index 2. The table keeps its content after the playback, while the flags and the hook go back
  // to idle.
  EXPECT_EQ(state.KeyCount, 2);
  EXPECT_EQ(state.KeyTable[2], 0u);
  EXPECT_FALSE(input::PlaybackHookInstalled());
}

// The extra 0x000A0000 on the release sets bits 17 and 19, the neighbours of bit 18. They must
// change nothing: the key still arrives as the system release of X.
TEST_F(BrevodllTest, Bit18PlaysASystemKeyMessage) {
  EXPECT_EQ(Play({Down('X') | BREVO_KEY_SYSTEM, Up('X') | BREVO_KEY_SYSTEM | 0x000A0000, 0}),
            BREVO_PLAYED);
  EXPECT_EQ(keys_, (Lines{"sysdown X", "sysup X"}));
  // The system bit alone sets the Alt flag of the key data; no Alt key is pressed in the array.
  EXPECT_NE(key_data_[0] & input::kKeyDataAltDown, 0u);
}

// The first entry is played before the end is looked for, and a 0 has no down bit, so it comes out
// as a release of key code 0.
TEST_F(BrevodllTest, AnArrayThatStartsWithItsTerminatorPlaysOneReleaseOfKeyZero) {
  EXPECT_EQ(Play({0}), BREVO_PLAYED);
  EXPECT_EQ(keys_, (Lines{"up 0"}));
}

TEST_F(BrevodllTest, PlaysExactlyTheKeysOfTheArrayUpTo255AndRefusesALongerOne) {
  // The counts lie on both sides of the limit. 255 keys and their terminator just fill the 256
  // entries of KeyTable, and 255 is also the largest value KeyCount can hold.
  for (const size_t count : {1u, 2u, 3u, 254u, 255u, 256u, 300u}) {
    SCOPED_TRACE(count);
    keys_.clear();
    std::vector<uint32_t> keys;
    for (size_t i = 0; i < count; ++i) {
      // Even positions press a digit and the odd position after each releases the same one:
      // positions 2 and 3 give "down 2" and "up 2".
      keys.push_back(i % 2 == 0 ? Down('0' + i % 10) : Up('0' + (i - 1) % 10));
    }
    keys.push_back(0);
    const int16_t result = Play(keys);
    if (count <= BREVO_MAX_KEYS) {
      EXPECT_EQ(result, BREVO_PLAYED);
      ASSERT_EQ(keys_.size(), count);
      EXPECT_EQ(keys_.front(), "down 0");
      // The last key depends on the parity: 254 keys end with "up 2", from (254 - 2) % 10, and 255
      // keys end with "down 4", from (255 - 1) % 10.
      EXPECT_EQ(keys_.back(), count % 2 == 0 ? "up " + KeyName('0' + (count - 2) % 10)
                                             : "down " + KeyName('0' + (count - 1) % 10));
    } else {
      // An array that is too long is refused as a whole. Its first 255 keys are not played either.
      EXPECT_EQ(result, BREVO_NOT_PLAYED);
      EXPECT_TRUE(keys_.empty());
      EXPECT_TRUE(CurrentLibrary().PlaybackDone);
    }
  }
}

TEST_F(BrevodllTest, CtrlAltTPostsOneCommandAndNeitherTheTNorItsReleaseReachesTheApplication) {
  SETINTERCEPTWINDOW(intercept_);
  input::SimulateChord({input::kVkControl, input::kVkMenu, 'T'});
  Drain();
  EXPECT_EQ(commands_, (std::vector<uintptr_t>{BREVO_HOT_KEY_COMMAND}));
  // The modifiers pass, since they arrive before it is known that a T follows. Alt comes as an
  // ordinary key here and not as a system key because Ctrl is already down.
  EXPECT_EQ(keys_, (Lines{"down Ctrl", "down Alt", "up Alt", "up Ctrl"}));
  // A held hot key repeats its press: still one command.
  commands_.clear();
  input::SimulateKey(input::kVkControl, true);
  input::SimulateKey(input::kVkMenu, true);
  input::SimulateKey('T', true);
  input::SimulateKey('T', true);
  input::SimulateKey('T', false);
  Drain();
  EXPECT_EQ(commands_.size(), 1u);
}

// Each case takes away one condition of the hot key, and then all keys must reach the application
// and no command may be posted.
TEST_F(BrevodllTest, TheHotKeyNeedsCtrlAltAndALiveInterceptWindow) {
  struct Case {
    const char* name;
    std::vector<uint16_t> chord;
    bool has_window;
    Lines keys;
  };
  const Case kCases[] = {
      {"Ctrl+T", {input::kVkControl, 'T'}, true, {"down Ctrl", "down T", "up T", "up Ctrl"}},
      {"Alt+T", {input::kVkMenu, 'T'}, true, {"sysdown Alt", "sysdown T", "sysup T", "sysup Alt"}},
      {"Ctrl+Alt+R",
       {input::kVkControl, input::kVkMenu, 'R'},
       true,
       {"down Ctrl", "down Alt", "down R", "up R", "up Alt", "up Ctrl"}},
      {"no window",
       {input::kVkControl, input::kVkMenu, 'T'},
       false,
       {"down Ctrl", "down Alt", "down T", "up T", "up Alt", "up Ctrl"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    keys_.clear();
    commands_.clear();
    // The call returns the window it was given; 0 clears the setting left by the case before.
    EXPECT_EQ(SETINTERCEPTWINDOW(c.has_window ? intercept_ : 0), c.has_window ? intercept_ : 0);
    for (const uint16_t vk : c.chord) {
      input::SimulateKey(vk, true);
    }
    for (auto it = c.chord.rbegin(); it != c.chord.rend(); ++it) {
      input::SimulateKey(*it, false);
    }
    Drain();
    EXPECT_TRUE(commands_.empty());
    EXPECT_EQ(keys_, c.keys);
  }
  // A window that no longer exists is no intercept window.
  SETINTERCEPTWINDOW(intercept_);
  // The handle was good when it was set, so the library has to find out at the key press that the
  // window is gone. Six keys, three presses and three releases, mean that the T got through.
  ui::DestroyWindow(intercept_);
  keys_.clear();
  input::SimulateChord({input::kVkControl, input::kVkMenu, 'T'});
  Drain();
  EXPECT_EQ(keys_.size(), 6u);
}

// This is the same chord that posts the command when it is typed. Coming from a playback it must
// not trigger the hot key, even with an intercept window set.
TEST_F(BrevodllTest, APlayedCtrlAltTIsTypedLikeAnyOtherKey) {
  SETINTERCEPTWINDOW(intercept_);
  EXPECT_EQ(Play({Down(input::kVkControl), Down(input::kVkMenu), Down('T'), Up('T'),
                  Up(input::kVkMenu), Up(input::kVkControl), 0}),
            BREVO_PLAYED);
  EXPECT_TRUE(commands_.empty());
  EXPECT_EQ(keys_, (Lines{"down Ctrl", "down Alt", "down T", "up T", "up Alt", "up Ctrl"}));
}

TEST_F(BrevodllTest, KeysArePlayedOnACleanKeyboardAndCapsLockIsAsBeforeAfterwards) {
  input::SimulateKey(input::kVkCapital, true);
  input::SimulateKey(input::kVkCapital, false);
  Drain();
  keys_.clear();
  // The low bit of a key state is the toggle and the sign bit means down, so 1 is Caps Lock on
  // with its key up.
  ASSERT_EQ(input::GetKeyState(input::kVkCapital), 1);
  std::vector<int16_t> caps_during;
  on_key_ = [&](size_t) { caps_during.push_back(input::GetKeyState(input::kVkCapital)); };
  // The played Caps Lock press toggles it for the playback only.
  EXPECT_EQ(Play({Down('A'), Up('A'), Down(input::kVkCapital), Up(input::kVkCapital), 0}),
            BREVO_PLAYED);
  // Both A messages see 0, although Caps Lock was on before. The played press gives 0xFF81, down
  // and toggled on, and its release leaves 1.
  EXPECT_EQ(caps_during, (std::vector<int16_t>{0, 0, static_cast<int16_t>(0xFF81), 1}));
  EXPECT_EQ(input::GetKeyState(input::kVkCapital), 1);
}

TEST_F(BrevodllTest, ModifiersReleasedDuringAPlaybackAreNotLeftDown) {
  struct Case {
    const char* name;
    bool released_during;
    bool down_after;
  };
  const Case kCases[] = {{"released during the playback", true, false},
                         {"still held", false, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case builds its own world, because the one before may leave modifiers held. The window
    // reset removes the application window too, so it is made again and given the focus.
    WEP(0);
    input::ResetInput();
    ui::ResetUi();  // which gives the input system its key sink again
    application_ = MakeApplication();
    ui::SetFocus(application_);
    ResetLibraryState();
    LIBMAIN(1, 0, 0, "");
    input::SimulateKey(input::kVkControl, true);
    input::SimulateKey(input::kVkMenu, true);
    Drain();
    std::vector<int16_t> ctrl_during;
    bool released = false;
    on_key_ = [&](size_t) {
      ctrl_during.push_back(input::GetKeyState(input::kVkControl));
      // The user lets go of both keys in the middle of the playback. The flag makes this happen at
      // the first key only, as the callback runs again for the second.
      if (c.released_during && !released) {
        released = true;
        input::SimulateKey(input::kVkMenu, false);
        input::SimulateKey(input::kVkControl, false);
      }
    };
    EXPECT_EQ(Play({Down('A'), Up('A'), 0}), BREVO_PLAYED);
    // The callback refers to variables of this loop pass, so it must be gone before they are.
    on_key_ = nullptr;
    // The first key comes while the playback runs (the last may come after the call returns).
    ASSERT_FALSE(ctrl_during.empty());
    // Ctrl is physically held at this point but reads as up, since a playback starts with no key
    // down. Afterwards the state must follow what the user holds by then, not a copy taken at the
    // start.
    EXPECT_EQ(ctrl_during.front(), 0);
    EXPECT_EQ(input::GetKeyState(input::kVkControl) < 0, c.down_after);
    EXPECT_EQ(input::GetKeyState(input::kVkMenu) < 0, c.down_after);
  }
}

TEST_F(BrevodllTest, ACallDuringAPlaybackIsRefusedAndChangesNothing) {
  std::vector<int16_t> inner_results;
  std::vector<uint32_t> inner = {Down('Z'), Up('Z'), 0};
  // The first keys arrive while the loop waits; the last one may come after the call returns.
  on_key_ = [&](size_t count) {
    if (count <= 2) {
      inner_results.push_back(SENDVIRTUALKEYARRAY(inner.data()));
      // The refusal has to come before the table is filled: the four keys of the outer call and
      // its first entry are still there after the inner call.
      EXPECT_EQ(CurrentLibrary().KeyCount, 4);
      EXPECT_EQ(CurrentLibrary().KeyTable[0], Down('A'));
    }
  };
  EXPECT_EQ(Play({Down('A'), Up('A'), Down('B'), Up('B'), 0}), BREVO_PLAYED);
  EXPECT_EQ(inner_results, (std::vector<int16_t>{0, 0}));
  EXPECT_EQ(keys_, (Lines{"down A", "up A", "down B", "up B"}));
}

TEST_F(BrevodllTest, ASystemModalDialogEndsThePlaybackAndTheResultSaysSo) {
  // The dialog opens on the second key and closes when its message comes.
  on_key_ = [&](size_t count) {
    if (count == 2) {
      input::OpenSystemModalDialog();
      // Posted and not called directly, so the dialog is still open when the callback returns and
      // the playback runs into it.
      ui::PostMessage(application_, ui::kWmUser, 0, 0);
    }
  };
  on_user_ = [] { input::CloseSystemModalDialog(); };
  const int16_t result = Play({Down('A'), Up('A'), Down('B'), Up('B'), 0});
  EXPECT_EQ(result, BREVO_CUT_SHORT);
  // The three results have to differ, or a caller could not tell a playback that was cut short
  // from one that ran in full or never began.
  EXPECT_NE(result, BREVO_PLAYED);
  EXPECT_NE(result, BREVO_NOT_PLAYED);
  EXPECT_EQ(keys_, (Lines{"down A", "up A"}));
  EXPECT_FALSE(input::PlaybackHookInstalled());
  EXPECT_TRUE(CurrentLibrary().PlaybackDone);
  // The next playback runs in full.
  on_key_ = nullptr;
  keys_.clear();
  EXPECT_EQ(Play({Down('C'), Up('C'), 0}), BREVO_PLAYED);
  EXPECT_EQ(keys_, (Lines{"down C", "up C"}));
}

TEST_F(BrevodllTest, TheWaitingLoopSleepsWhileThePlaybackCannotGoOn) {
  // The dialog opens on the first key; another process posts the message that closes it a
  // moment later. Meanwhile the loop must wait for that message, not poll for it.
  on_key_ = [&](size_t count) {
    if (count == 1) {
      input::OpenSystemModalDialog();
    }
  };
  on_user_ = [] { input::CloseSystemModalDialog(); };
  const std::string winwatch = std::string(LOR_BINARY_DIR) + "/tools/winwatch/winwatch";
  const pid_t poster =
      platform::process::Start("sh", {"-c", "sleep 0.4; exec \"$0\" post APP 1024 0 0", winwatch});
  ASSERT_GT(poster, 0);
  // clock() counts processor time, not elapsed time. A loop that polled through the wait of about
  // 0.4 seconds would use far more than the 0.15 allowed below; a sleeping one uses next to
  // nothing.
  const std::clock_t cpu_before = std::clock();
  EXPECT_EQ(Play({Down('A'), Up('A'), 0}), BREVO_CUT_SHORT);
  const double cpu_seconds = static_cast<double>(std::clock() - cpu_before) / CLOCKS_PER_SEC;
  int exit_code = -1;
  EXPECT_TRUE(platform::process::Wait(poster, 5000, &exit_code));
  EXPECT_EQ(exit_code, 0);
  EXPECT_LT(cpu_seconds, 0.15);
}

TEST_F(BrevodllTest, APlaybackOfAnotherProcessOfTheSessionRefusesOurs) {
  // This must be the very name the library locks for the session. Holding it in this process
  // stands in for another process that is playing.
  const std::string name = "brevodll-playback-" + input::SessionName();
  std::unique_ptr<platform::instance::InstanceLock> other;
  std::string error;
  ASSERT_EQ(platform::instance::InstanceLock::Acquire(name, &other, &error),
            platform::instance::InstanceLock::Result::kAcquired)
      << error;
  EXPECT_EQ(Play({Down('A'), Up('A'), 0}), BREVO_NOT_PLAYED);
  EXPECT_TRUE(keys_.empty());
  EXPECT_TRUE(CurrentLibrary().PlaybackDone);
  // A holder that dies, however it dies, leaves the guard free.
  const std::string path = platform::ipc::RuntimeDirectoryPath() + "/" + name + ".instance";
  // The lock has to be free again, or the flock command below would wait for it.
  other.reset();
  // flock -o: the command does not inherit the lock, so only the killed holder has it.
  EXPECT_EQ(platform::process::Run("flock", {"-o", path, "sh", "-c", "kill -KILL $PPID"}), 128 + 9);
  EXPECT_EQ(Play({Down('A'), Up('A'), 0}), BREVO_PLAYED);
  EXPECT_EQ(keys_, (Lines{"down A", "up A"}));
}

// A keyboard the library cannot use, as the X11 back end is without a display.
class NoDisplayBackend : public input::Backend {
 public:
  std::string Name() const override { return "none"; }
  platform::Status Available() const override { return platform::Status::Failure("no X display"); }
  bool Poll() override { return false; }
  int PollIntervalMs() const override { return -1; }
  bool PlayKey(const input::KeyEvent&) override { return true; }
  void StateReplaced(const input::KeyboardState&, const input::KeyboardState&) override {}
  void PlaybackChanged(bool) override {}
};

TEST_F(BrevodllTest, WithoutAKeyboardTheLibrarySaysWhyOnceAndRefusesToPlay) {
  // SetUp has already loaded the library on the simulated keyboard, so it is unloaded and reset
  // before LIBMAIN runs again on the new back end.
  WEP(0);
  input::UseBackend(std::make_unique<NoDisplayBackend>());
  ResetLibraryState();
  testing::internal::CaptureStderr();
  // Loading succeeds even without a keyboard; only the functions that need one are refused.
  EXPECT_EQ(LIBMAIN(1, 0, 0, ""), 1);
  std::vector<uint32_t> keys = {Down('A'), Up('A'), 0};
  EXPECT_EQ(SENDVIRTUALKEYARRAY(keys.data()), BREVO_NOT_PLAYED);
  EXPECT_EQ(SENDVIRTUALKEYARRAY(keys.data()), BREVO_NOT_PLAYED);
  const std::string said = testing::internal::GetCapturedStderr();
  // Two refused calls produce one line about playing, so the second is silent. The first line
  // comes from LIBMAIN.
  EXPECT_EQ(said,
            "libbrevodll: no hot key and no key playback: no X display\n"
            "libbrevodll: cannot play keys: no X display\n");
  EXPECT_TRUE(CurrentLibrary().PlaybackDone);
  input::UseBackend(nullptr);
}

TEST_F(BrevodllTest, WepRemovesTheKeyboardHookAndLibmainInstallsItOnce) {
  SETINTERCEPTWINDOW(intercept_);
  EXPECT_EQ(LIBMAIN(1, 0, 0, ""), 1);  // a second call installs no second hook
  // One WEP has to undo both LIBMAIN calls. A second hook would survive it and still take the T,
  // and then fewer than six keys would arrive below.
  EXPECT_EQ(WEP(0), 1);
  input::SimulateChord({input::kVkControl, input::kVkMenu, 'T'});
  Drain();
  EXPECT_TRUE(commands_.empty());
  EXPECT_EQ(keys_.size(), 6u);
  // Unloading twice is allowed and still reports 1; TearDown calls it once more.
  EXPECT_EQ(WEP(0), 1);
}

}  // namespace
}  // namespace hooklib
