// The window's own look and handling: the animated title, painting, dragging,
// minimising, always-on-top and the homepage button.
#include <cstdio>
#include <cstring>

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
constexpr LONG kEtchedEdge = 2;
// The receivers are looked at every tenth tick of the title, 0.5 s.
constexpr int kTicksPerCheck = 10;

// The part of the bar that stands for the share of the text gone out.
RECT PasteBarFill(RECT bar, std::size_t sent, std::size_t length) {
  unsigned long long width = static_cast<unsigned long long>(bar.right - bar.left);
  bar.right = bar.left + static_cast<LONG>(length == 0 ? 0 : width * sent / length);
  return bar;
}
}  // namespace

// ---------------------------------------------------------------------------
// The title

// Each tick also delivers what is held for terminals whose queues were full,
// and every few ticks looks at the receivers, so that the title counts a
// terminal that has closed within a second, with nothing typed.
void CQuorlinDlg::OnTimer(UINT_PTR) {
  bool changed = !m_paste.running && m_terminals.DeliverHeld();
  if (++m_ticksSinceCheck >= kTicksPerCheck) {
    m_ticksSinceCheck = 0;
    changed = m_terminals.CheckClosed() || changed;
  }
  if (changed) UpdateTitleText();
  AnimateTitle();
}

// Black while no terminal receives; otherwise one step of the cycle.
void CQuorlinDlg::AnimateTitle() {
  if (m_terminals.ReceivingCount() == 0) {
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
  char text[sizeof m_titleText];
  for (std::size_t i = 0; i < sizeof text; ++i) text[i] = m_titleText[i];
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(color);
  dc.DrawText(text, -1, &rect, DT_SINGLELINE | DT_VCENTER);
  sys.ReleaseDC(title.m_hWnd, hdc);
}

// While some terminals are left out the title says how many receive, of how
// many found; otherwise it is the plain title. The strip is drawn over without
// erasing, so on a change it is painted afresh before the next tick draws.
void CQuorlinDlg::UpdateTitleText() {
  char text[sizeof m_titleText];
  INT_PTR found = m_terminals.Count();
  INT_PTR receiving = m_terminals.ReceivingCount();
  if (receiving < found)
    std::snprintf(text, sizeof text, texts::kTitleCountFormat, static_cast<int>(receiving),
                  static_cast<int>(found));
  else
    std::snprintf(text, sizeof text, "%s", texts::kTitle);
  if (std::strcmp(text, m_titleText) == 0) return;
  std::memcpy(m_titleText, text, sizeof text);
  if (m_hWnd == nullptr) return;
  SetWindowText(m_titleText);
  GetDlgItem(IDC_TITLE).InvalidateRect(nullptr, TRUE);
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

// A long paste's bar, in the highlight colour, over the frame's bottom edge
// as far as the share of the text gone out.
void CQuorlinDlg::PaintFrame(CDC& dc) {
  RECT r = FrameRect();
  dc.DrawEdge(&r, EDGE_ETCHED, BF_RECT);
  if (!m_paste.shown) return;
  RECT fill = PasteBarFill(PasteBarRect(), m_paste.sent, m_paste.length);
  if (fill.right > fill.left) dc.FillRect(&fill, Sys().GetSysColorBrush(COLOR_HIGHLIGHT));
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

// The etched frame around the area below the title strip.
RECT CQuorlinDlg::FrameRect() {
  RECT t;
  GetDlgItem(IDC_TITLE).GetClientRect(&t);
  RECT r;
  GetClientRect(&r);
  r.top += (t.bottom - t.top) + kGapBelowTitle;
  r.left += kFrameInset;
  r.right -= kFrameInset;
  r.bottom -= kFrameInset;
  return r;
}

// Over the frame's bottom edge, below every control whatever the font.
RECT CQuorlinDlg::PasteBarRect() {
  RECT r = FrameRect();
  r.top = r.bottom - kEtchedEdge;
  return r;
}

// Only the bar is painted again, and only when its fill grows by a pixel.
void CQuorlinDlg::ShowPasteProgress(std::size_t sent, std::size_t length) {
  RECT bar = PasteBarRect();
  RECT before = PasteBarFill(bar, m_paste.sent, m_paste.length);
  RECT after = PasteBarFill(bar, sent, length);
  bool first = !m_paste.shown;
  m_paste.shown = true;
  m_paste.sent = sent;
  m_paste.length = length;
  if (first || after.right != before.right) InvalidateRect(&bar, FALSE);
}

void CQuorlinDlg::HidePasteProgress() {
  if (!m_paste.shown) return;
  m_paste.shown = false;
  RECT bar = PasteBarRect();
  InvalidateRect(&bar, TRUE);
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

// While a paste goes out, the controls but "&X" do nothing.
void CQuorlinDlg::OnMinimize() {
  if (m_paste.running) return;
  ShowWindow(SW_MINIMIZE);
  GetDlgItem(IDC_INPUT).SetFocus();
}

void CQuorlinDlg::OnAlwaysOnTop() {
  if (m_paste.running) return UndoToggle(IDC_ALWAYS_ON_TOP);
  UpdateData(TRUE);
  SetWindowPos(m_alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  GetDlgItem(IDC_INPUT).SetFocus();
}

// The search reads the box itself when it runs.
void CQuorlinDlg::OnVisibleOnly() {
  if (m_paste.running) return UndoToggle(IDC_VISIBLE_ONLY);
  GetDlgItem(IDC_INPUT).SetFocus();
}

// The box ticked or cleared itself before it told the dialog.
void CQuorlinDlg::UndoToggle(int id) {
  CWnd box = GetDlgItem(id);
  bool ticked = box.SendMessage(BM_GETCHECK) == BST_CHECKED;
  box.SendMessage(BM_SETCHECK, ticked ? BST_UNCHECKED : BST_CHECKED);
}

void CQuorlinDlg::OnHomepage() {
  if (m_paste.running) return;
  Sys().ShellExecuteA(nullptr, "open", kHomepageUrl, "", "", SW_SHOW);
}
