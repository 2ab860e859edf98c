#include "platform/ui/input.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace platform::input {
namespace {

// Scan codes of the PC keyboard (set 1) and the unshifted characters of the US layout, by
// virtual-key code. Searched from the top for both directions, so where two keys share a scan
// code (the numeric pad and the cursor keys) the cursor key, listed first, is what a scan code
// maps back to.
struct KeyRow {
  uint16_t vk;
  uint8_t scan_code;
  char character;
};
// clang-format off
constexpr KeyRow kKeyRows[] = {
    {kVkEscape, 0x01, 0x1B}, {kVkBack, 0x0E, 0x08},   {kVkTab, 0x0F, 0x09},
    {kVkReturn, 0x1C, 0x0D}, {kVkControl, 0x1D, 0},   {kVkShift, 0x2A, 0},
    {kVkMenu, 0x38, 0},      {kVkSpace, 0x39, ' '},   {kVkCapital, 0x3A, 0},
    {kVkNumLock, 0x45, 0},   {kVkScroll, 0x46, 0},    {kVkPause, 0x45, 0},
    {kVkHome, 0x47, 0},      {kVkUp, 0x48, 0},        {kVkPrior, 0x49, 0},
    {kVkLeft, 0x4B, 0},      {kVkRight, 0x4D, 0},     {kVkEnd, 0x4F, 0},
    {kVkDown, 0x50, 0},      {kVkNext, 0x51, 0},      {kVkInsert, 0x52, 0},
    {kVkDelete, 0x53, 0},
    {'1', 0x02, '1'}, {'2', 0x03, '2'}, {'3', 0x04, '3'}, {'4', 0x05, '4'}, {'5', 0x06, '5'},
    {'6', 0x07, '6'}, {'7', 0x08, '7'}, {'8', 0x09, '8'}, {'9', 0x0A, '9'}, {'0', 0x0B, '0'},
    {'Q', 0x10, 'Q'}, {'W', 0x11, 'W'}, {'E', 0x12, 'E'}, {'R', 0x13, 'R'}, {'T', 0x14, 'T'},
    {'Y', 0x15, 'Y'}, {'U', 0x16, 'U'}, {'I', 0x17, 'I'}, {'O', 0x18, 'O'}, {'P', 0x19, 'P'},
    {'A', 0x1E, 'A'}, {'S', 0x1F, 'S'}, {'D', 0x20, 'D'}, {'F', 0x21, 'F'}, {'G', 0x22, 'G'},
    {'H', 0x23, 'H'}, {'J', 0x24, 'J'}, {'K', 0x25, 'K'}, {'L', 0x26, 'L'},
    {'Z', 0x2C, 'Z'}, {'X', 0x2D, 'X'}, {'C', 0x2E, 'C'}, {'V', 0x2F, 'V'}, {'B', 0x30, 'B'},
    {'N', 0x31, 'N'}, {'M', 0x32, 'M'},
    {kVkOemMinus, 0x0C, '-'}, {kVkOemPlus, 0x0D, '='},   {kVkOem4, 0x1A, '['},
    {kVkOem6, 0x1B, ']'},     {kVkOem1, 0x27, ';'},      {kVkOem7, 0x28, '\''},
    {kVkOem3, 0x29, '`'},     {kVkOem5, 0x2B, '\\'},     {kVkOemComma, 0x33, ','},
    {kVkOemPeriod, 0x34, '.'}, {kVkOem2, 0x35, '/'},
    {kVkMultiply, 0x37, '*'}, {kVkSubtract, 0x4A, '-'},  {kVkAdd, 0x4E, '+'},
    {kVkDivide, 0x35, '/'},   {kVkDecimal, 0x53, '.'},
    {kVkNumpad0 + 7, 0x47, '7'}, {kVkNumpad0 + 8, 0x48, '8'}, {kVkNumpad0 + 9, 0x49, '9'},
    {kVkNumpad0 + 4, 0x4B, '4'}, {kVkNumpad0 + 5, 0x4C, '5'}, {kVkNumpad0 + 6, 0x4D, '6'},
    {kVkNumpad0 + 1, 0x4F, '1'}, {kVkNumpad0 + 2, 0x50, '2'}, {kVkNumpad0 + 3, 0x51, '3'},
    {kVkNumpad0 + 0, 0x52, '0'},
    {kVkF1 + 0, 0x3B, 0}, {kVkF1 + 1, 0x3C, 0}, {kVkF1 + 2, 0x3D, 0}, {kVkF1 + 3, 0x3E, 0},
    {kVkF1 + 4, 0x3F, 0}, {kVkF1 + 5, 0x40, 0}, {kVkF1 + 6, 0x41, 0}, {kVkF1 + 7, 0x42, 0},
    {kVkF1 + 8, 0x43, 0}, {kVkF1 + 9, 0x44, 0}, {kVkF1 + 10, 0x57, 0}, {kVkF1 + 11, 0x58, 0},
};
// clang-format on

constexpr uint16_t kVkF10 = kVkF1 + 9;

struct Hook {
  Hhook handle = kNoHook;
  int type = 0;
  HookProc procedure;
  bool removed = false;  // unhooked while a hook call ran; erased when the calls are over
};

class SimulatedBackend : public Backend {
 public:
  std::string Name() const override { return "simulated"; }
  Status Available() const override { return Status::Ok(); }
  bool Poll() override { return false; }
  int PollIntervalMs() const override { return -1; }
  bool PlayKey(const KeyEvent& /*event*/) override { return false; }
  void StateReplaced(const KeyboardState& /*before*/, const KeyboardState& /*after*/) override {}
  void PlaybackChanged(bool /*installed*/) override {}
};

struct InputState {
  std::vector<Hook> hooks;  // newest first
  Hhook last_handle = kNoHook;
  int hook_calls_running = 0;
  KeyboardState keys{};      // what the hooks passed, or what SetKeyboardState set
  KeyboardState physical{};  // what the keyboard holds
  KeySink sink;
  std::unique_ptr<Backend> backend = std::make_unique<SimulatedBackend>();
  bool backend_chosen = false;  // UseBackend was called
  const void* library_driver = nullptr;
  bool system_modal_dialog = false;
  int asks_per_event = 3;
  bool playback_delayed = false;  // the hook asked to wait until playback_due_ms
  uint32_t playback_due_ms = 0;
};

// Never destroyed: a library unloaded at exit removes its hooks after the program's own
// static objects are gone.
InputState& State() {
  static InputState* const state = new InputState;
  return *state;
}

std::chrono::steady_clock::time_point StartTime() {
  static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  return start;
}

bool IsDown(const KeyboardState& state, uint16_t vk) {
  return vk < state.size() && (state[vk] & kKeyDown) != 0;
}

// The system flips a key's toggle bit on each press, not on the auto-repeats while it is held.
void ApplyKey(KeyboardState& state, uint16_t vk, bool down) {
  if (vk >= state.size()) {
    return;
  }
  if (down) {
    if ((state[vk] & kKeyDown) == 0) {
      state[vk] ^= kKeyToggled;
    }
    state[vk] |= kKeyDown;
  } else {
    state[vk] &= static_cast<uint8_t>(~kKeyDown);
  }
}

void EraseRemovedHooks() {
  InputState& state = State();
  if (state.hook_calls_running == 0) {
    std::erase_if(state.hooks, [](const Hook& hook) { return hook.removed; });
  }
}

// Calls the live hook of `type` at or after position `from`.
intptr_t CallChainFrom(size_t from, int type, int code, uintptr_t wparam, intptr_t lparam) {
  InputState& state = State();
  for (size_t index = from; index < state.hooks.size(); ++index) {
    const Hook& hook = state.hooks[index];
    if (hook.type != type || hook.removed) {
      continue;
    }
    // The procedure may install or remove hooks, which moves the vector: call a copy.
    HookProc procedure = hook.procedure;
    ++state.hook_calls_running;
    const intptr_t result = procedure(code, wparam, lparam);
    --state.hook_calls_running;
    EraseRemovedHooks();
    return result;
  }
  return 0;
}

intptr_t CallChain(int type, int code, uintptr_t wparam, intptr_t lparam) {
  return CallChainFrom(0, type, code, wparam, lparam);
}

void NotifyPlayback(bool was_installed) {
  const bool installed = PlaybackHookInstalled();
  if (installed != was_installed) {
    InputState& state = State();
    state.playback_delayed = false;
    state.backend->PlaybackChanged(installed);
  }
}

// Turns a journal record into the key event the system makes of it.
KeyEvent PlayedEvent(const EventMessage& record) {
  const KeyboardState& keys = State().keys;
  KeyEvent event;
  event.message = record.message;
  event.vk = static_cast<uint16_t>(record.param_low & 0xFF);
  event.origin = KeyOrigin::kPlayed;
  event.time_ms = record.time;
  const uint32_t repeat = std::max<uint32_t>(record.param_high & 0xFFFF, 1);
  const uint32_t scan_code = (record.param_low >> 8) & 0xFF;
  event.key_data = repeat | (scan_code << 16);
  if (record.message == kWmSysKeyDown || record.message == kWmSysKeyUp || IsDown(keys, kVkMenu)) {
    event.key_data |= kKeyDataAltDown;
  }
  if (IsDown(keys, event.vk)) {
    event.key_data |= kKeyDataWasDown;
  }
  if (!IsKeyDownMessage(record.message)) {
    event.key_data |= kKeyDataReleased;
  }
  return event;
}

bool PlayNextEvent() {
  InputState& state = State();
  const uint32_t now = GetTickCount();
  if (state.playback_delayed && static_cast<int32_t>(state.playback_due_ms - now) > 0) {
    return false;
  }
  EventMessage record;
  intptr_t delay_ms = 0;
  for (int ask = 0; ask < state.asks_per_event; ++ask) {
    record = EventMessage{};
    delay_ms = CallChain(kWhJournalPlayback, kHcGetNext, 0, reinterpret_cast<intptr_t>(&record));
    if (!PlaybackHookInstalled()) {
      return true;
    }
  }
  if (delay_ms > 0 && !state.playback_delayed) {
    state.playback_delayed = true;
    state.playback_due_ms = now + static_cast<uint32_t>(delay_ms);
    return false;
  }
  state.playback_delayed = false;
  if (IsKeyMessage(record.message)) {
    SubmitKeyEvent(PlayedEvent(record));
  }
  if (PlaybackHookInstalled()) {
    CallChain(kWhJournalPlayback, kHcSkip, 0, 0);
  }
  return true;
}

}  // namespace

