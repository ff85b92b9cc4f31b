#include "framework.h"

#include <cstring>

// ---------------------------------------------------------------------------
// Routing

bool CCmdTarget::RouteMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // The search goes from the object's own map towards its base and stops at the first match, so a
  // derived entry for IDOK hides the base's. True means an entry was found, even when its result
  // is 0.
  for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
    for (std::size_t i = 0; i < map->count; ++i) {
      const MessageEntry& e = map->entries[i];
      if (e.message != message) continue;
      if (message == WM_COMMAND && (e.code != HIWORD(wParam) || e.id != LOWORD(wParam))) continue;
      result = e.call(*this, wParam, lParam);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Windows and data exchange

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
  if (caption == nullptr) {
    CWinApp* app = AfxGetApp();
    caption = app != nullptr ? app->m_pszAppName : nullptr;
  }
  return m_sys->MessageBoxA(m_hWnd, text, caption, type);
}

int CWnd::MessageBoxW(LPCWSTR text, UINT type) {
  CWinApp* app = AfxGetApp();
  WCHAR caption[260];
  LPCSTR name = app != nullptr ? app->m_pszAppName : nullptr;
  if (name == nullptr || m_sys->MultiByteToWideChar(CP_ACP, 0, name, -1, caption, 260) <= 0)
    return m_sys->MessageBoxW(m_hWnd, text, nullptr, type);
  caption[259] = 0;
  return m_sys->MessageBoxW(m_hWnd, text, caption, type);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

// Quorlin's one procedure among a window's subclasses; the object behind the
// window rides along as the subclass's data.
constexpr UINT_PTR kSubclassId = 1;

// The window holds a raw pointer to this object as subclass data, so the subclass has to go before
// the object does.
CSubclassedWnd::~CSubclassedWnd() { UnsubclassWindow(); }

BOOL CSubclassedWnd::SubclassWindow(HWND hwnd) {
  if (IsSubclassed() || hwnd == nullptr) return FALSE;
  if (!Sys().SetWindowSubclass(hwnd, &CSubclassedWnd::SubclassProc, kSubclassId,
                               reinterpret_cast<DWORD_PTR>(this)))
    return FALSE;
  // Set only once the subclass is in place, so a failed call leaves the object without a window
  // and free to try again.
  m_hWnd = hwnd;
  return TRUE;
}

void CSubclassedWnd::UnsubclassWindow() {
  if (!IsSubclassed()) return;
  Sys().RemoveWindowSubclass(m_hWnd, &CSubclassedWnd::SubclassProc, kSubclassId);
  m_hWnd = nullptr;
}

LRESULT CSubclassedWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(msg, wParam, lParam);
}

LRESULT CSubclassedWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return Sys().DefSubclassProc(m_hWnd, msg, wParam, lParam);
}

LRESULT CALLBACK CSubclassedWnd::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<CSubclassedWnd*>(data);
  // An override of WindowProc does not see WM_NCDESTROY; cleanup placed there for that message
  // would not run.
  if (msg != WM_NCDESTROY) return self->WindowProc(msg, wParam, lParam);
  // The window's last message: its own procedure ends it, and the object lets it go.
  LRESULT result = self->Sys().DefSubclassProc(hwnd, msg, wParam, lParam);
  self->UnsubclassWindow();
  return result;
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  CWnd control = dx->m_pDlgWnd->GetDlgItem(id);
  if (dx->m_bSaveAndValidate) {
    // A third state also reads as 0, while writing passes the value on unchanged: a value of 2
    // sets a three-state box to indeterminate and is read back as 0.
    value = static_cast<int>(control.SendMessage(BM_GETCHECK)) == BST_CHECKED ? 1 : 0;
  } else {
    control.SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  CWnd control = dx->m_pDlgWnd->GetDlgItem(id);
  if (dx->m_bSaveAndValidate) {
    // With nothing selected this stores CB_ERR, -1, and writing -1 back clears the selection
    // again.
    index = static_cast<int>(control.SendMessage(CB_GETCURSEL));
  } else {
    control.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
  }
}

// ---------------------------------------------------------------------------
// The dialog

