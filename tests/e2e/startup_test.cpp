// Quorlin.exe as it comes up on a first run.
#include "harness.h"
#include "texts.h"

namespace e2e {
namespace {

TEST_F(E2eTest, FirstRunShowsTheCaptionlessTopmostToolWindowAtTheTopLeft) {
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);

  EXPECT_EQ(ClassOf(q.dialog), "#32770");
  EXPECT_EQ(TextOf(q.dialog), "Quorlin V.780");
  RECT r = {};
  GetWindowRect(q.dialog, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);

  LONG style = GetWindowLongA(q.dialog, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, 0) << std::hex << style;
  EXPECT_EQ(style & (WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX),
            WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX)
      << std::hex << style;
  LONG ex = GetWindowLongA(q.dialog, GWL_EXSTYLE);
  EXPECT_TRUE(ex & WS_EX_TOPMOST) << std::hex << ex;
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW) << std::hex << ex;
  EXPECT_TRUE(ex & WS_EX_APPWINDOW) << std::hex << ex;

  EXPECT_EQ(SendMessageA(q.Control(IDC_VISIBLE_ONLY), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(q.Control(IDC_ALWAYS_ON_TOP), BM_GETCHECK, 0, 0), BST_CHECKED);

  HWND combo = q.Control(IDC_TERMINAL_TYPE);
  ASSERT_TRUE(combo);
  EXPECT_FALSE(IsWindowVisible(combo));
  // The built-in terminal types, "CRT" in force.
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
  // Wine hands another process's CB_GETLBTEXT back unconverted to an ANSI caller: ask in UTF-16.
  const wchar_t* const labels[] = {L"CRT", L"PuTTY", L"\uCF58\uC194"};
  for (int i = 0; i < 3; ++i) {
    wchar_t entry[16] = {};
    EXPECT_GT(SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry)), 0);
    EXPECT_STREQ(entry, labels[i]);
  }

  EXPECT_EQ(q.Focus(), q.Control(IDC_INPUT));
  // Read once at start, written only at the end.
  EXPECT_FALSE(SettingKeyExists());
}

// Walks the dialog's children in step with a table, so a missing, extra or reordered control fails
// as well as a changed one.
TEST_F(E2eTest, ControlsCarryTheirClassesAndTexts) {
  struct Expected {
    int id;
    const char* cls;
    const char* text;
    bool visible;
  };
  // Row order matters: each row is compared with the child at the same position.
  const Expected controls[] = {
      {IDC_INPUT, "Edit", "", true},
      {IDC_PASTE, "Button", "&Paste", true},
      {IDC_FIND, "Button", "&FIND", true},
      {IDC_VISIBLE_ONLY, "Button", texts::kVisibleOnly, true},
      {IDC_ALWAYS_ON_TOP, "Button", texts::kAlwaysOnTop, true},
      {IDC_TERMINAL_TYPE, "ComboBox", "", false},
      {IDC_EXIT, "Button", "&X", true},
      {IDC_MINIMIZE, "Button", "&M", true},
      {IDC_TITLE, "Static", "", true},
      {IDC_CLOSE_TARGETS, "Button", "&Close", true},
      {IDC_HOMEPAGE, "Button", texts::kHomepage, true},
  };
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  // The template's order is the children's order.
  HWND child = GetWindow(q.dialog, GW_CHILD);
  for (const Expected& c : controls) {
    SCOPED_TRACE(c.id);
    // Stops the test if the dialog has fewer children than the table has rows.
    ASSERT_TRUE(child);
    EXPECT_EQ(GetDlgCtrlID(child), c.id);
    EXPECT_EQ(ClassOf(child), c.cls);
    // The combo box's text is not compared; its id, class and visibility still are.
    if (c.id != IDC_TERMINAL_TYPE) {
      EXPECT_EQ(TextOf(child), c.text);
    }
    // A control counts as visible only while its parent is too, so the rows marked true also need
    // the dialog to be showing.
    EXPECT_EQ(IsWindowVisible(child) != FALSE, c.visible);
    child = GetWindow(child, GW_HWNDNEXT);
  }
  // After the last row, child holds whatever follows the final expected control, and null means
  // that nothing does.
  EXPECT_FALSE(child) << "a twelfth control";
}

}  // namespace
}  // namespace e2e
