#include "platform/ui/input.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::input {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseBackend(nullptr);
    ResetInput();
    SetKeySink([this](const KeyEvent& event) { sunk_.push_back(event); });
  }
  void TearDown() override { ResetInput(); }

  // The keys that reached the sink, as "down A", "sysup T", ...
  std::vector<std::string> Sunk() const {
    std::vector<std::string> lines;
    for (const KeyEvent& event : sunk_) {
      std::string line;
      switch (event.message) {
        case kWmKeyDown:
          line = "down ";
          break;
        case kWmKeyUp:
          line = "up ";
          break;
        case kWmSysKeyDown:
          line = "sysdown ";
          break;
        case kWmSysKeyUp:
          line = "sysup ";
          break;
        default:
          line = "? ";
          break;
      }
      if (event.vk >= 0x30 && event.vk <= 0x5A) {
        line += static_cast<char>(event.vk);
      } else {
        line += "0x" + std::to_string(event.vk);
      }
      if (event.origin == KeyOrigin::kPlayed) {
        line += " played";
      }
      lines.push_back(line);
    }
    return lines;
  }

  std::vector<KeyEvent> sunk_;
};

using Lines = std::vector<std::string>;

TEST_F(InputTest, TheNewestHookIsCalledFirstAndPassesOnThroughCallNextHookEx) {
  std::vector<std::string> calls;
  Hhook older = kNoHook;
  Hhook newer = kNoHook;
  older = SetWindowsHookEx(kWhKeyboard, [&](int code, uintptr_t wparam, intptr_t lparam) {
    calls.push_back("older " + std::to_string(wparam));
    return CallNextHookEx(older, code, wparam, lparam);
  });
  newer = SetWindowsHookEx(kWhKeyboard, [&](int code, uintptr_t wparam, intptr_t lparam) {
    calls.push_back("newer " + std::to_string(wparam));
    return CallNextHookEx(newer, code, wparam, lparam);
  });
  ASSERT_NE(older, kNoHook);
  ASSERT_NE(newer, older);
  EXPECT_TRUE(SimulateKey('A', true));
  EXPECT_EQ(calls, (Lines{"newer 65", "older 65"}));
  EXPECT_EQ(Sunk(), (Lines{"down A"}));

  EXPECT_TRUE(UnhookWindowsHookEx(newer));
  EXPECT_FALSE(UnhookWindowsHookEx(newer));
  calls.clear();
  SimulateKey('A', false);
  EXPECT_EQ(calls, (Lines{"older 65"}));
  EXPECT_EQ(SetWindowsHookEx(3, [](int, uintptr_t, intptr_t) { return intptr_t{0}; }), kNoHook);
  EXPECT_EQ(SetWindowsHookEx(kWhKeyboard, nullptr), kNoHook);
}

TEST_F(InputTest, ASwallowedKeyReachesNeitherTheSinkNorTheKeyboardState) {
  SetWindowsHookEx(kWhKeyboard,
                   [](int, uintptr_t wparam, intptr_t) { return intptr_t{wparam == 'X' ? 1 : 0}; });
  EXPECT_FALSE(SimulateKey('X', true));
  EXPECT_TRUE(SimulateKey('Y', true));
  EXPECT_EQ(Sunk(), (Lines{"down Y"}));
  EXPECT_EQ(GetKeyState('X'), 0);
  EXPECT_LT(GetKeyState('Y'), 0);
  // The keyboard itself holds both keys.
  EXPECT_LT(GetAsyncKeyState('X'), 0);
}

TEST_F(InputTest, AHookMayRemoveItselfAndStillPassItsCallOn) {
  std::vector<std::string> calls;
  SetWindowsHookEx(kWhKeyboard, [&](int, uintptr_t, intptr_t) {
    calls.push_back("oldest");
    return intptr_t{0};
  });
  Hhook self = kNoHook;
  self = SetWindowsHookEx(kWhKeyboard, [&](int code, uintptr_t wparam, intptr_t lparam) {
    calls.push_back("once");
    UnhookWindowsHookEx(self);
    return CallNextHookEx(self, code, wparam, lparam);
  });
  SimulateKey('A', true);
  SimulateKey('A', false);
  EXPECT_EQ(calls, (Lines{"once", "oldest", "oldest"}));
}

