// The keys and characters that typing relays, and how each goes out.
#pragma once

#include "win.h"

namespace keys {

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

// A terminal whose queue has taken none of the input held for it for this
// long stops responding; the paste gives a full queue up after the same time.
inline constexpr DWORD kQueueStallBoundMs = 2000;

}  // namespace keys
