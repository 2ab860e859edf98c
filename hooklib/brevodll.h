/* The hook library's exports (libbrevodll.so): the hot key Ctrl+Alt+T reported to a window of
 * the front end, and keys typed into the focused application by journal playback. Plain C, so
 * that a front end in any language that loads the library can declare them. The ordinals of
 * the exports, the key array and the results are in docs/hook-library.md.
 *
 * The library links the window and input services it stands on (libbrevouser.so): any program
 * may dlopen it. A program of this system shares those services and chooses the input back end
 * before it loads the library; for any other program the library opens $DISPLAY and watches it
 * on a thread of its own (docs/hook-library.md, "The host"). */
#ifndef HOOKLIB_BREVODLL_H_
#define HOOKLIB_BREVODLL_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One key of a key array: bits 0-15 the virtual-key code, bit 16 a press (else a release),
 * bit 18 a system key (as with Alt held). The array ends with an element of 0. */
#define BREVO_KEY_DOWN 0x00010000u
#define BREVO_KEY_SYSTEM 0x00040000u
#define BREVO_MAX_KEYS 255

/* The command posted to the intercept window (WM_COMMAND 0x0111) when the hot key is pressed. */
#define BREVO_HOT_KEY_COMMAND 2001

/* Results of SENDVIRTUALKEYARRAY. */
#define BREVO_NOT_PLAYED 0 /* a playback runs, the array is too long, or no keyboard to play on */
#define BREVO_PLAYED 1     /* every key was played */
#define BREVO_CUT_SHORT 2  /* a system-modal dialog ended the playback before the last key */

/* The journal event record the system hands to JOURNALPLAYBACKHOOK. */
struct BREVO_EVENTMSG {
  uint32_t message;
  uint32_t param_low;  /* scan code in the high byte, virtual-key code in the low byte */
  uint32_t param_high; /* repeat count */
  uint32_t time;       /* tick count */
};

/* Ordinal 1 and 2: called by the system, exported only for that. */
int32_t JOURNALPLAYBACKHOOK(int16_t code, uint16_t wparam, struct BREVO_EVENTMSG* record);
int32_t KEYBOARDHOOK(int16_t code, uint16_t vk, int32_t key_data);
/* Ordinal 3: plays the keys of `keys` (at most BREVO_MAX_KEYS before the terminating 0) into
 * the focused application and returns when they have been played, keeping the caller's window
 * messages flowing meanwhile. */
int16_t SENDVIRTUALKEYARRAY(const uint32_t* keys);
/* Ordinal 4: the window that receives BREVO_HOT_KEY_COMMAND (0: none); returns `window`. */
uint32_t SETINTERCEPTWINDOW(uint32_t window);
/* Ordinal 5 and 6: unload and load; run by the loader, harmless when called again. */
int16_t WEP(int16_t exit_code);
int16_t LIBMAIN(uint32_t instance, uint16_t data_segment, uint16_t heap_size,
                const char* command_line);

#ifdef __cplusplus
}
#endif

#endif /* HOOKLIB_BREVODLL_H_ */