// The dialogs whose windows exist, so that the dialog procedure finds the
// object behind a window; linked through the objects themselves.
class LiveDialogs {
public:
  // The dialog must not be in the list already: adding the first one again would link it to
  // itself, and Find would not end for an unknown window.
  static void Add(CDialog* dialog) {
    dialog->m_nextLive = s_first;
    s_first = dialog;
  }
  static CDialog* Find(HWND hwnd) {
    for (CDialog* d = s_first; d != nullptr; d = d->m_nextLive)
      if (d->m_hWnd == hwnd) return d;
    return nullptr;
  }
  static void Remove(CDialog* dialog) {
    // Walks the links rather than the dialogs, so the first needs no special case. A dialog that
    // is not listed changes nothing, which the repeated calls from WM_NCDESTROY, DoModal and the
    // destructor rely on.
    for (CDialog** link = &s_first; *link != nullptr; link = &(*link)->m_nextLive) {
      if (*link == dialog) {
        *link = dialog->m_nextLive;
        dialog->m_nextLive = nullptr;
        return;
      }
    }
  }

private:
  static CDialog* s_first;
};

CDialog* LiveDialogs::s_first = nullptr;

CDialog::CDialog(WinSys& sys, UINT templateId, CWnd* parent, Charset charset)
    : CWnd(sys), m_templateId(templateId), m_pParentWnd(parent), m_charset(charset) {}

CDialog::~CDialog() {
  // Unlinked before the window is destroyed: the derived part of the object is already gone, and
  // the messages sent by DestroyWindow must no longer be routed to it.
  LiveDialogs::Remove(this);
  if (m_hWnd != nullptr) {
    HWND hwnd = m_hWnd;
    m_hWnd = nullptr;
    Sys().DestroyWindow(hwnd);
  }
}

const MessageMap* CDialog::GetMessageMap() const {
  using R = Route<CDialog>;
  static const MessageEntry entries[] = {
      R::InitDialog<&CDialog::OnInitDialog>(),
      R::Clicked<&CDialog::OnOK>(IDOK),
      R::Clicked<&CDialog::OnCancel>(IDCANCEL),
  };
  static const MessageMap map = MakeMessageMap(nullptr, entries);
  return &map;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CDialog* self;
  if (msg == WM_INITDIALOG) {
    // The pointer that Create passed as the last argument. The handle is stored before routing, so
    // that OnInitDialog can already reach the controls.
    self = reinterpret_cast<CDialog*>(lParam);
    self->m_hWnd = hwnd;
    LiveDialogs::Add(self);
  } else {
    // Messages before WM_INITDIALOG (WM_SETFONT among them) find no dialog yet.
    self = LiveDialogs::Find(hwnd);
    if (self == nullptr) return FALSE;
    if (msg == WM_NCDESTROY) {
      LiveDialogs::Remove(self);
      self->m_hWnd = nullptr;
      return FALSE;
    }
  }
  LRESULT result = 0;
  if (!self->RouteMessage(msg, wParam, lParam, result)) return FALSE;
  // These messages return their value directly; the others say "handled".
  if (msg == WM_INITDIALOG || msg == WM_QUERYDRAGICON) return static_cast<INT_PTR>(result);
  return TRUE;
}

BOOL CDialog::Create() {
  HWND parent = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  m_ended = false;
  m_result = -1;
  HINSTANCE instance = Sys().GetModuleHandleA(nullptr);
  LPARAM self = reinterpret_cast<LPARAM>(this);
  HWND hwnd = m_charset == kUnicode
                  ? Sys().CreateDialogParamW(instance, MAKEINTRESOURCEW(m_templateId), parent,
                                             &CDialog::DialogProc, self)
                  : Sys().CreateDialogParamA(instance, MAKEINTRESOURCEA(m_templateId), parent,
                                             &CDialog::DialogProc, self);
  return hwnd != nullptr;
}

