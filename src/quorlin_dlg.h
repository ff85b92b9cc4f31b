// The main dialog: its whole state and every handler of the program.
#pragma once

#include <cstddef>

#include "framework.h"
#include "resource.h"

class PasteRelay;

// A paste while it goes out: whether the user has stopped it, and how much of
// the text the bar over the frame's bottom edge shows as gone out.
struct PasteProgress {
  bool running = false;
  bool stopped = false;  // by Escape, "&X" or the system's close
  bool shown = false;    // the bar is drawn
  std::size_t sent = 0;  // UTF-16 units of the text
  std::size_t length = 0;
};

class CQuorlinDlg : public CDialog {
public:
  explicit CQuorlinDlg(WinSys& sys, CWnd* pParent = nullptr);
  ~CQuorlinDlg() override;

  // Posts the message to every view of the last search, in list order, and
  // returns at once; a failed post is passed over.
  void BroadcastToViews(UINT message, WPARAM wParam, LPARAM lParam);

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The search without its report: the lists emptied, then filled by the
  // walk while the active terminal type is 0.
  void FindTargets();

  // The dialog's state, in declaration order.
  CArray<HWND, HWND> m_targetViews;
  CArray<HWND, HWND> m_targetFrames;
  int m_activeTerminalType;
  int m_titleRed;
  int m_titleGreen;
  int m_titleBlue;
  double m_redAngle;
  double m_greenAngle;
  double m_blueAngle;
  BOOL m_visibleOnly;
  int m_terminalType;
  HICON m_hIcon;
  BOOL m_alwaysOnTop;
  // The frame in which the search found each view of m_targetViews, position
  // by position: the frames "&Close" closes.
  CArray<HWND, HWND> m_viewFrames;
  // A typed lead byte of a double-byte character, waiting for its trail byte
  // so that both go to each terminal together; 0 when none is waiting.
  BYTE m_pendingLeadByte;
  // The paste going out, while one does: the buttons, the check boxes and
  // typed input do nothing until it is over.
  PasteProgress m_paste;

  // Handlers, by subsystem. Public so that the native tests can drive them
  // as the routing table does.

  // Start and end
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnExit();
  void OnSelchangeTerminalType();

  // Terminal relay
  void OnFind();
  void OnPaste();
  void OnCloseTargets();

  // Presentation
  void OnTimer(UINT_PTR nIDEvent);
  void AnimateTitle();
  void OnPaint();
  HICON OnQueryDragIcon();
  void OnLButtonDown(UINT nFlags, POINT point);
  void OnMinimize();
  void OnAlwaysOnTop();
  void OnVisibleOnly();
  void OnHomepage();

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  const MessageMap* GetMessageMap() const override;

private:
  void SaveTerminalType();
  void CollectTargets();
  static BOOL CALLBACK TakeIfFrameCallback(HWND hwnd, LPARAM self);
  void TakeIfFrame(HWND hwnd);
  bool IsTerminalFrame(HWND hwnd);
  void KeepInTypingBox(MSG* pMsg);
  void RelayCharacter(WPARAM code);
  void BroadcastCharacter(WCHAR unit);
  void CloseTerminal(HWND frame);
  void RelayPaste(PasteRelay& paste);
  void StopPaste();
  void UndoToggle(int id);
  void ShowPasteProgress(std::size_t sent, std::size_t length);
  void HidePasteProgress();
  RECT FrameRect();
  RECT PasteBarRect();
  void PaintFrame(CDC& dc);
  void PaintMinimised(CDC& dc);
  void DrawTitle(COLORREF color);
};

// The registry key of the program's one setting, and its value.
inline constexpr char kSettingKey[] = "SOFTWARE\\Delcamo\\QUORLIN";
inline constexpr char kTerminalTypeValue[] = "TerminalType";

// Reads a 32-bit value; data shorter than 4 bytes fills the low bytes. On
// failure `value` holds `defaultValue` and the result is false.
bool ReadRegistryDword(WinSys& sys, HKEY root, LPCSTR subKey, LPCSTR name, DWORD& value,
                       DWORD defaultValue);
// Stores a REG_DWORD, creating the key and its path when missing.
bool WriteRegistryDword(WinSys& sys, HKEY root, LPCSTR subKey, LPCSTR name, DWORD value);
