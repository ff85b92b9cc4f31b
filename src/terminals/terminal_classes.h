// The window classes by which the search knows the terminal emulator's windows.
#pragma once

#include "base/text.h"
#include "win.h"

namespace terminals {

// The frame and view classes of the terminal emulator, each in the order tried.
inline constexpr LPCSTR kFrameClasses[] = {"Van Dyke Technologies - CRT",
                                           "Van Dyke Technologies - SecureCRT",
                                           "VanDyke Software - SecureCRT"};
inline constexpr LPCSTR kViewClasses[] = {"AfxFrameOrView42", "AfxFrameOrView80u"};
// PuTTY and its relatives, and the Windows console: frames that take what is
// posted to them themselves, with no views.
inline constexpr LPCSTR kPuttyFrameClasses[] = {"PuTTY", "PuTTYtel", "KiTTY"};
inline constexpr LPCSTR kConsoleFrameClasses[] = {"ConsoleWindowClass"};

// Whether two class names are the same: they match without regard to case,
// as the window system matches them.
constexpr bool SameClass(LPCSTR a, LPCSTR b) {
  std::size_t i = 0;
  while (a[i] != 0 && text::FoldCase(a[i]) == text::FoldCase(b[i])) ++i;
  return a[i] == 0 && b[i] == 0;
}

// Room for the longest class name the window system allows, and its zero.
inline constexpr int kClassNameSize = 257;

}  // namespace terminals
