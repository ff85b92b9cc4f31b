// Quorlin's Korean texts as the tests expect them, in code page 949 bytes.
#pragma once

namespace e2e::texts {

// 하나도 없는데?  (none at all?)
inline constexpr char kFoundNone[] = "\xC7\xCF\xB3\xAA\xB5\xB5 \xBE\xF8\xB4\xC2\xB5\xA5?";
// 찾은 윈도우 1개  (1 windows found)
inline constexpr char kFound1[] = "\xC3\xA3\xC0\xBA \xC0\xA9\xB5\xB5\xBF\xEC 1\xB0\xB3";
// 찾은 윈도우 2개
inline constexpr char kFound2[] = "\xC3\xA3\xC0\xBA \xC0\xA9\xB5\xB5\xBF\xEC 2\xB0\xB3";
// 찾은 윈도우 3개
inline constexpr char kFound3[] = "\xC3\xA3\xC0\xBA \xC0\xA9\xB5\xB5\xBF\xEC 3\xB0\xB3";
// 찾은 윈도우 4개
inline constexpr char kFound4[] = "\xC3\xA3\xC0\xBA \xC0\xA9\xB5\xB5\xBF\xEC 4\xB0\xB3";

// 보이는 윈도우만  (visible windows only)
inline constexpr char kVisibleOnly[] = "\xBA\xB8\xC0\xCC\xB4\xC2 \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xB8";
// 항상위  (always on top)
inline constexpr char kAlwaysOnTop[] = "\xC7\xD7\xBB\xF3\xC0\xA7";
// 홈페이지  (homepage)
inline constexpr char kHomepage[] = "\xC8\xA8\xC6\xE4\xC0\xCC\xC1\xF6";

// 클립보드 열기 실패  (opening the clipboard failed)
inline constexpr char kClipboardOpenFailed[] =
    "\xC5\xAC\xB8\xB3\xBA\xB8\xB5\xE5 \xBF\xAD\xB1\xE2 \xBD\xC7\xC6\xD0";
// GetClipboardData() 실패  (GetClipboardData() failed)
inline constexpr char kClipboardDataFailed[] = "GetClipboardData() \xBD\xC7\xC6\xD0";
// \n클립보드를 잡고 있는 프로그램:   (\nthe program holding the clipboard: ), the box's line
// before the name of the program that holds the paste's read up
inline constexpr char kClipboardHolderLine[] =
    "\n\xC5\xAC\xB8\xB3\xBA\xB8\xB5\xE5\xB8\xA6 \xC0\xE2\xB0\xED \xC0\xD6\xB4\xC2 "
    "\xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5: ";
// 붙여넣기를 다 받지 못한 윈도우 3개  (windows that did not receive the whole paste: 3)
inline constexpr char kPasteIncomplete3[] =
    "\xBA\xD9\xBF\xA9\xB3\xD6\xB1\xE2\xB8\xA6 \xB4\xD9 \xB9\xDE\xC1\xF6 \xB8\xF8\xC7\xD1 "
    "\xC0\xA9\xB5\xB5\xBF\xEC 3\xB0\xB3";
// 어쩌나, CRT에서밖에 안되는데~!  (oh dear, this only works with CRT)
inline constexpr char kCloseWrongType[] =
    "\xBE\xEE\xC2\xBC\xB3\xAA, CRT\xBF\xA1\xBC\xAD\xB9\xDB\xBF\xA1 "
    "\xBE\xC8\xB5\xC7\xB4\xC2\xB5\xA5~!";
// 찾아진 윈도우가 하나도 없고만...  (not a single window has been found)
inline constexpr char kCloseNothingFound[] =
    "\xC3\xA3\xBE\xC6\xC1\xF8 \xC0\xA9\xB5\xB5\xBF\xEC\xB0\xA1 \xC7\xCF\xB3\xAA\xB5\xB5 "
    "\xBE\xF8\xB0\xED\xB8\xB8...";

// The menu's typing items
// 붙여넣기 간격(&P)  (paste pacing), and its choices
inline constexpr char kMenuPastePacing[] = "\xBA\xD9\xBF\xA9\xB3\xD6\xB1\xE2 \xB0\xA3\xB0\xDD(&P)";
// 한 번에(&0)  (all at once)
inline constexpr char kMenuPasteAtOnce[] = "\xC7\xD1 \xB9\xF8\xBF\xA1(&0)";
// 줄마다 0.05초(&1)
inline constexpr char kMenuPause50[] = "\xC1\xD9\xB8\xB6\xB4\xD9 0.05\xC3\xCA(&1)";
// 줄마다 0.2초(&2)
inline constexpr char kMenuPause200[] = "\xC1\xD9\xB8\xB6\xB4\xD9 0.2\xC3\xCA(&2)";
// 줄마다 1초(&3)
inline constexpr char kMenuPause1000[] = "\xC1\xD9\xB8\xB6\xB4\xD9 1\xC3\xCA(&3)";
// 비밀번호 입력(&W)  (type a password)
inline constexpr char kMenuPasswordLine[] = "\xBA\xF1\xB9\xD0\xB9\xF8\xC8\xA3 \xC0\xD4\xB7\xC2(&W)";

}  // namespace e2e::texts
