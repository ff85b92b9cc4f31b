// The paced paste: the setting "PasteLinePause", and a paste that goes out a
// line at a time with a pause after each line, the window alive meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"
#include "sim_text.h"

namespace {

constexpr char kKey[] = "SOFTWARE\\Delcamo\\QUORLIN";

std::string Dword(DWORD v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}

// The submenu's command for each pause it offers.
UINT_PTR PauseCommand(DWORD ms) {
  switch (ms) {
    case 50: return ID_PASTE_PAUSE_50;
    case 200: return ID_PASTE_PAUSE_200;
    case 1000: return ID_PASTE_PAUSE_1000;
    default: return ID_PASTE_AT_ONCE;
  }
}

class PastePacingTest : public AppFixture {
protected:
  // A right-click on the dialog and `id` chosen from its menu (0: none); the
  // submenu of the pauses as it was shown.
  std::vector<SimMenuItem> Choose(UINT_PTR id) {
    std::size_t before = desktop.Popups().size();
    desktop.OnPopupMenu([id](const SimPopup&) { return id; });
    desktop.RightClick(Dialog(), POINT{3, 4});
    RunQueue();
    std::vector<SimPopup> popups = desktop.Popups();
    EXPECT_EQ(popups.size(), before + 1) << "no menu opened";
    if (popups.size() == before) return {};
    for (const SimMenuItem& item : popups.back().items)
      if (item.text == SimCp949FromUtf8("붙여넣기 간격(&P)")) return item.submenu;
    ADD_FAILURE() << "no submenu of the pauses";
    return {};
  }

  // The submenu's items, "(o) text" for the one with its dot, "( ) text" for the others.
  static std::vector<std::string> Describe(const std::vector<SimMenuItem>& items) {
    std::vector<std::string> out;
    for (const SimMenuItem& i : items) {
      EXPECT_TRUE(i.radio) << i.text;
      out.push_back((i.checked ? "(o) " : "( ) ") + SimUtf8FromCp949(i.text));
    }
    return out;
  }

  // The pause in force, as a paste of two lines to a new terminal shows it:
  // the ticks from the first line to the second.
  DWORD PauseShown() {
    FindNewTerminals(1);
    desktop.SetClipboardText("a\nb");
    DWORD start = desktop.Now();
    Click(IDC_PASTE);
    std::vector<std::pair<DWORD, std::string>> lines = PostsByTick(start);
    desktop.ClearEvents();
    if (lines.size() == 1 && lines[0].second == "a\nb") return 0;
    EXPECT_EQ(lines.size(), 2u);
    return lines.size() == 2 ? lines[1].first : ~DWORD{0};
  }

  // The bytes each view holds once its queue has been taken.
  std::string Holds(HWND view) {
    std::string bytes;
    for (const SimMessage& m : desktop.Posted(view)) bytes += static_cast<char>(m.wParam);
    return bytes;
  }

