// Drawing at the display's scale: what Quorlin paints itself (the title
// strip's font, the etched frame, a long paste's bar, the minimised icon) is
// its size at 96 DPI scaled to the DPI of the window, whether the system
// itself stands at that DPI or the window is on a monitor of another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"

namespace {

// At 96 DPI, with the dialog as built (see the painting and paste tests).
constexpr RECT kFrameAt96 = {2, 23, 229, 82};
constexpr RECT kBarAt96 = {2, 80, 229, 82};
constexpr LONG kFontAt96 = 16;  // the stock font's height
constexpr int kIconAt96 = 32;

struct Scale {
  const char* name;
  UINT dpi;        // the monitor's, which the window is drawn for
  UINT systemDpi;  // the system's: its metrics and stock font are sized for it
};

void PrintTo(const Scale& s, std::ostream* os) { *os << s.name; }

double Scaled(LONG at96, UINT dpi) { return at96 * static_cast<double>(dpi) / 96.0; }

void ExpectScaled(const RECT& got, const RECT& at96, UINT dpi) {
  EXPECT_NEAR(got.left, Scaled(at96.left, dpi), 1.0);
  EXPECT_NEAR(got.top, Scaled(at96.top, dpi), 1.0);
  EXPECT_NEAR(got.right, Scaled(at96.right, dpi), 1.0);
  EXPECT_NEAR(got.bottom, Scaled(at96.bottom, dpi), 1.0);
}

SimMonitor Monitor(UINT dpi) {
  SimMonitor m;
  m.monitor = {0, 0, 2048, 1536};
  m.work = {0, 0, 2048, 1500};
  m.dpi = dpi;
  return m;
}

class DisplayScale : public AppFixture {
public:
  void Arrange() override { ApplyScale(96, 96); }
  void ApplyScale(UINT dpi, UINT systemDpi) {
    desktop.SetMonitors({Monitor(dpi)});
    desktop.SetSystemDpi(systemDpi);
    desktop.SetSystemMetric(SM_CXICON, MulDivRound(kIconAt96, systemDpi));
    desktop.SetSystemMetric(SM_CYICON, MulDivRound(kIconAt96, systemDpi));
  }
  static int MulDivRound(int at96, UINT dpi) { return static_cast<int>((at96 * dpi + 48) / 96); }

  // The font height of the title's text at the next tick.
  LONG TitleFontHeight() {
    desktop.ClearDrawings();
    EXPECT_TRUE(desktop.FireTimer(Dialog(), 1, 1));
    for (const SimDraw& d : desktop.Drawings(Item(IDC_TITLE)))
      if (d.kind == SimDraw::kDrawText) return d.fontHeight;
    ADD_FAILURE() << "no title drawn";
    return 0;
  }
  // The etched edge's rings as a paint draws them, outermost first.
  std::vector<SimDraw> FramePaint() {
    desktop.ClearDrawings();
    sys.SendMessageA(Dialog(), WM_PAINT, 0, 0);
    std::vector<SimDraw> rings;
    for (const SimDraw& d : desktop.Drawings(Dialog()))
      if (d.kind == SimDraw::kDrawEdge) rings.push_back(d);
    return rings;
  }
  // The bar's fills while a paste of about 0.4 s goes out.
  std::vector<RECT> BarFills() {
    EXPECT_NO_FATAL_FAILURE(FindNewTerminals(2));
    desktop.SetPostQuota(10);
    for (const SimDesktop::Terminal& t : terminals) desktop.SetDrainRate(t.thread, 1.0);
    desktop.SetClipboardText(std::string(410, 'a'));
    desktop.ClearDrawings();
    Click(IDC_PASTE);
    std::vector<RECT> fills;
    for (const SimDraw& d : desktop.Drawings(Dialog()))
      if (d.kind == SimDraw::kFillRect) fills.push_back(d.rect);
    for (const SimDesktop::Terminal& t : terminals)
      desktop.SetDrainRate(t.thread, SimDesktop::kDrainAtOnce);
    RunQueue();
    return fills;
  }
};

class EveryScale : public DisplayScale, public ::testing::WithParamInterface<Scale> {
public:
  void Arrange() override { ApplyScale(GetParam().dpi, GetParam().systemDpi); }
};

// The frame is one etched edge at 96 and 120 DPI; from 144 on each of its
// two lines is two pixels, drawn as rings, the shadow's outside the light's.
TEST_P(EveryScale, TitleFontFrameBarAndIconScaleWithTheWindowsDpi) {
  const Scale& s = GetParam();
  EXPECT_NEAR(TitleFontHeight(), Scaled(kFontAt96, s.dpi), 1.0);

  std::vector<SimDraw> rings = FramePaint();
  ASSERT_FALSE(rings.empty());
  ExpectScaled(rings[0].rect, kFrameAt96, s.dpi);
  std::vector<UINT> edges;
  for (const SimDraw& d : rings) edges.push_back(d.edge);
  std::vector<UINT> expected = s.dpi < 144 ? std::vector<UINT>{EDGE_ETCHED}
                                           : std::vector<UINT>{BDR_SUNKENOUTER, BDR_SUNKENOUTER,
                                                               BDR_RAISEDINNER, BDR_RAISEDINNER};
  EXPECT_EQ(edges, expected);
  for (std::size_t k = 1; k < rings.size(); ++k) {
    const RECT& r = rings[k].rect;
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{rings[0].rect.left + static_cast<LONG>(k),
                                 rings[0].rect.top + static_cast<LONG>(k),
                                 rings[0].rect.right - static_cast<LONG>(k),
                                 rings[0].rect.bottom - static_cast<LONG>(k)}));
  }

  std::vector<RECT> fills = BarFills();
  ASSERT_FALSE(fills.empty());
  RECT bar = fills.back();
  bar.right = rings[0].rect.right;  // its fill's end is the share gone out
  ExpectScaled(bar, kBarAt96, s.dpi);
  EXPECT_EQ(fills.back().bottom, rings[0].rect.bottom);
  EXPECT_EQ(fills.back().top,
            rings[0].rect.bottom - 2 * static_cast<LONG>(rings.size() == 1 ? 1 : rings.size() / 2));

  Click(IDC_MINIMIZE);
  desktop.ClearDrawings();
  sys.SendMessageA(Dialog(), WM_PAINT, 0, 0);
  std::vector<SimDraw> icon = desktop.Drawings(Dialog());
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_EQ(icon[0].kind, SimDraw::kDrawIcon);
  EXPECT_NEAR(icon[0].cx, Scaled(kIconAt96, s.dpi), 1.0);
  EXPECT_NEAR(icon[0].cy, Scaled(kIconAt96, s.dpi), 1.0);

  EXPECT_EQ(desktop.OutstandingDCs(), 0u);
  dlg.reset();
  EXPECT_EQ(desktop.LiveFonts(), 0u);
}