bool IsKeyMessage(uint32_t message) {
  return message == kWmKeyDown || message == kWmKeyUp || message == kWmSysKeyDown ||
         message == kWmSysKeyUp;
}

bool IsKeyDownMessage(uint32_t message) {
  return message == kWmKeyDown || message == kWmSysKeyDown;
}

KeyEvent MakeKeyEvent(uint16_t vk, bool down, KeyOrigin origin) {
  const InputState& state = State();
  const KeyboardState& keys = origin == KeyOrigin::kPlayed ? state.keys : state.physical;
  const bool alt = IsDown(keys, kVkMenu) || (vk == kVkMenu && down);
  const bool ctrl = IsDown(keys, kVkControl) || (vk == kVkControl && down);
  const bool system = (alt && !ctrl) || vk == kVkF10;
  KeyEvent event;
  event.vk = vk;
  event.origin = origin;
  event.time_ms = GetTickCount();
  if (down) {
    event.message = system ? kWmSysKeyDown : kWmKeyDown;
  } else {
    event.message = system ? kWmSysKeyUp : kWmKeyUp;
  }
  event.key_data = 1 | (MapVirtualKey(vk, kMapVkToScanCode) << 16);
  if (alt) {
    event.key_data |= kKeyDataAltDown;
  }
  if (IsDown(keys, vk)) {
    event.key_data |= kKeyDataWasDown;
  }
  if (!down) {
    event.key_data |= kKeyDataReleased;
  }
  return event;
}

