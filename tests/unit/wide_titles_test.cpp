// Titles of Unicode programs' frames, on the simulated desktop: characters
// that code page 949 lacks and titles longer than any fixed buffer, read,
// listed, matched, shown and sent whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"
#include "settings/settings.h"
#include "sim_text.h"
#include "test_helpers.h"

namespace {

// A session's title as a Unicode terminal shows it, and one of 305 characters.
const std::u16string kCafe = U16("café ✓ 서버");
std::u16string LongTitle() {
  std::u16string title = u"user@host: ";
  while (title.size() < 300) title += u"/long";
  return title + u"-tail";
}

class WideTitlesTest : public AppFixture {
public:
  // Two Unicode terminals titled kCafe and LongTitle(), found; `variables`
  // stored before Quorlin starts.
  void Begin(bool variables = false) {
    desktop.SetRegDword(HKEY_CURRENT_USER, kSettingKey, kPasteVariablesValue, variables ? 1 : 0);
    ASSERT_NO_FATAL_FAILURE(AppFixture::Start());
    for (const std::u16string& title : {kCafe, LongTitle()}) {
      terminals.push_back(desktop.AddTerminal(SimDesktop::kCrtFrame, {SimDesktop::kView80u}));
      views.push_back(terminals.back().view());
      desktop.SetWindowTextUtf16(terminals.back().frame, title);
    }
    ASSERT_EQ(Find(), FoundReport(2));
    desktop.ClearEvents();
  }

  std::vector<SimMenuItem> TerminalItems() {
    std::vector<SimMenuItem> items;
    for (const SimMenuItem& i : Choose(0).items)
      if (i.id >= ID_TERMINAL_FIRST && i.id <= ID_TERMINAL_LAST) items.push_back(i);
    return items;
  }

  std::u16string Units(HWND view) {
    std::u16string units;
    for (const SimMessage& m : desktop.Posted(view)) units += static_cast<char16_t>(m.wParam);
    return units;
  }
};

// The items name each terminal in whole characters, the long one cut at
// today's width, 46 columns and "…".
TEST_F(WideTitlesTest, MenuItemsShowWholeCharactersCutAtTheSameWidth) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  std::vector<SimMenuItem> items = TerminalItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].wide, kCafe);
  EXPECT_EQ(items[1].wide, LongTitle().substr(0, 46) + u"\u2026");
}

// The box counts and lists by the titles whole: `*-tail` matches the 305
// characters, `caf?*` the first title with its é; Enter makes only the
// matching one receive.
TEST_F(WideTitlesTest, TheChoosingBoxMatchesAndShowsWholeTitles) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  auto type = [&](const std::string& text) {
    for (char c : text) desktop.TypeChar(static_cast<BYTE>(c));
  };
  auto shown = [&](HWND box, int id) { return desktop.WindowTextUtf16(sys.GetDlgItem(box, id)); };
  std::size_t step = 0;
  desktop.OnIdle([&] {
    HWND box = desktop.Dialog();
    switch (step++) {
      case 0: type("caf?*"); return true;
      case 1:
        EXPECT_EQ(SimUtf8FromCp949(desktop.WindowText(sys.GetDlgItem(box, IDC_CHOOSE_COUNT))),
                  "찾은 윈도우 2개 중 1개");
        EXPECT_EQ(shown(box, IDC_CHOOSE_TITLES), kCafe);
        desktop.SendMessageA(sys.GetDlgItem(box, IDC_CHOOSE_PATTERN), EM_SETSEL, 0, -1);
        type("*-tail");
        return true;
      case 2:
        EXPECT_EQ(SimUtf8FromCp949(desktop.WindowText(sys.GetDlgItem(box, IDC_CHOOSE_COUNT))),
                  "찾은 윈도우 2개 중 1개");
        EXPECT_EQ(shown(box, IDC_CHOOSE_TITLES), LongTitle());
        desktop.PressKey(VK_RETURN);
        return true;
      default: return false;
    }
  });
  desktop.OnPopupMenu([](const SimPopup&) { return static_cast<UINT_PTR>(ID_CHOOSE_BY_TITLE); });
  desktop.RightClick(Dialog());
  RunQueue();
  desktop.OnIdle(nullptr);
  EXPECT_EQ(step, 4u) << "steps left undone";
  std::vector<SimMenuItem> items = TerminalItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_FALSE(items[0].checked);
  EXPECT_TRUE(items[1].checked);
}

// `{title}` is each terminal's title whole, as its Unicode view gets it, and
// the preview shows it so.
TEST_F(WideTitlesTest, TitleVariableSendsAndPreviewsTheWholeTitle) {
  ASSERT_NO_FATAL_FAILURE(Begin(true));
  desktop.OnMessageBox([](const SimEvent&) { return IDOK; });
  desktop.SetClipboardText("echo {title}\r");
  Click(IDC_PASTE);
  std::vector<SimEvent> boxes = desktop.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  std::u16string preview = boxes[0].wideText;
  EXPECT_NE(preview.find(u"\n1  " + kCafe + u":  echo " + kCafe.substr(0, 6)), std::u16string::npos)
      << SimUtf8FromUtf16(preview);
  EXPECT_NE(preview.find(u"\n2  " + LongTitle() + u":  echo user@host"), std::u16string::npos)
      << SimUtf8FromUtf16(preview);
  EXPECT_EQ(Units(views[0]), u"echo " + kCafe + u"\r");
  EXPECT_EQ(Units(views[1]), u"echo " + LongTitle() + u"\r");
}

}  // namespace
