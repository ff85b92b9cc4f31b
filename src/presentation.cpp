// The window's own look and handling: the animated title, painting, dragging,
// minimising, always-on-top and the homepage button.
#include "quorlin_dlg.h"
#include "texts.h"
#include "title.h"

#ifndef QUORLIN_HOMEPAGE_HOST
#define QUORLIN_HOMEPAGE_HOST "quorlin.example.com"
#endif

namespace {
constexpr char kHomepageUrl[] = "http://" QUORLIN_HOMEPAGE_HOST "/tools/forward.php?id=quorlin";
constexpr LONG kGapBelowTitle = 5;
constexpr LONG kFrameInset = 2;
}  // namespace

// ---------------------------------------------------------------------------
// The title

void CQuorlinDlg::OnTimer(UINT_PTR) { AnimateTitle(); }

// Black while no terminal is listed; otherwise one step of the cycle.
void CQuorlinDlg::AnimateTitle() {
  if (m_targetViews.GetSize() == 0) {
    m_titleRed = 0;
    m_titleGreen = 0;
    m_titleBlue = 0;
  } else {
    m_redAngle = title::AdvanceAngle(m_redAngle, title::kRedStep);
    m_greenAngle = title::AdvanceAngle(m_greenAngle, title::kGreenStep);
    m_blueAngle = title::AdvanceAngle(m_blueAngle, title::kBlueStep);
    m_titleRed = title::ChannelValue(m_redAngle);
    m_titleGreen = title::ChannelValue(m_greenAngle);
    m_titleBlue = title::ChannelValue(m_blueAngle);
  }
  DrawTitle(RGB(m_titleRed, m_titleGreen, m_titleBlue));
}

// Drawn over the control's own background, without erasing, in the font a
// fresh device context carries.
void CQuorlinDlg::DrawTitle(COLORREF color) {
  WinSys& sys = Sys();
  CWnd title = GetDlgItem(IDC_TITLE);
  HDC hdc = sys.GetDC(title.m_hWnd);
  if (hdc == nullptr) return;  // nothing to draw into this tick
  CDC dc = CDC::FromHandle(sys, hdc);
  RECT rect;
  title.GetClientRect(&rect);
  char text[sizeof texts::kTitle];
  for (std::size_t i = 0; i < sizeof text; ++i) text[i] = texts::kTitle[i];
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(color);
  dc.DrawText(text, -1, &rect, DT_SINGLELINE | DT_VCENTER);
  sys.ReleaseDC(title.m_hWnd, hdc);
}

// ---------------------------------------------------------------------------
// Painting

void CQuorlinDlg::OnPaint() {
  bool minimised = IsIconic() != FALSE;
  CPaintDC dc(this);
  if (minimised)
    PaintMinimised(dc);
  else
    PaintFrame(dc);
}

void CQuorlinDlg::PaintMinimised(CDC& dc) {
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
  int cxIcon = Sys().GetSystemMetrics(SM_CXICON);
  int cyIcon = Sys().GetSystemMetrics(SM_CYICON);
  RECT rect;
  GetClientRect(&rect);
  int x = (static_cast<int>(rect.right - rect.left) - cxIcon + 1) / 2;
  int y = (static_cast<int>(rect.bottom - rect.top) - cyIcon + 1) / 2;
  dc.DrawIcon(x, y, m_hIcon);
}

// An etched frame around the area below the title strip.
void CQuorlinDlg::PaintFrame(CDC& dc) {
  RECT t;
  GetDlgItem(IDC_TITLE).GetClientRect(&t);
  RECT r;
  GetClientRect(&r);
  r.top += (t.bottom - t.top) + kGapBelowTitle;
  r.left += kFrameInset;
  r.right -= kFrameInset;
  r.bottom -= kFrameInset;
  dc.DrawEdge(&r, EDGE_ETCHED, BF_RECT);
}

HICON CQuorlinDlg::OnQueryDragIcon() { return m_hIcon; }

// ---------------------------------------------------------------------------
// Moving, minimising, topmost, homepage

// A press on the body that no control takes moves the window, as one on a
// caption would.
void CQuorlinDlg::OnLButtonDown(UINT, POINT point) {
  ClientToScreen(&point);
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CQuorlinDlg::OnMinimize() {
  ShowWindow(SW_MINIMIZE);
  GetDlgItem(IDC_INPUT).SetFocus();
}

void CQuorlinDlg::OnAlwaysOnTop() {
  UpdateData(TRUE);
  SetWindowPos(m_alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  GetDlgItem(IDC_INPUT).SetFocus();
}

// The search reads the box itself when it runs.
void CQuorlinDlg::OnVisibleOnly() { GetDlgItem(IDC_INPUT).SetFocus(); }

void CQuorlinDlg::OnHomepage() {
  Sys().ShellExecuteA(nullptr, "open", kHomepageUrl, "", "", SW_SHOW);
}
