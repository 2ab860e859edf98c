// The controls of the window system: window classes that exist in every program, under the
// class names and with the styles, messages and notifications the system's programs use. A
// control is a child window; it tells its parent what happened by kWmCommand (wparam: the
// control id in the low word, the notification in the high word; lparam: the control) and a
// scroll bar by kWmVScroll. Texts are ANSI (Windows-1252) and are copied: no control keeps a
// pointer into a caller's string.
//
// On the cell screen (4 x 8 dialog units, 8 x 16 pixels per cell) a control takes the cells its
// rectangle covers:
//   "BUTTON"     push button: a frame with its caption centred when three rows high or more,
//                else "[ OK ]"; a default push button has a double frame (or "< OK >"); the
//                focused button's caption in the highlight shade. Check box "[X] Text",
//                radio button "(•) Text", group box a frame with its caption in the top edge.
//   "EDIT"       a single-line field in light grey, the selection highlighted, the caret at the
//                terminal cursor. Without kEsAutoHScroll a text is cut at the field's width.
//   "STATIC"     its text on its row (kSsCenter, kSsRight align it), with kWsBorder a frame.
//   "COMBOBOX"   a drop-down list: the selected item and "↓" on the control's first row; opened
//                (F4, Alt+Down, a click) it lists the items in the rest of its rectangle, with
//                a scroll bar when they do not fit.
//   "SCROLLBAR"  vertical: "↑", the track "░" with the thumb "█", "↓".
// "&" before a letter marks its mnemonic (shown underlined; "&&" is a plain "&").
#ifndef PLATFORM_UI_CONTROLS_H_
#define PLATFORM_UI_CONTROLS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/ui.h"

namespace platform::ui {

inline constexpr std::string_view kButtonClass = "BUTTON";
inline constexpr std::string_view kEditClass = "EDIT";
inline constexpr std::string_view kStaticClass = "STATIC";
inline constexpr std::string_view kComboBoxClass = "COMBOBOX";
inline constexpr std::string_view kScrollBarClass = "SCROLLBAR";

// Button styles (the low four bits) and messages.
inline constexpr uint32_t kBsPushButton = 0x0;
inline constexpr uint32_t kBsDefPushButton = 0x1;
inline constexpr uint32_t kBsCheckBox = 0x2;
inline constexpr uint32_t kBsAutoCheckBox = 0x3;
inline constexpr uint32_t kBsRadioButton = 0x4;
inline constexpr uint32_t kBsGroupBox = 0x7;
inline constexpr uint32_t kBsAutoRadioButton = 0x9;
inline constexpr uint32_t kBmGetCheck = 0x00F0;
inline constexpr uint32_t kBmSetCheck = 0x00F1;  // wparam: kBstUnchecked or kBstChecked
inline constexpr uint32_t kBmSetStyle = 0x00F4;  // wparam: the new button style
inline constexpr unsigned kBstUnchecked = 0;
inline constexpr unsigned kBstChecked = 1;
inline constexpr unsigned kBnClicked = 0;

// Edit styles, messages and notifications.
inline constexpr uint32_t kEsLeft = 0x0000;
inline constexpr uint32_t kEsAutoHScroll = 0x0080;
inline constexpr uint32_t kEmGetSel = 0x00B0;     // result: start | end << 16
inline constexpr uint32_t kEmSetSel = 0x00B1;     // wparam start, lparam end (-1: the end)
inline constexpr uint32_t kEmLimitText = 0x00C5;  // wparam: characters at most (0: the default)
inline constexpr int kEditDefaultLimit = 30000;
inline constexpr unsigned kEnChange = 0x0300;

// Static styles.
inline constexpr uint32_t kSsLeft = 0x0;
inline constexpr uint32_t kSsCenter = 0x1;
inline constexpr uint32_t kSsRight = 0x2;
inline constexpr uint32_t kSsLeftNoWordWrap = 0xC;
inline constexpr uint32_t kSsNoPrefix = 0x80;

// Combo box styles, messages, results and notifications. kCbAddString and kCbGetLbText take a
// NUL-terminated text in lparam (the helpers below take views and strings).
inline constexpr uint32_t kCbsDropDownList = 0x0003;
inline constexpr uint32_t kCbAddString = 0x0143;
inline constexpr uint32_t kCbDeleteString = 0x0144;
inline constexpr uint32_t kCbGetCount = 0x0146;
inline constexpr uint32_t kCbGetCurSel = 0x0147;
inline constexpr uint32_t kCbGetLbText = 0x0148;  // wparam index, lparam buffer
inline constexpr uint32_t kCbGetLbTextLen = 0x0149;
inline constexpr uint32_t kCbResetContent = 0x014B;
inline constexpr uint32_t kCbSetCurSel = 0x014E;  // wparam index (-1: none)
inline constexpr uint32_t kCbShowDropDown = 0x014F;
inline constexpr uint32_t kCbGetDroppedState = 0x0157;
inline constexpr intptr_t kCbErr = -1;
inline constexpr unsigned kCbnSelChange = 1;
inline constexpr unsigned kCbnDropDown = 7;
inline constexpr unsigned kCbnCloseUp = 8;

// Scroll bars: the control (kSbsVert) and a window's own bar (kWsVScroll) alike.
inline constexpr uint32_t kSbsVert = 0x0001;
inline constexpr int kSbCtl = 2;  // the `bar` of the calls below for a scroll-bar control
inline constexpr int kSbVert = 1;
int SetScrollPos(Hwnd window, int bar, int position, bool redraw);  // returns the old one
int GetScrollPos(Hwnd window, int bar);
bool SetScrollRange(Hwnd window, int bar, int minimum, int maximum, bool redraw);
bool GetScrollRange(Hwnd window, int bar, int* minimum, int* maximum);

// What a control wants of the dialog's keys (kWmGetDlgCode).
inline constexpr intptr_t kDlgcWantArrows = 0x0001;
inline constexpr intptr_t kDlgcWantChars = 0x0080;
inline constexpr intptr_t kDlgcButton = 0x2000;
inline constexpr intptr_t kDlgcDefPushButton = 0x0010;
inline constexpr intptr_t kDlgcUndefPushButton = 0x0020;
inline constexpr intptr_t kDlgcRadioButton = 0x0040;
inline constexpr intptr_t kDlgcStatic = 0x0100;

// Typed forms of the combo box messages.
int ComboAddString(Hwnd combo, std::string_view text);  // the new item's index
int ComboCount(Hwnd combo);
int ComboGetCurSel(Hwnd combo);             // kCbErr when none
int ComboSetCurSel(Hwnd combo, int index);  // kCbErr when out of range (the selection is cleared)
std::string ComboItemText(Hwnd combo, int index);

// Registers the control classes; the window system does it before the first window is made.
void RegisterControlClasses();

}  // namespace platform::ui

#endif  // PLATFORM_UI_CONTROLS_H_
