// WinSys on the simulated desktop: every operation is the desktop's own.
#include "sim_desktop.h"
#include "winsys.h"

namespace {
// In the native tests the only WinSys there is is a desktop's own.
SimDesktop& The(WinSys* sys) { return static_cast<SimDesktop&>(*sys); }
}  // namespace

HWND WinSys::FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  return The(this).FindWindowExA(parent, childAfter, className, windowName);
}
BOOL WinSys::EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  return The(this).EnumWindows(proc, lParam);
}
int WinSys::GetClassNameA(HWND hwnd, LPSTR className, int size) {
  return The(this).GetClassNameA(hwnd, className, size);
}
BOOL WinSys::IsWindow(HWND hwnd) { return The(this).IsWindow(hwnd); }
BOOL WinSys::IsWindowVisible(HWND hwnd) { return The(this).IsWindowVisible(hwnd); }
BOOL WinSys::EnableWindow(HWND hwnd, BOOL enable) { return The(this).EnableWindow(hwnd, enable); }
BOOL WinSys::IsIconic(HWND hwnd) { return The(this).IsIconic(hwnd); }
BOOL WinSys::IsChild(HWND parent, HWND hwnd) { return The(this).IsChild(parent, hwnd); }
BOOL WinSys::GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  return The(this).GetWindowPlacement(hwnd, placement);
}
BOOL WinSys::PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return The(this).PostMessageA(hwnd, msg, wParam, lParam);
}
BOOL WinSys::PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return The(this).PostMessageW(hwnd, msg, wParam, lParam);
}
LRESULT WinSys::SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return The(this).SendMessageA(hwnd, msg, wParam, lParam);
}
LRESULT WinSys::SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return The(this).SendMessageW(hwnd, msg, wParam, lParam);
}
LRESULT WinSys::SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                                    UINT timeoutMs, DWORD_PTR* result) {
  return The(this).SendMessageTimeoutA(hwnd, msg, wParam, lParam, flags, timeoutMs, result);
}
DWORD WinSys::GetLastError() { return The(this).GetLastError(); }
BOOL WinSys::SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return The(this).SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags);
}
BOOL WinSys::ShowWindow(HWND hwnd, int cmdShow) { return The(this).ShowWindow(hwnd, cmdShow); }
BOOL WinSys::ShowWindowAsync(HWND hwnd, int cmdShow) {
  return The(this).ShowWindowAsync(hwnd, cmdShow);
}
int WinSys::GetWindowTextA(HWND hwnd, LPSTR text, int size) {
  return The(this).GetWindowTextA(hwnd, text, size);
}
int WinSys::GetWindowTextW(HWND hwnd, LPWSTR text, int size) {
  return The(this).GetWindowTextW(hwnd, text, size);
}
int WinSys::GetWindowTextLengthW(HWND hwnd) { return The(this).GetWindowTextLengthW(hwnd); }
BOOL WinSys::FlashWindowEx(PFLASHWINFO info) { return The(this).FlashWindowEx(info); }
HMONITOR WinSys::MonitorFromWindow(HWND hwnd, DWORD flags) {
  return The(this).MonitorFromWindow(hwnd, flags);
}
BOOL WinSys::GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
  return The(this).GetMonitorInfoA(monitor, info);
}
BOOL WinSys::GetClientRect(HWND hwnd, RECT* rect) { return The(this).GetClientRect(hwnd, rect); }
BOOL WinSys::ClientToScreen(HWND hwnd, POINT* point) {
  return The(this).ClientToScreen(hwnd, point);
}
HWND WinSys::GetDlgItem(HWND dialog, int id) { return The(this).GetDlgItem(dialog, id); }
HWND WinSys::SetFocus(HWND hwnd) { return The(this).SetFocus(hwnd); }
HWND WinSys::GetFocus() { return The(this).GetFocus(); }
BOOL WinSys::SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  return The(this).SetDlgItemTextA(dialog, id, text);
}
BOOL WinSys::SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  return The(this).SetDlgItemTextW(dialog, id, text);
}
BOOL WinSys::SetWindowTextA(HWND hwnd, LPCSTR text) { return The(this).SetWindowTextA(hwnd, text); }
HWND WinSys::GetLastActivePopup(HWND hwnd) { return The(this).GetLastActivePopup(hwnd); }
UINT_PTR WinSys::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  return The(this).SetTimer(hwnd, id, elapseMs, proc);
}
BOOL WinSys::IsDBCSLeadByte(BYTE byte) { return The(this).IsDBCSLeadByte(byte); }
SHORT WinSys::GetKeyState(int vk) { return The(this).GetKeyState(vk); }
int WinSys::MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                                int wideLength) {
  return The(this).MultiByteToWideChar(codePage, flags, text, length, wide, wideLength);
}
int WinSys::WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength,
                                LPSTR text, int length, LPCSTR defaultChar, BOOL* usedDefault) {
  return The(this).WideCharToMultiByte(codePage, flags, wide, wideLength, text, length, defaultChar,
                                       usedDefault);
}
DWORD WinSys::GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  return The(this).GetWindowThreadProcessId(hwnd, processId);
}
int WinSys::GetLocaleInfoA(LCID locale, DWORD type, LPSTR data, int size) {
  return The(this).GetLocaleInfoA(locale, type, data, size);
}
HWND WinSys::CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                                LPARAM param) {
  return The(this).CreateDialogParamA(instance, templateName, parent, proc, param);
}
HWND WinSys::CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc,
                                LPARAM param) {
  return The(this).CreateDialogParamW(instance, templateName, parent, proc, param);
}
BOOL WinSys::DestroyWindow(HWND hwnd) { return The(this).DestroyWindow(hwnd); }
BOOL WinSys::GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  return The(this).GetMessageA(msg, hwnd, filterMin, filterMax);
}
BOOL WinSys::PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  return The(this).PeekMessageA(msg, hwnd, filterMin, filterMax, removeMsg);
}
BOOL WinSys::GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  return The(this).GetMessageW(msg, hwnd, filterMin, filterMax);
}
BOOL WinSys::PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  return The(this).PeekMessageW(msg, hwnd, filterMin, filterMax, removeMsg);
}
void WinSys::PostQuitMessage(int exitCode) { The(this).PostQuitMessage(exitCode); }
DWORD WinSys::GetQueueStatus(UINT flags) { return The(this).GetQueueStatus(flags); }
BOOL WinSys::TranslateMessage(const MSG* msg) { return The(this).TranslateMessage(msg); }
LRESULT WinSys::DispatchMessageA(const MSG* msg) { return The(this).DispatchMessageA(msg); }
BOOL WinSys::IsDialogMessageA(HWND dialog, MSG* msg) {
  return The(this).IsDialogMessageA(dialog, msg);
}
LRESULT WinSys::DispatchMessageW(const MSG* msg) { return The(this).DispatchMessageW(msg); }
BOOL WinSys::IsDialogMessageW(HWND dialog, MSG* msg) {
  return The(this).IsDialogMessageW(dialog, msg);
}
BOOL WinSys::SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData) {
  return The(this).SetWindowSubclass(hwnd, proc, id, refData);
}
BOOL WinSys::RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id) {
  return The(this).RemoveWindowSubclass(hwnd, proc, id);
}
LRESULT WinSys::DefSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return The(this).DefSubclassProc(hwnd, msg, wParam, lParam);
}
BOOL WinSys::InSendMessage() { return The(this).InSendMessage(); }
int WinSys::MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return The(this).MessageBoxA(owner, text, caption, type);
}
int WinSys::MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return The(this).MessageBoxW(owner, text, caption, type);
}
HMENU WinSys::CreatePopupMenu() { return The(this).CreatePopupMenu(); }
BOOL WinSys::AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  return The(this).AppendMenuA(menu, flags, id, text);
}
BOOL WinSys::AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  return The(this).AppendMenuW(menu, flags, id, text);
}
BOOL WinSys::DestroyMenu(HMENU menu) { return The(this).DestroyMenu(menu); }
BOOL WinSys::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                            const RECT* rect) {
  return The(this).TrackPopupMenu(menu, flags, x, y, reserved, owner, rect);
}
HMODULE WinSys::GetModuleHandleA(LPCSTR name) { return The(this).GetModuleHandleA(name); }
DWORD WinSys::GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  return The(this).GetModuleFileNameA(module, buffer, size);
}
HICON WinSys::LoadIconA(HINSTANCE instance, LPCSTR name) {
  return The(this).LoadIconA(instance, name);
}
HRSRC WinSys::FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  return The(this).FindResourceA(module, name, type);
}
HGLOBAL WinSys::LoadResource(HMODULE module, HRSRC resource) {
  return The(this).LoadResource(module, resource);
}
LPVOID WinSys::LockResource(HGLOBAL data) { return The(this).LockResource(data); }
DWORD WinSys::SizeofResource(HMODULE module, HRSRC resource) {
  return The(this).SizeofResource(module, resource);
}
HDC WinSys::BeginPaint(HWND hwnd, PAINTSTRUCT* paint) { return The(this).BeginPaint(hwnd, paint); }
BOOL WinSys::EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  return The(this).EndPaint(hwnd, paint);
}
BOOL WinSys::InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  return The(this).InvalidateRect(hwnd, rect, erase);
}
HDC WinSys::GetDC(HWND hwnd) { return The(this).GetDC(hwnd); }
int WinSys::ReleaseDC(HWND hwnd, HDC dc) { return The(this).ReleaseDC(hwnd, dc); }
int WinSys::SetBkMode(HDC dc, int mode) { return The(this).SetBkMode(dc, mode); }
COLORREF WinSys::SetTextColor(HDC dc, COLORREF color) { return The(this).SetTextColor(dc, color); }
int WinSys::DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
  return The(this).DrawTextA(dc, text, length, rect, format);
}
BOOL WinSys::DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  return The(this).DrawEdge(dc, rect, edge, flags);
}
BOOL WinSys::DrawIcon(HDC dc, int x, int y, HICON icon) {
  return The(this).DrawIcon(dc, x, y, icon);
}
int WinSys::FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  return The(this).FillRect(dc, rect, brush);
}
HBRUSH WinSys::GetSysColorBrush(int index) { return The(this).GetSysColorBrush(index); }
int WinSys::GetSystemMetrics(int index) { return The(this).GetSystemMetrics(index); }
UINT WinSys::GetDpiForWindow(HWND hwnd) { return The(this).GetDpiForWindow(hwnd); }
int WinSys::GetDeviceCaps(HDC dc, int index) { return The(this).GetDeviceCaps(dc, index); }
HGDIOBJ WinSys::GetCurrentObject(HDC dc, UINT type) { return The(this).GetCurrentObject(dc, type); }
int WinSys::GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
  return The(this).GetObjectA(object, size, buffer);
}
HFONT WinSys::CreateFontIndirectA(const LOGFONTA* font) {
  return The(this).CreateFontIndirectA(font);
}
HGDIOBJ WinSys::SelectObject(HDC dc, HGDIOBJ object) { return The(this).SelectObject(dc, object); }
BOOL WinSys::DeleteObject(HGDIOBJ object) { return The(this).DeleteObject(object); }
BOOL WinSys::DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker,
                        UINT flags) {
  return The(this).DrawIconEx(dc, x, y, icon, cx, cy, step, flicker, flags);
}
void WinSys::Sleep(DWORD ms) { The(this).Sleep(ms); }
DWORD WinSys::GetTickCount() { return The(this).GetTickCount(); }

