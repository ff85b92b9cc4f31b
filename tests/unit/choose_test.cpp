// Choosing the receiving terminals by their titles, on the simulated desktop:
// the box as the user drives it, the choice it makes and keeps, the groups in
// the menu, and the menu beyond the terminals it lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"
#include "settings/settings.h"
#include "sim_text.h"

namespace {

using Strings = std::vector<std::string>;

std::string Utf8(const std::string& cp949) { return SimUtf8FromCp949(cp949); }

class ChooseTest : public AppFixture {
public:
  // Terminals of these titles, found by a search; the log is empty.
  void Terminals(const Strings& titles) {
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(static_cast<int>(titles.size())));
    for (std::size_t i = 0; i < titles.size(); ++i)
      sys.SetWindowTextA(terminals[i].frame, Cp(titles[i]).c_str());
    desktop.ClearEvents();
  }

  // A right-click on the dialog and `id` chosen from the menu, as a user
  // does; the menu as it was shown. While a box that the command opens is
  // open, each step runs in turn once the box has handled everything before
  // it; after the last, the box is left to itself (a box still open then
  // ends as its loop finds nothing more).
  SimPopup Choose(UINT_PTR id, std::vector<std::function<void(HWND box)>> steps = {}) {
    std::size_t step = 0;
    desktop.OnIdle([&] {
      if (step == steps.size()) return false;
      HWND box = desktop.Dialog();
      EXPECT_NE(box, Dialog()) << "no box open at step " << step;
      steps[step++](box);
      return true;
    });
    std::size_t before = desktop.Popups().size();
    desktop.OnPopupMenu([id](const SimPopup&) { return id; });
    desktop.RightClick(Dialog());
    RunQueue();
    desktop.OnIdle(nullptr);
    EXPECT_EQ(step, steps.size()) << "steps left undone";
    std::vector<SimPopup> popups = desktop.Popups();
    EXPECT_EQ(popups.size(), before + 1) << "no menu opened";
    return popups.size() > before ? popups.back() : SimPopup();
  }

  // The terminals' items as ticked ("[x] web01") or not.
  Strings Ticks() {
    Strings out;
    for (const SimMenuItem& i : Choose(0).items)
      if (i.id >= ID_TERMINAL_FIRST && i.id <= ID_TERMINAL_LAST)
        out.push_back((i.checked ? "[x] " : "[ ] ") + Utf8(i.text));
    return out;
  }

  // The submenu of Quorlin's menu whose item reads `text`.
  std::vector<SimMenuItem> Submenu(const std::string& text) {
    for (const SimMenuItem& i : Choose(0).items)
      if (Utf8(i.text) == text) return i.submenu;
    ADD_FAILURE() << "no item " << text;
    return {};
  }

  void Type(const std::string& utf8) {
    for (char c : Cp(utf8)) desktop.TypeChar(static_cast<BYTE>(c));
  }

  std::string Text(HWND box, int id) { return Utf8(desktop.WindowText(sys.GetDlgItem(box, id))); }
  std::string Title() { return desktop.WindowText(Dialog()); }
};

const Strings kServers = {"web01", "web02", "db01", "WEB03 (staging)", "웹서버 1"};

// ---------------------------------------------------------------------------
// The box

