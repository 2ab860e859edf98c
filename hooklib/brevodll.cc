#include "hooklib/brevodll.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <type_traits>

#include "hooklib/library_state.h"
#include "platform/input.h"
#include "platform/single_instance.h"
#include "platform/ui.h"

namespace hooklib {
namespace {

namespace input = platform::input;
namespace ui = platform::ui;

constexpr uintptr_t kHotKeyCommand = BREVO_HOT_KEY_COMMAND;
constexpr size_t kMaxKeys = BREVO_MAX_KEYS;
// Messages dispatched in one turn of the waiting loop before the playback gets its next turn,
// so that a flood of messages cannot stall the keys.
constexpr int kMessagesPerTurn = 64;

// The library has no window of its own: what the user must know goes to standard error, each
// distinct reason once, so that a front end calling in a loop does not flood it.
void Say(const std::string& reason) {
  static std::set<std::string> said;
  if (said.insert(reason).second) {
    std::fprintf(stderr, "libbrevodll: %s\n", reason.c_str());
  }
}

intptr_t CallJournalHook(int code, uintptr_t wparam, intptr_t lparam) {
  if (lparam == 0) {
    return JOURNALPLAYBACKHOOK(static_cast<int16_t>(code), static_cast<uint16_t>(wparam), nullptr);
  }
  // The platform's record and the exported one are different types: copy field by field.
  input::EventMessage* platform_record = reinterpret_cast<input::EventMessage*>(lparam);
  BREVO_EVENTMSG record = {platform_record->message, platform_record->param_low,
                           platform_record->param_high, platform_record->time};
  const int32_t result =
      JOURNALPLAYBACKHOOK(static_cast<int16_t>(code), static_cast<uint16_t>(wparam), &record);
  *platform_record = {record.message, record.param_low, record.param_high, record.time};
  return result;
}

intptr_t CallKeyboardHook(int code, uintptr_t wparam, intptr_t lparam) {
  return KEYBOARDHOOK(static_cast<int16_t>(code), static_cast<uint16_t>(wparam),
                      static_cast<int32_t>(lparam));
}

void EndPlayback() {
  LibraryState& state = CurrentLibrary();
  input::UnhookWindowsHookEx(state.PlaybackHook);
  state.PlaybackHook = input::kNoHook;
  state.PlaybackDone = true;
}

// Keeps the caller's messages flowing and lets the system play, waiting (not spinning) while
// neither has anything to do.
void WaitForPlayback() {
  LibraryState& state = CurrentLibrary();
  while (!state.PlaybackDone) {
    ui::Message message;
    int dispatched = 0;
    while (dispatched < kMessagesPerTurn && !state.PlaybackDone && ui::PeekMessage(&message)) {
      ui::TranslateMessage(message);
      ui::DispatchMessage(message);
      ++dispatched;
    }
    if (state.PlaybackDone) {
      break;
    }
    if (!input::PlaybackHookInstalled()) {
      // Our hook was taken away from outside: nothing will end the playback any more.
      state.PlaybackHook = input::kNoHook;
      state.PlaybackDone = true;
      state.cut_short = true;
      break;
    }
    // The window system's events too: its windows keep painting while the keys are played.
    if (!ui::PumpEvents() && dispatched == 0) {
      ui::WaitMessage(input::MillisecondsUntilInput());
    }
  }
}

// The saved state, but with each key down only if the user still holds it: a Ctrl or Alt
// released while the playback ran must not stay down for the application.
void RestoreKeyboardState(const uint8_t saved[256]) {
  uint8_t restored[256];
  for (int vk = 0; vk < 256; ++vk) {
    restored[vk] = static_cast<uint8_t>(saved[vk] & ~input::kKeyDown);
    if (input::GetAsyncKeyState(vk) < 0) {
      restored[vk] |= input::kKeyDown;
    }
  }
  input::SetKeyboardState(restored);
}

}  // namespace

LibraryState& CurrentLibrary() {
  // Trivially destructible, so it is never destroyed: the loader may call WEP at any moment of
  // the program's exit.
  static_assert(std::is_trivially_destructible_v<LibraryState>);
  static LibraryState state;
  return state;
}

void ResetLibraryState() {
  CurrentLibrary() = LibraryState{};
}

void LoadNextKey() {
  LibraryState& state = CurrentLibrary();
  const uint32_t key = state.KeyTable[state.KeyIndex];
  ++state.KeyIndex;
  state.CurrentKey = static_cast<uint16_t>(key & 0xFFFF);
  state.CurrentDown = (key & BREVO_KEY_DOWN) != 0;
  state.CurrentSystem = (key & BREVO_KEY_SYSTEM) != 0;
}

}  // namespace hooklib