INT_PTR CDialog::DoModal() {
  HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  // EnableWindow returns nonzero when the window was already disabled, so an owner that someone
  // else disabled is not enabled at the end.
  bool disabled = owner != nullptr && !Sys().EnableWindow(owner, FALSE);
  if (Create()) {
    // The flag is tested before waiting: a dialog that ended itself in OnInitDialog leaves without
    // another message.
    while (!m_ended && PumpMessage()) {
    }
  }
  // The owner first, so that it is active again once the dialog is gone.
  if (disabled) Sys().EnableWindow(owner, TRUE);
  if (m_hWnd != nullptr) {
    HWND hwnd = m_hWnd;
    Sys().DestroyWindow(hwnd);
    // WM_NCDESTROY has normally done both of these steps during DestroyWindow, and then they
    // change nothing.
    LiveDialogs::Remove(this);
    m_hWnd = nullptr;
  }
  return m_result;
}

// One turn of the modal loop. False when the thread is told to quit.
bool CDialog::PumpMessage() {
  MSG msg;
  BOOL got = m_charset == kUnicode ? Sys().GetMessageW(&msg, nullptr, 0, 0)
                                   : Sys().GetMessageA(&msg, nullptr, 0, 0);
  if (got == 0 || got == -1) return false;
  HandleMessage(msg);
  return true;
}

bool CDialog::PumpWaitingMessages() {
  // Only while something waits: under Wine a look that finds nothing gives the
  // processor away, which costs a busy machine's turn.
  MSG msg;
  while (!m_ended && HIWORD(Sys().GetQueueStatus(QS_ALLINPUT)) != 0 &&
         (m_charset == kUnicode ? Sys().PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)
                                : Sys().PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))) {
    if (msg.message == WM_QUIT) {
      Sys().PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    HandleMessage(msg);
  }
  return !m_ended;
}

void CDialog::HandleMessage(MSG& msg) {
  // The filter sees every message for the dialog or its controls before the
  // standard keyboard handling and translation do.
  bool forDialog = m_hWnd != nullptr && (msg.hwnd == m_hWnd || Sys().IsChild(m_hWnd, msg.hwnd));
  if (forDialog && PreTranslateMessage(&msg)) return;
  Sys().TranslateMessage(&msg);
  if (m_charset == kUnicode)
    Sys().DispatchMessageW(&msg);
  else
    Sys().DispatchMessageA(&msg);
}

// Only records the end. DoModal destroys the window once the current handler returns; a dialog
// opened with Create alone keeps its window.
void CDialog::EndDialog(int result) {
  m_ended = true;
  m_result = result;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  return m_charset == kUnicode ? Sys().IsDialogMessageW(m_hWnd, msg)
                               : Sys().IsDialogMessageA(m_hWnd, msg);
}