TEST_F(InputTest, DesktopKeysAreSeenByTheHooksButNotHandedToTheSink) {
  int seen = 0;
  SetWindowsHookEx(kWhKeyboard, [&](int, uintptr_t, intptr_t) {
    ++seen;
    return intptr_t{0};
  });
  EXPECT_TRUE(SubmitKeyEvent(MakeKeyEvent(kVkControl, true, KeyOrigin::kDesktop)));
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(sunk_.empty());
  EXPECT_LT(GetKeyState(kVkControl), 0);
}

TEST_F(InputTest, KeyMessagesFollowTheModifiersHeld) {
  struct Case {
    std::vector<uint16_t> held;
    uint16_t vk;
    bool down;
    uint32_t message;
    uint32_t bits;  // of kKeyDataAltDown, kKeyDataWasDown, kKeyDataReleased
  };
  const Case kCases[] = {
      {{}, 'T', true, kWmKeyDown, 0},
      {{}, 'T', false, kWmKeyUp, kKeyDataReleased},
      {{'T'}, 'T', true, kWmKeyDown, kKeyDataWasDown},
      {{}, kVkMenu, true, kWmSysKeyDown, kKeyDataAltDown},
      {{kVkMenu}, 'T', true, kWmSysKeyDown, kKeyDataAltDown},
      {{kVkMenu}, 'T', false, kWmSysKeyUp, kKeyDataAltDown | kKeyDataReleased},
      {{kVkControl, kVkMenu}, 'T', true, kWmKeyDown, kKeyDataAltDown},
      {{kVkControl}, 'T', true, kWmKeyDown, 0},
      {{}, kVkF1 + 9, true, kWmSysKeyDown, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "vk " << c.vk << " held " << c.held.size());
    ResetInput();
    for (const uint16_t vk : c.held) {
      SimulateKey(vk, true);
    }
    const KeyEvent event = MakeKeyEvent(c.vk, c.down);
    EXPECT_EQ(event.message, c.message);
    EXPECT_EQ(event.key_data & (kKeyDataAltDown | kKeyDataWasDown | kKeyDataReleased), c.bits);
    EXPECT_EQ(event.key_data & 0xFFFF, 1u);
    EXPECT_EQ(ScanCodeOfKeyData(event.key_data), MapVirtualKey(c.vk, kMapVkToScanCode));
  }
}

TEST_F(InputTest, CapsLockTogglesOnEachPressAndIsDownOnlyWhileHeld) {
  EXPECT_EQ(GetKeyState(kVkCapital), 0);
  SimulateKey(kVkCapital, true);
  EXPECT_EQ(GetKeyState(kVkCapital), static_cast<int16_t>(0xFF81));
  SimulateKey(kVkCapital, true);  // an auto-repeat does not toggle again
  SimulateKey(kVkCapital, false);
  EXPECT_EQ(GetKeyState(kVkCapital), 1);
  SimulateKey(kVkCapital, true);
  SimulateKey(kVkCapital, false);
  EXPECT_EQ(GetKeyState(kVkCapital), 0);
  EXPECT_EQ(GetKeyState(-1), 0);
  EXPECT_EQ(GetKeyState(256), 0);
}

TEST_F(InputTest, SetKeyboardStateReplacesWhatGetKeyStateSeesButNotTheKeyboard) {
  SimulateKey(kVkControl, true);
  uint8_t saved[256];
  GetKeyboardState(saved);
  EXPECT_EQ(saved[kVkControl], kKeyDown | kKeyToggled);
  uint8_t clean[256] = {};
  clean[kVkCapital] = kKeyToggled;
  SetKeyboardState(clean);
  EXPECT_EQ(GetKeyState(kVkControl), 0);
  EXPECT_EQ(GetKeyState(kVkCapital), 1);
  EXPECT_LT(GetAsyncKeyState(kVkControl), 0);
  SetKeyboardState(saved);
  EXPECT_LT(GetKeyState(kVkControl), 0);
}