HANDLE WinSys::CreateThread(LPSECURITY_ATTRIBUTES attributes, std::size_t stackSize,
                            LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                            LPDWORD id) {
  return The(this).CreateThread(attributes, stackSize, start, parameter, flags, id);
}
DWORD WinSys::WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
  return The(this).WaitForSingleObject(handle, timeoutMs);
}
DWORD WinSys::MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD timeoutMs,
                                          DWORD wakeMask, DWORD flags) {
  return The(this).MsgWaitForMultipleObjectsEx(count, handles, timeoutMs, wakeMask, flags);
}
BOOL WinSys::CloseHandle(HANDLE handle) { return The(this).CloseHandle(handle); }
HANDLE WinSys::GetCurrentProcess() { return The(this).GetCurrentProcess(); }
HANDLE WinSys::OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId) {
  return The(this).OpenProcess(access, inheritHandle, processId);
}
BOOL WinSys::QueryFullProcessImageNameA(HANDLE process, DWORD flags, LPSTR name, PDWORD size) {
  return The(this).QueryFullProcessImageNameA(process, flags, name, size);
}
BOOL WinSys::OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) {
  return The(this).OpenProcessToken(process, access, token);
}
BOOL WinSys::GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS infoClass, LPVOID info,
                                 DWORD length, DWORD* returnLength) {
  return The(this).GetTokenInformation(token, infoClass, info, length, returnLength);
}
PUCHAR WinSys::GetSidSubAuthorityCount(PSID sid) { return The(this).GetSidSubAuthorityCount(sid); }
PDWORD WinSys::GetSidSubAuthority(PSID sid, DWORD index) {
  return The(this).GetSidSubAuthority(sid, index);
}
BOOL WinSys::OpenClipboard(HWND owner) { return The(this).OpenClipboard(owner); }
HWND WinSys::GetClipboardOwner() { return The(this).GetClipboardOwner(); }
HANDLE WinSys::GetClipboardData(UINT format) { return The(this).GetClipboardData(format); }
UINT WinSys::EnumClipboardFormats(UINT format) { return The(this).EnumClipboardFormats(format); }
BOOL WinSys::CloseClipboard() { return The(this).CloseClipboard(); }
LPVOID WinSys::GlobalLock(HGLOBAL mem) { return The(this).GlobalLock(mem); }
BOOL WinSys::GlobalUnlock(HGLOBAL mem) { return The(this).GlobalUnlock(mem); }
std::size_t WinSys::GlobalSize(HGLOBAL mem) { return The(this).GlobalSize(mem); }
HLOCAL WinSys::LocalAlloc(UINT flags, std::size_t bytes) {
  return The(this).LocalAlloc(flags, bytes);
}
HLOCAL WinSys::LocalFree(HLOCAL mem) { return The(this).LocalFree(mem); }
LONG WinSys::RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD options, REGSAM access, HKEY* result) {
  return The(this).RegOpenKeyExA(root, subKey, options, access, result);
}
LONG WinSys::RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                              LPDWORD size) {
  return The(this).RegQueryValueExA(key, name, reserved, type, data, size);
}
LONG WinSys::RegCreateKeyExA(HKEY root, LPCSTR subKey, DWORD reserved, LPSTR keyClass,
                             DWORD options, REGSAM access, LPSECURITY_ATTRIBUTES security,
                             HKEY* result, LPDWORD disposition) {
  return The(this).RegCreateKeyExA(root, subKey, reserved, keyClass, options, access, security,
                                   result, disposition);
}
LONG WinSys::RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                            DWORD size) {
  return The(this).RegSetValueExA(key, name, reserved, type, data, size);
}
LONG WinSys::RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameChars, LPDWORD reserved,
                           LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  return The(this).RegEnumValueA(key, index, name, nameChars, reserved, type, data, dataSize);
}
LONG WinSys::RegDeleteValueA(HKEY key, LPCSTR name) { return The(this).RegDeleteValueA(key, name); }
LONG WinSys::RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                            DWORD size) {
  return The(this).RegSetValueExW(key, name, reserved, type, data, size);
}
LONG WinSys::RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD reserved,
                           LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  return The(this).RegEnumValueW(key, index, name, nameChars, reserved, type, data, dataSize);
}
LONG WinSys::RegDeleteValueW(HKEY key, LPCWSTR name) {
  return The(this).RegDeleteValueW(key, name);
}
LONG WinSys::RegCloseKey(HKEY key) { return The(this).RegCloseKey(key); }
LPWSTR WinSys::GetCommandLineW() { return The(this).GetCommandLineW(); }
HANDLE WinSys::CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                           DWORD disposition, DWORD flags, HANDLE templateFile) {
  return The(this).CreateFileW(name, access, share, security, disposition, flags, templateFile);
}
DWORD WinSys::GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  return The(this).GetFileSize(file, sizeHigh);
}
BOOL WinSys::ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read,
                      LPOVERLAPPED overlapped) {
  return The(this).ReadFile(file, buffer, toRead, read, overlapped);
}
BOOL WinSys::WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                       LPOVERLAPPED overlapped) {
  return The(this).WriteFile(file, buffer, toWrite, written, overlapped);
}
HANDLE WinSys::GetStdHandle(DWORD which) { return The(this).GetStdHandle(which); }
DWORD WinSys::GetFileType(HANDLE file) { return The(this).GetFileType(file); }
BOOL WinSys::AttachConsole(DWORD process) { return The(this).AttachConsole(process); }
BOOL WinSys::WriteConsoleW(HANDLE console, const void* text, DWORD units, LPDWORD written,
                           LPVOID reserved) {
  return The(this).WriteConsoleW(console, text, units, written, reserved);
}
HINSTANCE WinSys::ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                LPCSTR directory, int showCmd) {
  return The(this).ShellExecuteA(owner, verb, file, parameters, directory, showCmd);
}
