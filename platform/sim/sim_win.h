// Win32 names the simulated desktop and its tests use beyond those the program
// needs (win.h). Values as the 32-bit system gives them; each is defined only
// where win.h has not defined it already.
#pragma once

#include "win.h"

// Errors
#ifndef ERROR_INVALID_DATA
#define ERROR_INVALID_DATA 13L
#endif
#ifndef ERROR_INVALID_PARAMETER
// The window calls that report this look at the handle first, so it means a live window but a bad
// argument, such as a null rectangle.
#define ERROR_INVALID_PARAMETER 87L
#endif
#ifndef ERROR_INSUFFICIENT_BUFFER
#define ERROR_INSUFFICIENT_BUFFER 122L
#endif
#ifndef ERROR_MOD_NOT_FOUND
#define ERROR_MOD_NOT_FOUND 126L
#endif
#ifndef ERROR_NOT_LOCKED
// Windows sets this when a memory block is unlocked that has no lock left.
#define ERROR_NOT_LOCKED 158L
#endif
#ifndef ERROR_NO_UNICODE_TRANSLATION
// Windows gives this when strict conversion meets bytes that are no text of the code page.
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#endif
#ifndef ERROR_INVALID_MENU_HANDLE
#define ERROR_INVALID_MENU_HANDLE 1401L
#endif
#ifndef ERROR_INVALID_CURSOR_HANDLE
#define ERROR_INVALID_CURSOR_HANDLE 1402L
#endif
#ifndef ERROR_CANNOT_FIND_WND_CLASS
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#endif
#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif
#ifndef ERROR_INVALID_INDEX
#define ERROR_INVALID_INDEX 1413L
#endif
#ifndef ERROR_CONTROL_ID_NOT_FOUND
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#endif
#ifndef ERROR_RESOURCE_DATA_NOT_FOUND
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#endif
#ifndef ERROR_RESOURCE_TYPE_NOT_FOUND
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#endif
#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
// A search by type and name can fail in steps: no resources at all (1812), none of the type
// (1813), or the type without this name (1814).
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#endif

// Window styles and positioning
#ifndef WS_DLGFRAME
#define WS_DLGFRAME 0x00400000L
#endif
#ifndef WS_EX_DLGMODALFRAME
// Extended styles are a word of their own (exStyle), so the same bit means something else among
// the plain styles.
#define WS_EX_DLGMODALFRAME 0x00000001L
#endif
#ifndef WS_EX_CLIENTEDGE
#define WS_EX_CLIENTEDGE 0x00000200L
#endif
#ifndef DS_FIXEDSYS
// Together with DS_SETFONT (0x40) this makes DS_SHELLFONT, 0x48.
#define DS_FIXEDSYS 0x0008L
#endif
#ifndef SW_SHOWMINNOACTIVE
#define SW_SHOWMINNOACTIVE 7
#endif
#ifndef SW_SHOWNA
// ShowWindow has no case for this: the window becomes visible and keeps its show state.
#define SW_SHOWNA 8
#endif
#ifndef SW_SHOWDEFAULT
#define SW_SHOWDEFAULT 10
#endif
#ifndef SW_FORCEMINIMIZE
#define SW_FORCEMINIMIZE 11
#endif
#ifndef SC_CLOSE
// The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so compare after masking
// with 0xFFF0: 0xF063 counts as SC_CLOSE.
#define SC_CLOSE 0xF060
#endif