// It opens over Quorlin with the focus in the pattern line, the count and the
// titles of every found terminal; each key updates both; "확인" (Enter) makes
// exactly the matching terminals receive. Nothing typed into the box reaches
// a terminal, and Quorlin's own buttons take no click meanwhile.
TEST_F(ChooseTest, EnterMakesExactlyTheMatchingTerminalsReceive) {
  ASSERT_NO_FATAL_FAILURE(Terminals(kServers));
  Choose(ID_CHOOSE_BY_TITLE,
         {[&](HWND box) {
            EXPECT_EQ(desktop.ClassName(box), "#32770");
            EXPECT_EQ(Utf8(desktop.WindowText(box)), "제목으로 고르기");
            EXPECT_TRUE(desktop.IsTopmost(box));
            EXPECT_EQ(sys.GetFocus(), sys.GetDlgItem(box, IDC_CHOOSE_PATTERN));
            EXPECT_EQ(Text(box, IDC_CHOOSE_PATTERN), "");
            EXPECT_EQ(Text(box, IDC_CHOOSE_COUNT), "찾은 윈도우 5개 중 5개");
            EXPECT_EQ(Text(box, IDC_CHOOSE_TITLES),
                      "web01\r\nweb02\r\ndb01\r\nWEB03 (staging)\r\n웹서버 1");
            EXPECT_FALSE(desktop.ClickDlgItem(Dialog(), IDC_PASTE)) << "Quorlin is disabled";
            Type("w");
          },
          [&](HWND box) {
            EXPECT_EQ(Text(box, IDC_CHOOSE_COUNT), "찾은 윈도우 5개 중 0개");
            EXPECT_EQ(Text(box, IDC_CHOOSE_TITLES), "");
            Type("eb*");
          },
          [&](HWND box) {
            EXPECT_EQ(Text(box, IDC_CHOOSE_COUNT), "찾은 윈도우 5개 중 3개");
            EXPECT_EQ(Text(box, IDC_CHOOSE_TITLES), "web01\r\nweb02\r\nWEB03 (staging)");
            desktop.PressKey(VK_RETURN);
          }});
  EXPECT_EQ(Ticks(),
            (Strings{"[x] web01", "[x] web02", "[ ] db01", "[x] WEB03 (staging)", "[ ] 웹서버 1"}));
  EXPECT_EQ(Title(), "Quorlin V.780 3/5");
  for (HWND v : views) EXPECT_EQ(desktop.Posted(v), Messages()) << "the box is no target";
  EXPECT_TRUE(desktop.ClickDlgItem(Dialog(), IDC_PASTE)) << "Quorlin takes clicks again";

  // Typing reaches the web servers alone.
  desktop.TypeChar('x', Item(IDC_INPUT));
  RunQueue();
  for (std::size_t i = 0; i < views.size(); ++i) {
    bool web = i == 0 || i == 1 || i == 3;
    EXPECT_EQ(desktop.Posted(views[i]).size(), web ? 1u : 0u) << kServers[i];
  }
}

// It opens again with the last pattern taken, selected whole, so that typing
// replaces it; a second choice takes in again what the first left out.
TEST_F(ChooseTest, TheLastPatternComesBackSelected) {
  ASSERT_NO_FATAL_FAILURE(Terminals(kServers));
  Choose(ID_CHOOSE_BY_TITLE,
         {[&](HWND) { Type("db*"); }, [&](HWND) { desktop.PressKey(VK_RETURN); }});
  EXPECT_EQ(Title(), "Quorlin V.780 1/5");
  Choose(ID_CHOOSE_BY_TITLE, {[&](HWND box) {
                                HWND edit = sys.GetDlgItem(box, IDC_CHOOSE_PATTERN);
                                EXPECT_EQ(Text(box, IDC_CHOOSE_PATTERN), "db*");
                                DWORD from = 9, to = 9;
                                sys.SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                                                 reinterpret_cast<LPARAM>(&to));
                                EXPECT_EQ(from, 0u);
                                EXPECT_EQ(to, 3u);
                                EXPECT_EQ(Text(box, IDC_CHOOSE_COUNT), "찾은 윈도우 5개 중 1개");
                                Type("?eb*;웹*");
                              },
                              [&](HWND box) {
                                EXPECT_EQ(Text(box, IDC_CHOOSE_PATTERN), "?eb*;웹*");
                                EXPECT_EQ(Text(box, IDC_CHOOSE_COUNT), "찾은 윈도우 5개 중 4개");
                                desktop.PressKey(VK_RETURN);
                              }});
  EXPECT_EQ(Ticks(),
            (Strings{"[x] web01", "[x] web02", "[ ] db01", "[x] WEB03 (staging)", "[x] 웹서버 1"}));
}

// Every ASCII letter matches its other case, z and Z too, whichever of the
// two the pattern holds.
TEST_F(ChooseTest, EveryAsciiLetterMatchesItsOtherCase) {
  ASSERT_NO_FATAL_FAILURE(Terminals({"zulu", "ZULU", "alpha"}));
  for (const char* pattern : {"zulu", "ZULU"}) {
    SCOPED_TRACE(pattern);
    Choose(ID_CHOOSE_BY_TITLE,
           {[&](HWND) { Type(pattern); }, [&](HWND) { desktop.PressKey(VK_RETURN); }});
    EXPECT_EQ(Ticks(), (Strings{"[x] zulu", "[x] ZULU", "[ ] alpha"}));
  }
}

