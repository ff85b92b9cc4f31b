// Pure steps of the terminal relay.
#pragma once

#include <cstddef>

#include "win.h"

namespace relay {

// Every relayed key press and character carries this lParam: repeat count 1,
// scan code 24, no flags; every release the same with "was down, released".
inline constexpr LPARAM kPressLParam = 0x00180001;
inline constexpr LPARAM kReleaseLParam = static_cast<LPARAM>(static_cast<LONG>(0xC0180001u));

// The keys relayed as a press and a release, then consumed.
constexpr bool IsRelayedKey(WPARAM vk) {
  if (vk >= VK_F1 && vk <= VK_F12) return true;
  switch (vk) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;
    default: return false;
  }
}

// The frame and view classes of the terminal emulator, each in the order tried.
inline constexpr LPCSTR kFrameClasses[] = {"Van Dyke Technologies - CRT",
                                           "Van Dyke Technologies - SecureCRT",
                                           "VanDyke Software - SecureCRT"};
inline constexpr LPCSTR kViewClasses[] = {"AfxFrameOrView42", "AfxFrameOrView80u"};

// Whether a window of class `name` is a terminal frame. Class names match
// without regard to case, as the window system matches them.
constexpr bool IsFrameClass(LPCSTR name) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (LPCSTR frame : kFrameClasses) {
    std::size_t i = 0;
    while (frame[i] != 0 && upper(frame[i]) == upper(name[i])) ++i;
    if (frame[i] == 0 && name[i] == 0) return true;
  }
  return false;
}

// Room for the longest class name the window system allows, and its zero.
inline constexpr int kClassNameSize = 257;

// The close command's pause before each message, and how long it waits for
// a terminal to handle one.
inline constexpr DWORD kClosePauseMs = 100;
inline constexpr UINT kCloseSendTimeoutMs = 5000;

// A paste waits this long between tries at a full queue, and gives a
// terminal up when its queue has taken nothing for the bound.
inline constexpr DWORD kQueueRetryMs = 1;
inline constexpr DWORD kQueueStallBoundMs = 2000;

// A paste that goes on for longer than a moment handles the window's messages
// between characters and while a full queue holds one up, as often as the
// title changes colour, so that the window paints, answers other programs and
// can be told to stop. A shorter one shows nothing.
inline constexpr DWORD kPasteMomentMs = 200;
inline constexpr DWORD kPasteLookMs = 50;

// The longest pause between a paste's lines that a stored setting may ask for.
inline constexpr DWORD kLongestLinePauseMs = 10000;

}  // namespace relay
