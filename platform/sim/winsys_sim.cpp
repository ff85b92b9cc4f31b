// WinSys on the simulated desktop: every operation is the desktop's own.
#include <cstdio>
#include <cstdlib>

#include "sim_desktop.h"
#include "winsys.h"

namespace {
// A WinSys built without a desktop has nothing to act on natively.
SimDesktop& The(SimDesktop* desktop) {
  if (desktop == nullptr) {
    std::fprintf(stderr, "WinSys: no SimDesktop given (WinSys sys(&desktop))\n");
    std::abort();
  }
  return *desktop;
}
}  // namespace

HWND WinSys::FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  return The(Desktop()).FindWindowExA(parent, childAfter, className, windowName);
}
BOOL WinSys::EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  return The(Desktop()).EnumWindows(proc, lParam);
}
int WinSys::GetClassNameA(HWND hwnd, LPSTR className, int size) {
  return The(Desktop()).GetClassNameA(hwnd, className, size);
}
BOOL WinSys::IsWindow(HWND hwnd) { return The(Desktop()).IsWindow(hwnd); }
BOOL WinSys::IsWindowVisible(HWND hwnd) { return The(Desktop()).IsWindowVisible(hwnd); }
BOOL WinSys::IsIconic(HWND hwnd) { return The(Desktop()).IsIconic(hwnd); }
BOOL WinSys::IsChild(HWND parent, HWND hwnd) { return The(Desktop()).IsChild(parent, hwnd); }
BOOL WinSys::GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  return The(Desktop()).GetWindowPlacement(hwnd, placement);
}
BOOL WinSys::PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return The(Desktop()).PostMessageA(hwnd, msg, wParam, lParam);
}
BOOL WinSys::PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return The(Desktop()).PostMessageW(hwnd, msg, wParam, lParam);
}
LRESULT WinSys::SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return The(Desktop()).SendMessageA(hwnd, msg, wParam, lParam);
}
LRESULT WinSys::SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return The(Desktop()).SendMessageW(hwnd, msg, wParam, lParam);
}
LRESULT WinSys::SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                                    UINT timeoutMs, DWORD_PTR* result) {
  return The(Desktop()).SendMessageTimeoutA(hwnd, msg, wParam, lParam, flags, timeoutMs, result);
}
DWORD WinSys::GetLastError() { return The(Desktop()).GetLastError(); }
void WinSys::SetLastError(DWORD error) { The(Desktop()).SetLastError(error); }
BOOL WinSys::SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return The(Desktop()).SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags);
}
BOOL WinSys::ShowWindow(HWND hwnd, int cmdShow) { return The(Desktop()).ShowWindow(hwnd, cmdShow); }
BOOL WinSys::ShowWindowAsync(HWND hwnd, int cmdShow) {
  return The(Desktop()).ShowWindowAsync(hwnd, cmdShow);
}
int WinSys::GetWindowTextA(HWND hwnd, LPSTR text, int size) {
  return The(Desktop()).GetWindowTextA(hwnd, text, size);
}
BOOL WinSys::FlashWindowEx(PFLASHWINFO info) { return The(Desktop()).FlashWindowEx(info); }
HMONITOR WinSys::MonitorFromWindow(HWND hwnd, DWORD flags) {
  return The(Desktop()).MonitorFromWindow(hwnd, flags);
}
BOOL WinSys::GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
  return The(Desktop()).GetMonitorInfoA(monitor, info);
}
BOOL WinSys::GetClientRect(HWND hwnd, RECT* rect) {
  return The(Desktop()).GetClientRect(hwnd, rect);
}
BOOL WinSys::ClientToScreen(HWND hwnd, POINT* point) {
  return The(Desktop()).ClientToScreen(hwnd, point);
}
HWND WinSys::GetDlgItem(HWND dialog, int id) { return The(Desktop()).GetDlgItem(dialog, id); }
HWND WinSys::SetFocus(HWND hwnd) { return The(Desktop()).SetFocus(hwnd); }
HWND WinSys::GetFocus() { return The(Desktop()).GetFocus(); }
BOOL WinSys::SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  return The(Desktop()).SetDlgItemTextA(dialog, id, text);
}
BOOL WinSys::SetWindowTextA(HWND hwnd, LPCSTR text) {
  return The(Desktop()).SetWindowTextA(hwnd, text);
}
HWND WinSys::GetLastActivePopup(HWND hwnd) { return The(Desktop()).GetLastActivePopup(hwnd); }
UINT_PTR WinSys::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  return The(Desktop()).SetTimer(hwnd, id, elapseMs, proc);
}
BOOL WinSys::IsDBCSLeadByte(BYTE byte) { return The(Desktop()).IsDBCSLeadByte(byte); }
SHORT WinSys::GetKeyState(int vk) { return The(Desktop()).GetKeyState(vk); }
int WinSys::MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                                int wideLength) {
  return The(Desktop()).MultiByteToWideChar(codePage, flags, text, length, wide, wideLength);
}
DWORD WinSys::GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  return The(Desktop()).GetWindowThreadProcessId(hwnd, processId);
}
int WinSys::GetLocaleInfoA(LCID locale, DWORD type, LPSTR data, int size) {
  return The(Desktop()).GetLocaleInfoA(locale, type, data, size);
}
HWND WinSys::CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                                LPARAM param) {
  return The(Desktop()).CreateDialogParamA(instance, templateName, parent, proc, param);
}
BOOL WinSys::DestroyWindow(HWND hwnd) { return The(Desktop()).DestroyWindow(hwnd); }
BOOL WinSys::GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  return The(Desktop()).GetMessageA(msg, hwnd, filterMin, filterMax);
}
BOOL WinSys::PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  return The(Desktop()).PeekMessageA(msg, hwnd, filterMin, filterMax, removeMsg);
}
void WinSys::PostQuitMessage(int exitCode) { The(Desktop()).PostQuitMessage(exitCode); }
DWORD WinSys::GetQueueStatus(UINT flags) { return The(Desktop()).GetQueueStatus(flags); }
BOOL WinSys::TranslateMessage(const MSG* msg) { return The(Desktop()).TranslateMessage(msg); }
LRESULT WinSys::DispatchMessageA(const MSG* msg) { return The(Desktop()).DispatchMessageA(msg); }
BOOL WinSys::IsDialogMessageA(HWND dialog, MSG* msg) {
  return The(Desktop()).IsDialogMessageA(dialog, msg);
}
LONG_PTR WinSys::SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  return The(Desktop()).SetWindowLongPtrA(hwnd, index, value);
}
LRESULT WinSys::CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return The(Desktop()).CallWindowProcA(proc, hwnd, msg, wParam, lParam);
}
BOOL WinSys::InSendMessage() { return The(Desktop()).InSendMessage(); }
BOOL WinSys::SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
  return The(Desktop()).SetPropA(hwnd, name, data);
}
HANDLE WinSys::GetPropA(HWND hwnd, LPCSTR name) { return The(Desktop()).GetPropA(hwnd, name); }
HANDLE WinSys::RemovePropA(HWND hwnd, LPCSTR name) {
  return The(Desktop()).RemovePropA(hwnd, name);
}
int WinSys::MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return The(Desktop()).MessageBoxA(owner, text, caption, type);
}
HMENU WinSys::CreatePopupMenu() { return The(Desktop()).CreatePopupMenu(); }
BOOL WinSys::AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  return The(Desktop()).AppendMenuA(menu, flags, id, text);
}
BOOL WinSys::DestroyMenu(HMENU menu) { return The(Desktop()).DestroyMenu(menu); }
BOOL WinSys::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                            const RECT* rect) {
  return The(Desktop()).TrackPopupMenu(menu, flags, x, y, reserved, owner, rect);
}
HMODULE WinSys::GetModuleHandleA(LPCSTR name) { return The(Desktop()).GetModuleHandleA(name); }
DWORD WinSys::GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  return The(Desktop()).GetModuleFileNameA(module, buffer, size);
}
HICON WinSys::LoadIconA(HINSTANCE instance, LPCSTR name) {
  return The(Desktop()).LoadIconA(instance, name);
}
HRSRC WinSys::FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  return The(Desktop()).FindResourceA(module, name, type);
}
HGLOBAL WinSys::LoadResource(HMODULE module, HRSRC resource) {
  return The(Desktop()).LoadResource(module, resource);
}
LPVOID WinSys::LockResource(HGLOBAL data) { return The(Desktop()).LockResource(data); }
DWORD WinSys::SizeofResource(HMODULE module, HRSRC resource) {
  return The(Desktop()).SizeofResource(module, resource);
}
HDC WinSys::BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  return The(Desktop()).BeginPaint(hwnd, paint);
}
BOOL WinSys::EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  return The(Desktop()).EndPaint(hwnd, paint);
}
BOOL WinSys::InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  return The(Desktop()).InvalidateRect(hwnd, rect, erase);
}
HDC WinSys::GetDC(HWND hwnd) { return The(Desktop()).GetDC(hwnd); }
int WinSys::ReleaseDC(HWND hwnd, HDC dc) { return The(Desktop()).ReleaseDC(hwnd, dc); }
int WinSys::SetBkMode(HDC dc, int mode) { return The(Desktop()).SetBkMode(dc, mode); }
COLORREF WinSys::SetTextColor(HDC dc, COLORREF color) {
  return The(Desktop()).SetTextColor(dc, color);
}
int WinSys::DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
  return The(Desktop()).DrawTextA(dc, text, length, rect, format);
}
BOOL WinSys::DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  return The(Desktop()).DrawEdge(dc, rect, edge, flags);
}
BOOL WinSys::DrawIcon(HDC dc, int x, int y, HICON icon) {
  return The(Desktop()).DrawIcon(dc, x, y, icon);
}
int WinSys::FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  return The(Desktop()).FillRect(dc, rect, brush);
}
HBRUSH WinSys::GetSysColorBrush(int index) { return The(Desktop()).GetSysColorBrush(index); }
int WinSys::GetSystemMetrics(int index) { return The(Desktop()).GetSystemMetrics(index); }
void WinSys::Sleep(DWORD ms) { The(Desktop()).Sleep(ms); }
DWORD WinSys::GetTickCount() { return The(Desktop()).GetTickCount(); }

