// The title strip: the animated title and its count of who receives.
#include "title/title_strip.h"

#include <cstdio>
#include <cstring>

#include "base/dpi.h"
#include "base/resource.h"
#include "base/texts.h"
#include "title/colour_cycle.h"

TitleStrip::TitleStrip(CWnd& dialog, TerminalList& terminals)
    : m_dialog(dialog), m_terminals(terminals), m_text() {
  std::snprintf(m_text, sizeof m_text, "%s", texts::kTitle);
}

TitleStrip::~TitleStrip() {
  if (m_font != nullptr) m_dialog.Sys().DeleteObject(m_font);
}

void TitleStrip::Start() {
  m_redAngle = 0.0;
  m_greenAngle = 0.0;
  m_blueAngle = 0.0;
  m_red = 128;
  m_green = 128;
  m_blue = 128;
  m_dialog.SetWindowText(texts::kTitle);
}

// The share comes from all the terminals found, not from those receiving now,
// so that many closing at once do not make the rest of the round slower.
void TitleStrip::Tick() {
  INT_PTR share = (m_terminals.Count() + kTicksPerCheck - 1) / kTicksPerCheck;
  if (m_terminals.CheckNextClosed(share)) Update();
  Animate();
}

// Black while no terminal receives; otherwise one step of the cycle.
void TitleStrip::Animate() {
  if (m_terminals.ReceivingCount() == 0) {
    m_red = 0;
    m_green = 0;
    m_blue = 0;
  } else {
    m_redAngle = title::AdvanceAngle(m_redAngle, title::kRedStep);
    m_greenAngle = title::AdvanceAngle(m_greenAngle, title::kGreenStep);
    m_blueAngle = title::AdvanceAngle(m_blueAngle, title::kBlueStep);
    m_red = title::ChannelValue(m_redAngle);
    m_green = title::ChannelValue(m_greenAngle);
    m_blue = title::ChannelValue(m_blueAngle);
  }
  Draw(RGB(m_red, m_green, m_blue));
}

// Drawn over the control's own background, without erasing, in the font a
// fresh device context carries, made for the strip's DPI.
void TitleStrip::Draw(COLORREF color) {
  WinSys& sys = m_dialog.Sys();
  CWnd strip = m_dialog.GetDlgItem(IDC_TITLE);
  HDC hdc = sys.GetDC(strip.m_hWnd);
  if (hdc == nullptr) return;  // nothing to draw into this tick
  CDC dc = CDC::FromHandle(sys, hdc);
  HFONT font = FontFor(strip.m_hWnd, hdc);
  HGDIOBJ before = font != nullptr ? sys.SelectObject(hdc, font) : nullptr;
  RECT rect;
  strip.GetClientRect(&rect);
  char text[sizeof m_text];
  std::memcpy(text, m_text, sizeof text);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(color);
  dc.DrawText(text, -1, &rect, DT_SINGLELINE | DT_VCENTER);
  if (before != nullptr) sys.SelectObject(hdc, before);
  sys.ReleaseDC(strip.m_hWnd, hdc);
}

// A fresh context's font is sized for the system's DPI, and so right for a
// strip drawn for it (every window before Windows 10): none is made then.
// On a display of another DPI the strip gets that font with its height
// scaled, made once for each DPI it moves to.
HFONT TitleStrip::FontFor(HWND strip, HDC dc) {
  WinSys& sys = m_dialog.Sys();
  UINT stripDpi = sys.GetDpiForWindow(strip);
  if (stripDpi == 0) return nullptr;
  if (m_font != nullptr && m_fontDpi == stripDpi) return m_font;
  if (m_systemDpi == 0) m_systemDpi = dpi::OfSystem(sys);
  UINT systemDpi = m_systemDpi;
  if (stripDpi == systemDpi) return nullptr;
  LOGFONTA lf;
  if (sys.GetObjectA(sys.GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf) != sizeof lf)
    return nullptr;
  LONG height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
  height = dpi::FromSystem(height, stripDpi, systemDpi);
  lf.lfHeight = lf.lfHeight < 0 ? -height : height;
  lf.lfWidth = 0;
  HFONT font = sys.CreateFontIndirectA(&lf);
  if (font == nullptr) return nullptr;
  if (m_font != nullptr) sys.DeleteObject(m_font);
  m_font = font;
  m_fontDpi = stripDpi;
  return m_font;
}

// The strip is drawn over without erasing, so on a change it is painted afresh
// before the next tick draws.
void TitleStrip::Update() {
  char text[sizeof m_text];
  INT_PTR found = m_terminals.Count();
  INT_PTR receiving = m_terminals.ReceivingCount();
  if (receiving < found)
    std::snprintf(text, sizeof text, texts::kTitleCountFormat, static_cast<int>(receiving),
                  static_cast<int>(found));
  else
    std::snprintf(text, sizeof text, "%s", texts::kTitle);
  if (std::strcmp(text, m_text) == 0) return;
  std::memcpy(m_text, text, sizeof text);
  if (m_dialog.m_hWnd == nullptr) return;
  m_dialog.SetWindowText(m_text);
  m_dialog.GetDlgItem(IDC_TITLE).InvalidateRect(nullptr, TRUE);
}
