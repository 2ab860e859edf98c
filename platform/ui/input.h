// The keyboard of the system's windowing platform: virtual-key codes, key messages, the keyboard
// state, the virtual-key to scan-code mapping, the tick count and the system hook chain
// (keyboard hooks and journal playback), under the names and numbers the system's programs use.
//
// Every key event enters through one door, SubmitKeyEvent, whatever its origin: a device (the
// terminal, the simulated keyboard of tests), a journal playback, or the desktop (a key that
// another application of an X11 session received). There the keyboard hooks see it and may
// swallow it; a key they pass changes the keyboard state and goes on to where keys of its
// origin go: device keys to the key sink that the window system registers (SetKeySink), played
// keys to the back end's playback destination (the key sink too, unless the back end types
// them into another application), desktop keys nowhere (they have reached their window).
//
// While a journal playback hook is installed, the system plays its events instead of the
// keyboard's: device and desktop keys then only change the physical key state
// (GetAsyncKeyState) and go no further, as the system ignores the keyboard during a playback.
//
// Two back ends: the simulated one (the default, everything in memory; tests drive it with
// SimulateKey and the system-modal dialog below) and X11 (platform/x11/x11_input.h).
//
// Single-threaded: call everything from one thread. Hook procedures may install and remove
// hooks, and submit keys, from inside a call.
#ifndef PLATFORM_UI_INPUT_H_
#define PLATFORM_UI_INPUT_H_

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform::input {

// --- Virtual-key codes ----------------------------------------------------------------------
// The letters and digits are their upper-case ASCII codes ('A' 0x41, '0' 0x30); the
// punctuation keys are those of the US keyboard.

// clang-format off
inline constexpr uint16_t kVkBack      = 0x08;
inline constexpr uint16_t kVkTab       = 0x09;
inline constexpr uint16_t kVkReturn    = 0x0D;
inline constexpr uint16_t kVkShift     = 0x10;
inline constexpr uint16_t kVkControl   = 0x11;
inline constexpr uint16_t kVkMenu      = 0x12;  // Alt
inline constexpr uint16_t kVkPause     = 0x13;
inline constexpr uint16_t kVkCapital   = 0x14;  // Caps Lock
inline constexpr uint16_t kVkEscape    = 0x1B;
inline constexpr uint16_t kVkSpace     = 0x20;
inline constexpr uint16_t kVkPrior     = 0x21;  // Page Up
inline constexpr uint16_t kVkNext      = 0x22;  // Page Down
inline constexpr uint16_t kVkEnd       = 0x23;
inline constexpr uint16_t kVkHome      = 0x24;
inline constexpr uint16_t kVkLeft      = 0x25;
inline constexpr uint16_t kVkUp        = 0x26;
inline constexpr uint16_t kVkRight     = 0x27;
inline constexpr uint16_t kVkDown      = 0x28;
inline constexpr uint16_t kVkInsert    = 0x2D;
inline constexpr uint16_t kVkDelete    = 0x2E;
inline constexpr uint16_t kVk0         = 0x30;  // to 0x39 '9'
inline constexpr uint16_t kVkA         = 0x41;  // to 0x5A 'Z'
inline constexpr uint16_t kVkT         = 0x54;
inline constexpr uint16_t kVkNumpad0   = 0x60;  // to 0x69 numpad 9
inline constexpr uint16_t kVkMultiply  = 0x6A;
inline constexpr uint16_t kVkAdd       = 0x6B;
inline constexpr uint16_t kVkSubtract  = 0x6D;
inline constexpr uint16_t kVkDecimal   = 0x6E;
inline constexpr uint16_t kVkDivide    = 0x6F;
inline constexpr uint16_t kVkF1        = 0x70;  // to 0x7B F12
inline constexpr uint16_t kVkNumLock   = 0x90;
inline constexpr uint16_t kVkScroll    = 0x91;  // Scroll Lock
inline constexpr uint16_t kVkOem1      = 0xBA;  // ; :
inline constexpr uint16_t kVkOemPlus   = 0xBB;  // = +
inline constexpr uint16_t kVkOemComma  = 0xBC;  // , <
inline constexpr uint16_t kVkOemMinus  = 0xBD;  // - _
inline constexpr uint16_t kVkOemPeriod = 0xBE;  // . >
inline constexpr uint16_t kVkOem2      = 0xBF;  // / ?
inline constexpr uint16_t kVkOem3      = 0xC0;  // ` ~
inline constexpr uint16_t kVkOem4      = 0xDB;  // [ {
inline constexpr uint16_t kVkOem5      = 0xDC;  // \ |
inline constexpr uint16_t kVkOem6      = 0xDD;  // ] }
inline constexpr uint16_t kVkOem7      = 0xDE;  // ' "
// clang-format on

// --- Key messages ---------------------------------------------------------------------------

inline constexpr uint32_t kWmKeyDown = 0x0100;
inline constexpr uint32_t kWmKeyUp = 0x0101;
inline constexpr uint32_t kWmChar = 0x0102;
inline constexpr uint32_t kWmSysKeyDown = 0x0104;
inline constexpr uint32_t kWmSysKeyUp = 0x0105;
inline constexpr uint32_t kWmSysChar = 0x0106;

bool IsKeyMessage(uint32_t message);  // one of the four key-down and key-up messages
bool IsKeyDownMessage(uint32_t message);

// The key data of a key message (its long parameter): bits 0-15 the repeat count, 16-23 the
// scan code, 24 an extended key, 29 Alt held, 30 the key was down before, 31 the key is being
// released.
inline constexpr uint32_t kKeyDataExtended = 1u << 24;
inline constexpr uint32_t kKeyDataAltDown = 1u << 29;
inline constexpr uint32_t kKeyDataWasDown = 1u << 30;
inline constexpr uint32_t kKeyDataReleased = 1u << 31;
inline constexpr uint32_t ScanCodeOfKeyData(uint32_t key_data) {
  return (key_data >> 16) & 0xFF;
}

enum class KeyOrigin {
  kDevice,   // our own keyboard: goes to the key sink
  kPlayed,   // from a journal playback: goes to the back end's playback destination
  kDesktop,  // a key another application has received: seen by the hooks only
};

struct KeyEvent {
  uint32_t message = kWmKeyDown;  // kWmKeyDown, kWmKeyUp, kWmSysKeyDown or kWmSysKeyUp
  uint16_t vk = 0;                // virtual-key code
  uint32_t key_data = 1;          // as above
  uint32_t time_ms = 0;           // tick count when the event happened
  KeyOrigin origin = KeyOrigin::kDevice;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The event of pressing (`down`) or releasing key `vk` now, as the system makes it from the
// current keyboard state: a system key message when Alt is held without Ctrl (or for Alt and
// F10 themselves), bit 29 when Alt is down, bit 30 when the key was down already, the scan
// code from MapVirtualKey and a repeat count of 1.
KeyEvent MakeKeyEvent(uint16_t vk, bool down, KeyOrigin origin = KeyOrigin::kDevice);

// The one door every key event passes (see the top of this file). Returns true when the event
// went on past the hooks, false when a hook swallowed it or a playback held it back.
bool SubmitKeyEvent(const KeyEvent& event);

// Where passed device keys (and, by default, played keys) go. The window system sets it once;
// setting it again replaces it. Without a sink such keys end after the state update.
using KeySink = std::function<void(const KeyEvent&)>;
void SetKeySink(KeySink sink);

// --- Keyboard state -------------------------------------------------------------------------
// 256 bytes, one per virtual-key code: 0x80 the key is down, 0x01 its toggle is on (Caps Lock,
// Num Lock, Scroll Lock; the bit flips on every press of any key, as the system keeps it).
// It is the state of the keys the hooks have passed, and changes as each such key goes on.

inline constexpr uint8_t kKeyDown = 0x80;
inline constexpr uint8_t kKeyToggled = 0x01;
using KeyboardState = std::array<uint8_t, 256>;

void GetKeyboardState(uint8_t state[256]);
// Replaces the whole state; the back end brings the device in line (the X11 back end releases
// the modifiers the new state has up and sets the lock toggles as it says).
void SetKeyboardState(const uint8_t state[256]);
// The key's state as a 16-bit value: negative (high bit set) when the key is down, the low bit
// its toggle. Codes outside 0-255 give 0.
int16_t GetKeyState(int vk);
// The same for the keyboard itself, whatever the hooks did and whatever SetKeyboardState set:
// the keys the user really holds (played keys do not count).
int16_t GetAsyncKeyState(int vk);

// --- Mapping --------------------------------------------------------------------------------

inline constexpr unsigned kMapVkToScanCode = 0;
inline constexpr unsigned kMapScanCodeToVk = 1;
inline constexpr unsigned kMapVkToChar = 2;  // the unshifted character; letters in upper case
// The key's mapping on the US keyboard; 0 when there is none.
unsigned MapVirtualKey(unsigned code, unsigned map_type);

// Milliseconds since the input system started; wraps after 49.7 days.
uint32_t GetTickCount();

// --- Hooks ----------------------------------------------------------------------------------

inline constexpr int kWhJournalPlayback = 1;
inline constexpr int kWhKeyboard = 2;

// Hook codes. A keyboard hook gets kHcAction when a key is taken from the queue (wparam the
// virtual-key code, lparam the key data). A journal playback hook gets kHcGetNext (lparam
// points to an EventMessage to fill; the result is how many milliseconds to wait before
// playing it, 0 at once), kHcSkip when that event has been played, and kHcSysModalOn and
// kHcSysModalOff when a system-modal dialog opens and closes (the playback pauses meanwhile).
inline constexpr int kHcAction = 0;
inline constexpr int kHcGetNext = 1;
inline constexpr int kHcSkip = 2;
inline constexpr int kHcNoRemove = 3;
inline constexpr int kHcSysModalOn = 4;
inline constexpr int kHcSysModalOff = 5;

// The journal event record: for a key, the message, the virtual-key code in the low byte of
// param_low and its scan code in the high byte, the repeat count in param_high, and the tick
// count.
struct EventMessage {
  uint32_t message = 0;
  uint32_t param_low = 0;
  uint32_t param_high = 0;
  uint32_t time = 0;
};

using Hhook = uint32_t;
inline constexpr Hhook kNoHook = 0;
using HookProc = std::function<intptr_t(int code, uintptr_t wparam, intptr_t lparam)>;

// Installs `procedure` at the head of the chain of `type`; returns its handle, or kNoHook for
// an unknown type or an empty procedure. The newest hook is called first.
Hhook SetWindowsHookEx(int type, HookProc procedure);
// False when `hook` is not installed. A hook may remove itself while it runs.
bool UnhookWindowsHookEx(Hhook hook);
// Calls the hook after `hook` in its chain and returns its result; 0 at the end of the chain
// (a key the whole chain passes goes on).
intptr_t CallNextHookEx(Hhook hook, int code, uintptr_t wparam, intptr_t lparam);
// Whether a journal playback hook is installed.
bool PlaybackHookInstalled();

// --- Driving the input system ---------------------------------------------------------------

// Takes what the back end has waiting (keys of the X display, say) through SubmitKeyEvent and,
// while a journal playback hook is installed and not paused, plays its next event: asks the
// hook for it (kHcGetNext, more than once, as the system does), passes it through the door
// and tells the hook (kHcSkip). Never blocks. Returns true when something was done.
bool PumpInput();
// How long a caller may wait for window messages before PumpInput has work again: 0 when it
// has work now, a few milliseconds when the back end's events cannot be waited for with the
// window messages, -1 when only a key of a device or a message can bring work.
int MillisecondsUntilInput();

// --- Back ends ------------------------------------------------------------------------------

class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::string Name() const = 0;
  // Fails, saying why, when the back end cannot see or play keys (no display, say).
  virtual Status Available() const = 0;
  // Submits the keys the back end has waiting; never blocks. True when there were any.
  virtual bool Poll() = 0;
  // -1: Poll only finds work after a device key or a window message; else how often to poll.
  virtual int PollIntervalMs() const = 0;
  // Takes a played key that the hooks passed; false: hand it to the key sink instead.
  virtual bool PlayKey(const KeyEvent& event) = 0;
  // SetKeyboardState changed the state from `before` to `after`.
  virtual void StateReplaced(const KeyboardState& before, const KeyboardState& after) = 0;
  // The journal playback hook was installed (true) or the last one removed (false).
  virtual void PlaybackChanged(bool installed) = 0;
  // See ReserveKeyChord; the default has nothing to reserve.
  virtual Status ReserveChord(uint16_t /*vk*/, unsigned /*modifiers*/) { return Status::Ok(); }
  virtual void ReleaseChord(uint16_t /*vk*/, unsigned /*modifiers*/) {}
  // The session whose keyboard this is; the default is the back end's name.
  virtual std::string SessionName() const { return Name(); }
  // Fills in the keys held and the toggles on when the back end is installed.
  virtual void InitialState(KeyboardState& /*state*/) const {}
};
// For a back end that can ask its device which keys are held: sets the down bits of the state
// GetAsyncKeyState gives from `held` (its toggles stay), when key events may have been lost.
void ReportKeysHeld(const KeyboardState& held);
// Installs a back end (nullptr: the simulated one) with the keyboard state it finds (the
// simulated one: every key up, every toggle off).
void UseBackend(std::unique_ptr<Backend> backend);
std::string CurrentBackendName();  // "simulated", "x11", ...
// Whether the program has chosen a back end (UseBackend, even of the simulated one): a library
// that finds none chosen is loaded by a program that does not drive the input system itself.
bool BackendChosen();
// The library that took on the input system for such a program (a tag of its own), so that
// another copy of it loaded into the same process stays out of its way; nullptr for none.
void SetLibraryDriver(const void* tag);
const void* LibraryDriver();
// Fails, saying why, when the current back end cannot see or play keys.
Status InputAvailable();

// Where keys reach the desktop's applications before the hooks see them (X11), a hook can
// swallow only the chords reserved in advance: reserving one keeps it from every application
// (with any lock toggles on). Fails, saying why, when the back end cannot reserve it (another
// program holds it). On the simulated back end every key can be swallowed and this is a no-op.
inline constexpr unsigned kModShift = 1;
inline constexpr unsigned kModControl = 2;
inline constexpr unsigned kModAlt = 4;
Status ReserveKeyChord(uint16_t vk, unsigned modifiers);
void ReleaseKeyChord(uint16_t vk, unsigned modifiers);
// The session whose keyboard the back end serves: "simulated", or the X display (":1").
std::string SessionName();

// --- The simulated back end (tests) ---------------------------------------------------------

// A key of the simulated keyboard: MakeKeyEvent(vk, down) through the door.
bool SimulateKey(uint16_t vk, bool down);
// Presses the keys in order and releases them in reverse order (a chord such as Ctrl+Alt+T).
void SimulateChord(std::initializer_list<uint16_t> keys);
// A system-modal dialog opens (kHcSysModalOn to the playback hook, the playback pauses) and
// closes (kHcSysModalOff, the playback goes on if the hook is still there).
void OpenSystemModalDialog();
void CloseSystemModalDialog();
// How many times the simulated system asks for each event before it plays it (at least 1).
void SetAsksPerEvent(int asks);

// Removes every hook and the key sink, clears both keyboard states and closes the dialog; the
// back end stays.
void ResetInput();

}  // namespace platform::input

#endif  // PLATFORM_UI_INPUT_H_
