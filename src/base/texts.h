// The program's own texts, as the window system is given them: Korean in the
// ANSI code page 949, each with what the user reads beside it.
#pragma once

namespace texts {

inline constexpr char kTitle[] = "Quorlin V.780";
// The title while some terminals are left out: how many receive, of how many found.
inline constexpr char kTitleCountFormat[] = "Quorlin V.780 %d/%d";

// 찾은 윈도우 %d개  (%d windows found)
inline constexpr char kFoundFormat[] = "\xC3\xA3\xC0\xBA \xC0\xA9\xB5\xB5\xBF\xEC %d\xB0\xB3";
// \n받지 않는 윈도우 %d개  (\nwindows that do not receive: %d), the report's second line
inline constexpr char kFoundLeftOutFormat[] =
    "\n\xB9\xDE\xC1\xF6 \xBE\xCA\xB4\xC2 \xC0\xA9\xB5\xB5\xBF\xEC %d\xB0\xB3";
// \n관리자 권한으로 실행 중이라 보낼 수 없는 윈도우 %d개  (\nwindows that run as administrator,
// so nothing can be sent to them: %d), the report's line for the terminals that refuse us
inline constexpr char kFoundRefusedFormat[] =
    "\n\xB0\xFC\xB8\xAE\xC0\xDA \xB1\xC7\xC7\xD1\xC0\xB8\xB7\xCE \xBD\xC7\xC7\xE0 "
    "\xC1\xDF\xC0\xCC\xB6\xF3 \xBA\xB8\xB3\xBE \xBC\xF6 \xBE\xF8\xB4\xC2 \xC0\xA9\xB5\xB5\xBF\xEC "
    "%d\xB0\xB3";
// 하나도 없는데?  (none at all?)
inline constexpr char kFoundNone[] = "\xC7\xCF\xB3\xAA\xB5\xB5 \xBE\xF8\xB4\xC2\xB5\xA5?";

// 클립보드 열기 실패  (opening the clipboard failed)
inline constexpr char kClipboardOpenFailed[] =
    "\xC5\xAC\xB8\xB3\xBA\xB8\xB5\xE5 \xBF\xAD\xB1\xE2 \xBD\xC7\xC6\xD0";
// GetClipboardData() 실패  (GetClipboardData() failed)
inline constexpr char kClipboardDataFailed[] = "GetClipboardData() \xBD\xC7\xC6\xD0";
// \n클립보드를 잡고 있는 프로그램: %s  (\nthe program holding the clipboard: %s), the line
// after it while the paste's read still has the clipboard open, waiting for that program
inline constexpr char kClipboardHolderFormat[] =
    "\n\xC5\xAC\xB8\xB3\xBA\xB8\xB5\xE5\xB8\xA6 \xC0\xE2\xB0\xED \xC0\xD6\xB4\xC2 "
    "\xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5: %s";
// 붙여넣기를 다 받지 못한 윈도우 %d개  (windows that did not receive the whole paste: %d)
inline constexpr char kPasteIncompleteFormat[] =
    "\xBA\xD9\xBF\xA9\xB3\xD6\xB1\xE2\xB8\xA6 \xB4\xD9 \xB9\xDE\xC1\xF6 \xB8\xF8\xC7\xD1 "
    "\xC0\xA9\xB5\xB5\xBF\xEC %d\xB0\xB3";

// The paste's closing box, a line for each reason some terminals missed the
// text: \n닫힘 %d개 (\nclosed: %d), \n권한 없음 %d개 (\nno permission: %d),
// \n응답 없음 %d개 (\nnot responding: %d).
inline constexpr char kPasteClosedFormat[] = "\n\xB4\xDD\xC8\xFB %d\xB0\xB3";
inline constexpr char kPasteRefusedFormat[] = "\n\xB1\xC7\xC7\xD1 \xBE\xF8\xC0\xBD %d\xB0\xB3";
inline constexpr char kPasteNotRespondingFormat[] =
    "\n\xC0\xC0\xB4\xE4 \xBE\xF8\xC0\xBD %d\xB0\xB3";

// 받는 윈도우가 하나도 없습니다  (not a single window receives), from "&Paste" and
// "&Close" when terminals were found but none of them receives
inline constexpr char kNoReceiver[] =
    "\xB9\xDE\xB4\xC2 \xC0\xA9\xB5\xB5\xBF\xEC\xB0\xA1 \xC7\xCF\xB3\xAA\xB5\xB5 "
    "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";

// 어쩌나, CRT에서밖에 안되는데~!  (oh dear, this only works with CRT)
inline constexpr char kCloseWrongType[] =
    "\xBE\xEE\xC2\xBC\xB3\xAA, CRT\xBF\xA1\xBC\xAD\xB9\xDB\xBF\xA1 "
    "\xBE\xC8\xB5\xC7\xB4\xC2\xB5\xA5~!";
// 찾아진 윈도우가 하나도 없고만...  (not a single window has been found)
inline constexpr char kCloseNothingFound[] =
    "\xC3\xA3\xBE\xC6\xC1\xF8 \xC0\xA9\xB5\xB5\xBF\xEC\xB0\xA1 \xC7\xCF\xB3\xAA\xB5\xB5 "
    "\xBE\xF8\xB0\xED\xB8\xB8...";

// The menu of terminals

// 아직 찾지 않음  (not searched yet)
inline constexpr char kMenuNotSearched[] = "\xBE\xC6\xC1\xF7 \xC3\xA3\xC1\xF6 \xBE\xCA\xC0\xBD";
// 찾은 윈도우 없음  (no window found)
inline constexpr char kMenuNoneFound[] =
    "\xC3\xA3\xC0\xBA \xC0\xA9\xB5\xB5\xBF\xEC \xBE\xF8\xC0\xBD";
// (제목 없음)  ((no title)), for a frame whose title is empty
inline constexpr char kMenuUntitled[] = "(\xC1\xA6\xB8\xF1 \xBE\xF8\xC0\xBD)";
// After a terminal's title, why it does not receive:  (닫힘) (closed),
//  (권한 없음) (no permission: it runs as administrator),  (응답 없음) (not responding)
inline constexpr char kMenuClosed[] = " (\xB4\xDD\xC8\xFB)";
inline constexpr char kMenuRefused[] = " (\xB1\xC7\xC7\xD1 \xBE\xF8\xC0\xBD)";
inline constexpr char kMenuNotResponding[] = " (\xC0\xC0\xB4\xE4 \xBE\xF8\xC0\xBD)";
// …  (the end of a title cut short)
inline constexpr char kMenuEllipsis[] = "\xA1\xA6";
// 모두 받기(&A)  (all receive)
inline constexpr char kMenuAllReceive[] = "\xB8\xF0\xB5\xCE \xB9\xDE\xB1\xE2(&A)";
// 바둑판식 배열(&T)  (tile)
inline constexpr char kMenuTile[] = "\xB9\xD9\xB5\xCF\xC6\xC7\xBD\xC4 \xB9\xE8\xBF\xAD(&T)";
// 앞으로 가져오기(&B)  (bring to front)
inline constexpr char kMenuBringToFront[] =
    "\xBE\xD5\xC0\xB8\xB7\xCE \xB0\xA1\xC1\xAE\xBF\xC0\xB1\xE2(&B)";
// 깜박여 표시(&F)  (show by flashing)
inline constexpr char kMenuFlash[] = "\xB1\xF4\xB9\xDA\xBF\xA9 \xC7\xA5\xBD\xC3(&F)";
// 붙여넣기 간격(&P)  (paste pacing)
inline constexpr char kMenuPastePacing[] = "\xBA\xD9\xBF\xA9\xB3\xD6\xB1\xE2 \xB0\xA3\xB0\xDD(&P)";
// 한 번에(&0)  (all at once)
inline constexpr char kMenuPasteAtOnce[] = "\xC7\xD1 \xB9\xF8\xBF\xA1(&0)";
// 줄마다 0.05초(&1)  (0.05 s after each line)
inline constexpr char kMenuPause50[] = "\xC1\xD9\xB8\xB6\xB4\xD9 0.05\xC3\xCA(&1)";
// 줄마다 0.2초(&2)  (0.2 s after each line)
inline constexpr char kMenuPause200[] = "\xC1\xD9\xB8\xB6\xB4\xD9 0.2\xC3\xCA(&2)";
// 줄마다 1초(&3)  (1 s after each line)
inline constexpr char kMenuPause1000[] = "\xC1\xD9\xB8\xB6\xB4\xD9 1\xC3\xCA(&3)";
// 비밀번호 입력(&W)  (type a password)
inline constexpr char kMenuPasswordLine[] = "\xBA\xF1\xB9\xD0\xB9\xF8\xC8\xA3 \xC0\xD4\xB7\xC2(&W)";
// ●  (the mark the typing box shows for each character of a password line)
inline constexpr char kPasswordMark[] = "\xA1\xDC";
// 붙여넣을 비밀번호가 너무 깁니다: %d자까지 됩니다  (the password to paste is too long: up to %d
// characters), when the clipboard's first line has more characters than the typing box has room for
// marks
inline constexpr char kPasswordTooLongFormat[] =
    "\xBA\xD9\xBF\xA9\xB3\xD6\xC0\xBB \xBA\xF1\xB9\xD0\xB9\xF8\xC8\xA3\xB0\xA1 \xB3\xCA\xB9\xAB "
    "\xB1\xE9\xB4\xCF\xB4\xD9: %d\xC0\xDA\xB1\xEE\xC1\xF6 \xB5\xCB\xB4\xCF\xB4\xD9";

// 제목으로 고르기(&S)...  (choose by title)
inline constexpr char kMenuChooseByTitle[] =
    "\xC1\xA6\xB8\xF1\xC0\xB8\xB7\xCE \xB0\xED\xB8\xA3\xB1\xE2(&S)...";
// 그룹(&R)  (groups)
inline constexpr char kMenuGroups[] = "\xB1\xD7\xB7\xEC(&R)";
// 터미널 종류(&Y)  (terminal type), the submenu of the types, one radio item each
inline constexpr char kMenuTerminalType[] = "\xC5\xCD\xB9\xCC\xB3\xCE \xC1\xBE\xB7\xF9(&Y)";
// 콘솔  (console), the built-in type of the Windows console's windows
inline constexpr char kConsoleTypeLabel[] = "\xC4\xDC\xBC\xD6";
// 저장된 그룹 없음  (no group saved)
inline constexpr char kMenuGroupsNone[] =
    "\xC0\xFA\xC0\xE5\xB5\xC8 \xB1\xD7\xB7\xEC \xBE\xF8\xC0\xBD";
// 지우기(&D)  (delete), the level that deletes a group
inline constexpr char kMenuGroupsDelete[] = "\xC1\xF6\xBF\xEC\xB1\xE2(&D)";
// … 외 %d개  (… and %d more), after the last terminal the menu lists
inline constexpr char kMenuMoreFormat[] = "\xA1\xA6 \xBF\xDC %d\xB0\xB3";
// 붙여넣기에 변수 쓰기(&V)  (use variables in the paste)
inline constexpr char kMenuPasteVariables[] =
    "\xBA\xD9\xBF\xA9\xB3\xD6\xB1\xE2\xBF\xA1 \xBA\xAF\xBC\xF6 \xBE\xB2\xB1\xE2(&V)";
// 여러 줄은 묻고 붙여넣기(&Q)  (ask before pasting several lines)
inline constexpr char kMenuPasteConfirm[] =
    "\xBF\xA9\xB7\xAF \xC1\xD9\xC0\xBA \xB9\xAF\xB0\xED \xBA\xD9\xBF\xA9\xB3\xD6\xB1\xE2(&Q)";
// 명령(&O)  (commands), the submenu of the stored commands
inline constexpr char kMenuCommands[] = "\xB8\xED\xB7\xC9(&O)";
// 저장된 명령 없음  (no command saved)
inline constexpr char kMenuCommandsNone[] =
    "\xC0\xFA\xC0\xE5\xB5\xC8 \xB8\xED\xB7\xC9 \xBE\xF8\xC0\xBD";
// 클립보드를 명령으로 저장(&K)...  (save the clipboard as a command)
inline constexpr char kMenuSaveCommand[] =
    "\xC5\xAC\xB8\xB3\xBA\xB8\xB5\xE5\xB8\xA6 \xB8\xED\xB7\xC9\xC0\xB8\xB7\xCE "
    "\xC0\xFA\xC0\xE5(&K)...";

// The box of choosing by title

// 찾은 윈도우 %d개 중 %d개  (%d of %d windows found): how many the pattern matches
inline constexpr char kChooseCountFormat[] =
    "\xC3\xA3\xC0\xBA \xC0\xA9\xB5\xB5\xBF\xEC %d\xB0\xB3 \xC1\xDF %d\xB0\xB3";
// 그룹 이름은 1자에서 32자까지 쓸 수 있습니다  (a group's name is 1 to 32 characters)
inline constexpr char kGroupBadName[] =
    "\xB1\xD7\xB7\xEC \xC0\xCC\xB8\xA7\xC0\xBA 1\xC0\xDA\xBF\xA1\xBC\xAD "
    "32\xC0\xDA\xB1\xEE\xC1\xF6 "
    "\xBE\xB5 \xBC\xF6 \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9";
// 패턴은 260자까지 쓸 수 있습니다  (a pattern is at most 260 characters)
inline constexpr char kGroupBadPattern[] =
    "\xC6\xD0\xC5\xCF\xC0\xBA 260\xC0\xDA\xB1\xEE\xC1\xF6 \xBE\xB5 \xBC\xF6 "
    "\xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9";
// 그룹은 50개까지 저장할 수 있습니다  (at most 50 groups can be saved)
inline constexpr char kGroupTooMany[] =
    "\xB1\xD7\xB7\xEC\xC0\xBA 50\xB0\xB3\xB1\xEE\xC1\xF6 \xC0\xFA\xC0\xE5\xC7\xD2 \xBC\xF6 "
    "\xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9";
// 그룹을 저장하지 못했습니다  (the group could not be saved)
inline constexpr char kGroupRefused[] =
    "\xB1\xD7\xB7\xEC\xC0\xBB \xC0\xFA\xC0\xE5\xC7\xCF\xC1\xF6 "
    "\xB8\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9";

// The box that names a command

// 명령으로 저장  (save as a command), the name box's caption when it names a command
inline constexpr char kCommandNameCaption[] = "\xB8\xED\xB7\xC9\xC0\xB8\xB7\xCE \xC0\xFA\xC0\xE5";
// 명령 이름(&N):  (the command's name:), the label of its line
inline constexpr char kCommandNameLabel[] = "\xB8\xED\xB7\xC9 \xC0\xCC\xB8\xA7(&N):";
// 명령 이름은 1자에서 32자까지 쓸 수 있습니다  (a command's name is 1 to 32 characters)
inline constexpr char kCommandBadName[] =
    "\xB8\xED\xB7\xC9 \xC0\xCC\xB8\xA7\xC0\xBA 1\xC0\xDA\xBF\xA1\xBC\xAD "
    "32\xC0\xDA\xB1\xEE\xC1\xF6 \xBE\xB5 \xBC\xF6 \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9";
// 명령의 글은 1자에서 4096자까지 쓸 수 있습니다(그림 문자처럼 두 부분으로 된 글자는 2자)
// (a command's text is 1 to 4096 characters; a character of two halves, as a picture character is,
// counts 2)
inline constexpr char kCommandBadText[] =
    "\xB8\xED\xB7\xC9\xC0\xC7 \xB1\xDB\xC0\xBA 1\xC0\xDA\xBF\xA1\xBC\xAD "
    "4096\xC0\xDA\xB1\xEE\xC1\xF6 \xBE\xB5 \xBC\xF6 "
    "\xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9(\xB1\xD7\xB8\xB2 \xB9\xAE\xC0\xDA\xC3\xB3\xB7\xB3 \xB5\xCE "
    "\xBA\xCE\xBA\xD0\xC0\xB8\xB7\xCE \xB5\xC8 \xB1\xDB\xC0\xDA\xB4\xC2 2\xC0\xDA)";
// 명령은 100개까지 저장할 수 있습니다  (at most 100 commands can be saved)
inline constexpr char kCommandTooMany[] =
    "\xB8\xED\xB7\xC9\xC0\xBA 100\xB0\xB3\xB1\xEE\xC1\xF6 \xC0\xFA\xC0\xE5\xC7\xD2 \xBC\xF6 "
    "\xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9";
// 명령을 저장하지 못했습니다  (the command could not be saved)
inline constexpr char kCommandRefused[] =
    "\xB8\xED\xB7\xC9\xC0\xBB \xC0\xFA\xC0\xE5\xC7\xCF\xC1\xF6 "
    "\xB8\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9";

// The paste with variables

// 받는 윈도우 %d개에 붙여넣을까요? 처음 세 윈도우가 받는 첫 줄:
// (paste to %d receiving windows? the first line the first three get:)
inline constexpr char kPreviewFormat[] =
    "\xB9\xDE\xB4\xC2 \xC0\xA9\xB5\xB5\xBF\xEC %d\xB0\xB3\xBF\xA1 "
    "\xBA\xD9\xBF\xA9\xB3\xD6\xC0\xBB\xB1\xEE\xBF\xE4? \xC3\xB3\xC0\xBD \xBC\xBC "
    "\xC0\xA9\xB5\xB5\xBF\xEC\xB0\xA1 \xB9\xDE\xB4\xC2 \xC3\xB9 \xC1\xD9:";
// %d줄을 받는 윈도우 %d개에 붙여넣을까요? 처음 세 윈도우가 받는 첫 줄:
// (paste %d lines to %d receiving windows? the first line the first three get:), the preview
// when a text of several lines is asked about too
inline constexpr char kPreviewLinesFormat[] =
    "%d\xC1\xD9\xC0\xBB \xB9\xDE\xB4\xC2 \xC0\xA9\xB5\xB5\xBF\xEC %d\xB0\xB3\xBF\xA1 "
    "\xBA\xD9\xBF\xA9\xB3\xD6\xC0\xBB\xB1\xEE\xBF\xE4? \xC3\xB3\xC0\xBD \xBC\xBC "
    "\xC0\xA9\xB5\xB5\xBF\xEC\xB0\xA1 \xB9\xDE\xB4\xC2 \xC3\xB9 \xC1\xD9:";

// The second look before a paste of several lines

// %d줄을 받는 윈도우 %d개에 붙여넣을까요? 처음 세 줄:
// (paste %d lines to %d receiving windows? the first three lines:)
inline constexpr char kConfirmLinesFormat[] =
    "%d\xC1\xD9\xC0\xBB \xB9\xDE\xB4\xC2 \xC0\xA9\xB5\xB5\xBF\xEC %d\xB0\xB3\xBF\xA1 "
    "\xBA\xD9\xBF\xA9\xB3\xD6\xC0\xBB\xB1\xEE\xBF\xE4? \xC3\xB3\xC0\xBD \xBC\xBC \xC1\xD9:";

// The command line and its report, on the console of the program that started Quorlin

// The usage, as /? prints it and after a wrong command line:
// clang-format off
// 사용법: Quorlin.exe (/paste 파일 | /command 이름) [/choose 패턴 | /group 그룹] [/pause 밀리초] [/variables] [/all] [/type 종류]
//   /paste 파일     파일을 찾은 터미널에 붙여넣고 끝냅니다 (UTF-8, BOM 있는 UTF-16LE, ANSI; 16 MiB까지)
//   /command 이름   저장된 명령을 찾은 터미널에 붙여넣고 끝냅니다
//   /choose 패턴    제목이 패턴에 맞는 터미널만 받습니다 (*, ?, ;)
//   /group 그룹     저장된 그룹의 패턴에 맞는 터미널만 받습니다
//   /pause 밀리초   줄마다 쉽니다, 0에서 10000까지 (없으면 저장된 붙여넣기 간격)
//   /variables      {n}, {title}, {{를 터미널마다 바꿉니다 (미리 보기 없이)
//   /all            숨겨지거나 최소화된 터미널도 찾습니다
//   /type 종류      터미널 종류의 이름이나 번호 (없으면 저장된 종류)
// 종료 코드: 0 모두 다 받음, 1 다 받지 못한 터미널 있음, 2 명령줄이나 파일의 오류 또는 고른 터미널 없음, 3 사용자가 멈춤
// clang-format on
inline constexpr char kUsage[] =
    "\xBB\xE7\xBF\xEB\xB9\xFD: Quorlin.exe (/paste \xC6\xC4\xC0\xCF | /command \xC0\xCC\xB8\xA7) "
    "[/choose \xC6\xD0\xC5\xCF | /group \xB1\xD7\xB7\xEC] [/pause \xB9\xD0\xB8\xAE\xC3\xCA] "
    "[/variables] [/all] [/type \xC1\xBE\xB7\xF9]\n"
    "  /paste \xC6\xC4\xC0\xCF     \xC6\xC4\xC0\xCF\xC0\xBB \xC3\xA3\xC0\xBA "
    "\xC5\xCD\xB9\xCC\xB3\xCE\xBF\xA1 \xBA\xD9\xBF\xA9\xB3\xD6\xB0\xED "
    "\xB3\xA1\xB3\xC0\xB4\xCF\xB4\xD9 (UTF-8, BOM \xC0\xD6\xB4\xC2 UTF-16LE, ANSI; 16 "
    "MiB\xB1\xEE\xC1\xF6)\n"
    "  /command \xC0\xCC\xB8\xA7   \xC0\xFA\xC0\xE5\xB5\xC8 \xB8\xED\xB7\xC9\xC0\xBB "
    "\xC3\xA3\xC0\xBA \xC5\xCD\xB9\xCC\xB3\xCE\xBF\xA1 \xBA\xD9\xBF\xA9\xB3\xD6\xB0\xED "
    "\xB3\xA1\xB3\xC0\xB4\xCF\xB4\xD9\n"
    "  /choose \xC6\xD0\xC5\xCF    \xC1\xA6\xB8\xF1\xC0\xCC \xC6\xD0\xC5\xCF\xBF\xA1 "
    "\xB8\xC2\xB4\xC2 \xC5\xCD\xB9\xCC\xB3\xCE\xB8\xB8 \xB9\xDE\xBD\xC0\xB4\xCF\xB4\xD9 (*, ?, ;)\n"
    "  /group \xB1\xD7\xB7\xEC     \xC0\xFA\xC0\xE5\xB5\xC8 \xB1\xD7\xB7\xEC\xC0\xC7 "
    "\xC6\xD0\xC5\xCF\xBF\xA1 \xB8\xC2\xB4\xC2 \xC5\xCD\xB9\xCC\xB3\xCE\xB8\xB8 "
    "\xB9\xDE\xBD\xC0\xB4\xCF\xB4\xD9\n"
    "  /pause \xB9\xD0\xB8\xAE\xC3\xCA   \xC1\xD9\xB8\xB6\xB4\xD9 \xBD\xB1\xB4\xCF\xB4\xD9, "
    "0\xBF\xA1\xBC\xAD 10000\xB1\xEE\xC1\xF6 (\xBE\xF8\xC0\xB8\xB8\xE9 \xC0\xFA\xC0\xE5\xB5\xC8 "
    "\xBA\xD9\xBF\xA9\xB3\xD6\xB1\xE2 \xB0\xA3\xB0\xDD)\n"
    "  /variables      {n}, {title}, {{\xB8\xA6 \xC5\xCD\xB9\xCC\xB3\xCE\xB8\xB6\xB4\xD9 "
    "\xB9\xD9\xB2\xDF\xB4\xCF\xB4\xD9 (\xB9\xCC\xB8\xAE \xBA\xB8\xB1\xE2 \xBE\xF8\xC0\xCC)\n"
    "  /all            \xBC\xFB\xB0\xDC\xC1\xF6\xB0\xC5\xB3\xAA \xC3\xD6\xBC\xD2\xC8\xAD\xB5\xC8 "
    "\xC5\xCD\xB9\xCC\xB3\xCE\xB5\xB5 \xC3\xA3\xBD\xC0\xB4\xCF\xB4\xD9\n"
    "  /type \xC1\xBE\xB7\xF9      \xC5\xCD\xB9\xCC\xB3\xCE \xC1\xBE\xB7\xF9\xC0\xC7 "
    "\xC0\xCC\xB8\xA7\xC0\xCC\xB3\xAA \xB9\xF8\xC8\xA3 (\xBE\xF8\xC0\xB8\xB8\xE9 "
    "\xC0\xFA\xC0\xE5\xB5\xC8 \xC1\xBE\xB7\xF9)\n"
    "\xC1\xBE\xB7\xE1 \xC4\xDA\xB5\xE5: 0 \xB8\xF0\xB5\xCE \xB4\xD9 \xB9\xDE\xC0\xBD, 1 \xB4\xD9 "
    "\xB9\xDE\xC1\xF6 \xB8\xF8\xC7\xD1 \xC5\xCD\xB9\xCC\xB3\xCE \xC0\xD6\xC0\xBD, 2 "
    "\xB8\xED\xB7\xC9\xC1\xD9\xC0\xCC\xB3\xAA \xC6\xC4\xC0\xCF\xC0\xC7 \xBF\xC0\xB7\xF9 "
    "\xB6\xC7\xB4\xC2 \xB0\xED\xB8\xA5 \xC5\xCD\xB9\xCC\xB3\xCE \xBE\xF8\xC0\xBD, 3 "
    "\xBB\xE7\xBF\xEB\xC0\xDA\xB0\xA1 \xB8\xD8\xC3\xE3";
// 알 수 없는 옵션:   (unknown option: )
inline constexpr char kArgUnknownOption[] = "\xBE\xCB \xBC\xF6 \xBE\xF8\xB4\xC2 \xBF\xC9\xBC\xC7: ";
// 옵션이 아닌 인자:   (an argument that is no option: )
inline constexpr char kArgNotAnOption[] =
    "\xBF\xC9\xBC\xC7\xC0\xCC \xBE\xC6\xB4\xD1 \xC0\xCE\xC0\xDA: ";
// 값이 없는 옵션:   (an option without its value: )
inline constexpr char kArgMissingValue[] = "\xB0\xAA\xC0\xCC \xBE\xF8\xB4\xC2 \xBF\xC9\xBC\xC7: ";
// 두 번 쓴 옵션:   (an option given twice: )
inline constexpr char kArgTwice[] = "\xB5\xCE \xB9\xF8 \xBE\xB4 \xBF\xC9\xBC\xC7: ";
// /paste 파일이나 /command 이름 없이는 다른 옵션을 쓸 수 없습니다  (no other option without /paste
// FILE or /command NAME)
inline constexpr char kArgNoPaste[] =
    "/paste \xC6\xC4\xC0\xCF\xC0\xCC\xB3\xAA /command \xC0\xCC\xB8\xA7 \xBE\xF8\xC0\xCC\xB4\xC2 "
    "\xB4\xD9\xB8\xA5 \xBF\xC9\xBC\xC7\xC0\xBB \xBE\xB5 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";
// /paste와 /command는 함께 쓸 수 없습니다  (/paste and /command cannot be given together)
inline constexpr char kArgPasteAndCommand[] =
    "/paste\xBF\xCD /command\xB4\xC2 \xC7\xD4\xB2\xB2 \xBE\xB5 \xBC\xF6 "
    "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";
// /choose와 /group은 함께 쓸 수 없습니다  (/choose and /group cannot be given together)
inline constexpr char kArgChooseAndGroup[] =
    "/choose\xBF\xCD /group\xC0\xBA \xC7\xD4\xB2\xB2 \xBE\xB5 \xBC\xF6 "
    "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";
// /pause는 0에서 10000까지의 밀리초입니다:   (/pause is 0 to 10000 ms: )
inline constexpr char kArgBadPause[] =
    "/pause\xB4\xC2 0\xBF\xA1\xBC\xAD 10000\xB1\xEE\xC1\xF6\xC0\xC7 "
    "\xB9\xD0\xB8\xAE\xC3\xCA\xC0\xD4\xB4\xCF\xB4\xD9: ";
// 그런 터미널 종류가 없습니다:   (no such terminal type: )
inline constexpr char kArgNoType[] =
    "\xB1\xD7\xB7\xB1 \xC5\xCD\xB9\xCC\xB3\xCE \xC1\xBE\xB7\xF9\xB0\xA1 "
    "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9: ";
// 그런 명령이 없습니다:   (no such command: )
inline constexpr char kArgNoCommand[] =
    "\xB1\xD7\xB7\xB1 \xB8\xED\xB7\xC9\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9: ";
// 그런 그룹이 없습니다:   (no such group: )
inline constexpr char kArgNoGroup[] =
    "\xB1\xD7\xB7\xB1 \xB1\xD7\xB7\xEC\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9: ";
// 파일을 열 수 없습니다 (오류 %lu):   (the file cannot be opened (error %lu): )
inline constexpr char kFileCannotOpenFormat[] =
    "\xC6\xC4\xC0\xCF\xC0\xBB \xBF\xAD \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9 (\xBF\xC0\xB7\xF9 "
    "%lu): ";
// 파일을 읽을 수 없습니다 (오류 %lu):   (the file cannot be read (error %lu): )
inline constexpr char kFileCannotReadFormat[] =
    "\xC6\xC4\xC0\xCF\xC0\xBB \xC0\xD0\xC0\xBB \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9 "
    "(\xBF\xC0\xB7\xF9 %lu): ";
// 파일이 16 MiB보다 큽니다:   (the file is larger than 16 MiB: )
inline constexpr char kFileTooLarge[] =
    "\xC6\xC4\xC0\xCF\xC0\xCC 16 MiB\xBA\xB8\xB4\xD9 \xC5\xAE\xB4\xCF\xB4\xD9: ";
// UTF-8이 아닌 바이트가 있습니다 (오프셋 %lu):   (a byte that is no UTF-8 (offset %lu): )
inline constexpr char kFileBadUtf8Format[] =
    "UTF-8\xC0\xCC \xBE\xC6\xB4\xD1 \xB9\xD9\xC0\xCC\xC6\xAE\xB0\xA1 "
    "\xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9 (\xBF\xC0\xC7\xC1\xBC\xC2 %lu): ";
// UTF-16 파일의 길이가 홀수입니다:   (the UTF-16 file has an odd length: )
inline constexpr char kFileOddUtf16[] =
    "UTF-16 \xC6\xC4\xC0\xCF\xC0\xC7 \xB1\xE6\xC0\xCC\xB0\xA1 "
    "\xC8\xA6\xBC\xF6\xC0\xD4\xB4\xCF\xB4\xD9: ";
// UTF-8도 ANSI 코드 페이지도 아닌 바이트가 있습니다 (오프셋 %lu):   (a byte that is neither UTF-8
// nor the ANSI code page (offset %lu): )
inline constexpr char kFileNotTextFormat[] =
    "UTF-8\xB5\xB5 ANSI \xC4\xDA\xB5\xE5 \xC6\xE4\xC0\xCC\xC1\xF6\xB5\xB5 \xBE\xC6\xB4\xD1 "
    "\xB9\xD9\xC0\xCC\xC6\xAE\xB0\xA1 \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9 (\xBF\xC0\xC7\xC1\xBC\xC2 "
    "%lu): ";
// 텍스트를 끊는 0 문자가 있습니다 (오프셋 %lu):   (a zero character that would cut the text (offset
// %lu): )
inline constexpr char kFileZeroFormat[] =
    "\xC5\xD8\xBD\xBA\xC6\xAE\xB8\xA6 \xB2\xF7\xB4\xC2 0 \xB9\xAE\xC0\xDA\xB0\xA1 "
    "\xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9 (\xBF\xC0\xC7\xC1\xBC\xC2 %lu): ";
// 메모리가 모자랍니다  (out of memory)
inline constexpr char kNoMemory[] =
    "\xB8\xDE\xB8\xF0\xB8\xAE\xB0\xA1 \xB8\xF0\xC0\xDA\xB6\xF8\xB4\xCF\xB4\xD9";
// 찾은 윈도우 %d개, 고른 윈도우 %d개  (%d windows found, %d chosen)
inline constexpr char kRunFoundFormat[] =
    "\xC3\xA3\xC0\xBA \xC0\xA9\xB5\xB5\xBF\xEC %d\xB0\xB3, \xB0\xED\xB8\xA5 "
    "\xC0\xA9\xB5\xB5\xBF\xEC %d\xB0\xB3";
// 고른 윈도우가 하나도 없습니다  (not a single window chosen)
inline constexpr char kRunNoneChosen[] =
    "\xB0\xED\xB8\xA5 \xC0\xA9\xB5\xB5\xBF\xEC\xB0\xA1 \xC7\xCF\xB3\xAA\xB5\xB5 "
    "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";
// 다 받은 윈도우 %d개  (windows that got the whole text: %d)
inline constexpr char kRunGotAllFormat[] =
    "\xB4\xD9 \xB9\xDE\xC0\xBA \xC0\xA9\xB5\xB5\xBF\xEC %d\xB0\xB3";
// 사용자가 멈췄습니다  (stopped by the user)
inline constexpr char kRunStopped[] =
    "\xBB\xE7\xBF\xEB\xC0\xDA\xB0\xA1 \xB8\xD8\xC3\xE8\xBD\xC0\xB4\xCF\xB4\xD9";

}  // namespace texts
