// The window's own look and handling: painting, dragging, minimising,
// always-on-top and the homepage button.
#include "app/quorlin_dlg.h"
#include "base/dpi.h"
#include "base/layout.h"
#include "base/resource.h"

#ifndef QUORLIN_HOMEPAGE_HOST
#define QUORLIN_HOMEPAGE_HOST "quorlin.example.com"
#endif

namespace {
constexpr char kHomepageUrl[] = "http://" QUORLIN_HOMEPAGE_HOST "/tools/forward.php?id=quorlin";
}  // namespace

void CQuorlinDlg::OnPaint() {
  bool minimised = IsIconic() != FALSE;
  CPaintDC dc(this);
  if (minimised)
    PaintMinimised(dc);
  else
    PaintFrame(dc);
}

// The etched frame around the area below the title strip, and a long paste's
// bar over its bottom edge. Above 96 DPI each of the edge's two lines is as
// many pixels wide as the scale gives: the shadow's rings, then the light's.
void CQuorlinDlg::PaintFrame(CDC& dc) {
  UINT dpi = dpi::OfWindow(Sys(), m_hWnd);
  RECT r = layout::FrameRect(*this, dpi);
  LONG line = layout::EdgeLine(dpi);
  if (line == 1) {
    dc.DrawEdge(&r, EDGE_ETCHED, BF_RECT);
  } else {
    for (LONG k = 0; k < 2 * line; ++k) {
      RECT ring = {r.left + k, r.top + k, r.right - k, r.bottom - k};
      dc.DrawEdge(&ring, k < line ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
  }
  m_paste.PaintBar(dc);
}

// The icon at the window's DPI: the system's icon size is for its own.
void CQuorlinDlg::PaintMinimised(CDC& dc) {
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
  UINT systemDpi = dpi::OfSystem(Sys());
  UINT windowDpi = Sys().GetDpiForWindow(m_hWnd);
  UINT dpi = windowDpi != 0 ? windowDpi : systemDpi;
  int cxIcon = dpi::FromSystem(Sys().GetSystemMetrics(SM_CXICON), dpi, systemDpi);
  int cyIcon = dpi::FromSystem(Sys().GetSystemMetrics(SM_CYICON), dpi, systemDpi);
  RECT rect;
  GetClientRect(&rect);
  int x = (static_cast<int>(rect.right - rect.left) - cxIcon + 1) / 2;
  int y = (static_cast<int>(rect.bottom - rect.top) - cyIcon + 1) / 2;
  dc.DrawIcon(x, y, m_hIcon, cxIcon, cyIcon);
}

// On a display of another DPI the window takes the place and size the system
// suggests (with per-monitor awareness the system has already scaled the
// dialog's controls and their font) and is painted afresh, the title strip
// with its font for the new DPI.
void CQuorlinDlg::OnDpiChanged(UINT, const RECT& suggested) {
  SetWindowPos(nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(nullptr, TRUE);
  GetDlgItem(IDC_TITLE).InvalidateRect(nullptr, TRUE);
}

HICON CQuorlinDlg::OnQueryDragIcon() { return m_hIcon; }

// A press on the body that no control takes moves the window, as one on a
// caption would.
void CQuorlinDlg::OnLButtonDown(UINT, POINT point) {
  ClientToScreen(&point);
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

// While an operation runs, the controls but "&X" do nothing.
void CQuorlinDlg::OnMinimize() {
  if (!m_busy.TakesCommands()) return;
  ShowWindow(SW_MINIMIZE);
  GetDlgItem(IDC_INPUT).SetFocus();
}

void CQuorlinDlg::OnAlwaysOnTop() {
  if (!m_busy.TakesCommands()) return UndoToggle(IDC_ALWAYS_ON_TOP);
  UpdateData(TRUE);
  SetWindowPos(m_alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  GetDlgItem(IDC_INPUT).SetFocus();
}

// The search reads the box itself when it runs.
void CQuorlinDlg::OnVisibleOnly() {
  if (!m_busy.TakesCommands()) return UndoToggle(IDC_VISIBLE_ONLY);
  GetDlgItem(IDC_INPUT).SetFocus();
}

// The box ticked or cleared itself before it told the dialog.
void CQuorlinDlg::UndoToggle(int id) {
  CWnd box = GetDlgItem(id);
  bool ticked = box.SendMessage(BM_GETCHECK) == BST_CHECKED;
  box.SendMessage(BM_SETCHECK, ticked ? BST_UNCHECKED : BST_CHECKED);
}

void CQuorlinDlg::OnHomepage() {
  if (!m_busy.TakesCommands()) return;
  Sys().ShellExecuteA(nullptr, "open", kHomepageUrl, "", "", SW_SHOW);
}
