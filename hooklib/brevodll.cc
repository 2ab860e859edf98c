#include "hooklib/brevodll.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <type_traits>

#include "hooklib/library_state.h"
#include "platform/ui/input.h"
#include "platform/ui/ipc.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/ui.h"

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
  static std::mutex& guard = *new std::mutex;
  static std::set<std::string>& said = *new std::set<std::string>;
  std::lock_guard<std::mutex> lock(guard);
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

// The window a front end without a window system of ours names: the window of this process
// whose entry in the runtime directory (docs/ipc.md) has `serial` as its SERIAL, as a front
// end in any language announces one. The socket's path, or empty when there is none.
std::string OwnWindowEndpoint(uint32_t serial) {
  platform::Result<std::string> found = platform::ipc::FindOwnEndpoint(serial);
  if (!found.ok()) {
    Say("cannot reach the intercept window: " + found.status().message());
    return {};
  }
  return std::move(*found);
}

// The thread of a library that drives the input itself. It holds `mutex` whenever it touches
// the window and input services, and the exports called from the program's threads take it
// too, so the services stay single-threaded as they are written.
struct InputThread {
  std::mutex mutex;
  std::condition_variable wake;  // work for the thread, or stop
  std::condition_variable done;  // a handed-over playback has ended
  std::thread thread;
  std::atomic<bool> running = false;  // read by the program's threads without the lock
  std::atomic<bool> handed_over = false;  // a caller waits for its playback
  bool stop = false;
  const uint32_t* keys = nullptr;  // a playback handed over, until `played`
  bool played = false;
  int16_t result = 0;
};

InputThread& Thread() {
  static InputThread& thread = *new InputThread;  // never destroyed: WEP may run at exit
  return thread;
}

// The longest wait between two looks at the display: the X11 back end asks for 10 ms.
constexpr int kLongestWaitMs = 20;

int16_t SendKeys(const uint32_t* keys);

void RunInputThread() {
  InputThread& thread = Thread();
  std::unique_lock<std::mutex> lock(thread.mutex);
  while (!thread.stop) {
    if (thread.keys != nullptr) {
      thread.result = SendKeys(thread.keys);
      thread.keys = nullptr;
      thread.played = true;
      thread.done.notify_all();
      continue;
    }
    // The thread is the program's message loop for the window system the library brought.
    bool busy = ui::PumpEvents();
    ui::Message message;
    while (ui::PeekMessage(&message)) {
      ui::TranslateMessage(message);
      ui::DispatchMessage(message);
      busy = true;
    }
    if (busy) {
      // More may be waiting; the program's threads still get their turn at the lock.
      lock.unlock();
      std::this_thread::yield();
      lock.lock();
      continue;
    }
    int wait = input::MillisecondsUntilInput();
    if (wait < 0 || wait > kLongestWaitMs) {
      wait = kLongestWaitMs;
    }
    thread.wake.wait_for(lock, std::chrono::milliseconds(wait));
  }
}

bool OnInputThread() {
  InputThread& thread = Thread();
  return thread.running && thread.thread.get_id() == std::this_thread::get_id();
}

}  // namespace

void StartInputThread() {
  InputThread& thread = Thread();
  if (thread.running) {
    return;
  }
  thread.stop = false;
  thread.running = true;
  thread.thread = std::thread(RunInputThread);
}