BOOL CDialog::OnInitDialog() {
  // The lists are filled first, since UpdateData can only select an entry that exists: index 2 in
  // an empty combo box selects nothing.
  if (!ExecuteDlgInit() || !UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

void CDialog::OnOK() {
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// The init resource is a list of {WORD control, WORD message, DWORD length,
// bytes} ended by a zero control id. List messages are stored with their
// 16-bit numbers, as resource editors write them.
BOOL CDialog::ExecuteDlgInit() {
  HMODULE module = Sys().GetModuleHandleA(nullptr);
  HRSRC res = Sys().FindResourceA(module, MAKEINTRESOURCEA(m_templateId), RT_DLGINIT);
  if (res == nullptr) return TRUE;  // nothing to run
  DWORD size = Sys().SizeofResource(module, res);
  const BYTE* data = static_cast<const BYTE*>(Sys().LockResource(Sys().LoadResource(module, res)));
  if (data == nullptr) return FALSE;
  // Read byte by byte, low byte first, as entries need not be aligned: an 8-byte header with 5
  // bytes of text puts the next entry at offset 13.
  auto word = [&](DWORD at) { return static_cast<WORD>(data[at] | data[at + 1] << 8); };
  DWORD at = 0;
  while (at + 2 <= size) {
    WORD id = word(at);
    if (id == 0) return TRUE;
    // The closing zero id needs only its own 2 bytes, but any other id must have the full 8-byte
    // header.
    if (at + 8 > size) return FALSE;
    WORD message = word(at + 2);
    DWORD length = static_cast<DWORD>(word(at + 4)) | static_cast<DWORD>(word(at + 6)) << 16;
    at += 8;
    // Compared with what is left, because a sum could wrap: at 8, a length of 0xFFFFFFFC would
    // give 4 and pass.
    if (length > size - at) return FALSE;
    UINT win32Message;
    switch (message) {
      case 0x0401: win32Message = LB_ADDSTRING; break;
      case 0x0403: win32Message = CB_ADDSTRING; break;
      case LB_ADDSTRING:
      case CB_ADDSTRING: win32Message = message; break;
      default: return FALSE;
    }
    char text[256];  // an entry's text, with its terminating zero
    // At most 255 bytes fit, leaving room for the zero added below, which ends the text even if
    // the stored bytes do not.
    if (length >= sizeof text) return FALSE;
    std::memcpy(text, data + at, length);
    text[length] = 0;
    LRESULT r = GetDlgItem(id).SendMessage(win32Message, 0, reinterpret_cast<LPARAM>(text));
    if (r < 0) return FALSE;  // LB_ERR / CB_ERR, or out of space
    at += length;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// Painting

CPaintDC::CPaintDC(CWnd* wnd) : CDC(wnd->Sys(), nullptr), m_ps(), m_hWnd(wnd->m_hWnd) {
  // BeginPaint also validates the update region, without which WM_PAINT would keep coming. The DC
  // lasts until the destructor's EndPaint, so it must not be used beyond this object.
  m_hDC = m_sys->BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() { m_sys->EndPaint(m_hWnd, &m_ps); }

// ---------------------------------------------------------------------------
// The application

namespace {
CWinApp* g_app = nullptr;

// "C:\dir\Quorlin.exe" -> "Quorlin"
void BaseNameWithoutExtension(const char* path, char* name, std::size_t size) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  std::size_t n = std::strlen(base);
  const char* dot = std::strrchr(base, '.');
  // Only the last extension goes, and a leading dot is kept: "a.b.exe" gives "a.b", and ".exe"
  // stays ".exe".
  if (dot != nullptr && dot != base) n = static_cast<std::size_t>(dot - base);
  if (n >= size) n = size - 1;
  std::memcpy(name, base, n);
  name[n] = 0;
}
}  // namespace

CWinApp::CWinApp(LPCSTR appName) {
  if (appName != nullptr) {
    std::strncpy(m_name, appName, sizeof m_name - 1);
    // strncpy writes no terminating zero when the name fills the space.
    m_name[sizeof m_name - 1] = 0;
  }
  g_app = this;
}

CWinApp::~CWinApp() {
  // A later application object may have taken the place, and then it stays.
  if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

void CWinApp::Attach(WinSys& sys, HINSTANCE instance) {
  m_sys = &sys;
  m_hInstance = instance;
  if (m_name[0] == 0) {
    char path[260] = {};
    DWORD n = sys.GetModuleFileNameA(nullptr, path, sizeof path);
    // A return equal to the buffer's size means the path was cut off; the name then stays empty.
    if (n > 0 && n < sizeof path) BaseNameWithoutExtension(path, m_name, sizeof m_name);
  }
  m_pszAppName = m_name;
}

int CWinApp::Run(WinSys& sys, HINSTANCE instance) {
  Attach(sys, instance);
  // No message loop follows, so a dialog has to be run inside InitInstance. Its result is not
  // looked at.
  InitInstance();
  return ExitInstance();
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
  CWinApp* app = AfxGetApp();
  // A type without an icon gets the exclamation mark: MB_YESNO, 4, becomes 0x34. Unlike
  // CWnd::MessageBox, this needs an application object that is already attached.
  if ((type & MB_ICONMASK) == 0) type |= MB_ICONEXCLAMATION;
  WinSys& sys = app->Sys();
  HWND owner = nullptr;
  if (app->m_pMainWnd != nullptr && app->m_pMainWnd->m_hWnd != nullptr)
    owner = sys.GetLastActivePopup(app->m_pMainWnd->m_hWnd);
  return sys.MessageBoxA(owner, text, app->m_pszAppName, type);
}

void AfxEnableControlContainer(void*) {}
