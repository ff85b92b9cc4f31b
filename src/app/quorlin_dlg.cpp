// The dialog's construction, start, routing, data exchange and ends.
#include "app/quorlin_dlg.h"

#include "base/resource.h"
#include "base/texts.h"

namespace {
constexpr UINT_PTR kTitleTimerId = 1;
constexpr UINT kTitleTimerMs = 50;
// Posted by a run from a script to itself once the window is up.
constexpr UINT kRunMessage = WM_APP + 1;
}  // namespace

CQuorlinDlg::CQuorlinDlg(WinSys& sys, CWnd* pParent)
    : CQuorlinDlg(sys, pParent, nullptr, nullptr) {}

CQuorlinDlg::CQuorlinDlg(WinSys& sys, const script::Plan& plan, script::Console& console)
    : CQuorlinDlg(sys, nullptr, &plan, &console) {}

CQuorlinDlg::CQuorlinDlg(WinSys& sys, CWnd* pParent, const script::Plan* plan,
                         script::Console* console)
    : CDialog(sys, IDD_MAIN_DIALOG, pParent),
      m_settings(sys),
      m_terminals(sys),
      m_title(*this, m_terminals),
      m_search(*this, m_busy, m_terminals, m_title),
      m_typing(*this, m_terminals, m_title),
      m_paste(*this, m_busy, m_settings, m_terminals, m_typing, m_title),
      m_password(*this, m_busy, m_typing, m_paste),
      m_menu(*this, m_busy, m_settings, m_terminals, m_title, m_password, m_search, m_paste),
      m_run(*this, m_busy, m_terminals, m_search, m_menu, m_paste, plan, console),
      m_alwaysOnTop(1),
      m_hIcon(sys.LoadIconA(sys.GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME))) {}

CQuorlinDlg::~CQuorlinDlg() = default;

const MessageMap* CQuorlinDlg::GetMessageMap() const {
  using R = Route<CQuorlinDlg>;
  static const MessageEntry entries[] = {
      R::Paint<&CQuorlinDlg::OnPaint>(),
      R::QueryDragIcon<&CQuorlinDlg::OnQueryDragIcon>(),
      R::Clicked<&CQuorlinDlg::OnFind>(IDC_FIND),
      R::Clicked<&CQuorlinDlg::OnPaste>(IDC_PASTE),
      R::Timer<&CQuorlinDlg::OnTimer>(),
      R::SelChange<&CQuorlinDlg::OnSelchangeTerminalType>(IDC_TERMINAL_TYPE),
      R::Clicked<&CQuorlinDlg::OnHomepage>(IDC_HOMEPAGE),
      R::Clicked<&CQuorlinDlg::OnMinimize>(IDC_MINIMIZE),
      R::Clicked<&CQuorlinDlg::OnAlwaysOnTop>(IDC_ALWAYS_ON_TOP),
      R::Clicked<&CQuorlinDlg::OnVisibleOnly>(IDC_VISIBLE_ONLY),
      R::Clicked<&CQuorlinDlg::OnExit>(IDC_EXIT),
      R::LButtonDown<&CQuorlinDlg::OnLButtonDown>(),
      R::Clicked<&CQuorlinDlg::OnCloseTargets>(IDC_CLOSE_TARGETS),
      R::ContextMenu<&CQuorlinDlg::OnContextMenu>(),
      R::Posted<&CQuorlinDlg::OnRun>(kRunMessage),
      R::DpiChanged<&CQuorlinDlg::OnDpiChanged>(),
  };
  static const MessageMap map = MakeMessageMap(CDialog::GetMessageMap(), entries);
  return &map;
}

void CQuorlinDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_VISIBLE_ONLY, m_search.VisibleOnly());
  DDX_CBIndex(pDX, IDC_TERMINAL_TYPE, m_search.TypeIndex());
  DDX_Check(pDX, IDC_ALWAYS_ON_TOP, m_alwaysOnTop);
}

BOOL CQuorlinDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_search.Start();
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  Sys().SetTimer(m_hWnd, kTitleTimerId, kTitleTimerMs, nullptr);
  SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_title.Start();
  m_password.Start();
  if (m_run.Runs()) m_run.Start(kRunMessage);
  return TRUE;
}

// Typed input while an operation runs would land in the middle of its text,
// or start something else: it is dropped, but for Escape, which stops it.
// System keys pass, but for F10, so that Alt+F4 and Alt+X still end the
// dialog. The context-menu key and Shift+F10 open Quorlin's menu wherever the
// focus is, the typing box included, before the control's own menu could.
BOOL CQuorlinDlg::PreTranslateMessage(MSG* pMsg) {
  UINT message = pMsg->message;
  if (!m_busy.TakesTyping() &&
      ((message >= WM_KEYDOWN && message <= WM_DEADCHAR) || m_typing.IsRelayedPress(*pMsg))) {
    if (message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) m_paste.Stop();
    return TRUE;
  }
  if (m_menu.HandleMenuKey(pMsg)) return TRUE;
  if (m_menu.HandleCommandKey(pMsg)) return TRUE;
  if (m_password.Hides() && m_password.TakeInput(pMsg)) return TRUE;
  if (m_typing.IsRelayedPress(*pMsg)) {
    m_typing.RelayKey(pMsg->wParam);
    if (pMsg->wParam == VK_RETURN) SetDlgItemText(IDC_INPUT, "");
    if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) m_password.End();
    return TRUE;
  }
  if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR)
    m_typing.KeepInTypingBox(pMsg);
  if (message == WM_CHAR) m_typing.RelayCharacter(pMsg->wParam);
  return CDialog::PreTranslateMessage(pMsg);
}

// Each tick delivers what is held for terminals whose queues were full, but
// while an operation runs, and the title strip looks at a share of the
// receivers and takes its next colour.
void CQuorlinDlg::OnTimer(UINT_PTR) {
  if (m_busy.Idle()) m_typing.DeliverHeld();
  m_title.Tick();
}

// Enter never ends the dialog.
void CQuorlinDlg::OnOK() {}

// The system's close: the setting is stored as the last read-back left it.
// A paste going out stops first.
void CQuorlinDlg::OnCancel() {
  m_paste.Stop();
  CDialog::OnCancel();
  SaveTerminalType();
}

void CQuorlinDlg::OnExit() {
  m_paste.Stop();
  CDialog::OnOK();
  SaveTerminalType();
}

// A run from a script stores no setting.
void CQuorlinDlg::SaveTerminalType() {
  if (!m_run.Runs()) settings::SaveTerminalType(Sys(), m_search.TypeIndex());
}