void StopInputThread() {
  InputThread& thread = Thread();
  if (!thread.running || OnInputThread()) {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(thread.mutex);
    thread.stop = true;
  }
  thread.wake.notify_all();
  thread.thread.join();
  thread.running = false;
  // A playback handed over and not yet begun ends unplayed.
  std::lock_guard<std::mutex> lock(thread.mutex);
  if (thread.keys != nullptr) {
    thread.keys = nullptr;
    thread.result = BREVO_NOT_PLAYED;
    thread.played = true;
    thread.done.notify_all();
  }
}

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
  const bool is_chord = code == input::kHcAction && !state.PlaybackBusy && vk == input::kVkT &&
                        input::GetKeyState(input::kVkControl) < 0 &&
                        (data & input::kKeyDataAltDown) != 0 &&
                        state.InterceptWindow != ui::kNoWindow;
  // A window of our window system, else one the program announced itself (docs/ipc.md).
  const bool ours = is_chord && ui::IsWindow(state.InterceptWindow);
  const std::string endpoint =
      is_chord && !ours ? hooklib::OwnWindowEndpoint(state.InterceptWindow) : std::string();
  if (ours || !endpoint.empty()) {
    // One command per press: neither the release nor the auto-repeats of a held key count.
    if ((data & input::kKeyDataReleased) == 0 && (data & input::kKeyDataWasDown) == 0) {
      if (ours) {
        ui::PostMessage(state.InterceptWindow, ui::kWmCommand, hooklib::kHotKeyCommand, 0);
      } else {
        // A window that has gone, or whose queue is full, misses this press as a window of
        // ours would: a key hook has nobody to tell.
        static_cast<void>(
            platform::ipc::Send(endpoint, {ui::kWmCommand, hooklib::kHotKeyCommand, 0}));
      }
    }
    return 1;
  }
  return static_cast<int32_t>(input::CallNextHookEx(state.KeyboardHook, code, vk, key_data));
}

extern "C" int16_t SENDVIRTUALKEYARRAY(const uint32_t* keys) {
  if (CurrentLibrary().stands_aside) {
    hooklib::Say("another copy of libbrevodll.so serves this program: use that one");
    return BREVO_NOT_PLAYED;
  }
  hooklib::InputThread& thread = hooklib::Thread();
  if (!thread.running || hooklib::OnInputThread()) {
    return hooklib::SendKeys(keys);
  }
  // A playback of another thread of the program runs or waits: refused at once, as the
  // library refuses a second call during a playback.
  if (thread.handed_over.exchange(true)) {
    return BREVO_NOT_PLAYED;
  }
  // The input thread plays them; this caller waits, as the system's caller waits in its loop.
  std::unique_lock<std::mutex> lock(thread.mutex);
  thread.keys = keys;
  thread.played = false;
  thread.wake.notify_all();
  thread.done.wait(lock, [&] { return thread.played; });
  const int16_t result = thread.result;
  thread.handed_over = false;
  return result;
}

namespace hooklib {
namespace {

int16_t SendKeys(const uint32_t* keys) {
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
  if (const platform::Status available = input::InputAvailable(); !available.ok()) {
    hooklib::Say("cannot play keys: " + available.message());
    return BREVO_NOT_PLAYED;
  }
  // The session's guard: another process of this session may be playing.
  std::unique_ptr<platform::instance::InstanceLock> guard;
  std::string why;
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

}  // namespace
}  // namespace hooklib

extern "C" uint32_t SETINTERCEPTWINDOW(uint32_t window) {
  hooklib::InputThread& thread = hooklib::Thread();
  std::unique_lock<std::mutex> lock(thread.mutex, std::defer_lock);
  if (thread.running && !hooklib::OnInputThread()) {
    lock.lock();
  }
  CurrentLibrary().InterceptWindow = window;
  return window;
}

extern "C" int16_t WEP(int16_t /*exit_code*/) {
  hooklib::StopInputThread();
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
  if (state.stands_aside) {
    // Its hooks would run on the other copy's thread, beside that copy's own.
    hooklib::Say("another copy of libbrevodll.so serves this program: this one stays idle");
    return 1;
  }
  state.loaded = true;
  state.Instance = instance;
  // A local heap needs no unlocking here: the library allocates from the process's heap.
  state.KeyboardHook = input::SetWindowsHookEx(input::kWhKeyboard, hooklib::CallKeyboardHook);
  if (const platform::Status available = input::InputAvailable(); !available.ok()) {
    hooklib::Say("no hot key and no key playback: " + available.message());
  } else if (const platform::Status reserved =
                 input::ReserveKeyChord(input::kVkT, input::kModControl | input::kModAlt);
             reserved.ok()) {
    state.hot_key_reserved = true;
  } else {
    hooklib::Say("Ctrl+Alt+T will reach the applications too: " + reserved.message());
  }
  if (state.drives_input && input::InputAvailable().ok()) {
    hooklib::StartInputThread();
  }
  return 1;
}
