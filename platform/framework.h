// Quorlin's application framework: the application object, the modal dialog
// with its message filter, the message-routing table, data exchange between
// members and controls, a growable array, device contexts and message boxes.
// Everything it does to the window system goes through a WinSys.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <type_traits>

#include "winsys.h"

class CCmdTarget;

// ---------------------------------------------------------------------------
// Message routing
//
// A table of entries, each naming a message (or a control notification) and
// a thunk that decodes wParam/lParam once and calls a member with a typed
// signature. Tables chain to their base class's table.

struct MessageEntry {
  UINT message;  // WM_COMMAND entries also match the notification code and id
  UINT code;
  UINT id;
  LRESULT (*call)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
  const MessageMap* base;
  const MessageEntry* entries;
  std::size_t count;
};

template <std::size_t N>
constexpr MessageMap MakeMessageMap(const MessageMap* base, const MessageEntry (&entries)[N]) {
  return MessageMap{base, entries, N};
}

// The typed routes a table of class T can hold. A handler of the wrong
// signature does not compile.
template <class T>
struct Route {
  // void OnClick(): BN_CLICKED from control `id`, or a command such as IDOK.
  template <void (T::*F)()>
  static constexpr MessageEntry Clicked(UINT id) {
    return {WM_COMMAND, BN_CLICKED, id, [](CCmdTarget& t, WPARAM, LPARAM) -> LRESULT {
              (static_cast<T&>(t).*F)();
              return 0;
            }};
  }
  // void OnSelchange(): CBN_SELCHANGE from combo box `id`.
  template <void (T::*F)()>
  static constexpr MessageEntry SelChange(UINT id) {
    return {WM_COMMAND, CBN_SELCHANGE, id, [](CCmdTarget& t, WPARAM, LPARAM) -> LRESULT {
              (static_cast<T&>(t).*F)();
              return 0;
            }};
  }
  // void OnChange(): EN_CHANGE from edit control `id`, once its text has changed.
  template <void (T::*F)()>
  static constexpr MessageEntry Changed(UINT id) {
    return {WM_COMMAND, EN_CHANGE, id, [](CCmdTarget& t, WPARAM, LPARAM) -> LRESULT {
              (static_cast<T&>(t).*F)();
              return 0;
            }};
  }
  // void OnPaint()
  template <void (T::*F)()>
  static constexpr MessageEntry Paint() {
    return {WM_PAINT, 0, 0, [](CCmdTarget& t, WPARAM, LPARAM) -> LRESULT {
              (static_cast<T&>(t).*F)();
              return 0;
            }};
  }
  // HICON OnQueryDragIcon(): the icon is the message's result.
  template <HICON (T::*F)()>
  static constexpr MessageEntry QueryDragIcon() {
    return {WM_QUERYDRAGICON, 0, 0, [](CCmdTarget& t, WPARAM, LPARAM) -> LRESULT {
              return reinterpret_cast<LRESULT>((static_cast<T&>(t).*F)());
            }};
  }
  // void OnTimer(UINT_PTR timerId)
  template <void (T::*F)(UINT_PTR)>
  static constexpr MessageEntry Timer() {
    return {WM_TIMER, 0, 0, [](CCmdTarget& t, WPARAM wParam, LPARAM) -> LRESULT {
              (static_cast<T&>(t).*F)(static_cast<UINT_PTR>(wParam));
              return 0;
            }};
  }
  // void OnLButtonDown(UINT keyFlags, POINT clientPoint)
  template <void (T::*F)(UINT, POINT)>
  static constexpr MessageEntry LButtonDown() {
    return {WM_LBUTTONDOWN, 0, 0, [](CCmdTarget& t, WPARAM wParam, LPARAM lParam) -> LRESULT {
              POINT pt;
              pt.x = static_cast<short>(LOWORD(lParam));
              pt.y = static_cast<short>(HIWORD(lParam));
              (static_cast<T&>(t).*F)(static_cast<UINT>(wParam), pt);
              return 0;
            }};
  }
  // void OnContextMenu(HWND clicked, POINT screen): the window the user
  // right-clicked (it or a child that has no menu of its own), and where; a
  // point of (-1, -1) when a key asked for the menu.
  template <void (T::*F)(HWND, POINT)>
  static constexpr MessageEntry ContextMenu() {
    return {WM_CONTEXTMENU, 0, 0, [](CCmdTarget& t, WPARAM wParam, LPARAM lParam) -> LRESULT {
              POINT pt;
              pt.x = static_cast<short>(LOWORD(lParam));
              pt.y = static_cast<short>(HIWORD(lParam));
              (static_cast<T&>(t).*F)(reinterpret_cast<HWND>(wParam), pt);
              return 0;
            }};
  }
  // void OnPosted(): a message of the program's own (WM_APP and after),
  // posted to the window.
  template <void (T::*F)()>
  static constexpr MessageEntry Posted(UINT message) {
    return {message, 0, 0, [](CCmdTarget& t, WPARAM, LPARAM) -> LRESULT {
              (static_cast<T&>(t).*F)();
              return 0;
            }};
  }
  // void OnDpiChanged(UINT dpi, const RECT& suggested): the window now stands
  // on a display of another DPI; the system suggests its new place and size,
  // in screen coordinates.
  template <void (T::*F)(UINT, const RECT&)>
  static constexpr MessageEntry DpiChanged() {
    return {WM_DPICHANGED, 0, 0, [](CCmdTarget& t, WPARAM wParam, LPARAM lParam) -> LRESULT {
              (static_cast<T&>(t).*F)(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
              return 0;
            }};
  }
  // BOOL OnInitDialog(): the result says whether the dialog manager sets the focus.
  template <BOOL (T::*F)()>
  static constexpr MessageEntry InitDialog() {
    return {WM_INITDIALOG, 0, 0,
            [](CCmdTarget& t, WPARAM, LPARAM) -> LRESULT { return (static_cast<T&>(t).*F)(); }};
  }
};

class CCmdTarget {
public:
  virtual ~CCmdTarget() = default;
  virtual const MessageMap* GetMessageMap() const { return nullptr; }

