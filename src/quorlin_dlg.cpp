// The dialog's construction, start, data exchange and ends.
#include "quorlin_dlg.h"

#include "relay.h"
#include "settings.h"
#include "texts.h"

namespace {
constexpr UINT_PTR kTitleTimerId = 1;
// OnTimer counts these ticks to time its look at the receivers: ten of 50 ms make 500 ms, so a
// change here shifts that interval as well as the animation's speed.
constexpr UINT kTitleTimerMs = 50;
}  // namespace

CQuorlinDlg::CQuorlinDlg(WinSys& sys, CWnd* pParent)
    : CDialog(sys, IDD_MAIN_DIALOG, pParent),
      m_terminals(sys),
      m_activeTerminalType(0),
      m_titleRed(0),
      m_titleGreen(0),
      m_titleBlue(0),
      m_redAngle(0.0),
      m_greenAngle(0.0),
      m_blueAngle(0.0),
      m_visibleOnly(1),
      m_terminalType(0),
      m_hIcon(nullptr),
      m_alwaysOnTop(1),
      m_pendingLeadByte(0),
      m_menuKeyF10(false),
      m_titleText(),
      m_pasteLinePause(0),
      m_typingBox(sys, *this),
      m_passwordLine(false),
      m_ticksSinceCheck(0),
      m_choosePattern(),
      m_pasteVariables(false) {
  // The copy includes the terminating zero, so `kTitle` may take at most the 32 bytes of
  // `m_titleText`. UpdateTitleText compares against this text and does nothing while it is
  // unchanged.
  for (std::size_t i = 0; i < sizeof texts::kTitle; ++i) m_titleText[i] = texts::kTitle[i];
  m_hIcon = Sys().LoadIconA(Sys().GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
  m_terminalType = settings::LoadTerminalType(Sys());
  // The active type decides whether a search or a close does anything; both go on only when it is
  // 0. It starts as the stored choice and then follows the combo box through
  // OnSelchangeTerminalType.
  m_activeTerminalType = m_terminalType;
  m_pasteLinePause = settings::LoadPasteLinePause(Sys());
  m_pasteVariables = settings::LoadPasteVariables(Sys());
}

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
  };
  // Passing CDialog's map as the parent keeps the base's handlers reachable for messages that have
  // no entry here.
  static const MessageMap map = MakeMessageMap(CDialog::GetMessageMap(), entries);
  return &map;
}

void CQuorlinDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_VISIBLE_ONLY, m_visibleOnly);
  DDX_CBIndex(pDX, IDC_TERMINAL_TYPE, m_terminalType);
  DDX_Check(pDX, IDC_ALWAYS_ON_TOP, m_alwaysOnTop);
}

BOOL CQuorlinDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  Sys().SetTimer(m_hWnd, kTitleTimerId, kTitleTimerMs, nullptr);
  m_redAngle = 0.0;
  m_greenAngle = 0.0;
  m_blueAngle = 0.0;
  m_titleRed = 128;
  m_titleGreen = 128;
  m_titleBlue = 128;
  // Matches `m_alwaysOnTop`, which the constructor sets to 1, so the check box and the window
  // agree from the start.
  SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowText(texts::kTitle);
  // The typing box must exist before it can be subclassed, so this comes after the base's
  // OnInitDialog.
  m_typingBox.SubclassWindow(GetDlgItem(IDC_INPUT).m_hWnd);
  return TRUE;
}

// Enter never ends the dialog.
void CQuorlinDlg::OnOK() {}

// The system's close: the setting is stored as the last read-back left it.
// A paste going out stops first.
void CQuorlinDlg::OnCancel() {
  StopPaste();
  CDialog::OnCancel();
  SaveTerminalType();
}

// Unlike the other buttons, this one does not return early while a paste runs; it stops the paste
// and ends the dialog. The base's OnOK is named outright because this class's own does nothing.
void CQuorlinDlg::OnExit() {
  StopPaste();
  CDialog::OnOK();
  SaveTerminalType();
}

void CQuorlinDlg::OnSelchangeTerminalType() {
  // Reads all three exchanged controls, not just the combo box. Terminals already found stay
  // listed until the next search.
  UpdateData(TRUE);
  m_activeTerminalType = m_terminalType;
}

void CQuorlinDlg::SaveTerminalType() { settings::SaveTerminalType(Sys(), m_terminalType); }
