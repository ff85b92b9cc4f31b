// The real window system: every operation forwards to Windows, nothing more.

#include "win32_sys.h"

HWND WinSys::FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  return ::FindWindowExA(parent, childAfter, className, windowName);
}
BOOL WinSys::EnumWindows(WNDENUMPROC proc, LPARAM lParam) { return ::EnumWindows(proc, lParam); }
int WinSys::GetClassNameA(HWND hwnd, LPSTR className, int size) {
  return ::GetClassNameA(hwnd, className, size);
}
BOOL WinSys::IsWindow(HWND hwnd) { return ::IsWindow(hwnd); }
BOOL WinSys::IsWindowVisible(HWND hwnd) { return ::IsWindowVisible(hwnd); }
BOOL WinSys::EnableWindow(HWND hwnd, BOOL enable) { return ::EnableWindow(hwnd, enable); }
BOOL WinSys::IsIconic(HWND hwnd) { return ::IsIconic(hwnd); }
BOOL WinSys::IsChild(HWND parent, HWND hwnd) { return ::IsChild(parent, hwnd); }
BOOL WinSys::GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  return ::GetWindowPlacement(hwnd, placement);
}
BOOL WinSys::PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageA(hwnd, msg, wParam, lParam);
}
BOOL WinSys::PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageW(hwnd, msg, wParam, lParam);
}
LRESULT WinSys::SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageA(hwnd, msg, wParam, lParam);
}
LRESULT WinSys::SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageW(hwnd, msg, wParam, lParam);
}
LRESULT WinSys::SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                                    UINT timeoutMs, DWORD_PTR* result) {
  return ::SendMessageTimeoutA(hwnd, msg, wParam, lParam, flags, timeoutMs, result);
}
DWORD WinSys::GetLastError() { return ::GetLastError(); }
BOOL WinSys::SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags);
}
BOOL WinSys::ShowWindow(HWND hwnd, int cmdShow) { return ::ShowWindow(hwnd, cmdShow); }
BOOL WinSys::ShowWindowAsync(HWND hwnd, int cmdShow) { return ::ShowWindowAsync(hwnd, cmdShow); }
int WinSys::GetWindowTextA(HWND hwnd, LPSTR text, int size) {
  return ::GetWindowTextA(hwnd, text, size);
}
int WinSys::GetWindowTextW(HWND hwnd, LPWSTR text, int size) {
  return ::GetWindowTextW(hwnd, reinterpret_cast<wchar_t*>(text), size);
}
int WinSys::GetWindowTextLengthW(HWND hwnd) { return ::GetWindowTextLengthW(hwnd); }
BOOL WinSys::FlashWindowEx(PFLASHWINFO info) { return ::FlashWindowEx(info); }
HMONITOR WinSys::MonitorFromWindow(HWND hwnd, DWORD flags) {
  return ::MonitorFromWindow(hwnd, flags);
}
BOOL WinSys::GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
  return ::GetMonitorInfoA(monitor, info);
}
BOOL WinSys::GetClientRect(HWND hwnd, RECT* rect) { return ::GetClientRect(hwnd, rect); }
BOOL WinSys::ClientToScreen(HWND hwnd, POINT* point) { return ::ClientToScreen(hwnd, point); }
HWND WinSys::GetDlgItem(HWND dialog, int id) { return ::GetDlgItem(dialog, id); }
HWND WinSys::SetFocus(HWND hwnd) { return ::SetFocus(hwnd); }
HWND WinSys::GetFocus() { return ::GetFocus(); }
BOOL WinSys::SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  return ::SetDlgItemTextA(dialog, id, text);
}
BOOL WinSys::SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  return ::SetDlgItemTextW(dialog, id, reinterpret_cast<const wchar_t*>(text));
}
BOOL WinSys::SetWindowTextA(HWND hwnd, LPCSTR text) { return ::SetWindowTextA(hwnd, text); }
HWND WinSys::GetLastActivePopup(HWND hwnd) { return ::GetLastActivePopup(hwnd); }
UINT_PTR WinSys::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  return ::SetTimer(hwnd, id, elapseMs, proc);
}
BOOL WinSys::IsDBCSLeadByte(BYTE byte) { return ::IsDBCSLeadByte(byte); }
SHORT WinSys::GetKeyState(int vk) { return ::GetKeyState(vk); }
int WinSys::MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                                int wideLength) {
  return ::MultiByteToWideChar(codePage, flags, text, length, wide, wideLength);
}
int WinSys::WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength,
                                LPSTR text, int length, LPCSTR defaultChar, BOOL* usedDefault) {
  return ::WideCharToMultiByte(codePage, flags, wide, wideLength, text, length, defaultChar,
                               usedDefault);
}
DWORD WinSys::GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  return ::GetWindowThreadProcessId(hwnd, processId);
}
int WinSys::GetLocaleInfoA(LCID locale, DWORD type, LPSTR data, int size) {
  return ::GetLocaleInfoA(locale, type, data, size);
}
HWND WinSys::CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                                LPARAM param) {
  return ::CreateDialogParamA(instance, templateName, parent, proc, param);
}
HWND WinSys::CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc,
                                LPARAM param) {
  return ::CreateDialogParamW(instance, reinterpret_cast<const wchar_t*>(templateName), parent,
                              proc, param);
}
BOOL WinSys::DestroyWindow(HWND hwnd) { return ::DestroyWindow(hwnd); }
BOOL WinSys::GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  return ::GetMessageA(msg, hwnd, filterMin, filterMax);
}
BOOL WinSys::PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  return ::PeekMessageA(msg, hwnd, filterMin, filterMax, removeMsg);
}
BOOL WinSys::GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  return ::GetMessageW(msg, hwnd, filterMin, filterMax);
}
BOOL WinSys::PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  return ::PeekMessageW(msg, hwnd, filterMin, filterMax, removeMsg);
}
void WinSys::PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }
DWORD WinSys::GetQueueStatus(UINT flags) { return ::GetQueueStatus(flags); }
BOOL WinSys::TranslateMessage(const MSG* msg) { return ::TranslateMessage(msg); }
LRESULT WinSys::DispatchMessageA(const MSG* msg) { return ::DispatchMessageA(msg); }
BOOL WinSys::IsDialogMessageA(HWND dialog, MSG* msg) { return ::IsDialogMessageA(dialog, msg); }
LRESULT WinSys::DispatchMessageW(const MSG* msg) { return ::DispatchMessageW(msg); }
BOOL WinSys::IsDialogMessageW(HWND dialog, MSG* msg) { return ::IsDialogMessageW(dialog, msg); }
BOOL WinSys::SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData) {
  return ::SetWindowSubclass(hwnd, proc, id, refData);
}
BOOL WinSys::RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id) {
  return ::RemoveWindowSubclass(hwnd, proc, id);
}
LRESULT WinSys::DefSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::DefSubclassProc(hwnd, msg, wParam, lParam);
}
BOOL WinSys::InSendMessage() { return ::InSendMessage(); }
int WinSys::MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return ::MessageBoxA(owner, text, caption, type);
}
int WinSys::MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return ::MessageBoxW(owner, reinterpret_cast<const wchar_t*>(text),
                       reinterpret_cast<const wchar_t*>(caption), type);
}
HMENU WinSys::CreatePopupMenu() { return ::CreatePopupMenu(); }
BOOL WinSys::AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  return ::AppendMenuA(menu, flags, id, text);
}
BOOL WinSys::AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  return ::AppendMenuW(menu, flags, id, reinterpret_cast<const wchar_t*>(text));
}
BOOL WinSys::DestroyMenu(HMENU menu) { return ::DestroyMenu(menu); }
BOOL WinSys::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                            const RECT* rect) {
  return ::TrackPopupMenu(menu, flags, x, y, reserved, owner, rect);
}
HMODULE WinSys::GetModuleHandleA(LPCSTR name) { return ::GetModuleHandleA(name); }
DWORD WinSys::GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  return ::GetModuleFileNameA(module, buffer, size);
}
HICON WinSys::LoadIconA(HINSTANCE instance, LPCSTR name) { return ::LoadIconA(instance, name); }
HRSRC WinSys::FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  return ::FindResourceA(module, name, type);
}
HGLOBAL WinSys::LoadResource(HMODULE module, HRSRC resource) {
  return ::LoadResource(module, resource);
}
LPVOID WinSys::LockResource(HGLOBAL data) { return ::LockResource(data); }
DWORD WinSys::SizeofResource(HMODULE module, HRSRC resource) {
  return ::SizeofResource(module, resource);
}
HDC WinSys::BeginPaint(HWND hwnd, PAINTSTRUCT* paint) { return ::BeginPaint(hwnd, paint); }
BOOL WinSys::EndPaint(HWND hwnd, const PAINTSTRUCT* paint) { return ::EndPaint(hwnd, paint); }
BOOL WinSys::InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  return ::InvalidateRect(hwnd, rect, erase);
}
HDC WinSys::GetDC(HWND hwnd) { return ::GetDC(hwnd); }
int WinSys::ReleaseDC(HWND hwnd, HDC dc) { return ::ReleaseDC(hwnd, dc); }
int WinSys::SetBkMode(HDC dc, int mode) { return ::SetBkMode(dc, mode); }
COLORREF WinSys::SetTextColor(HDC dc, COLORREF color) { return ::SetTextColor(dc, color); }
int WinSys::DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
  return ::DrawTextA(dc, text, length, rect, format);
}
BOOL WinSys::DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  return ::DrawEdge(dc, rect, edge, flags);
}
BOOL WinSys::DrawIcon(HDC dc, int x, int y, HICON icon) { return ::DrawIcon(dc, x, y, icon); }
int WinSys::FillRect(HDC dc, const RECT* rect, HBRUSH brush) { return ::FillRect(dc, rect, brush); }
HBRUSH WinSys::GetSysColorBrush(int index) { return ::GetSysColorBrush(index); }
int WinSys::GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

