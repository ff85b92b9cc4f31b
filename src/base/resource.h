// Resource and control numbers, shared by the program and res/quorlin.rc.
#pragma once

#define IDD_MAIN_DIALOG 102
// The box of choosing terminals by title, and the one that names a group.
#define IDD_CHOOSE 103
#define IDD_GROUP_NAME 104
#define IDR_MAINFRAME 128

#define IDC_INPUT 1000
#define IDC_FIND 1001
#define IDC_PASTE 1002
#define IDC_EXIT 1003
#define IDC_VISIBLE_ONLY 1004
#define IDC_CLOSE_TARGETS 1005
#define IDC_TERMINAL_TYPE 1006
#define IDC_MINIMIZE 1007
#define IDC_ALWAYS_ON_TOP 1012
#define IDC_TITLE 1013
#define IDC_HOMEPAGE 1014

#define IDC_CHOOSE_PATTERN 1100
#define IDC_CHOOSE_COUNT 1101
#define IDC_CHOOSE_TITLES 1102
#define IDC_CHOOSE_SAVE 1103
#define IDC_GROUP_NAME 1110
#define IDC_NAME_LABEL 1111

// The menu of terminals. One command for each terminal of the last search, by
// its place in the search's order, then Quorlin's own items.
#define ID_TERMINAL_FIRST 2000
#define ID_TERMINAL_LAST 2999
#define ID_ALL_RECEIVE 3000
#define ID_TILE 3001
#define ID_BRING_TO_FRONT 3002
#define ID_FLASH 3003
// The pauses of the paste, from none to the longest, and the password line.
#define ID_PASTE_AT_ONCE 3010
#define ID_PASTE_PAUSE_50 3011
#define ID_PASTE_PAUSE_200 3012
#define ID_PASTE_PAUSE_1000 3013
#define ID_PASSWORD_LINE 3020
// Choosing by title, the paste's variables, and the groups: choosing one by
// its place in the name order, and deleting one.
#define ID_CHOOSE_BY_TITLE 3030
#define ID_PASTE_VARIABLES 3031
// The second look before many lines, and saving the clipboard as a command.
#define ID_PASTE_CONFIRM 3032
#define ID_COMMAND_SAVE 3033
#define ID_GROUP_FIRST 3100
#define ID_GROUP_LAST 3149
#define ID_GROUP_DELETE_FIRST 3200
#define ID_GROUP_DELETE_LAST 3249
// The terminal types' submenu, one item a type.
#define ID_TYPE_FIRST 3300
#define ID_TYPE_LAST 3349
// The stored commands, by their place in the name order: sending one, and
// deleting one.
#define ID_COMMAND_FIRST 3400
#define ID_COMMAND_LAST 3499
#define ID_COMMAND_DELETE_FIRST 3500
#define ID_COMMAND_DELETE_LAST 3599
