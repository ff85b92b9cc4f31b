// Titles of Unicode programs' frames, on the simulated desktop: characters
// that code page 949 lacks and titles longer than any fixed buffer, read,
// listed, matched, shown and sent whole.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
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

  // `id` chosen from Quorlin's menu; while a box it opens is open, each step
  // runs in turn once the box has handled everything before it.
  SimPopup ChooseWith(UINT_PTR id, std::vector<std::function<void(HWND box)>> steps) {
    std::size_t step = 0;
    desktop.OnIdle([&] {
      if (step == steps.size()) return false;
      steps[step++](desktop.Dialog());
      return true;
    });
    SimPopup menu = Choose(id);
    desktop.OnIdle(nullptr);
    EXPECT_EQ(step, steps.size()) << "steps left undone";
    return menu;
  }

  // Typed as an input method delivers it to a Unicode window.
  void TypeUnits(const std::u16string& text) {
    for (char16_t unit : text) desktop.TypeUnit(unit);
  }

  std::u16string Shown(HWND box, int id) {
    return desktop.WindowTextUtf16(sys.GetDlgItem(box, id));
  }
  std::string Count(HWND box) {
    return SimUtf8FromCp949(desktop.WindowText(sys.GetDlgItem(box, IDC_CHOOSE_COUNT)));
  }

  std::vector<bool> Ticks() {
    std::vector<bool> ticks;
    for (const SimMenuItem& i : TerminalItems()) ticks.push_back(i.checked);
    return ticks;
  }

  // "그룹(&R)": the groups' items, then a separator and "지우기(&D)".
  std::vector<SimMenuItem> Groups() {
    for (const SimMenuItem& i : Choose(0).items)
      if (i.text == Cp("그룹(&R)")) return i.submenu;
    ADD_FAILURE() << "no groups' submenu";
    return {};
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

// A pattern typed into the box keeps what code page 949 lacks, where "?"
// would match every title: `✓*` matches no title (neither starts with ✓),
// `*✓*` counts, lists and chooses the "café ✓ 서버" terminal alone, and the
// box opens again with it.
TEST_F(WideTitlesTest, APatternWithACharacterTheCodePageLacksChoosesOnlyItsTerminal) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  const std::u16string check = U16("*✓*");
  ChooseWith(ID_CHOOSE_BY_TITLE, {[&](HWND) { TypeUnits(U16("✓*")); },
                                  [&](HWND box) {
                                    EXPECT_EQ(Shown(box, IDC_CHOOSE_PATTERN), U16("✓*"));
                                    EXPECT_EQ(Count(box), "찾은 윈도우 2개 중 0개");
                                    desktop.SendMessageA(sys.GetDlgItem(box, IDC_CHOOSE_PATTERN),
                                                         EM_SETSEL, 0, -1);
                                    TypeUnits(check);
                                  },
                                  [&](HWND box) {
                                    EXPECT_EQ(Shown(box, IDC_CHOOSE_PATTERN), check);
                                    EXPECT_EQ(Count(box), "찾은 윈도우 2개 중 1개");
                                    EXPECT_EQ(Shown(box, IDC_CHOOSE_TITLES), kCafe);
                                    desktop.PressKey(VK_RETURN);
                                  }});
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, false}));
  ChooseWith(ID_CHOOSE_BY_TITLE, {[&](HWND box) {
               EXPECT_EQ(Shown(box, IDC_CHOOSE_PATTERN), check) << "kept for the next opening";
               desktop.PressKey(VK_ESCAPE);
             }});
}

// A group named "✓ web" of the pattern "*✓*" is stored whole in UTF-16,
// listed by its name, chooses the ✓ terminal alone, and "지우기" deletes it.
TEST_F(WideTitlesTest, AGroupNamedWithACharacterTheCodePageLacksIsSavedListedChosenAndDeleted) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  const std::u16string name = U16("✓ web"), check = U16("*✓*");
  ChooseWith(ID_CHOOSE_BY_TITLE,
             {[&](HWND) { TypeUnits(check); },
              [&](HWND box) { desktop.ClickDlgItem(box, IDC_CHOOSE_SAVE); },
              [&](HWND) { TypeUnits(name); }, [&](HWND) { desktop.PressKey(VK_RETURN); },
              [&](HWND) { desktop.PressKey(VK_ESCAPE); }});
  EXPECT_EQ(desktop.MessageBoxes().size(), 0u) << "nothing refused";
  std::optional<SimRegValue> stored = desktop.RegValueW(HKEY_CURRENT_USER, kGroupsKey, name);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(stored->data, SimUtf16Bytes(check + u'\0'));

  std::vector<SimMenuItem> list = Groups();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].wide, name);
  ASSERT_EQ(list[2].submenu.size(), 1u);
  EXPECT_EQ(list[2].submenu[0].wide, name);
  Choose(list[0].id);
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, false}));

  Choose(list[2].submenu[0].id);
  EXPECT_FALSE(desktop.RegValueW(HKEY_CURRENT_USER, kGroupsKey, name).has_value());
  list = Groups();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].text, Cp("저장된 그룹 없음"));
}

// A group that an ANSI Quorlin stored, its name and pattern in code page 949,
// reads whole: listed by its Korean name, its pattern choosing as it did.
TEST_F(WideTitlesTest, AGroupStoredInTheCodePageIsReadWhole) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  desktop.SetRegValue(HKEY_CURRENT_USER, kGroupsKey, Cp("카페 서버"), REG_SZ,
                      Cp("caf? ? 서버") + '\0');
  std::optional<SimRegValue> kept =
      desktop.RegValueW(HKEY_CURRENT_USER, kGroupsKey, U16("카페 서버"));
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->data, SimUtf16Bytes(U16("caf? ? 서버") + u'\0')) << "kept in UTF-16";
  std::vector<SimMenuItem> list = Groups();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].wide, U16("카페 서버"));
  Choose(list[0].id);
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, false}));
}

}  // namespace