// Controls
#ifndef BS_PUSHBUTTON
#define BS_PUSHBUTTON 0x00000000L
#endif
#ifndef BS_DEFPUSHBUTTON
#define BS_DEFPUSHBUTTON 0x00000001L
#endif
#ifndef BS_CHECKBOX
#define BS_CHECKBOX 0x00000002L
#endif
#ifndef BS_AUTOCHECKBOX
#define BS_AUTOCHECKBOX 0x00000003L
#endif
#ifndef BS_RADIOBUTTON
#define BS_RADIOBUTTON 0x00000004L
#endif
#ifndef BS_3STATE
#define BS_3STATE 0x00000005L
#endif
#ifndef BS_AUTO3STATE
#define BS_AUTO3STATE 0x00000006L
#endif
#ifndef BS_AUTORADIOBUTTON
#define BS_AUTORADIOBUTTON 0x00000009L
#endif
#ifndef BS_TYPEMASK
// Button types are numbers, not flags. Mask the style and compare for equality: BS_AUTO3STATE (6)
// contains the bit of BS_CHECKBOX (2).
#define BS_TYPEMASK 0x0000000FL
#endif
#ifndef BST_INDETERMINATE
#define BST_INDETERMINATE 2
#endif
#ifndef ES_AUTOHSCROLL
#define ES_AUTOHSCROLL 0x0080L
#endif
#ifndef SS_SUNKEN
#define SS_SUNKEN 0x00001000L
#endif
#ifndef CBS_DROPDOWNLIST
#define CBS_DROPDOWNLIST 0x0003L
#endif
#ifndef CBS_SORT
#define CBS_SORT 0x0100L
#endif
#ifndef CB_GETLBTEXTLEN
// The length leaves out the terminating null, so a buffer for the text needs one more.
#define CB_GETLBTEXTLEN 0x0149
#endif
#ifndef CB_INSERTSTRING
// Unlike CB_ADDSTRING this does not sort, even under CBS_SORT.
#define CB_INSERTSTRING 0x014A
#endif
#ifndef CB_RESETCONTENT
#define CB_RESETCONTENT 0x014B
#endif

// Drawing and metrics
#ifndef CLR_INVALID
#define CLR_INVALID 0xFFFFFFFF
#endif
#ifndef SM_CXSCREEN
#define SM_CXSCREEN 0
#endif
#ifndef SM_CYSCREEN
#define SM_CYSCREEN 1
#endif
#ifndef SM_CXDLGFRAME
#define SM_CXDLGFRAME 7
#endif
#ifndef SM_CYDLGFRAME
#define SM_CYDLGFRAME 8
#endif
#ifndef SM_CXSMICON
#define SM_CXSMICON 49
#endif
#ifndef SM_CYSMICON
#define SM_CYSMICON 50
#endif
#ifndef IDI_APPLICATION
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#endif

// Edit controls and the middle button
#ifndef EM_GETSEL
#define EM_GETSEL 0x00B0
#endif
#ifndef EM_LINELENGTH
// The wParam is a character index within the line, not a line number.
#define EM_LINELENGTH 0x00C1
#endif
#ifndef EM_CANUNDO
#define EM_CANUNDO 0x00C6
#endif
#ifndef EM_EMPTYUNDOBUFFER
#define EM_EMPTYUNDOBUFFER 0x00CD
#endif
#ifndef EM_POSFROMCHAR
#define EM_POSFROMCHAR 0x00D6
#endif
#ifndef WM_MBUTTONUP
#define WM_MBUTTONUP 0x0208
#endif

// Memory and registry
#ifndef LMEM_MOVEABLE
#define LMEM_MOVEABLE 0x0002
#endif
#ifndef LMEM_ZEROINIT
#define LMEM_ZEROINIT 0x0040
#endif
#ifndef KEY_QUERY_VALUE
#define KEY_QUERY_VALUE 0x0001
#endif
#ifndef KEY_SET_VALUE
#define KEY_SET_VALUE 0x0002
#endif
#ifndef KEY_CREATE_SUB_KEY
#define KEY_CREATE_SUB_KEY 0x0004
#endif
#ifndef KEY_READ
#define KEY_READ 0x20019
#endif
#ifndef KEY_WRITE
// Holds KEY_SET_VALUE and KEY_CREATE_SUB_KEY (2 + 4) beside the standard right 0x20000.
#define KEY_WRITE 0x20006
#endif
#ifndef REG_EXPAND_SZ
#define REG_EXPAND_SZ 2
#endif
#ifndef REG_MULTI_SZ
#define REG_MULTI_SZ 7
#endif
#ifndef HKEY_USERS
// Going through LONG extends the sign where pointers have 64 bits, as the Windows headers do.
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
#endif