  // Looks the message up in this object's table and then its bases'; calls
  // the first handler that matches. False when no entry matches.
  bool RouteMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
};

// ---------------------------------------------------------------------------
// Growable array of plain values, in insertion order.

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
  static_assert(std::is_trivially_copyable<TYPE>::value, "CArray holds plain values");

public:
  CArray() = default;
  ~CArray() { std::free(m_data); }
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;

  INT_PTR GetSize() const { return m_size; }
  // Appends the item and returns its index; -1 when no memory could be had.
  INT_PTR Add(ARG_TYPE item) {
    if (m_size == m_capacity && !Grow()) return -1;
    m_data[m_size] = item;
    return m_size++;
  }
  // Removes item i; those after it move up.
  void RemoveAt(INT_PTR i) {
    for (INT_PTR j = i; j + 1 < m_size; ++j) m_data[j] = m_data[j + 1];
    --m_size;
  }
  // Empties the array and gives its storage back.
  void RemoveAll() {
    std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
  }
  TYPE operator[](INT_PTR i) const { return m_data[i]; }
  TYPE& operator[](INT_PTR i) { return m_data[i]; }
  const TYPE* GetData() const { return m_data; }

private:
  bool Grow() {
    INT_PTR capacity = m_capacity != 0 ? m_capacity * 2 : 8;
    // NOLINTNEXTLINE(bugprone-sizeof-expression): the elements are handles, pointers by type.
    void* grown = std::realloc(m_data, static_cast<std::size_t>(capacity) * sizeof(TYPE));
    if (grown == nullptr) return false;
    m_data = static_cast<TYPE*>(grown);
    m_capacity = capacity;
    return true;
  }

  TYPE* m_data = nullptr;
  INT_PTR m_size = 0;
  INT_PTR m_capacity = 0;
};

// ---------------------------------------------------------------------------
// Windows

