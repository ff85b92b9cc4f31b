// The title strip: the title that counts who receives, its colour cycle, and
// its drawing over the strip's static control. It owns the text and the
// colours; the dialog routes its timer here, and every part that changes who
// receives calls Update.
#pragma once

#include "framework.h"
#include "terminals/terminal_list.h"

class TitleStrip {
public:
  TitleStrip(CWnd& dialog, TerminalList& terminals);
  ~TitleStrip();
  TitleStrip(const TitleStrip&) = delete;
  TitleStrip& operator=(const TitleStrip&) = delete;

  // Once the window exists: the plain title, grey until the first tick.
  void Start();
  // One tick of the title's timer: a share of the receivers looked at, so that
  // the title counts a terminal that has closed within a second with nothing
  // typed, and one step of the colour cycle.
  void Tick();
  // While some terminals do not receive the title says how many receive, of
  // how many found; otherwise it is the plain title.
  void Update();

  // Every receiver is looked at once in this many ticks (0.9 s at 50 ms), a
  // share of them at each tick, so that a look at hundreds of terminals never
  // holds up typing at once.
  static constexpr INT_PTR kTicksPerCheck = 18;

private:
  void Animate();
  void Draw(COLORREF color);
  HFONT FontFor(HWND strip, HDC dc);

  CWnd& m_dialog;
  TerminalList& m_terminals;
  int m_red = 0;
  int m_green = 0;
  int m_blue = 0;
  double m_redAngle = 0.0;
  double m_greenAngle = 0.0;
  double m_blueAngle = 0.0;
  // The title as the strip and the window show it.
  char m_text[32];
  // The strip's font while it stands on a display of another DPI than the
  // system's, and that DPI.
  HFONT m_font = nullptr;
  UINT m_fontDpi = 0;
  // The system's DPI, fixed for the program's life: read at the first draw.
  UINT m_systemDpi = 0;
};