HANDLE WinSys::CreateThread(LPSECURITY_ATTRIBUTES attributes, std::size_t stackSize,
                            LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                            LPDWORD id) {
  return The(Desktop()).CreateThread(attributes, stackSize, start, parameter, flags, id);
}
DWORD WinSys::WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
  return The(Desktop()).WaitForSingleObject(handle, timeoutMs);
}
DWORD WinSys::MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD timeoutMs,
                                          DWORD wakeMask, DWORD flags) {
  return The(Desktop()).MsgWaitForMultipleObjectsEx(count, handles, timeoutMs, wakeMask, flags);
}
BOOL WinSys::CloseHandle(HANDLE handle) { return The(Desktop()).CloseHandle(handle); }
HANDLE WinSys::GetCurrentProcess() { return The(Desktop()).GetCurrentProcess(); }
HANDLE WinSys::OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId) {
  return The(Desktop()).OpenProcess(access, inheritHandle, processId);
}
BOOL WinSys::OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) {
  return The(Desktop()).OpenProcessToken(process, access, token);
}
BOOL WinSys::GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS infoClass, LPVOID info,
                                 DWORD length, DWORD* returnLength) {
  return The(Desktop()).GetTokenInformation(token, infoClass, info, length, returnLength);
}
PUCHAR WinSys::GetSidSubAuthorityCount(PSID sid) {
  return The(Desktop()).GetSidSubAuthorityCount(sid);
}
PDWORD WinSys::GetSidSubAuthority(PSID sid, DWORD index) {
  return The(Desktop()).GetSidSubAuthority(sid, index);
}
BOOL WinSys::OpenClipboard(HWND owner) { return The(Desktop()).OpenClipboard(owner); }
HANDLE WinSys::GetClipboardData(UINT format) { return The(Desktop()).GetClipboardData(format); }
UINT WinSys::EnumClipboardFormats(UINT format) {
  return The(Desktop()).EnumClipboardFormats(format);
}
BOOL WinSys::CloseClipboard() { return The(Desktop()).CloseClipboard(); }
LPVOID WinSys::GlobalLock(HGLOBAL mem) { return The(Desktop()).GlobalLock(mem); }
BOOL WinSys::GlobalUnlock(HGLOBAL mem) { return The(Desktop()).GlobalUnlock(mem); }
std::size_t WinSys::GlobalSize(HGLOBAL mem) { return The(Desktop()).GlobalSize(mem); }
HLOCAL WinSys::LocalAlloc(UINT flags, std::size_t bytes) {
  return The(Desktop()).LocalAlloc(flags, bytes);
}
HLOCAL WinSys::LocalFree(HLOCAL mem) { return The(Desktop()).LocalFree(mem); }
LONG WinSys::RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD options, REGSAM access, HKEY* result) {
  return The(Desktop()).RegOpenKeyExA(root, subKey, options, access, result);
}
LONG WinSys::RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                              LPDWORD size) {
  return The(Desktop()).RegQueryValueExA(key, name, reserved, type, data, size);
}
LONG WinSys::RegCreateKeyA(HKEY root, LPCSTR subKey, HKEY* result) {
  return The(Desktop()).RegCreateKeyA(root, subKey, result);
}
LONG WinSys::RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                            DWORD size) {
  return The(Desktop()).RegSetValueExA(key, name, reserved, type, data, size);
}
LONG WinSys::RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameChars, LPDWORD reserved,
                           LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  return The(Desktop()).RegEnumValueA(key, index, name, nameChars, reserved, type, data, dataSize);
}
LONG WinSys::RegDeleteValueA(HKEY key, LPCSTR name) {
  return The(Desktop()).RegDeleteValueA(key, name);
}
LONG WinSys::RegCloseKey(HKEY key) { return The(Desktop()).RegCloseKey(key); }
HINSTANCE WinSys::ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                LPCSTR directory, int showCmd) {
  return The(Desktop()).ShellExecuteA(owner, verb, file, parameters, directory, showCmd);
}