// Display scale
// GetDpiForWindow came with Windows 10: looked up once, and 0 without it.
UINT WinSys::GetDpiForWindow(HWND hwnd) {
  typedef UINT(WINAPI * DpiForWindow)(HWND);
  static const DpiForWindow dpiForWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("USER32"), "GetDpiForWindow")));
  return dpiForWindow != nullptr ? dpiForWindow(hwnd) : 0;
}
int WinSys::GetDeviceCaps(HDC dc, int index) { return ::GetDeviceCaps(dc, index); }
HGDIOBJ WinSys::GetCurrentObject(HDC dc, UINT type) { return ::GetCurrentObject(dc, type); }
int WinSys::GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
  return ::GetObjectA(object, size, buffer);
}
HFONT WinSys::CreateFontIndirectA(const LOGFONTA* font) { return ::CreateFontIndirectA(font); }
HGDIOBJ WinSys::SelectObject(HDC dc, HGDIOBJ object) { return ::SelectObject(dc, object); }
BOOL WinSys::DeleteObject(HGDIOBJ object) { return ::DeleteObject(object); }
BOOL WinSys::DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker,
                        UINT flags) {
  return ::DrawIconEx(dc, x, y, icon, cx, cy, step, flicker, flags);
}

void WinSys::Sleep(DWORD ms) { ::Sleep(ms); }
DWORD WinSys::GetTickCount() { return ::GetTickCount(); }