  // The characters posted, grouped by the tick at which they went out, each
  // group as one view got it; every view must have got the same.
  std::vector<std::pair<DWORD, std::string>> PostsByTick(DWORD since) {
    std::vector<std::pair<DWORD, std::u16string>> groups;
    std::map<HWND, std::u16string> byView;
    for (const SimEvent& e : desktop.Events({SimEvent::kPost})) {
      EXPECT_TRUE(e.wide) << "characters go out as UTF-16 units";
      if (groups.empty() || groups.back().first != e.time - since) {
        for (HWND v : views) EXPECT_EQ(byView[v], byView[views[0]]) << "by " << groups.size();
        byView.clear();
        groups.push_back({e.time - since, u""});
      }
      if (e.hwnd == views[0]) groups.back().second += static_cast<char16_t>(e.wParam);
      byView[e.hwnd] += static_cast<char16_t>(e.wParam);
    }
    for (HWND v : views) EXPECT_EQ(byView[v], byView[views[0]]);
    std::vector<std::pair<DWORD, std::string>> lines;
    for (const auto& g : groups) lines.push_back({g.first, SimCp949FromUtf16(g.second)});
    return lines;
  }
};

// Missing, it is 0; a REG_DWORD of 4 bytes up to 10 s is taken; any other type
// or size, or more than 10 s, is taken as 0, as before the setting existed.
TEST_F(PastePacingTest, TheStoredPauseIsTakenOnlyAsTheProgramStoresIt) {
  struct Case {
    const char* name;
    std::optional<std::pair<DWORD, std::string>> stored;
    DWORD taken;
  } cases[] = {
      {"missing", std::nullopt, 0},
      {"0.2 s", {{REG_DWORD, Dword(200)}}, 200},
      {"10 s", {{REG_DWORD, Dword(10000)}}, 10000},
      {"past 10 s", {{REG_DWORD, Dword(10001)}}, 0},
      {"all bits", {{REG_DWORD, Dword(0xFFFFFFFF)}}, 0},
      {"binary", {{REG_BINARY, Dword(200)}}, 0},
      {"a string", {{REG_SZ, std::string("200\0", 4)}}, 0},
      {"2 bytes", {{REG_DWORD, std::string("\xC8\x00", 2)}}, 0},
      {"8 bytes", {{REG_DWORD, Dword(200) + Dword(0)}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop.CreateRegKey(HKEY_CURRENT_USER, kKey);
    if (c.stored)
      desktop.SetRegValue(HKEY_CURRENT_USER, kKey, "PasteLinePause", c.stored->first,
                          c.stored->second);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(desktop.OpenRegKeys(), 0u);
    EXPECT_EQ(PauseShown(), c.taken);
    desktop.SetRegValue(HKEY_CURRENT_USER, kKey, "PasteLinePause", REG_NONE, "");
  }
}

// The choice is stored at once, as a REG_DWORD beside "TerminalType", the key
// made when missing; the next start takes it.
TEST_F(PastePacingTest, AChoiceIsStoredAtOnceAndTakenAtTheNextStart) {
  ASSERT_FALSE(desktop.RegKeyExists(HKEY_CURRENT_USER, kKey));
  for (DWORD ms : {DWORD{1000}, DWORD{50}, DWORD{0}}) {
    SCOPED_TRACE(ms);
    Choose(PauseCommand(ms));
    std::optional<SimRegValue> v = desktop.RegValue(HKEY_CURRENT_USER, kKey, "PasteLinePause");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(v->data, Dword(ms));
    EXPECT_FALSE(desktop.RegValue(HKEY_CURRENT_USER, kKey, "TerminalType").has_value());
    EXPECT_EQ(desktop.OpenRegKeys(), 0u);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(PauseShown(), ms);
  }
}

// The submenu shows the pause in force with its dot, none for a pause stored
// by hand that it does not offer; a choice takes effect and is stored at once.
TEST_F(PastePacingTest, TheSubmenuShowsThePauseInForceAndStoresTheChoice) {
  auto shown = [](int dot) {
    std::vector<std::string> items = {"한 번에(&0)", "줄마다 0.05초(&1)", "줄마다 0.2초(&2)",
                                      "줄마다 1초(&3)"};
    for (int i = 0; i < 4; ++i) items[i] = (i == dot ? "(o) " : "( ) ") + items[i];
    return items;
  };
  EXPECT_EQ(Describe(Choose(0)), shown(0));
  desktop.SetRegDword(HKEY_CURRENT_USER, kKey, "PasteLinePause", 500);
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(Describe(Choose(0)), shown(-1));
  EXPECT_EQ(PauseShown(), 500u);

  struct Case {
    UINT id;
    DWORD ms;
    int dot;
  } cases[] = {{ID_PASTE_PAUSE_200, 200, 2},
               {ID_PASTE_PAUSE_1000, 1000, 3},
               {ID_PASTE_PAUSE_50, 50, 1},
               {ID_PASTE_AT_ONCE, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    Choose(c.id);
    EXPECT_EQ(PauseShown(), c.ms);
    std::optional<SimRegValue> v = desktop.RegValue(HKEY_CURRENT_USER, kKey, "PasteLinePause");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(v->data, Dword(c.ms));
    EXPECT_EQ(Describe(Choose(0)), shown(c.dot));
  }
  EXPECT_EQ(desktop.LiveMenus(), 0u);
}

// Each line goes to every view whole, at one tick; the next line follows
// exactly one pause later. CR, LF and a CR LF pair each end one line; the
// text's last line waits for nothing, and with no pause nothing waits.
TEST_F(PastePacingTest, ALineGoesToEveryViewThenThePauseThenTheNext) {
  struct Case {
    const char* name;
    std::string text;
    DWORD pause;
    std::vector<std::pair<DWORD, std::string>> lines;  // tick after the start, line
  } cases[] = {
      {"every kind of line end",
       "ab\r\ncd\ref\ngh",
       200,
       {{0, "ab\r\n"}, {200, "cd\r"}, {400, "ef\n"}, {600, "gh"}}},
      {"empty lines",
       "a\n\n\r\nb\r\n",
       50,
       {{0, "a\n"}, {50, "\n"}, {100, "\r\n"}, {150, "b\r\n"}}},
      {"one line", "abc", 1000, {{0, "abc"}}},
      {"one line with its end", "abc\r\n", 1000, {{0, "abc\r\n"}}},
      {"a double-byte line", "\xC7\xD1\n\xB1\xDB", 50, {{0, "\xC7\xD1\n"}, {50, "\xB1\xDB"}}},
      {"no pause", "ab\r\ncd\nef", 0, {{0, "ab\r\ncd\nef"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(3));
    Choose(PauseCommand(c.pause));
    desktop.SetClipboardText(c.text);
    DWORD start = desktop.Now();
    std::size_t threads = desktop.StartedThreads();

    Click(IDC_PASTE);

    // One reads the clipboard, one posts the whole paste.
    EXPECT_EQ(desktop.StartedThreads() - threads, 2u) << "one thread for the whole paste";
    EXPECT_EQ(PostsByTick(start), c.lines);
    EXPECT_EQ(desktop.Now() - start, c.lines.back().first);
    if (c.pause == 0) {
      EXPECT_EQ(desktop.Events({SimEvent::kSleep}), Events());
    }
    for (HWND v : views) EXPECT_EQ(Holds(v), c.text);
    EXPECT_EQ(desktop.MessageBoxes(), Events());
    EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
  }
}

// A paced paste over within 200 ms handles nothing in between, pauses
// included, like an unpaced one: another program's send waits for its end, and
// a key typed before it is relayed after the text.
TEST_F(PastePacingTest, APacedPasteWithinAMomentHandlesNothingInItsPauses) {
  ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
  Choose(ID_PASTE_PAUSE_50);
  desktop.SetClipboardText("a\nb\nc");
  DWORD start = desktop.Now();
  char got[16] = {};
  sys.SetDlgItemTextA(Dialog(), IDC_INPUT, "keep");
  std::size_t send = desktop.SendFromAnotherProgram(Item(IDC_INPUT), WM_GETTEXT, sizeof got,
                                                    reinterpret_cast<LPARAM>(got), start + 20);
  desktop.TypeChar('q');

  Click(IDC_PASTE);

  EXPECT_EQ(desktop.Now() - start, 100u);
  EXPECT_FALSE(desktop.AnswerTo(send).answered);
  for (HWND v : views) EXPECT_EQ(Holds(v), "a\nb\nc");
  RunQueue();
  EXPECT_TRUE(desktop.AnswerTo(send).answered);
  EXPECT_STREQ(got, "keep");
  for (HWND v : views) EXPECT_EQ(Holds(v), "a\nb\ncq");
}

// The clipboard's owner may give the text late: a read over within 200 ms
// handles nothing either, paced or not, so a key typed before the click is
// relayed after the text.
TEST_F(PastePacingTest, AClipboardReadWithinAMomentHandlesNothing) {
  for (DWORD pause : {0u, 50u}) {
    SCOPED_TRACE(pause);
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
    Choose(PauseCommand(pause));
    HWND owner = desktop.AddWindow("ClipboardOwner");
    desktop.PromiseClipboardUnicodeText(owner, u"a\nb");
    desktop.SetSendDelay(owner, 120);  // it answers after 120 ms
    DWORD start = desktop.Now();
    desktop.TypeChar('q');

    Click(IDC_PASTE);

    EXPECT_EQ(desktop.Now() - start, 120u + pause);
    for (HWND v : views) EXPECT_EQ(Holds(v), "a\nb");
    RunQueue();
    for (HWND v : views) EXPECT_EQ(Holds(v), "a\nbq");
    desktop.Destroy(owner);
  }
}

// An empty text, paced or not, starts no thread to post it and waits for
// nothing: a key typed before it is relayed after it, and the focus goes back
// to the box.
TEST_F(PastePacingTest, AnEmptyTextStartsNothingAndWaitsForNothing) {
  for (DWORD pause : {0u, 1000u}) {
    SCOPED_TRACE(pause);
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
    Choose(PauseCommand(pause));
    desktop.SetClipboardText("");
    std::size_t threads = desktop.StartedThreads();
    desktop.TypeChar('q');

    Click(IDC_PASTE);

    EXPECT_EQ(desktop.StartedThreads() - threads, 1u) << "only the clipboard's reading";
    for (HWND v : views) EXPECT_EQ(Holds(v), "");
    EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
    RunQueue();
    for (HWND v : views) EXPECT_EQ(Holds(v), "q");
  }
}

// During the pauses the window lives as during a long paste: other programs
// are answered within 50 ms once the paste has gone on for a moment, and
// Escape, "&X" or the system's close stop it there, every view holding the
// same whole lines; Escape tells how many did not get the text.
TEST_F(PastePacingTest, APauseAnswersAndStopsLikeALongPaste) {
  struct Case {
    const char* name;
    std::function<void(PastePacingTest&)> stop;
    bool ends;
  } cases[] = {
      {"Escape", [](PastePacingTest& t) { t.desktop.PressKey(VK_ESCAPE); }, false},
      {"&X", [](PastePacingTest& t) { t.Click(IDC_EXIT); }, true},
      {"the system's close", [](PastePacingTest& t) { t.desktop.SystemClose(t.Dialog()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(3));
    Choose(ID_PASTE_PAUSE_1000);
    desktop.SetClipboardText("one\r\ntwo\r\nthree");
    DWORD start = desktop.Now();
    char got[16] = {};
    sys.SetDlgItemTextA(Dialog(), IDC_INPUT, "keep");
    std::size_t send = desktop.SendFromAnotherProgram(Item(IDC_INPUT), WM_GETTEXT, sizeof got,
                                                      reinterpret_cast<LPARAM>(got), start + 1130);
    DWORD stoppedAt = 0;
    desktop.OnIdle([&] {
      if (stoppedAt != 0 || desktop.Now() - start < 1570) return false;
      stoppedAt = desktop.Now();
      c.stop(*this);
      return true;
    });

    Click(IDC_PASTE);
    desktop.OnIdle(nullptr);

    SimAnswer answer = desktop.AnswerTo(send);
    EXPECT_TRUE(answer.answered);
    EXPECT_LE(answer.answeredAt - (start + 1130), 50u);
    EXPECT_STREQ(got, "keep");
    ASSERT_NE(stoppedAt, 0u);
    EXPECT_LE(stoppedAt - (start + 1570), 50u);
    EXPECT_EQ(desktop.Now(), stoppedAt);
    for (HWND v : views) EXPECT_EQ(Holds(v), "one\r\ntwo\r\n");
    EXPECT_EQ(dlg->IsEnded(), c.ends);
    Events box = {SimEvent::MessageBox(Dialog(), Incomplete(3), "Quorlin", MB_OK)};
    EXPECT_EQ(desktop.MessageBoxes(), c.ends ? Events() : box);
  }
}

}  // namespace