using hooklib::CurrentLibrary;
using hooklib::LibraryState;
namespace input = platform::input;
namespace ui = platform::ui;

extern "C" int32_t JOURNALPLAYBACKHOOK(int16_t code, uint16_t wparam,
                                       struct BREVO_EVENTMSG* record) {
  LibraryState& state = CurrentLibrary();
  switch (code) {
    case input::kHcGetNext: {
      if (record == nullptr) {
        return 0;
      }
      if (state.CurrentDown) {
        record->message = state.CurrentSystem ? input::kWmSysKeyDown : input::kWmKeyDown;
      } else {
        record->message = state.CurrentSystem ? input::kWmSysKeyUp : input::kWmKeyUp;
      }
      const unsigned scan_code = input::MapVirtualKey(state.CurrentKey, input::kMapVkToScanCode);
      record->param_low = ((scan_code & 0xFF) << 8) | (state.CurrentKey & 0xFF);
      record->param_high = 1;
      record->time = input::GetTickCount();
      return 0;
    }
    case input::kHcSkip:
      if (state.KeyIndex < state.KeyCount) {
        hooklib::LoadNextKey();
      } else {
        hooklib::EndPlayback();
      }
      return 0;
    case input::kHcSysModalOff: {
      const input::Hhook hook = state.PlaybackHook;
      if (!state.PlaybackDone) {
        state.cut_short = true;
      }
      hooklib::EndPlayback();
      return static_cast<int32_t>(
          input::CallNextHookEx(hook, code, wparam, reinterpret_cast<intptr_t>(record)));
    }
    default:
      return static_cast<int32_t>(input::CallNextHookEx(state.PlaybackHook, code, wparam,
                                                        reinterpret_cast<intptr_t>(record)));
  }
}

extern "C" int32_t KEYBOARDHOOK(int16_t code, uint16_t vk, int32_t key_data) {
  LibraryState& state = CurrentLibrary();
  const uint32_t data = static_cast<uint32_t>(key_data);
  const bool is_hot_key =
      code == input::kHcAction && !state.PlaybackBusy && vk == input::kVkT &&
      input::GetKeyState(input::kVkControl) < 0 && (data & input::kKeyDataAltDown) != 0 &&
      state.InterceptWindow != ui::kNoWindow && ui::IsWindow(state.InterceptWindow);
  if (is_hot_key) {
    // One command per press: neither the release nor the auto-repeats of a held key count.
    if ((data & input::kKeyDataReleased) == 0 && (data & input::kKeyDataWasDown) == 0) {
      ui::PostMessage(state.InterceptWindow, ui::kWmCommand, hooklib::kHotKeyCommand, 0);
    }
    return 1;
  }
  return static_cast<int32_t>(input::CallNextHookEx(state.KeyboardHook, code, vk, key_data));
}

