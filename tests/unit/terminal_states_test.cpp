// What keeps a found terminal from receiving, and how the program shows it:
// closed, its handle given to another window, refused at the search or at a
// post, not responding; typed input held at a full queue; and what the
// paste, "&Close" and arranging do about each. On the simulated desktop,
// which answers as Windows does (a full queue, a higher integrity level).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"

namespace {

constexpr DWORD kHigh = SECURITY_MANDATORY_HIGH_RID;

class StatesTest : public AppFixture {
public:
  // Three terminals "CRT 1" to "CRT 3", whose threads take what is posted at
  // once, found by a search after `before`; the report's text.
  std::string Three(const std::function<void(StatesTest&)>& before = nullptr) {
    for (const SimDesktop::Terminal& t : terminals) desktop.Destroy(t.frame);
    terminals.clear();
    views.clear();
    for (int i = 0; i < 3; ++i) {
      terminals.push_back(desktop.AddTerminal());
      views.push_back(terminals.back().view());
      sys.SetWindowTextA(terminals.back().frame, ("CRT " + std::to_string(i + 1)).c_str());
      desktop.SetDrainRate(terminals.back().thread, SimDesktop::kDrainAtOnce);
    }
    if (before) before(*this);
    return Arranged();
  }
  // The search, once the test has arranged the terminals.
  std::string Arranged() {
    std::string report = Find();
    desktop.ClearEvents();
    return report;
  }

  // The terminal items as Describe gives them.
  std::vector<std::string> TerminalItems() {
    std::vector<std::string> items = Items();
    items.resize(3);
    return items;
  }

  void Type(const std::string& text) {
    for (char c : text) desktop.TypeChar(static_cast<BYTE>(c));
    RunQueue();
  }
  void Ticks(int n) { ASSERT_TRUE(desktop.FireTimer(Dialog(), 1, n)); }