class CDataExchange;

class CWnd : public CCmdTarget {
public:
  explicit CWnd(WinSys& sys, HWND hwnd = nullptr) : m_hWnd(hwnd), m_sys(&sys) {}

  HWND m_hWnd;

  WinSys& Sys() const { return *m_sys; }

  CWnd GetDlgItem(int id) const { return CWnd(*m_sys, m_sys->GetDlgItem(m_hWnd, id)); }
  CWnd SetFocus() { return CWnd(*m_sys, m_sys->SetFocus(m_hWnd)); }
  void SetDlgItemText(int id, LPCSTR text) { m_sys->SetDlgItemTextA(m_hWnd, id, text); }
  void SetWindowText(LPCSTR text) { m_sys->SetWindowTextA(m_hWnd, text); }
  BOOL ShowWindow(int cmdShow) { return m_sys->ShowWindow(m_hWnd, cmdShow); }
  BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return m_sys->SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
  }
  BOOL IsIconic() const { return m_sys->IsIconic(m_hWnd); }
  void GetClientRect(RECT* rect) const { m_sys->GetClientRect(m_hWnd, rect); }
  void ClientToScreen(POINT* point) const { m_sys->ClientToScreen(m_hWnd, point); }
  BOOL InvalidateRect(const RECT* rect, BOOL erase = TRUE) {
    return m_sys->InvalidateRect(m_hWnd, rect, erase);
  }
  BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return m_sys->PostMessageA(m_hWnd, msg, wParam, lParam);
  }
  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return m_sys->SendMessageA(m_hWnd, msg, wParam, lParam);
  }
  // A message box owned by this window; with no caption, the application's name.
  int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);
  // The same with a text in UTF-16, shown whole; the application's name as caption.
  int MessageBoxW(LPCWSTR text, UINT type = MB_OK);

  // TRUE: controls into members; FALSE: members into controls.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

protected:
  virtual void DoDataExchange(CDataExchange*) {}

private:
  WinSys* m_sys;
};

// ---------------------------------------------------------------------------
// A window whose messages pass through the program first

// From SubclassWindow until UnsubclassWindow, or until the window is gone,
// every message of the window reaches WindowProc; DefWindowProc hands it on
// to the procedure the window had before. Through the system's subclassing,
// so that another procedure put in after this one keeps its place when this
// one goes.
class CSubclassedWnd : public CWnd {
public:
  explicit CSubclassedWnd(WinSys& sys) : CWnd(sys) {}
  ~CSubclassedWnd() override;
  CSubclassedWnd(const CSubclassedWnd&) = delete;
  CSubclassedWnd& operator=(const CSubclassedWnd&) = delete;

  BOOL SubclassWindow(HWND hwnd);
  void UnsubclassWindow();
  bool IsSubclassed() const { return m_hWnd != nullptr; }

protected:
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);
};

class CDataExchange {
public:
  CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
};

// Check box `id` and an int: 1 ticked, 0 cleared.
void DDX_Check(CDataExchange* dx, int id, int& value);
// Combo box `id` and the index of its selected entry, -1 for none.
void DDX_CBIndex(CDataExchange* dx, int id, int& index);

// ---------------------------------------------------------------------------
// The modal dialog

class CDialog : public CWnd {
public:
  // How the dialog is made: an ANSI dialog, or a Unicode one, whose controls
  // keep their text in UTF-16 and whose modal loop takes characters whole
  // (CreateDialogParamW, GetMessageW, IsDialogMessageW, DispatchMessageW).
  enum Charset { kAnsi, kUnicode };

  CDialog(WinSys& sys, UINT templateId, CWnd* parent = nullptr, Charset charset = kAnsi);
  ~CDialog() override;

  // Creates the window from the template, runs the modal loop until the
  // dialog is ended, destroys the window and returns the end code (-1 when
  // the window could not be created). The parent window, when there is one,
  // is disabled meanwhile, so that only the dialog takes the user's input.
  virtual INT_PTR DoModal();

