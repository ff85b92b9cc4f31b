// Quorlin at the display's scale under Wine, which draws every program for the DPI in the
// prefix's LogPixels: the dialog, its controls and the title strip's text at 144 and 192 DPI
// are 1.5 and 2 times what they are at 96.
#include <algorithm>
#include <climits>
#include <vector>

#include "harness.h"
#include "screen.h"

namespace e2e {
namespace {

const char kDesktopKey[] = "Control Panel\\Desktop";
const char kLogPixels[] = "LogPixels";

// The rig user's LogPixels set while this lives, then put back as it was (or taken away), since
// the rig goes on to other tests. A program started meanwhile reads it when it starts.
class LogPixels {
public:
  explicit LogPixels(DWORD dpi) {
    RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                    nullptr);
    DWORD size = sizeof old_;
    had_ = RegQueryValueExA(key_, kLogPixels, nullptr, &oldType_, reinterpret_cast<BYTE*>(&old_),
                            &size) == ERROR_SUCCESS;
    set_ = RegSetValueExA(key_, kLogPixels, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                          sizeof dpi) == ERROR_SUCCESS;
  }
  ~LogPixels() {
    if (had_)
      RegSetValueExA(key_, kLogPixels, 0, oldType_, reinterpret_cast<const BYTE*>(&old_),
                     sizeof old_);
    else
      RegDeleteValueA(key_, kLogPixels);
    RegCloseKey(key_);
  }
  LogPixels(const LogPixels&) = delete;
  LogPixels& operator=(const LogPixels&) = delete;
  bool Set() const { return set_; }

private:
  HKEY key_ = nullptr;
  bool had_ = false;
  bool set_ = false;
  DWORD oldType_ = REG_DWORD;
  DWORD old_ = 0;
};

// The hidden list of terminal types, the sixth control in template order.
constexpr size_t kHiddenList = 5;

// What a Quorlin started at one DPI shows.
struct Look {
  SIZE dialog = {};            // its client area, which the template's dialog units make
  std::vector<RECT> controls;  // in template order, in the dialog's client coordinates
  int textHeight = 0;          // rows of the title strip's black text
};

// The rows that the title's black text covers, once it is drawn the same twice running (a fresh
// Quorlin's title is black while no terminal is listed).
int TitleTextHeight(HWND title) {
  int height = 0;
  size_t last = 0;
  WaitUntil([&] {
    Shot s = CaptureClient(title);
    size_t black = 0;
    int top = INT_MAX, bottom = INT_MIN;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x)
        if (s.At(x, y) == RGB(0, 0, 0)) {
          ++black;
          top = std::min(top, y);
          bottom = std::max(bottom, y + 1);
        }
    bool steady = black != 0 && black == last;
    last = black;
    height = black != 0 ? bottom - top : 0;
    return steady;
  });
  return height;
}

Look LookAt(DWORD dpi) {
  Look look;
  LogPixels logPixels(dpi);
  EXPECT_TRUE(logPixels.Set());
  Quorlin q = StartQuorlin();
  EXPECT_TRUE(q.dialog);
  if (!q.dialog) return look;
  RECT r = {};
  GetClientRect(q.dialog, &r);
  look.dialog = {r.right - r.left, r.bottom - r.top};
  for (HWND c = GetWindow(q.dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    look.controls.push_back(RectInClient(q.dialog, c));
  look.textHeight = TitleTextHeight(q.Control(IDC_TITLE));
  q.process.Kill();
  EXPECT_TRUE(q.process.WaitForExit());
  return look;
}

// Within 2% of `at96` times `scale`, and never less than a pixel off allowed.
void ExpectScaled(LONG got, LONG at96, double scale, const char* what) {
  double want = at96 * scale;
  EXPECT_NEAR(got, want, std::max(1.0, want * 0.02)) << what << " at 96: " << at96;
}

// The dialog manager maps the template's dialog units with the base units it measures of the
// dialog's font at the DPI, and the font's hinted widths do not grow exactly with its size
// (NanumGothic here: the client area is 1.57 times as wide at 144 DPI, 1.5 times as high). So
// the dialog's own scale on each axis is within 5% of the DPI's, and every control is placed and
// sized within 2% of that scale: nothing keeps its size at 96. The hidden list's height is the
// system's, from the font's height, not the template's.
TEST_F(E2eTest, DialogControlsAndTitleTextScaleWithLogPixels) {
  Look at96 = LookAt(96);
  ASSERT_EQ(at96.controls.size(), 11u);
  ASSERT_GT(at96.textHeight, 5);
  for (DWORD dpi : {144u, 192u}) {
    SCOPED_TRACE(dpi);
    double scale = dpi / 96.0;
    Look look = LookAt(dpi);
    double scaleX = static_cast<double>(look.dialog.cx) / at96.dialog.cx;
    double scaleY = static_cast<double>(look.dialog.cy) / at96.dialog.cy;
    EXPECT_NEAR(scaleX, scale, scale * 0.05) << look.dialog.cx << " wide, at 96 " << at96.dialog.cx;
    EXPECT_NEAR(scaleY, scale, scale * 0.05) << look.dialog.cy << " high, at 96 " << at96.dialog.cy;
    ASSERT_EQ(look.controls.size(), at96.controls.size());
    for (size_t i = 0; i < look.controls.size(); ++i) {
      SCOPED_TRACE(i);
      const RECT& a = at96.controls[i];
      const RECT& b = look.controls[i];
      ExpectScaled(b.left, a.left, scaleX, "left");
      ExpectScaled(b.top, a.top, scaleY, "top");
      ExpectScaled(b.right - b.left, a.right - a.left, scaleX, "width");
      if (i != kHiddenList) ExpectScaled(b.bottom - b.top, a.bottom - a.top, scaleY, "height");
    }
    // The glyphs' rows: anti-aliasing and hinting may give or take a row at each end.
    EXPECT_NEAR(look.textHeight, at96.textHeight * scale, 2.0)
        << "the title's text at 96: " << at96.textHeight;
  }
}

}  // namespace
}  // namespace e2e