// "취소", Escape and the box's close change nothing, not even the pattern it
// opens with next.
TEST_F(ChooseTest, CancelChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Terminals(kServers));
  Choose(ID_TERMINAL_FIRST + 1);  // web02 left out by hand
  const Strings before = Ticks();
  struct Way {
    const char* name;
    std::function<void(HWND)> close;
  } ways[] = {
      {"취소", [&](HWND box) { desktop.ClickDlgItem(box, IDCANCEL); }},
      {"Escape", [&](HWND) { desktop.PressKey(VK_ESCAPE); }},
      {"the system's close", [&](HWND box) { desktop.SystemClose(box); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Choose(ID_CHOOSE_BY_TITLE, {[&](HWND box) {
                                  EXPECT_EQ(Text(box, IDC_CHOOSE_PATTERN), "");
                                  Type("db*");
                                },
                                way.close});
    EXPECT_EQ(Ticks(), before);
    EXPECT_EQ(Title(), "Quorlin V.780 4/5");
  }
  EXPECT_EQ(desktop.Dialog(), Dialog()) << "the box is gone";
}

// The choice is the one leaving terminals out by hand makes: a new search
// keeps it, and takes a new terminal in; "모두 받기" undoes it.
TEST_F(ChooseTest, TheChoiceIsKeptAcrossASearch) {
  ASSERT_NO_FATAL_FAILURE(Terminals({"web01", "db01", "db02"}));
  Choose(ID_CHOOSE_BY_TITLE,
         {[&](HWND) { Type("web*"); }, [&](HWND) { desktop.PressKey(VK_RETURN); }});
  SimDesktop::Terminal added = desktop.AddTerminal();
  sys.SetWindowTextA(added.frame, "db03");
  Click(IDC_FIND);
  EXPECT_EQ(Ticks(), (Strings{"[x] web01", "[ ] db01", "[ ] db02", "[x] db03"}));
  Choose(ID_ALL_RECEIVE);
  EXPECT_EQ(Ticks(), (Strings{"[x] web01", "[x] db01", "[x] db02", "[x] db03"}));
}

// Without a terminal found the item is greyed.
TEST_F(ChooseTest, NothingFoundNothingToChoose) {
  auto grayed = [&] {
    for (const SimMenuItem& i : Choose(0).items)
      if (i.id == ID_CHOOSE_BY_TITLE) return i.grayed;
    ADD_FAILURE() << "no item";
    return false;
  };
  EXPECT_TRUE(grayed()) << "before a search";
  Click(IDC_FIND);
  EXPECT_TRUE(grayed()) << "after a search that found none";
  ASSERT_NO_FATAL_FAILURE(Terminals({"web01"}));
  EXPECT_FALSE(grayed());
}

// ---------------------------------------------------------------------------
// Groups

// "그룹으로 저장" keeps the pattern under the name typed; the group is listed
// by name in "그룹", and choosing it applies its pattern to the terminals
// found now, as "확인" would; "지우기" deletes it.
TEST_F(ChooseTest, AGroupIsSavedListedAppliedAndDeleted) {
  ASSERT_NO_FATAL_FAILURE(Terminals(kServers));
  EXPECT_EQ(Submenu("그룹(&R)").size(), 3u);
  auto saveAs = [&](const std::string& pattern, const std::string& name) {
    Choose(ID_CHOOSE_BY_TITLE,
           {[&](HWND) { Type(pattern); },
            [&](HWND box) { desktop.ClickDlgItem(box, IDC_CHOOSE_SAVE); },
            [&](HWND nameBox) {
              EXPECT_EQ(Utf8(desktop.WindowText(nameBox)), "그룹으로 저장");
              EXPECT_EQ(sys.GetFocus(), sys.GetDlgItem(nameBox, IDC_GROUP_NAME));
              Type(name);
            },
            [&](HWND) { desktop.PressKey(VK_RETURN); },
            [&](HWND box) {
              EXPECT_EQ(Utf8(desktop.WindowText(box)), "제목으로 고르기")
                  << "back in the choosing box";
              EXPECT_EQ(sys.GetFocus(), sys.GetDlgItem(box, IDC_CHOOSE_PATTERN));
              desktop.PressKey(VK_ESCAPE);
            }});
  };
  saveAs("web*", "웹");
  saveAs("db*", "databases");
  saveAs("*", "All & more");
  EXPECT_EQ(Title(), "Quorlin V.780") << "saving chose nothing";
  std::optional<SimRegValue> stored = desktop.RegValue(HKEY_CURRENT_USER, kGroupsKey, Cp("웹"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->data, std::string("web*\0", 5));

  std::vector<SimMenuItem> list = Submenu("그룹(&R)");
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(Utf8(list[0].text), "All && more");
  EXPECT_EQ(Utf8(list[1].text), "databases");
  EXPECT_EQ(Utf8(list[2].text), "웹");
  EXPECT_TRUE(list[3].separator);
  EXPECT_EQ(Utf8(list[4].text), "지우기(&D)");
  ASSERT_EQ(list[4].submenu.size(), 3u);
  EXPECT_EQ(Utf8(list[4].submenu[1].text), "databases");

  Choose(list[2].id);
  EXPECT_EQ(Ticks(),
            (Strings{"[x] web01", "[x] web02", "[ ] db01", "[x] WEB03 (staging)", "[ ] 웹서버 1"}));
  Choose(list[1].id);
  EXPECT_EQ(Ticks(),
            (Strings{"[ ] web01", "[ ] web02", "[x] db01", "[ ] WEB03 (staging)", "[ ] 웹서버 1"}));

  Choose(list[4].submenu[1].id);
  list = Submenu("그룹(&R)");
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(Utf8(list[0].text), "All && more");
  EXPECT_EQ(Utf8(list[1].text), "웹");
  EXPECT_FALSE(desktop.RegValue(HKEY_CURRENT_USER, kGroupsKey, "databases").has_value());
  EXPECT_EQ(Ticks(),
            (Strings{"[ ] web01", "[ ] web02", "[x] db01", "[ ] WEB03 (staging)", "[ ] 웹서버 1"}))
      << "deleting a group chooses nothing";
}

// Without a group the submenu says so, its deleting level greyed; a stored
// value that is no group is not listed, and the others still work.
TEST_F(ChooseTest, TheGroupsSubmenuPassesOverWhatIsNoGroup) {
  ASSERT_NO_FATAL_FAILURE(Terminals(kServers));
  std::vector<SimMenuItem> list = Submenu("그룹(&R)");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(Utf8(list[0].text), "저장된 그룹 없음");
  EXPECT_TRUE(list[0].grayed);
  EXPECT_TRUE(list[2].grayed);

  desktop.SetRegValue(HKEY_CURRENT_USER, kGroupsKey, "broken", REG_SZ, "web*");  // no zero
  desktop.SetRegValue(HKEY_CURRENT_USER, kGroupsKey, "binary", REG_BINARY, std::string("x\0", 2));
  desktop.SetRegValue(HKEY_CURRENT_USER, kGroupsKey, "db", REG_SZ, std::string("db*\0", 4));
  list = Submenu("그룹(&R)");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(Utf8(list[0].text), "db");
  Choose(list[0].id);
  EXPECT_EQ(Title(), "Quorlin V.780 1/5");
}

// The groups are listed in the order of their names, ASCII letters without
// regard to case, z and Z too.
TEST_F(ChooseTest, GroupsAreListedByNameWhateverTheCaseOfTheirLetters) {
  ASSERT_NO_FATAL_FAILURE(Terminals(kServers));
  for (const char* name : {"Zoo", "zebra", "Yak", "apple"})
    desktop.SetRegValue(HKEY_CURRENT_USER, kGroupsKey, name, REG_SZ, std::string("*\0", 2));
  Strings names;
  for (const SimMenuItem& i : Submenu("그룹(&R)"))
    if (!i.separator) names.push_back(Utf8(i.text));
  EXPECT_EQ(names, (Strings{"apple", "Yak", "zebra", "Zoo", "지우기(&D)"}));
}

// A name that cannot be stored is said in a box, and the name box stays open
// to be typed again.
TEST_F(ChooseTest, ANameThatCannotBeStoredIsRefusedInABox) {
  ASSERT_NO_FATAL_FAILURE(Terminals(kServers));
  Choose(
      ID_CHOOSE_BY_TITLE,
      {[&](HWND) { Type("web*"); }, [&](HWND box) { desktop.ClickDlgItem(box, IDC_CHOOSE_SAVE); },
       [&](HWND) { desktop.PressKey(VK_RETURN); },  // no name
       [&](HWND nameBox) {
         EXPECT_EQ(Utf8(desktop.WindowText(nameBox)), "그룹으로 저장");
         Type("web");
       },
       [&](HWND) { desktop.PressKey(VK_RETURN); }, [&](HWND) { desktop.PressKey(VK_ESCAPE); }});
  std::vector<SimEvent> boxes = desktop.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Utf8(boxes[0].text), "그룹 이름은 1자에서 32자까지 쓸 수 있습니다");
  EXPECT_TRUE(desktop.RegValue(HKEY_CURRENT_USER, kGroupsKey, "web").has_value());
}

// ---------------------------------------------------------------------------
// More terminals than the menu lists

// Beyond the 1,000 items the menu ends its terminals with a greyed count of
// the rest, and the box reaches every found terminal, listed or not.
TEST_F(ChooseTest, TheBoxReachesTerminalsBeyondTheMenu) {
  Strings titles;
  for (int i = 0; i < 1200; ++i) titles.push_back((i % 2 == 0 ? "web" : "db") + std::to_string(i));
  ASSERT_NO_FATAL_FAILURE(Terminals(titles));
  std::vector<SimMenuItem> items = Choose(0).items;
  ASSERT_GT(items.size(), 1001u);
  EXPECT_EQ(items[999].id, static_cast<UINT_PTR>(ID_TERMINAL_LAST));
  EXPECT_EQ(Utf8(items[1000].text), "… 외 200개");
  EXPECT_TRUE(items[1000].grayed);
  EXPECT_TRUE(items[1001].separator);

  Choose(ID_CHOOSE_BY_TITLE,
         {[&](HWND box) {
            EXPECT_EQ(Text(box, IDC_CHOOSE_COUNT), "찾은 윈도우 1200개 중 1200개");
            EXPECT_EQ(Text(box, IDC_CHOOSE_TITLES), "web0\r\ndb1\r\nweb2\r\ndb3\r\nweb4")
                << "the first five";
            Type("web*");
          },
          [&](HWND box) {
            EXPECT_EQ(Text(box, IDC_CHOOSE_COUNT), "찾은 윈도우 1200개 중 600개");
            desktop.PressKey(VK_RETURN);
          }});
  EXPECT_EQ(Title(), "Quorlin V.780 600/1200");
  desktop.TypeChar('x', Item(IDC_INPUT));
  RunQueue();
  EXPECT_EQ(desktop.Posted(views[1100]), Messages({{WM_CHAR, 'x', kPress}})) << "web1100";
  EXPECT_EQ(desktop.Posted(views[1101]), Messages()) << "db1101";
}

// ---------------------------------------------------------------------------
// The paste's variables: the item and its setting

TEST_F(ChooseTest, PasteVariablesIsTickedAndKept) {
  auto ticked = [&] {
    for (const SimMenuItem& i : Choose(0).items)
      if (i.id == ID_PASTE_VARIABLES) return i.checked;
    ADD_FAILURE() << "no item";
    return false;
  };
  EXPECT_FALSE(ticked());
  Choose(ID_PASTE_VARIABLES);
  EXPECT_TRUE(ticked());
  std::optional<SimRegValue> stored =
      desktop.RegValue(HKEY_CURRENT_USER, kSettingKey, kPasteVariablesValue);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(stored->data, std::string("\x01\0\0\0", 4));
  Start();
  EXPECT_TRUE(ticked()) << "kept across a restart";
  Choose(ID_PASTE_VARIABLES);
  EXPECT_FALSE(ticked());
  EXPECT_EQ(desktop.RegValue(HKEY_CURRENT_USER, kSettingKey, kPasteVariablesValue)->data,
            std::string("\0\0\0\0", 4));
}

TEST_F(ChooseTest, OnlyADwordOfOneTurnsPasteVariablesOn) {
  struct Stored {
    DWORD type;
    std::string data;
    bool on;
  } cases[] = {
      {REG_DWORD, std::string("\x01\0\0\0", 4), true},
      {REG_DWORD, std::string("\0\0\0\0", 4), false},
      {REG_DWORD, std::string("\x02\0\0\0", 4), false},
      {REG_DWORD, std::string("\x01\0\0\x01", 4), false},
      {REG_BINARY, std::string("\x01\0\0\0", 4), false},
      {REG_SZ, std::string("1\0", 2), false},
      {REG_DWORD, std::string("\x01", 1), false},
      {REG_DWORD, std::string("\x01\0\0\0\0\0\0\0", 8), false},
  };
  for (const Stored& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.data));
    desktop.SetRegValue(HKEY_CURRENT_USER, kSettingKey, kPasteVariablesValue, c.type, c.data);
    Start();
    bool ticked = false;
    for (const SimMenuItem& i : Choose(0).items)
      if (i.id == ID_PASTE_VARIABLES) ticked = i.checked;
    EXPECT_EQ(ticked, c.on);
  }
}

}  // namespace
