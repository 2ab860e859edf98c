// The hook library's state, behind the exports of brevodll.h: one copy per process that loads
// the library, with a lock (platform/ui/single_instance.h) standing in for the one copy per system
// where it matters, so that two processes of a session never play keys at the same time.
// Exposed here for the library's own tests.
#ifndef HOOKLIB_LIBRARY_STATE_H_
#define HOOKLIB_LIBRARY_STATE_H_

#include <array>
#include <cstdint>

#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace hooklib {

// The names of the fields the system fixes keep their spelling. All start as zero but for
// PlaybackDone.
struct LibraryState {
  uint32_t Instance = 0;
  platform::ui::Hwnd InterceptWindow = platform::ui::kNoWindow;
  platform::input::Hhook KeyboardHook = platform::input::kNoHook;
  platform::input::Hhook PlaybackHook = platform::input::kNoHook;
  std::array<uint32_t, 256> KeyTable{};  // the caller's keys and their terminating 0
  uint8_t KeyCount = 0;
  uint8_t KeyIndex = 0;  // of the next key to load
  uint16_t CurrentKey = 0;
  bool CurrentDown = false;
  bool CurrentSystem = false;
  bool PlaybackDone = true;
  bool PlaybackBusy = false;
  std::array<uint8_t, 256> CleanKeyState{};

  bool loaded = false;            // LIBMAIN has run and WEP not since
  bool hot_key_reserved = false;  // Ctrl+Alt+T is kept from the desktop's applications
  bool cut_short = false;         // a system-modal dialog ended the running playback
  // The program that loaded the library drives no input system of its own (a front end in
  // another language): the library chose the X11 back end itself and pumps it on a thread of
  // its own, to which the exports hand their work.
  bool drives_input = false;
  // Another copy of the library (another file, such as a second installed version) drives the
  // input of this process: this one hooks nothing and plays nothing.
  bool stands_aside = false;
};

LibraryState& CurrentLibrary();
// Back to the state at load, without touching hooks (tests call WEP first).
void ResetLibraryState();

// Loads KeyTable[KeyIndex] into CurrentKey, CurrentDown and CurrentSystem and steps KeyIndex.
void LoadNextKey();

// For a library that drives the input itself (drives_input): starts and stops the thread that
// pumps the input system and runs the exports' work. Both may be called again.
void StartInputThread();
void StopInputThread();

}  // namespace hooklib

#endif  // HOOKLIB_LIBRARY_STATE_H_