TEST(MapVirtualKey, MapsKeysToScanCodesAndCharactersBothWays) {
  struct Case {
    unsigned vk;
    unsigned scan_code;
    unsigned character;
  };
  const Case kCases[] = {
      {'T', 0x14, 'T'},          {'A', 0x1E, 'A'},        {'1', 0x02, '1'},
      {'0', 0x0B, '0'},          {kVkReturn, 0x1C, 0x0D}, {kVkSpace, 0x39, ' '},
      {kVkShift, 0x2A, 0},       {kVkControl, 0x1D, 0},   {kVkMenu, 0x38, 0},
      {kVkBack, 0x0E, 0x08},     {kVkTab, 0x0F, 0x09},    {kVkOemComma, 0x33, ','},
      {kVkOemPeriod, 0x34, '.'}, {kVkOem7, 0x28, '\''},   {kVkLeft, 0x4B, 0},
      {kVkCapital, 0x3A, 0},     {kVkF1, 0x3B, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.vk);
    EXPECT_EQ(MapVirtualKey(c.vk, kMapVkToScanCode), c.scan_code);
    EXPECT_EQ(MapVirtualKey(c.scan_code, kMapScanCodeToVk), c.vk);
    EXPECT_EQ(MapVirtualKey(c.vk, kMapVkToChar), c.character);
  }
  // Where the numeric pad shares a scan code, the scan code names the cursor key.
  EXPECT_EQ(MapVirtualKey(kVkNumpad0 + 4, kMapVkToScanCode), 0x4Bu);
  EXPECT_EQ(MapVirtualKey(0x4B, kMapScanCodeToVk), kVkLeft);
  EXPECT_EQ(MapVirtualKey(0xE7, kMapVkToScanCode), 0u);
  EXPECT_EQ(MapVirtualKey('A', 7), 0u);
}

TEST(TickCount, NeverGoesBackwards) {
  const uint32_t first = GetTickCount();
  uint32_t last = first;
  for (int i = 0; i < 1000; ++i) {
    const uint32_t now = GetTickCount();
    ASSERT_GE(now, last);
    last = now;
  }
}

// A journal playback hook of the kind the hook library installs: plays `events` in order and
// removes itself after the last.
class PlaybackTest : public InputTest {
 protected:
  void Play(std::vector<EventMessage> events) {
    events_ = std::move(events);
    next_ = 0;
    hook_ = SetWindowsHookEx(kWhJournalPlayback,
                             [this](int code, uintptr_t wparam, intptr_t lparam) -> intptr_t {
                               codes_.push_back(code);
                               if (code == kHcGetNext) {
                                 EventMessage* record = reinterpret_cast<EventMessage*>(lparam);
                                 *record = events_[next_];
                                 record->time = GetTickCount();
                                 return 0;
                               }
                               if (code == kHcSkip) {
                                 if (++next_ == events_.size()) {
                                   UnhookWindowsHookEx(hook_);
                                 }
                                 return 0;
                               }
                               return CallNextHookEx(hook_, code, wparam, lparam);
                             });
  }
  static EventMessage Key(uint32_t message, uint16_t vk) {
    return EventMessage{message, vk | (MapVirtualKey(vk, kMapVkToScanCode) << 8), 1, 0};
  }
  void RunToEnd() {
    for (int turn = 0; turn < 100 && PlaybackHookInstalled(); ++turn) {
      PumpInput();
    }
  }

  std::vector<EventMessage> events_;
  size_t next_ = 0;
  Hhook hook_ = kNoHook;
  std::vector<int> codes_;
};

TEST_F(PlaybackTest, EachEventIsAskedForSeveralTimesThenSkippedAndPassesTheKeyboardHooks) {
  std::vector<uintptr_t> hooked;
  SetWindowsHookEx(kWhKeyboard, [&](int, uintptr_t wparam, intptr_t) {
    hooked.push_back(wparam);
    return intptr_t{0};
  });
  SetAsksPerEvent(2);
  Play({Key(kWmKeyDown, 'H'), Key(kWmKeyUp, 'H'), Key(kWmSysKeyDown, 'I')});
  EXPECT_EQ(MillisecondsUntilInput(), 0);
  RunToEnd();
  EXPECT_FALSE(PlaybackHookInstalled());
  EXPECT_EQ(codes_, (std::vector<int>{1, 1, 2, 1, 1, 2, 1, 1, 2}));
  EXPECT_EQ(Sunk(), (Lines{"down H played", "up H played", "sysdown I played"}));
  EXPECT_EQ(hooked, (std::vector<uintptr_t>{'H', 'H', 'I'}));
  EXPECT_EQ(ScanCodeOfKeyData(sunk_[0].key_data), 0x23u);
  EXPECT_NE(sunk_[1].key_data & kKeyDataReleased, 0u);
  EXPECT_NE(sunk_[2].key_data & kKeyDataAltDown, 0u);
  EXPECT_EQ(MillisecondsUntilInput(), -1);
}

