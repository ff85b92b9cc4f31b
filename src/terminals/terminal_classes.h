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

// Whether a window of class `name` is a terminal frame. Class names match
// without regard to case, as the window system matches them.
constexpr bool IsFrameClass(LPCSTR name) {
  for (LPCSTR frame : kFrameClasses) {
    std::size_t i = 0;
    while (frame[i] != 0 && text::FoldCase(frame[i]) == text::FoldCase(name[i])) ++i;
    if (frame[i] == 0 && name[i] == 0) return true;
  }
  return false;
}

// Room for the longest class name the window system allows, and its zero.
inline constexpr int kClassNameSize = 257;

}  // namespace terminals