bool SubmitKeyEvent(const KeyEvent& event) {
  InputState& state = State();
  const bool down = IsKeyDownMessage(event.message);
  if (event.origin != KeyOrigin::kPlayed) {
    ApplyKey(state.physical, event.vk, down);
    if (PlaybackHookInstalled()) {
      return false;
    }
  }
  if (CallChain(kWhKeyboard, kHcAction, event.vk, static_cast<intptr_t>(event.key_data)) != 0) {
    return false;
  }
  ApplyKey(state.keys, event.vk, down);
  switch (event.origin) {
    case KeyOrigin::kPlayed:
      if (state.backend->PlayKey(event)) {
        break;
      }
      [[fallthrough]];
    case KeyOrigin::kDevice:
      if (state.sink) {
        // A copy: the sink may replace itself.
        KeySink sink = state.sink;
        sink(event);
      }
      break;
    case KeyOrigin::kDesktop:
      break;
  }
  return true;
}

void SetKeySink(KeySink sink) {
  State().sink = std::move(sink);
}

void GetKeyboardState(uint8_t state[256]) {
  std::copy(State().keys.begin(), State().keys.end(), state);
}

void SetKeyboardState(const uint8_t state[256]) {
  InputState& input = State();
  const KeyboardState before = input.keys;
  std::copy(state, state + 256, input.keys.begin());
  input.backend->StateReplaced(before, input.keys);
}