  // Creates the window without running the loop (DoModal's first half; the
  // native tests drive the dialog this way).
  BOOL Create();

  // Handles every message that waits for the thread now, through the same
  // step as the modal loop (the filter, then translation and dispatch), and
  // returns without waiting: for work that runs long inside a handler. False
  // when the dialog has ended meanwhile, or the thread was told to quit (the
  // quit is posted again, for the modal loop).
  bool PumpWaitingMessages();

  // Marks the dialog as ended; the loop stops once the current message is done.
  void EndDialog(int result);
  bool IsEnded() const { return m_ended; }
  int ModalResult() const { return m_result; }

  // Offered every message bound for the dialog or one of its controls before
  // translation and dispatch; TRUE consumes it. This one runs the dialog's
  // standard keyboard handling.
  virtual BOOL PreTranslateMessage(MSG* msg);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  // Runs the template's initialisation data (the dialog init resource).
  BOOL ExecuteDlgInit();

protected:
  const MessageMap* GetMessageMap() const override;

private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  bool PumpMessage();
  void HandleMessage(MSG& msg);

  UINT m_templateId;
  CWnd* m_pParentWnd;
  Charset m_charset;
  bool m_ended = false;
  int m_result = -1;
  CDialog* m_nextLive = nullptr;  // the framework's list of dialogs whose windows exist
  friend class LiveDialogs;
};

// ---------------------------------------------------------------------------
// Device contexts

class CDC {
public:
  CDC(WinSys& sys, HDC dc) : m_hDC(dc), m_sys(&sys) {}
  static CDC FromHandle(WinSys& sys, HDC dc) { return CDC(sys, dc); }

  HDC m_hDC;

  int SetBkMode(int mode) { return m_sys->SetBkMode(m_hDC, mode); }
  COLORREF SetTextColor(COLORREF color) { return m_sys->SetTextColor(m_hDC, color); }
  int DrawText(LPCSTR text, int length, RECT* rect, UINT format) {
    return m_sys->DrawTextA(m_hDC, text, length, rect, format);
  }
  BOOL DrawEdge(RECT* rect, UINT edge, UINT flags) {
    return m_sys->DrawEdge(m_hDC, rect, edge, flags);
  }
  BOOL DrawIcon(int x, int y, HICON icon) { return m_sys->DrawIcon(m_hDC, x, y, icon); }
  BOOL DrawIcon(int x, int y, HICON icon, int cx, int cy) {
    return m_sys->DrawIconEx(m_hDC, x, y, icon, cx, cy, 0, nullptr, DI_NORMAL);
  }
  int FillRect(const RECT* rect, HBRUSH brush) { return m_sys->FillRect(m_hDC, rect, brush); }

protected:
  WinSys* m_sys;
};

// Painting a window: BeginPaint now, EndPaint when it goes out of scope.
class CPaintDC : public CDC {
public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC();
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

  PAINTSTRUCT m_ps;

private:
  HWND m_hWnd;
};

// ---------------------------------------------------------------------------
// The application

class CWinApp : public CCmdTarget {
public:
  // No name: the application is named after its executable file.
  explicit CWinApp(LPCSTR appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }
  // The framework's help command: the program has no help file to show.
  void OnHelp() {}

  // Binds the application to its window system and module, and names it.
  void Attach(WinSys& sys, HINSTANCE instance);
  // The program's life: Attach, InitInstance, ExitInstance.
  int Run(WinSys& sys, HINSTANCE instance);

  WinSys& Sys() const { return *m_sys; }

  CWnd* m_pMainWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPCSTR m_pszAppName = nullptr;

private:
  WinSys* m_sys = nullptr;
  char m_name[260] = {};
};

CWinApp* AfxGetApp();

// A message box of the application, owned by the main window's last active
// pop-up; an exclamation icon when `type` names none.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);

// Dialogs may host ActiveX controls from now on. Quorlin's template holds none
// and nothing depends on the call, so the framework has nothing to do for it.
void AfxEnableControlContainer(void* manager = nullptr);