TEST_F(PlaybackTest, TheKeyboardIsHeldBackDuringAPlaybackButItsKeysAreStillKnown) {
  Play({Key(kWmKeyDown, 'A'), Key(kWmKeyUp, 'A')});
  EXPECT_FALSE(SimulateKey(kVkControl, true));
  EXPECT_TRUE(sunk_.empty());
  EXPECT_EQ(GetKeyState(kVkControl), 0);
  EXPECT_LT(GetAsyncKeyState(kVkControl), 0);
  RunToEnd();
  EXPECT_EQ(Sunk(), (Lines{"down A played", "up A played"}));
  EXPECT_TRUE(SimulateKey('B', true));
}

TEST_F(PlaybackTest, ASystemModalDialogPausesThePlaybackAndTellsTheHook) {
  Play({Key(kWmKeyDown, 'A'), Key(kWmKeyUp, 'A')});
  SetAsksPerEvent(1);
  PumpInput();
  OpenSystemModalDialog();
  EXPECT_EQ(MillisecondsUntilInput(), -1);
  EXPECT_FALSE(PumpInput());
  CloseSystemModalDialog();
  EXPECT_EQ(codes_, (std::vector<int>{1, 2, 4, 5}));
  RunToEnd();
  EXPECT_EQ(Sunk(), (Lines{"down A played", "up A played"}));
}

TEST_F(PlaybackTest, AHookThatAsksToWaitIsAskedAgainWhenTheTimeHasCome) {
  int asks = 0;
  Hhook hook = kNoHook;
  hook = SetWindowsHookEx(kWhJournalPlayback, [&](int code, uintptr_t, intptr_t lparam) {
    if (code == kHcGetNext) {
      *reinterpret_cast<EventMessage*>(lparam) = Key(kWmKeyDown, 'A');
      return intptr_t{++asks == 1 ? 30 : 0};
    }
    if (code == kHcSkip) {
      UnhookWindowsHookEx(hook);
    }
    return intptr_t{0};
  });
  SetAsksPerEvent(1);
  EXPECT_FALSE(PumpInput());
  const int wait_ms = MillisecondsUntilInput();
  EXPECT_GT(wait_ms, 0);
  EXPECT_LE(wait_ms, 30);
  EXPECT_FALSE(PumpInput());
  EXPECT_TRUE(sunk_.empty());
  const uint32_t until = GetTickCount() + 31;
  while (GetTickCount() < until) {
  }
  EXPECT_TRUE(PumpInput());
  EXPECT_EQ(Sunk(), (Lines{"down A played"}));
}

// A back end that types played keys elsewhere and records what it is told.
class RecordingBackend : public Backend {
 public:
  explicit RecordingBackend(std::vector<std::string>* log) : log_(log) {}
  std::string Name() const override { return "recording"; }
  Status Available() const override { return Status::Failure("no display"); }
  bool Poll() override { return false; }
  int PollIntervalMs() const override { return 20; }
  bool PlayKey(const KeyEvent& event) override {
    log_->push_back("play " + std::to_string(event.vk));
    return true;
  }
  void StateReplaced(const KeyboardState& before, const KeyboardState& after) override {
    log_->push_back("state " + std::to_string(before[kVkControl]) + " -> " +
                    std::to_string(after[kVkControl]));
  }
  void PlaybackChanged(bool installed) override {
    log_->push_back(installed ? "playback on" : "playback off");
  }

 private:
  std::vector<std::string>* log_;
};

TEST_F(PlaybackTest, ABackEndMayTakeThePlayedKeysAndIsToldOfStateAndPlayback) {
  std::vector<std::string> log;
  UseBackend(std::make_unique<RecordingBackend>(&log));
  EXPECT_EQ(CurrentBackendName(), "recording");
  const Status available = InputAvailable();
  EXPECT_FALSE(available.ok());
  EXPECT_EQ(available.message(), "no display");
  SimulateKey(kVkControl, true);
  uint8_t clean[256] = {};
  SetKeyboardState(clean);
  sunk_.clear();
  SetAsksPerEvent(1);
  Play({Key(kWmKeyDown, 'A')});
  EXPECT_EQ(MillisecondsUntilInput(), 0);
  RunToEnd();
  EXPECT_TRUE(sunk_.empty());
  EXPECT_EQ(log, (Lines{"state 129 -> 0", "playback on", "play 65", "playback off"}));
  EXPECT_EQ(MillisecondsUntilInput(), 20);
  UseBackend(nullptr);
  EXPECT_EQ(CurrentBackendName(), "simulated");
}

}  // namespace
}  // namespace platform::input
