// The one seam between Quorlin and the window system.
//
// Every call the program and its framework make to the window manager, GDI,
// the clipboard, the registry and the shell goes through a WinSys, by the
// name the window system gives it. The calls are defined where the seam is
// linked: in the real program by platform/win32, which forwards each to
// Windows; in the native tests by the window system they are linked with.
// A WinSys holds nothing of its own: it is made only as the part of a window
// system's object that the program is given.
#pragma once

#include <cstddef>

#include "win.h"

class WinSys {
public:
  WinSys(const WinSys&) = delete;
  WinSys& operator=(const WinSys&) = delete;

  // Windows and messages
  HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);
  BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
  int GetClassNameA(HWND hwnd, LPSTR className, int size);
  BOOL IsWindow(HWND hwnd);
  BOOL IsWindowVisible(HWND hwnd);
  // Nonzero when the window was disabled before.
  BOOL EnableWindow(HWND hwnd, BOOL enable);
  BOOL IsIconic(HWND hwnd);
  BOOL IsChild(HWND parent, HWND hwnd);
  BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
  BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                              UINT timeoutMs, DWORD_PTR* result);
  DWORD GetLastError();
  BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
  BOOL ShowWindow(HWND hwnd, int cmdShow);
  // For another program's window: the request is posted to its thread, so a
  // terminal that does not answer holds nothing up.
  BOOL ShowWindowAsync(HWND hwnd, int cmdShow);
  int GetWindowTextA(HWND hwnd, LPSTR text, int size);
  // The caption in UTF-16, whole as its program set it; its length in units.
  int GetWindowTextW(HWND hwnd, LPWSTR text, int size);
  int GetWindowTextLengthW(HWND hwnd);
  BOOL FlashWindowEx(PFLASHWINFO info);
  HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
  BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);
  BOOL GetClientRect(HWND hwnd, RECT* rect);
  BOOL ClientToScreen(HWND hwnd, POINT* point);
  HWND GetDlgItem(HWND dialog, int id);
  HWND SetFocus(HWND hwnd);
  HWND GetFocus();
  BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
  BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
  BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
  HWND GetLastActivePopup(HWND hwnd);
  UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
  BOOL IsDBCSLeadByte(BYTE byte);
  SHORT GetKeyState(int vk);
  int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                          int wideLength);
  int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR text,
                          int length, LPCSTR defaultChar, BOOL* usedDefault);
  DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);
  int GetLocaleInfoA(LCID locale, DWORD type, LPSTR data, int size);

  // Dialogs and the message loop
  HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                          LPARAM param);
  // A Unicode dialog: its controls keep their text in UTF-16, and a W loop
  // (GetMessageW, IsDialogMessageW, DispatchMessageW) brings them characters
  // whole.
  HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc,
                          LPARAM param);
  BOOL DestroyWindow(HWND hwnd);
  BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
  BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
  BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
  BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
  void PostQuitMessage(int exitCode);
  DWORD GetQueueStatus(UINT flags);
  BOOL TranslateMessage(const MSG* msg);
  LRESULT DispatchMessageA(const MSG* msg);
  BOOL IsDialogMessageA(HWND dialog, MSG* msg);
  LRESULT DispatchMessageW(const MSG* msg);
  BOOL IsDialogMessageW(HWND dialog, MSG* msg);
  // COMCTL32's subclassing: each procedure put in sees the window's
  // messages before those put in earlier, and hands them on with
  // DefSubclassProc; removing one leaves the others in place.
  BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData);
  BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id);
  LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  BOOL InSendMessage();
  int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
  int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

  // Menus
  HMENU CreatePopupMenu();
  BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
  BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
  BOOL DestroyMenu(HMENU menu);
  // With TPM_RETURNCMD the result is the chosen command, 0 for none.
  BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                      const RECT* rect);

  // The program's module and resources
  HMODULE GetModuleHandleA(LPCSTR name);
  DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
  HICON LoadIconA(HINSTANCE instance, LPCSTR name);
  HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
  HGLOBAL LoadResource(HMODULE module, HRSRC resource);
  LPVOID LockResource(HGLOBAL data);
  DWORD SizeofResource(HMODULE module, HRSRC resource);

  // Drawing
  HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
  BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
  BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
  HDC GetDC(HWND hwnd);
  int ReleaseDC(HWND hwnd, HDC dc);
  int SetBkMode(HDC dc, int mode);
  COLORREF SetTextColor(HDC dc, COLORREF color);
  int DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format);
  BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
  BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
  int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
  HBRUSH GetSysColorBrush(int index);
  int GetSystemMetrics(int index);

  // Display scale
  // The DPI the window is drawn for; 0 on a system older than Windows 10,
  // whose USER32 has no GetDpiForWindow.
  UINT GetDpiForWindow(HWND hwnd);
  int GetDeviceCaps(HDC dc, int index);
  HGDIOBJ GetCurrentObject(HDC dc, UINT type);
  int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
  HFONT CreateFontIndirectA(const LOGFONTA* font);
  HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
  BOOL DeleteObject(HGDIOBJ object);
  BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker,
                  UINT flags);

  // Time
  void Sleep(DWORD ms);
  DWORD GetTickCount();

  // Threads of our own process
  HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, std::size_t stackSize,
                      LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags, LPDWORD id);
  DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
  DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD timeoutMs,
                                    DWORD wakeMask, DWORD flags);
  BOOL CloseHandle(HANDLE handle);

  // Processes and their tokens: another program's integrity level and file
  HANDLE GetCurrentProcess();
  HANDLE OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId);
  // The path of the process's program file; `size` holds the buffer's length
  // in characters and gets the path's, without its terminating zero.
  BOOL QueryFullProcessImageNameA(HANDLE process, DWORD flags, LPSTR name, PDWORD size);
  BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token);
  BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS infoClass, LPVOID info,
                           DWORD length, DWORD* returnLength);
  PUCHAR GetSidSubAuthorityCount(PSID sid);
  PDWORD GetSidSubAuthority(PSID sid, DWORD index);

  // Clipboard and memory
  BOOL OpenClipboard(HWND owner);
  HWND GetClipboardOwner();
  HANDLE GetClipboardData(UINT format);
  UINT EnumClipboardFormats(UINT format);
  BOOL CloseClipboard();
  LPVOID GlobalLock(HGLOBAL mem);
  BOOL GlobalUnlock(HGLOBAL mem);
  std::size_t GlobalSize(HGLOBAL mem);
  HLOCAL LocalAlloc(UINT flags, std::size_t bytes);
  HLOCAL LocalFree(HLOCAL mem);

  // Registry
  LONG RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD options, REGSAM access, HKEY* result);
  LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                        LPDWORD size);
  LONG RegCreateKeyExA(HKEY root, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                       REGSAM access, LPSECURITY_ATTRIBUTES security, HKEY* result,
                       LPDWORD disposition);
  LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                      DWORD size);
  // Names in `nameChars` and data in `dataSize` bytes as RegQueryValueExA
  // gives them; ERROR_MORE_DATA when either does not fit, ERROR_NO_MORE_ITEMS
  // past the last value.
  LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameChars, LPDWORD reserved,
                     LPDWORD type, LPBYTE data, LPDWORD dataSize);
  LONG RegDeleteValueA(HKEY key, LPCSTR name);
  // The same in UTF-16: names in units, a REG_SZ value's data as the
  // registry keeps it, UTF-16 with its zero unit.
  LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                      DWORD size);
  LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD reserved,
                     LPDWORD type, LPBYTE data, LPDWORD dataSize);
  LONG RegDeleteValueW(HKEY key, LPCWSTR name);
  LONG RegCloseKey(HKEY key);

  // The program's command line, files and the console of the program that
  // started it
  LPWSTR GetCommandLineW();
  HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                     DWORD disposition, DWORD flags, HANDLE templateFile);
  DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
  BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
  BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                 LPOVERLAPPED overlapped);
  HANDLE GetStdHandle(DWORD which);
  DWORD GetFileType(HANDLE file);
  BOOL AttachConsole(DWORD process);
  BOOL WriteConsoleW(HANDLE console, const void* text, DWORD units, LPDWORD written,
                     LPVOID reserved);

  // Shell
  HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                          int showCmd);

protected:
  WinSys() = default;
  ~WinSys() = default;
};