HANDLE WinSys::CreateThread(LPSECURITY_ATTRIBUTES attributes, std::size_t stackSize,
                            LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                            LPDWORD id) {
  return ::CreateThread(attributes, stackSize, start, parameter, flags, id);
}
DWORD WinSys::WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
  return ::WaitForSingleObject(handle, timeoutMs);
}
DWORD WinSys::MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD timeoutMs,
                                          DWORD wakeMask, DWORD flags) {
  return ::MsgWaitForMultipleObjectsEx(count, handles, timeoutMs, wakeMask, flags);
}
BOOL WinSys::CloseHandle(HANDLE handle) { return ::CloseHandle(handle); }
HANDLE WinSys::GetCurrentProcess() { return ::GetCurrentProcess(); }
HANDLE WinSys::OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId) {
  return ::OpenProcess(access, inheritHandle, processId);
}
BOOL WinSys::QueryFullProcessImageNameA(HANDLE process, DWORD flags, LPSTR name, PDWORD size) {
  return ::QueryFullProcessImageNameA(process, flags, name, size);
}
BOOL WinSys::OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) {
  return ::OpenProcessToken(process, access, token);
}
BOOL WinSys::GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS infoClass, LPVOID info,
                                 DWORD length, DWORD* returnLength) {
  return ::GetTokenInformation(token, infoClass, info, length, returnLength);
}
PUCHAR WinSys::GetSidSubAuthorityCount(PSID sid) { return ::GetSidSubAuthorityCount(sid); }
PDWORD WinSys::GetSidSubAuthority(PSID sid, DWORD index) {
  return ::GetSidSubAuthority(sid, index);
}
BOOL WinSys::OpenClipboard(HWND owner) { return ::OpenClipboard(owner); }
HWND WinSys::GetClipboardOwner() { return ::GetClipboardOwner(); }
HANDLE WinSys::GetClipboardData(UINT format) { return ::GetClipboardData(format); }
UINT WinSys::EnumClipboardFormats(UINT format) { return ::EnumClipboardFormats(format); }
BOOL WinSys::CloseClipboard() { return ::CloseClipboard(); }
LPVOID WinSys::GlobalLock(HGLOBAL mem) { return ::GlobalLock(mem); }
BOOL WinSys::GlobalUnlock(HGLOBAL mem) { return ::GlobalUnlock(mem); }
std::size_t WinSys::GlobalSize(HGLOBAL mem) { return ::GlobalSize(mem); }
HLOCAL WinSys::LocalAlloc(UINT flags, std::size_t bytes) { return ::LocalAlloc(flags, bytes); }
HLOCAL WinSys::LocalFree(HLOCAL mem) { return ::LocalFree(mem); }
LONG WinSys::RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD options, REGSAM access, HKEY* result) {
  return ::RegOpenKeyExA(root, subKey, options, access, result);
}
LONG WinSys::RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                              LPDWORD size) {
  return ::RegQueryValueExA(key, name, reserved, type, data, size);
}
LONG WinSys::RegCreateKeyExA(HKEY root, LPCSTR subKey, DWORD reserved, LPSTR keyClass,
                             DWORD options, REGSAM access, LPSECURITY_ATTRIBUTES security,
                             HKEY* result, LPDWORD disposition) {
  return ::RegCreateKeyExA(root, subKey, reserved, keyClass, options, access, security, result,
                           disposition);
}
LONG WinSys::RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                            DWORD size) {
  return ::RegSetValueExA(key, name, reserved, type, data, size);
}
LONG WinSys::RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameChars, LPDWORD reserved,
                           LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  return ::RegEnumValueA(key, index, name, nameChars, reserved, type, data, dataSize);
}
LONG WinSys::RegDeleteValueA(HKEY key, LPCSTR name) { return ::RegDeleteValueA(key, name); }
LONG WinSys::RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                            DWORD size) {
  return ::RegSetValueExW(key, reinterpret_cast<const wchar_t*>(name), reserved, type, data, size);
}
LONG WinSys::RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD reserved,
                           LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  return ::RegEnumValueW(key, index, reinterpret_cast<wchar_t*>(name), nameChars, reserved, type,
                         data, dataSize);
}
LONG WinSys::RegDeleteValueW(HKEY key, LPCWSTR name) {
  return ::RegDeleteValueW(key, reinterpret_cast<const wchar_t*>(name));
}
LONG WinSys::RegCloseKey(HKEY key) { return ::RegCloseKey(key); }
// The shell is loaded when it is first needed, not with the program: loading it and what it
// brings along is most of what start-up would otherwise cost beyond the dialog itself.
LPWSTR WinSys::GetCommandLineW() { return ::GetCommandLineW(); }
HANDLE WinSys::CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                           DWORD disposition, DWORD flags, HANDLE templateFile) {
  return ::CreateFileW(name, access, share, security, disposition, flags, templateFile);
}
DWORD WinSys::GetFileSize(HANDLE file, LPDWORD sizeHigh) { return ::GetFileSize(file, sizeHigh); }
BOOL WinSys::ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read,
                      LPOVERLAPPED overlapped) {
  return ::ReadFile(file, buffer, toRead, read, overlapped);
}
BOOL WinSys::WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                       LPOVERLAPPED overlapped) {
  return ::WriteFile(file, buffer, toWrite, written, overlapped);
}
HANDLE WinSys::GetStdHandle(DWORD which) { return ::GetStdHandle(which); }
DWORD WinSys::GetFileType(HANDLE file) { return ::GetFileType(file); }
BOOL WinSys::AttachConsole(DWORD process) { return ::AttachConsole(process); }
BOOL WinSys::WriteConsoleW(HANDLE console, const void* text, DWORD units, LPDWORD written,
                           LPVOID reserved) {
  return ::WriteConsoleW(console, text, units, written, reserved);
}
HINSTANCE WinSys::ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                LPCSTR directory, int showCmd) {
  using Fn = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
  static Fn shellExecute = [] {
    HMODULE shell = ::LoadLibraryA("shell32.dll");
    return shell ? reinterpret_cast<Fn>(
                       reinterpret_cast<void (*)()>(::GetProcAddress(shell, "ShellExecuteA")))
                 : nullptr;
  }();
  if (shellExecute == nullptr) return reinterpret_cast<HINSTANCE>(SE_ERR_DLLNOTFOUND);
  return shellExecute(owner, verb, file, parameters, directory, showCmd);
}