extern "C" int16_t SENDVIRTUALKEYARRAY(const uint32_t* keys) {
  LibraryState& state = CurrentLibrary();
  if (!state.PlaybackDone || keys == nullptr) {
    return BREVO_NOT_PLAYED;
  }
  // KeyTable holds 255 keys and the terminator; a longer array is refused whole rather than
  // cut, since a caller cannot tell a cut text from a typed one. Nothing past the 256th
  // element is read.
  size_t count = 0;
  while (count <= hooklib::kMaxKeys && keys[count] != 0) {
    ++count;
  }
  if (count > hooklib::kMaxKeys) {
    hooklib::Say("refused a key array of more than 255 keys");
    return BREVO_NOT_PLAYED;
  }
  std::string why;
  if (!input::InputAvailable(&why)) {
    hooklib::Say("cannot play keys: " + why);
    return BREVO_NOT_PLAYED;
  }
  // The session's guard: another process of this session may be playing.
  std::unique_ptr<platform::instance::InstanceLock> guard;
  switch (platform::instance::InstanceLock::Acquire("brevodll-playback-" + input::SessionName(),
                                                    &guard, &why)) {
    case platform::instance::InstanceLock::Result::kAcquired:
      break;
    case platform::instance::InstanceLock::Result::kAlreadyRunning:
      return BREVO_NOT_PLAYED;
    case platform::instance::InstanceLock::Result::kFailed:
      hooklib::Say("cannot play keys: " + why);
      return BREVO_NOT_PLAYED;
  }

  std::memcpy(state.KeyTable.data(), keys, (count + 1) * sizeof keys[0]);
  state.KeyCount = static_cast<uint8_t>(count);
  state.KeyIndex = 0;
  hooklib::LoadNextKey();
  state.cut_short = false;
  state.PlaybackHook = input::SetWindowsHookEx(input::kWhJournalPlayback, hooklib::CallJournalHook);
  if (state.PlaybackHook == input::kNoHook) {
    // Without the hook nothing would ever end the waiting loop.
    hooklib::Say("cannot install the journal playback hook");
    return BREVO_NOT_PLAYED;
  }
  uint8_t saved[256];
  input::GetKeyboardState(saved);
  input::SetKeyboardState(state.CleanKeyState.data());
  state.PlaybackDone = false;
  state.PlaybackBusy = true;
  hooklib::WaitForPlayback();
  state.PlaybackBusy = false;
  hooklib::RestoreKeyboardState(saved);
  return state.cut_short ? BREVO_CUT_SHORT : BREVO_PLAYED;
}

extern "C" uint32_t SETINTERCEPTWINDOW(uint32_t window) {
  CurrentLibrary().InterceptWindow = window;
  return window;
}

extern "C" int16_t WEP(int16_t /*exit_code*/) {
  LibraryState& state = CurrentLibrary();
  if (state.KeyboardHook != input::kNoHook) {
    input::UnhookWindowsHookEx(state.KeyboardHook);
    state.KeyboardHook = input::kNoHook;
  }
  if (state.hot_key_reserved) {
    input::ReleaseKeyChord(input::kVkT, input::kModControl | input::kModAlt);
    state.hot_key_reserved = false;
  }
  state.loaded = false;
  return 1;
}

extern "C" int16_t LIBMAIN(uint32_t instance, uint16_t /*data_segment*/, uint16_t /*heap_size*/,
                           const char* /*command_line*/) {
  LibraryState& state = CurrentLibrary();
  if (state.loaded) {
    return 1;
  }
  state.loaded = true;
  state.Instance = instance;
  // A local heap needs no unlocking here: the library allocates from the process's heap.
  state.KeyboardHook = input::SetWindowsHookEx(input::kWhKeyboard, hooklib::CallKeyboardHook);
  std::string why;
  if (!input::InputAvailable(&why)) {
    hooklib::Say("no hot key and no key playback: " + why);
  } else if (input::ReserveKeyChord(input::kVkT, input::kModControl | input::kModAlt, &why)) {
    state.hot_key_reserved = true;
  } else {
    hooklib::Say("Ctrl+Alt+T will reach the applications too: " + why);
  }
  return 1;
}
