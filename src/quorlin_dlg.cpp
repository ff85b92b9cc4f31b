// The dialog's construction, start, data exchange and ends.
#include "quorlin_dlg.h"

#include "relay.h"
#include "texts.h"

namespace {
constexpr UINT_PTR kTitleTimerId = 1;
constexpr UINT kTitleTimerMs = 50;
}  // namespace

CQuorlinDlg::CQuorlinDlg(WinSys& sys, CWnd* pParent)
    : CDialog(sys, IDD_MAIN_DIALOG, pParent),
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
      m_searched(false),
      m_menuKeyF10(false),
      m_titleText(),
      m_pasteLinePause(0),
      m_typingBox(sys) {
  for (std::size_t i = 0; i < sizeof texts::kTitle; ++i) m_titleText[i] = texts::kTitle[i];
  m_hIcon = Sys().LoadIconA(Sys().GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
  DWORD stored = 0;
  ReadRegistryDword(Sys(), HKEY_CURRENT_USER, kSettingKey, kTerminalTypeValue, stored, 0);
  m_terminalType = static_cast<int>(stored);
  m_activeTerminalType = m_terminalType;
  // A value that this program did not store, as another type or size or
  // longer than any pause it offers, leaves the paste as it was before.
  DWORD pause = 0;
  if (ReadRegistryExactDword(Sys(), HKEY_CURRENT_USER, kSettingKey, kPasteLinePauseValue, pause) &&
      pause <= relay::kLongestLinePauseMs)
    m_pasteLinePause = pause;
}

CQuorlinDlg::~CQuorlinDlg() {
  m_targetViews.RemoveAll();
  m_targetFrames.RemoveAll();
  m_viewFrames.RemoveAll();
  m_viewKeys.RemoveAll();
  m_viewReceives.RemoveAll();
  m_leftOut.RemoveAll();
  m_receivingViews.RemoveAll();
  m_receivingFrames.RemoveAll();
}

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
  SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowText(texts::kTitle);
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

void CQuorlinDlg::OnExit() {
  StopPaste();
  CDialog::OnOK();
  SaveTerminalType();
}

void CQuorlinDlg::OnSelchangeTerminalType() {
  UpdateData(TRUE);
  m_activeTerminalType = m_terminalType;
}

void CQuorlinDlg::SaveTerminalType() {
  WriteRegistryDword(Sys(), HKEY_CURRENT_USER, kSettingKey, kTerminalTypeValue,
                     static_cast<DWORD>(m_terminalType));
}

namespace {

// A value's first 4 bytes, little-endian, with its type and full size; data
// shorter than 4 bytes leaves the high bytes 0.
bool QueryRegistryValue(WinSys& sys, HKEY root, LPCSTR subKey, LPCSTR name, DWORD& value,
                        DWORD& type, DWORD& size) {
  HKEY key = nullptr;
  if (sys.RegOpenKeyExA(root, subKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
  BYTE data[4] = {0, 0, 0, 0};
  type = REG_NONE;
  size = sizeof data;
  LONG result = sys.RegQueryValueExA(key, name, nullptr, &type, data, &size);
  sys.RegCloseKey(key);
  if (result != ERROR_SUCCESS) return false;
  value = static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 |
          static_cast<DWORD>(data[2]) << 16 | static_cast<DWORD>(data[3]) << 24;
  return true;
}

}  // namespace

bool ReadRegistryDword(WinSys& sys, HKEY root, LPCSTR subKey, LPCSTR name, DWORD& value,
                       DWORD defaultValue) {
  DWORD type = 0, size = 0, stored = 0;
  bool read = QueryRegistryValue(sys, root, subKey, name, stored, type, size);
  value = read ? stored : defaultValue;
  return read;
}

bool ReadRegistryExactDword(WinSys& sys, HKEY root, LPCSTR subKey, LPCSTR name, DWORD& value) {
  DWORD type = 0, size = 0, stored = 0;
  if (!QueryRegistryValue(sys, root, subKey, name, stored, type, size) || type != REG_DWORD ||
      size != sizeof stored)
    return false;
  value = stored;
  return true;
}

bool WriteRegistryDword(WinSys& sys, HKEY root, LPCSTR subKey, LPCSTR name, DWORD value) {
  HKEY key = nullptr;
  if (sys.RegOpenKeyExA(root, subKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS &&
      sys.RegCreateKeyA(root, subKey, &key) != ERROR_SUCCESS)
    return false;
  const BYTE data[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                        static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  LONG result = sys.RegSetValueExA(key, name, 0, REG_DWORD, data, sizeof data);
  sys.RegCloseKey(key);
  return result == ERROR_SUCCESS;
}