const Scale kScales[] = {
    {"At96", 96, 96},
    {"MonitorAt120", 120, 96},
    {"MonitorAt144", 144, 96},
    {"MonitorAt192", 192, 96},
    // The system itself at the display's DPI, as under Wine: the stock font
    // and the icon metrics are already its size.
    {"SystemAt144", 144, 144},
    {"SystemAt192", 192, 192},
    // A window on a monitor below the system's DPI.
    {"MonitorAt96OfSystemAt144", 96, 144},
};

INSTANTIATE_TEST_SUITE_P(Dpis, EveryScale, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<Scale>& info) {
                           return std::string(info.param.name);
                         });

// At 96 the strip draws in the font its fresh context holds, and makes none.
TEST_F(DisplayScale, At96TheTitleMakesNoFont) {
  EXPECT_EQ(TitleFontHeight(), kFontAt96);
  EXPECT_EQ(desktop.LiveFonts(), 0u);
}

// Moved to a display of 144 DPI: the window takes the rectangle the system
// suggests, is painted afresh whole, the title strip too, and then draws at
// the new scale; its font for 96 is not kept.
TEST_F(DisplayScale, ADpiChangeTakesTheSuggestedRectangleAndRedrawsAtTheNewDpi) {
  EXPECT_EQ(TitleFontHeight(), kFontAt96);
  ApplyScale(144, 96);
  RECT suggested = {100, 50, 447, 176};
  sys.SendMessageA(Dialog(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                   reinterpret_cast<LPARAM>(&suggested));
  RECT now = desktop.WindowRect(Dialog());
  EXPECT_EQ((std::vector<LONG>{now.left, now.top, now.right, now.bottom}),
            (std::vector<LONG>{100, 50, 447, 176}));
  RECT client;
  sys.GetClientRect(Dialog(), &client);
  ASSERT_TRUE(desktop.UpdateRegion(Dialog()).has_value());
  RECT marked = *desktop.UpdateRegion(Dialog());
  EXPECT_EQ((std::vector<LONG>{marked.left, marked.top, marked.right, marked.bottom}),
            (std::vector<LONG>{client.left, client.top, client.right, client.bottom}));
  EXPECT_TRUE(desktop.UpdateErases(Dialog()));
  EXPECT_TRUE(desktop.UpdateRegion(Item(IDC_TITLE)).has_value());

  EXPECT_EQ(TitleFontHeight(), 24);
  std::vector<SimDraw> rings = FramePaint();
  ASSERT_EQ(rings.size(), 4u);
  EXPECT_EQ(rings[0].rect.left, 3);  // the 2-pixel inset at 144 DPI
  EXPECT_EQ(rings[0].rect.bottom, client.bottom - 3);
}

// Before Windows 10 there is no window's own DPI: everything is drawn for
// the system's, which the screen's context gives.
TEST_F(DisplayScale, WithoutTheWindowsOwnDpiTheSystemsIsTaken) {
  desktop.SetDpiForWindowMissing();
  ApplyScale(96, 144);
  EXPECT_EQ(TitleFontHeight(), 24);  // the stock font, sized for the system
  EXPECT_EQ(desktop.LiveFonts(), 0u);
  std::vector<SimDraw> rings = FramePaint();
  ASSERT_EQ(rings.size(), 4u);
  RECT client;
  sys.GetClientRect(Dialog(), &client);
  EXPECT_EQ(rings[0].rect.left, 3);
  EXPECT_EQ(rings[0].rect.bottom, client.bottom - 3);
}

}  // namespace