  // Everything each view's thread has accepted, as bytes.
  std::string Got(int terminal) { return BytesOf(desktop.Posted(views[terminal])); }
};

// Each way of not receiving, for the middle one of three terminals: the title
// counts two of three receivers, the menu names the state beside the title
// (greyed where choosing it can do nothing), and what is typed next reaches
// the other two alone.
TEST_F(StatesTest, EachStateShowsInTheTitleAndTheMenuAndGetsNothing) {
  struct Case {
    const char* name;
    std::function<void(StatesTest&)> before;  // the search
    std::function<void(StatesTest&)> after;   // the search, and one tick
    std::string item;
    std::string reportLine;  // after "찾은 윈도우 3개"
  } cases[] = {
      {"closed after the search", nullptr,
       [](StatesTest& t) { t.desktop.Destroy(t.terminals[1].frame); }, "(CRT 2 (닫힘))", ""},
      {"its view closed", nullptr, [](StatesTest& t) { t.desktop.Destroy(t.views[1]); },
       "(CRT 2 (닫힘))", ""},
      // The view's handle is given to a window of another program.
      {"its view's handle given to another window", nullptr,
       [](StatesTest& t) {
         t.desktop.Destroy(t.views[1]);
         ASSERT_EQ(t.desktop.ReuseHandle(t.views[1], "Edit"), t.views[1]);
       },
       "(CRT 2 (닫힘))", ""},
      // Its program runs its sessions on threads of their own, and gives the
      // handle to a window of another one: the same process, another thread.
      {"its view's handle given to another thread of its program", nullptr,
       [](StatesTest& t) {
         DWORD session = t.desktop.NewThread(t.terminals[1].process);
         t.desktop.Destroy(t.views[1]);
         ASSERT_EQ(t.desktop.ReuseHandle(t.views[1], "Edit", session), t.views[1]);
       },
       "(CRT 2 (닫힘))", ""},
      {"its program above ours",
       [](StatesTest& t) { t.desktop.SetIntegrityLevel(t.terminals[1].thread, kHigh); }, nullptr,
       "(CRT 2 (권한 없음))", "\n관리자 권한으로 실행 중이라 보낼 수 없는 윈도우 1개"},
      // Its level cannot be read: it counts as receiving until a post is refused.
      {"its program above ours, its level hidden",
       [](StatesTest& t) {
         t.desktop.SetIntegrityLevel(t.terminals[1].thread, kHigh);
         t.desktop.HideIntegrityLevel(t.terminals[1].thread);
       },
       [](StatesTest& t) { t.Type("a"); }, "(CRT 2 (권한 없음))", ""},
      {"refused at a post", nullptr,
       [](StatesTest& t) {
         t.desktop.RefuseOurMessages(t.terminals[1].frame);
         t.Type("a");
       },
       "(CRT 2 (권한 없음))", ""},
      // Its queue is full and takes nothing: what is typed waits for it, and
      // after 2 s it is given up.
      {"not responding", nullptr,
       [](StatesTest& t) {
         t.desktop.SetPostQuota(1);
         t.desktop.SetDrainRate(t.terminals[1].thread, 0);
         t.desktop.Stall(t.terminals[1].thread);
         t.Type("ab");
         t.Ticks(40);
         t.desktop.SetPostQuota(SimDesktop::kDefaultPostQuota);
       },
       "[ ] CRT 2 (응답 없음)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop.SetIntegrityLevel(SimDesktop::kOurThread, SECURITY_MANDATORY_MEDIUM_RID);
    EXPECT_EQ(Three(c.before), Cp("찾은 윈도우 3개" + c.reportLine));
    EXPECT_EQ(Title(), c.reportLine.empty() ? "Quorlin V.780" : "Quorlin V.780 2/3");
    if (c.after) c.after(*this);
    // The title shows it within a second.
    Ticks(20);
    EXPECT_EQ(Title(), "Quorlin V.780 2/3");
    EXPECT_EQ(TerminalItems(), (std::vector<std::string>{"[x] CRT 1", c.item, "[x] CRT 3"}));

    desktop.DrainAll();
    std::string before0 = Got(0), before2 = Got(2);
    desktop.ClearEvents();
    Type("z");
    for (const SimEvent& e : desktop.Events({SimEvent::kPost})) EXPECT_NE(e.hwnd, views[1]);
    EXPECT_EQ(Got(0), before0 + "z");
    EXPECT_EQ(Got(2), before2 + "z");
    desktop.Stall(terminals[1].thread, false);
  }
  EXPECT_EQ(desktop.OpenProcessHandles(), 0);
}

// The menu marks a terminal that has closed while it was left out; it cannot
// be ticked, and "모두 받기" does not take it in.
TEST_F(StatesTest, TheMenuMarksATerminalThatClosedWhileLeftOut) {
  EXPECT_EQ(Three(), Cp("찾은 윈도우 3개"));
  Flip(1);
  desktop.Destroy(terminals[1].frame);
  EXPECT_EQ(TerminalItems(),
            (std::vector<std::string>{"[x] CRT 1", "(CRT 2 (닫힘))", "[x] CRT 3"}));
  Flip(1);
  Choose(ID_ALL_RECEIVE);
  EXPECT_EQ(Title(), "Quorlin V.780 2/3");
  EXPECT_EQ(TerminalItems()[1], "(CRT 2 (닫힘))");
}

// A terminal that closes is seen within a second, with nothing typed; "&Close",
// tiling, raising and flashing pass over it and over one refused.
TEST_F(StatesTest, CloseAndArrangingPassOverTerminalsThatCannotReceive) {
  for (int i = 0; i < 4; ++i) {
    terminals.push_back(desktop.AddTerminal());
    views.push_back(terminals.back().view());
    desktop.CloseOnWmClose(terminals.back().frame);
    desktop.SetDrainRate(terminals.back().thread, SimDesktop::kDrainAtOnce);
  }
  desktop.SetIntegrityLevel(terminals[1].thread, kHigh);
  Arranged();
  EXPECT_EQ(Title(), "Quorlin V.780 3/4");
  // Its view goes, its frame stays: the frame is no terminal's now.
  desktop.Destroy(terminals[2].view());
  Ticks(20);
  EXPECT_EQ(Title(), "Quorlin V.780 2/4");

  desktop.ClearEvents();
  Choose(ID_TILE);
  std::vector<HWND> tiled;
  for (const SimEvent& e : desktop.Events({SimEvent::kSetWindowPos}))
    if (e.hwnd != Dialog()) tiled.push_back(e.hwnd);
  EXPECT_EQ(tiled, (std::vector<HWND>{terminals[0].frame, terminals[3].frame}));

  desktop.ClearEvents();
  Choose(ID_BRING_TO_FRONT);
  tiled.clear();
  for (const SimEvent& e : desktop.Events({SimEvent::kSetWindowPos}))
    if (e.hwnd != Dialog()) tiled.push_back(e.hwnd);
  EXPECT_EQ(tiled, (std::vector<HWND>{terminals[3].frame, terminals[0].frame}));

  desktop.ClearEvents();
  Choose(ID_FLASH);
  std::vector<HWND> flashed;
  for (const SimEvent& e : desktop.Events({SimEvent::kFlashWindow})) flashed.push_back(e.hwnd);
  EXPECT_EQ(flashed, (std::vector<HWND>{terminals[0].frame, terminals[3].frame}));

  desktop.ClearEvents();
  Click(IDC_CLOSE_TARGETS);
  std::vector<HWND> closed;
  for (const SimEvent& e : desktop.Events({SimEvent::kSend}))
    if (e.msg == WM_DESTROY) closed.push_back(e.hwnd);
  EXPECT_EQ(closed, (std::vector<HWND>{terminals[0].frame, terminals[3].frame}));
  EXPECT_TRUE(desktop.Exists(terminals[1].frame));
  EXPECT_TRUE(desktop.Exists(terminals[2].frame));
}

// A typed character or key that meets a full queue is held for that terminal
// alone and goes out later, with everything typed after it, in order: the
// window never waits, and the others get everything at once.
TEST_F(StatesTest, InputHeldAtAFullQueueArrivesWholeAndInOrder) {
  EXPECT_EQ(Three(), Cp("찾은 윈도우 3개"));
  desktop.SetPostQuota(2);
  desktop.SetDrainRate(terminals[1].thread, 0);
  desktop.Stall(terminals[1].thread);
  DWORD start = desktop.Now();
  Type("ab");
  desktop.PressKey(VK_RETURN);
  RunQueue();
  Type("cd");
  EXPECT_EQ(desktop.Now(), start);  // nothing waited
  EXPECT_EQ(Got(1), "ab");          // its queue holds two
  for (int i : {0, 2}) {
    desktop.Drain(terminals[i].thread);
    EXPECT_EQ(desktop.Received(views[i]).size(), 6u) << i;  // a b Enter's two c d
  }
  EXPECT_EQ(Title(), "Quorlin V.780");

  // Its queue takes something within the bound: the rest follows as room comes.
  Ticks(10);
  desktop.Stall(terminals[1].thread, false);
  for (int round = 0; round < 4; ++round) {
    desktop.Drain(terminals[1].thread);
    Ticks(1);
  }
  desktop.Drain(terminals[1].thread);
  Messages expected = CharsOf("ab");
  expected.push_back({WM_KEYDOWN, VK_RETURN, kPress});
  expected.push_back({WM_KEYUP, VK_RETURN, kRelease});
  for (const SimMessage& m : CharsOf("cd")) expected.push_back(m);
  EXPECT_EQ(desktop.Received(views[1]), expected);
  EXPECT_EQ(Title(), "Quorlin V.780");
  EXPECT_EQ(TerminalItems()[1], "[x] CRT 2");

  // Still held when a paste starts: the text cannot come after it, so the
  // terminal stops responding, gets nothing of the text, and is counted.
  desktop.Stall(terminals[1].thread);
  Type("efg");
  desktop.SetClipboardText("ls");
  Click(IDC_PASTE);
  ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
  EXPECT_EQ(desktop.MessageBoxes()[0].text, Incomplete(1, 0, 0, 1));
  EXPECT_EQ(TerminalItems()[1], "[ ] CRT 2 (응답 없음)");
  desktop.Stall(terminals[1].thread, false);
  desktop.Drain(terminals[1].thread);
  EXPECT_EQ(BytesOf(desktop.Received(views[1])), "abcdef");
  EXPECT_EQ(Got(0), "abcdefgls");
}

// A queue can take a message while a held post to it is being refused: the
// rest of what is held waits for the next look all the same, and what is typed
// meanwhile goes behind everything held, so the terminal gets it all in the
// order typed.
TEST_F(StatesTest, RoomThatComesWhileAHeldPostIsRefusedKeepsTheOrder) {
  EXPECT_EQ(Three(), Cp("찾은 윈도우 3개"));
  desktop.SetPostQuota(1);
  desktop.SetDrainRate(terminals[1].thread, 0);
  desktop.SetPostCost(views[1], 1);
  Type("abc");
  EXPECT_EQ(Got(1), "a");  // b and c held

  // From now on its thread takes a message a millisecond, so the refused post
  // of b leaves room behind it.
  desktop.SetDrainRate(terminals[1].thread, 1.0);
  Type("d");
  EXPECT_EQ(Got(1), "a") << "nothing may pass b";
  Ticks(1);
  EXPECT_EQ(Got(1), "abcd");
  EXPECT_EQ(Got(0), "abcd");
  EXPECT_EQ(Title(), "Quorlin V.780");
}

// A terminal whose queue takes nothing for 2 s stops responding; what was
// held for it is dropped, so it keeps a beginning of what was typed. Ticking
// it in the menu takes it in again: it gets what is typed from then on. A
// search drops what is held, as it drops the old list.
TEST_F(StatesTest, NotRespondingDropsWhatIsHeldAndTickingTakesItIn) {
  EXPECT_EQ(Three(), Cp("찾은 윈도우 3개"));
  desktop.SetPostQuota(2);
  desktop.SetDrainRate(terminals[1].thread, 0);
  desktop.Stall(terminals[1].thread);
  Type("abcd");
  Ticks(39);  // 1.95 s
  EXPECT_EQ(Title(), "Quorlin V.780");
  Ticks(1);
  EXPECT_EQ(Title(), "Quorlin V.780 2/3");
  EXPECT_EQ(TerminalItems()[1], "[ ] CRT 2 (응답 없음)");
  desktop.Stall(terminals[1].thread, false);
  desktop.SetPostQuota(SimDesktop::kDefaultPostQuota);
  Ticks(5);
  Type("e");
  desktop.DrainAll();
  EXPECT_EQ(Got(1), "ab");  // c and d dropped, e not sent

  Flip(1);
  EXPECT_EQ(Title(), "Quorlin V.780");
  Type("f");
  desktop.DrainAll();
  EXPECT_EQ(Got(1), "abf");
  EXPECT_EQ(Got(0), "abcdef");

  // Held when the search runs: dropped with the old list.
  desktop.SetPostQuota(1);
  desktop.Stall(terminals[1].thread);
  Type("gh");
  EXPECT_EQ(Got(1), "abfg");
  Arranged();
  desktop.Stall(terminals[1].thread, false);
  desktop.SetPostQuota(SimDesktop::kDefaultPostQuota);
  Ticks(5);
  desktop.DrainAll();
  EXPECT_EQ(Got(1), "abfg");
  Type("i");
  desktop.DrainAll();
  EXPECT_EQ(Got(1), "abfgi");
}

// Taken in again right after it stopped responding, by its item or by
// "모두 받기" (offered while it is the only terminal not receiving), before the
// title's next tick: it gets what is typed from then on and nothing of what
// had been held for it.
TEST_F(StatesTest, TakenInAfterNotRespondingItGetsOnlyWhatIsTypedThen) {
  struct Case {
    const char* name;
    std::function<void(StatesTest&)> takeIn;
  } cases[] = {
      {"its item ticked", [](StatesTest& t) { t.Flip(1); }},
      {"모두 받기", [](StatesTest& t) { t.Choose(ID_ALL_RECEIVE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Three(), Cp("찾은 윈도우 3개"));
    desktop.SetPostQuota(2);
    desktop.SetDrainRate(terminals[1].thread, 0);
    desktop.Stall(terminals[1].thread);
    Type("abcd");
    Ticks(40);  // 2 s: c and d were held
    std::vector<SimMenuItem> menu = Choose(0).items;
    EXPECT_EQ(Describe(menu)[1], "[ ] CRT 2 (응답 없음)");
    auto all = std::find_if(menu.begin(), menu.end(),
                            [](const SimMenuItem& i) { return i.id == ID_ALL_RECEIVE; });
    ASSERT_NE(all, menu.end());
    EXPECT_FALSE(all->grayed);
    desktop.Stall(terminals[1].thread, false);
    desktop.SetPostQuota(SimDesktop::kDefaultPostQuota);

    c.takeIn(*this);
    EXPECT_EQ(Title(), "Quorlin V.780");
    Type("e");
    desktop.DrainAll();
    EXPECT_EQ(Got(1), "abe");
    EXPECT_EQ(Got(0), "abcde");
  }
}

// Left out while input is held for it and taken in again before the title's
// next tick, so that no look has dropped what was held: it gets what is typed
// from then on, and nothing of what was held when it was left out.
TEST_F(StatesTest, LeftOutAndTakenInAgainItGetsNothingOfWhatWasHeld) {
  struct Case {
    const char* name;
    std::function<void(StatesTest&)> takeIn;
  } cases[] = {
      {"its item ticked", [](StatesTest& t) { t.Flip(1); }},
      {"모두 받기", [](StatesTest& t) { t.Choose(ID_ALL_RECEIVE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Three(), Cp("찾은 윈도우 3개"));
    desktop.SetPostQuota(2);
    desktop.SetDrainRate(terminals[1].thread, 0);
    desktop.Stall(terminals[1].thread);
    Type("abcd");  // c and d held
    ASSERT_EQ(Got(1), "ab");
    Flip(1);
    ASSERT_EQ(Title(), "Quorlin V.780 2/3");
    desktop.Stall(terminals[1].thread, false);
    desktop.SetPostQuota(SimDesktop::kDefaultPostQuota);

    c.takeIn(*this);
    EXPECT_EQ(Title(), "Quorlin V.780");
    Type("e");
    Ticks(5);
    desktop.DrainAll();
    EXPECT_EQ(Got(1), "abe");
    EXPECT_EQ(Got(0), "abcde");
  }
}

// The paste looks at every receiver before it starts: a view whose handle now
// names a window of another program, or of another thread of its own program,
// gets nothing of the text. A terminal that closes during the paste is counted
// in the box and marked in the menu; a new search leaves it out of the list.
TEST_F(StatesTest, ThePasteChecksEveryReceiverAndCountsOneThatCloses) {
  for (bool sameProgram : {false, true}) {
    SCOPED_TRACE(sameProgram ? "another thread of its program" : "another program");
    EXPECT_EQ(Three(), Cp("찾은 윈도우 3개"));
    DWORD thread = sameProgram ? desktop.NewThread(terminals[1].process) : 0;
    desktop.Destroy(terminals[1].frame);
    HWND stranger = desktop.ReuseHandle(views[1], "Edit", thread);
    ASSERT_EQ(stranger, views[1]);
    desktop.SetClipboardText("ls\r\n");
    Click(IDC_PASTE);
    EXPECT_TRUE(desktop.Posted(stranger).empty());
    EXPECT_EQ(Got(0), "ls\r\n");
    EXPECT_EQ(Got(2), "ls\r\n");
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_EQ(Title(), "Quorlin V.780 2/3");
  }

  // The third terminal's program ends while the text goes out.
  EXPECT_EQ(Three(), Cp("찾은 윈도우 3개"));
  desktop.SetPostQuota(10);
  for (const SimDesktop::Terminal& t : terminals) desktop.SetDrainRate(t.thread, 1.0);
  desktop.ClearEvents();
  desktop.SetClipboardText(std::string(1000, 'x'));
  DWORD start = desktop.Now();
  bool ended = false;
  desktop.OnIdle([&] {
    if (ended || desktop.Now() - start < 400) return false;
    ended = true;
    desktop.Destroy(terminals[2].frame);
    return true;
  });
  Click(IDC_PASTE);
  desktop.OnIdle(nullptr);
  ASSERT_TRUE(ended);
  ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
  EXPECT_EQ(desktop.MessageBoxes()[0].text, Incomplete(1, 1));
  EXPECT_EQ(Title(), "Quorlin V.780 2/3");
  EXPECT_EQ(TerminalItems()[2], "(CRT 3 (닫힘))");
  desktop.DrainAll();
  EXPECT_EQ(Got(0), std::string(1000, 'x'));
  desktop.SetPostQuota(SimDesktop::kDefaultPostQuota);

  EXPECT_EQ(Arranged(), Cp("찾은 윈도우 2개"));
  EXPECT_EQ(Title(), "Quorlin V.780");
  EXPECT_EQ(MenuTerminals(), 2);
}

// With terminals found but none receiving, "&Paste" and "&Close" say so and
// do nothing else; a paced paste with no receiver waits out no pause.
TEST_F(StatesTest, WithNoReceiverThePasteAndTheCloseSaySo) {
  EXPECT_EQ(Three(), Cp("찾은 윈도우 3개"));
  Flip(0);
  Flip(1);
  desktop.Destroy(terminals[2].frame);
  Choose(ID_PASTE_PAUSE_1000);
  desktop.SetClipboardText("a\nb\nc");
  desktop.ClearEvents();
  DWORD start = desktop.Now();
  for (int id : {IDC_PASTE, IDC_CLOSE_TARGETS}) {
    SCOPED_TRACE(id);
    std::size_t boxes = desktop.MessageBoxes().size();
    Click(id);
    ASSERT_EQ(desktop.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(desktop.MessageBoxes().back().text, Cp("받는 윈도우가 하나도 없습니다"));
  }
  EXPECT_EQ(desktop.Now(), start);
  EXPECT_TRUE(
      desktop.Events({SimEvent::kPost, SimEvent::kSend, SimEvent::kSleep, SimEvent::kOpenClipboard})
          .empty());

  // Nothing found at all: the paste reads the clipboard, sends nothing and
  // waits out no pause.
  desktop.Destroy(terminals[0].frame);
  desktop.Destroy(terminals[1].frame);
  Arranged();
  start = desktop.Now();
  Click(IDC_PASTE);
  EXPECT_EQ(desktop.Now(), start);
  EXPECT_TRUE(desktop.Events({SimEvent::kPost, SimEvent::kSleep}).empty());
  EXPECT_EQ(desktop.Events({SimEvent::kOpenClipboard}).size(), 1u);
}

// The model answers as Windows does: a post to a process above ours fails
// with ERROR_ACCESS_DENIED, and its token tells its level as a mandatory
// label, S-1-16-RID, after the label in one block; a block too small gets
// ERROR_INSUFFICIENT_BUFFER and the size it needs.
TEST(SimIntegrity, LevelsRefusePostsAndReadAsTheirLabels) {
  SimDesktop desktop;
  WinSys& sys = desktop;
  HWND above = desktop.AddWindow("Notepad");
  HWND beside = desktop.AddWindow("Notepad");
  DWORD aboveProcess = desktop.ThreadOf(above);
  desktop.SetIntegrityLevel(aboveProcess, kHigh);
  EXPECT_FALSE(sys.PostMessageA(above, WM_CHAR, 'a', kPress));
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(sys.PostMessageA(beside, WM_CHAR, 'a', kPress));
  desktop.SetIntegrityLevel(SimDesktop::kOurThread, SECURITY_MANDATORY_SYSTEM_RID);
  EXPECT_TRUE(sys.PostMessageA(above, WM_CHAR, 'a', kPress));

  HANDLE process = sys.OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, aboveProcess);
  ASSERT_NE(process, nullptr);
  HANDLE token = nullptr;
  ASSERT_TRUE(sys.OpenProcessToken(process, TOKEN_QUERY, &token));
  DWORD needed = 0;
  BYTE small[8];
  EXPECT_FALSE(sys.GetTokenInformation(token, TokenIntegrityLevel, small, sizeof small, &needed));
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(needed, sizeof(TOKEN_MANDATORY_LABEL) + 12);
  alignas(TOKEN_MANDATORY_LABEL) BYTE block[64];
  ASSERT_TRUE(sys.GetTokenInformation(token, TokenIntegrityLevel, block, sizeof block, &needed));
  TOKEN_MANDATORY_LABEL label;
  std::memcpy(&label, block, sizeof label);
  EXPECT_EQ(label.Label.Attributes, static_cast<DWORD>(SE_GROUP_INTEGRITY));
  ASSERT_EQ(*sys.GetSidSubAuthorityCount(label.Label.Sid), 1);
  EXPECT_EQ(*sys.GetSidSubAuthority(label.Label.Sid, 0), kHigh);
  EXPECT_EQ(desktop.OpenProcessHandles(), 2);
  EXPECT_TRUE(sys.CloseHandle(token));
  EXPECT_TRUE(sys.CloseHandle(process));
  EXPECT_EQ(desktop.OpenProcessHandles(), 0);

  desktop.HideIntegrityLevel(aboveProcess);
  EXPECT_EQ(sys.OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, aboveProcess), nullptr);
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  desktop.HideIntegrityLevel(SimDesktop::kOurThread);
  EXPECT_FALSE(sys.OpenProcessToken(sys.GetCurrentProcess(), TOKEN_QUERY, &token));
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace

// Among many terminals the title's look is spread over its ticks, a share at
// each: still, any terminal that closes is counted within a second, wherever
// it stands in the list, with nothing typed.
TEST_F(StatesTest, AmongManyTerminalsEachThatClosesIsCountedWithinASecond) {
  ASSERT_NO_FATAL_FAILURE(FindNewTerminals(40));
  int closed = 0;
  for (int k : {39, 0, 21, 22}) {
    SCOPED_TRACE(k);
    Ticks(7);  // the look stands anywhere in its round
    desktop.Destroy(terminals[static_cast<std::size_t>(k)].frame);
    ++closed;
    Ticks(20);
    EXPECT_EQ(Title(), "Quorlin V.780 " + std::to_string(40 - closed) + "/40");
  }
}

// Every receiver is looked at within 18 ticks, 0.9 s, however many there are
// and however many are left out: a terminal that closes just after the look
// passed it is counted by then. Where the look stands shows when the title
// counts another terminal that closed; the receiver before that one has just
// been looked at.
TEST_F(StatesTest, OneThatClosesJustAfterTheLookPassedItIsCountedWithin18Ticks) {
  struct Case {
    const char* name;
    int found;
    bool oddOnesLeftOut;
  } cases[] = {
      {"24 receivers", 24, false},
      {"100 receivers", 100, false},
      {"18 receivers among 36", 36, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(c.found));
    int receiving = c.found;
    if (c.oddOnesLeftOut)
      for (int i = 1; i < c.found; i += 2, --receiving) Flip(i);
    auto counting = [&](int n) {
      return "Quorlin V.780 " + std::to_string(n) + "/" + std::to_string(c.found);
    };

    int first = c.found / 2;  // a receiver
    desktop.Destroy(terminals[static_cast<std::size_t>(first)].frame);
    int ticks = 0;
    while (Title() != counting(receiving - 1) && ticks < c.found) {
      Ticks(1);
      ++ticks;
    }
    ASSERT_EQ(Title(), counting(receiving - 1));
    EXPECT_LE(ticks, 18);

    int before = first - (c.oddOnesLeftOut ? 2 : 1);
    desktop.Destroy(terminals[static_cast<std::size_t>(before)].frame);
    Ticks(18);
    EXPECT_EQ(Title(), counting(receiving - 2));
  }
}