namespace {
int16_t KeyStateValue(const KeyboardState& state, int vk) {
  if (vk < 0 || vk >= static_cast<int>(state.size())) {
    return 0;
  }
  const uint8_t bits = state[static_cast<size_t>(vk)];
  return static_cast<int16_t>(((bits & kKeyDown) != 0 ? 0xFF80 : 0) | (bits & kKeyToggled));
}
}  // namespace

int16_t GetKeyState(int vk) {
  return KeyStateValue(State().keys, vk);
}

int16_t GetAsyncKeyState(int vk) {
  return KeyStateValue(State().physical, vk);
}

unsigned MapVirtualKey(unsigned code, unsigned map_type) {
  for (const KeyRow& row : kKeyRows) {
    switch (map_type) {
      case kMapVkToScanCode:
        if (row.vk == code) {
          return row.scan_code;
        }
        break;
      case kMapScanCodeToVk:
        if (row.scan_code == code) {
          return row.vk;
        }
        break;
      case kMapVkToChar:
        if (row.vk == code) {
          return static_cast<unsigned char>(row.character);
        }
        break;
      default:
        return 0;
    }
  }
  return 0;
}

uint32_t GetTickCount() {
  const auto elapsed = std::chrono::steady_clock::now() - StartTime();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

Hhook SetWindowsHookEx(int type, HookProc procedure) {
  if ((type != kWhKeyboard && type != kWhJournalPlayback) || !procedure) {
    return kNoHook;
  }
  InputState& state = State();
  const bool was_installed = PlaybackHookInstalled();
  Hook hook;
  hook.handle = ++state.last_handle;
  if (hook.handle == kNoHook) {
    hook.handle = ++state.last_handle;
  }
  hook.type = type;
  hook.procedure = std::move(procedure);
  state.hooks.insert(state.hooks.begin(), std::move(hook));
  NotifyPlayback(was_installed);
  return state.last_handle;
}

bool UnhookWindowsHookEx(Hhook handle) {
  InputState& state = State();
  const bool was_installed = PlaybackHookInstalled();
  for (Hook& hook : state.hooks) {
    if (hook.handle == handle && !hook.removed) {
      hook.removed = true;
      hook.procedure = nullptr;
      EraseRemovedHooks();
      NotifyPlayback(was_installed);
      return true;
    }
  }
  return false;
}

intptr_t CallNextHookEx(Hhook handle, int code, uintptr_t wparam, intptr_t lparam) {
  const std::vector<Hook>& hooks = State().hooks;
  // A hook that removed itself while it runs may still pass its call on: its place in the
  // chain is kept until the call is over.
  for (size_t index = 0; index < hooks.size(); ++index) {
    if (hooks[index].handle == handle) {
      return CallChainFrom(index + 1, hooks[index].type, code, wparam, lparam);
    }
  }
  return 0;
}

bool PlaybackHookInstalled() {
  return std::any_of(State().hooks.begin(), State().hooks.end(), [](const Hook& hook) {
    return hook.type == kWhJournalPlayback && !hook.removed;
  });
}

bool PumpInput() {
  InputState& state = State();
  bool worked = state.backend->Poll();
  if (PlaybackHookInstalled() && !state.system_modal_dialog) {
    worked = PlayNextEvent() || worked;
  }
  return worked;
}

int MillisecondsUntilInput() {
  const InputState& state = State();
  if (PlaybackHookInstalled() && !state.system_modal_dialog) {
    if (!state.playback_delayed) {
      return 0;
    }
    const int32_t left = static_cast<int32_t>(state.playback_due_ms - GetTickCount());
    const int poll = state.backend->PollIntervalMs();
    return poll < 0 ? std::max(left, 0) : std::clamp(left, 0, poll);
  }
  return state.backend->PollIntervalMs();
}

void ReportKeysHeld(const KeyboardState& held) {
  KeyboardState& physical = State().physical;
  for (size_t vk = 0; vk < physical.size(); ++vk) {
    physical[vk] = static_cast<uint8_t>((physical[vk] & ~kKeyDown) | (held[vk] & kKeyDown));
  }
}

void UseBackend(std::unique_ptr<Backend> backend) {
  InputState& state = State();
  state.backend_chosen = true;
  state.backend = backend ? std::move(backend) : std::make_unique<SimulatedBackend>();
  state.keys.fill(0);
  state.backend->InitialState(state.keys);
  state.physical = state.keys;
}

std::string CurrentBackendName() {
  return State().backend->Name();
}

bool BackendChosen() {
  return State().backend_chosen;
}

void SetLibraryDriver(const void* tag) {
  State().library_driver = tag;
}

const void* LibraryDriver() {
  return State().library_driver;
}

Status InputAvailable() {
  return State().backend->Available();
}

Status ReserveKeyChord(uint16_t vk, unsigned modifiers) {
  return State().backend->ReserveChord(vk, modifiers);
}

void ReleaseKeyChord(uint16_t vk, unsigned modifiers) {
  State().backend->ReleaseChord(vk, modifiers);
}

std::string SessionName() {
  return State().backend->SessionName();
}

bool SimulateKey(uint16_t vk, bool down) {
  return SubmitKeyEvent(MakeKeyEvent(vk, down));
}

void SimulateChord(std::initializer_list<uint16_t> keys) {
  for (const uint16_t vk : keys) {
    SimulateKey(vk, true);
  }
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) {
    SimulateKey(*it, false);
  }
}

void OpenSystemModalDialog() {
  InputState& state = State();
  if (state.system_modal_dialog) {
    return;
  }
  state.system_modal_dialog = true;
  CallChain(kWhJournalPlayback, kHcSysModalOn, 0, 0);
}

void CloseSystemModalDialog() {
  InputState& state = State();
  if (!state.system_modal_dialog) {
    return;
  }
  state.system_modal_dialog = false;
  CallChain(kWhJournalPlayback, kHcSysModalOff, 0, 0);
}

void SetAsksPerEvent(int asks) {
  State().asks_per_event = std::max(asks, 1);
}

void ResetInput() {
  InputState& state = State();
  const bool was_installed = PlaybackHookInstalled();
  state.hooks.clear();
  state.hook_calls_running = 0;
  state.sink = nullptr;
  state.keys.fill(0);
  state.physical.fill(0);
  state.system_modal_dialog = false;
  state.asks_per_event = 3;
  state.playback_delayed = false;
  if (was_installed) {
    state.backend->PlaybackChanged(false);
  }
}

}  // namespace platform::input
