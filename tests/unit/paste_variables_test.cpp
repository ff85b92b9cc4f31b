// The paste with variables on the simulated desktop: each receiving terminal
// its own text, the preview before it goes out, and today's rules of the
// paste kept for texts of different lengths (order, lines, pacing, Escape).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"
#include "settings/settings.h"
#include "sim_text.h"
#include "terminals/terminal_classes.h"
#include "typing/keys.h"

namespace {

using Strings = std::vector<std::string>;

std::string Preview(int receivers, const Strings& lines) {
  std::string text = Cp("받는 윈도우 ") + std::to_string(receivers) +
                     Cp("개에 붙여넣을까요? 처음 세 윈도우가 받는 첫 줄:");
  for (const std::string& l : lines) text += "\n" + Cp(l);
  return text;
}

class PasteVariablesTest : public AppFixture {
public:
  // The setting as stored before Quorlin starts, then terminals of these
  // titles found; the log is empty.
  void Begin(bool variables, DWORD pause, const Strings& titles) {
    desktop.SetRegDword(HKEY_CURRENT_USER, kSettingKey, kPasteVariablesValue, variables ? 1 : 0);
    desktop.SetRegDword(HKEY_CURRENT_USER, kSettingKey, kPasteLinePauseValue, pause);
    ASSERT_NO_FATAL_FAILURE(AppFixture::Start());
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(static_cast<int>(titles.size())));
    for (std::size_t i = 0; i < titles.size(); ++i)
      sys.SetWindowTextA(terminals[i].frame, Cp(titles[i]).c_str());
    desktop.ClearEvents();
  }

  // Left out in the menu of terminals, as a user does.
  void LeaveOut(int terminal) {
    desktop.OnPopupMenu([terminal](const SimPopup&) {
      return static_cast<UINT_PTR>(ID_TERMINAL_FIRST + terminal);
    });
    desktop.RightClick(Dialog());
    RunQueue();
  }

  // The boxes shown, answered with `answer`.
  void Answer(int answer) {
    desktop.OnMessageBox([answer](const SimEvent&) { return answer; });
  }

  std::string Holds(HWND view) {
    std::string bytes;
    for (const SimMessage& m : desktop.Posted(view)) bytes += static_cast<char>(m.wParam);
    return bytes;
  }

  void ExpectNothingHeld() {
    EXPECT_FALSE(desktop.ClipboardOpen());
    EXPECT_EQ(desktop.LocalBlocks(), 0u);
    EXPECT_EQ(desktop.OpenThreadHandles(), 0);
  }
};

const Strings kServers = {"web01", "web02", "db01"};

// With the setting on and a token in the text, a box shows what the first
// three receivers will get, and on "확인" each gets its own text.
TEST_F(PasteVariablesTest, EachReceiverGetsItsOwnTextAfterThePreview) {
  ASSERT_NO_FATAL_FAILURE(Begin(true, 0, kServers));
  Answer(IDOK);
  desktop.SetClipboardText("hostname node{n}\r\nuname -n\r\n");
  Click(IDC_PASTE);
  std::vector<SimEvent> boxes = desktop.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], SimEvent::MessageBox(
                          Dialog(),
                          Preview(3, {"1  web01:  hostname node1", "2  web02:  hostname node2",
                                      "3  db01:  hostname node3"}),
                          "Quorlin", MB_OKCANCEL | MB_ICONQUESTION));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(desktop.Posted(views[i]),
              CharsOf("hostname node" + std::to_string(i + 1) + "\r\nuname -n\r\n"))
        << kServers[i];
  EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
  ExpectNothingHeld();
}

// "취소" sends nothing at all, and shows nothing more.
TEST_F(PasteVariablesTest, CancelInThePreviewSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(Begin(true, 0, kServers));
  Answer(IDCANCEL);
  desktop.SetClipboardText("hostname node{n}\r\n");
  Click(IDC_PASTE);
  EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
  for (HWND v : views) EXPECT_EQ(desktop.Posted(v), Messages());
  EXPECT_EQ(desktop.Events({SimEvent::kPost}), std::vector<SimEvent>());
  ExpectNothingHeld();
}

// Which texts go out, and whether a box asks first.
TEST_F(PasteVariablesTest, TheTextsThatGoOut) {
  struct Case {
    const char* name;
    bool variables;
    Strings titles;
    int leftOut;  // the terminal left out by hand, -1 for none
    std::string text;
    Strings preview;  // empty: no box
    Strings each;     // what each terminal holds, in search order
  } cases[] = {
      {"no token: as today, no box",
       true,
       kServers,
       -1,
       "ls {x}\r\n",
       {},
       {"ls {x}\r\n", "ls {x}\r\n", "ls {x}\r\n"}},
      {"the setting off: tokens go out as they are",
       false,
       kServers,
       -1,
       "echo {n} {title}",
       {},
       {"echo {n} {title}", "echo {n} {title}", "echo {n} {title}"}},
      {"titles with braces and Korean",
       true,
       {"{n}", "웹 {{서버}}", ""},
       -1,
       "[{title}] {{n}} {n}",
       {"1  {n}:  [{n}] {n}} 1", "2  웹 {{서버}}:  [웹 {{서버}}] {n}} 2", "3  :  [] {n}} 3"},
       {"[{n}] {n}} 1", "[웹 {{서버}}] {n}} 2", "[] {n}} 3"}},
      {"a terminal left out: places among the receivers",
       true,
       kServers,
       1,
       "{n}/{title}",
       {"1  web01:  1/web01", "2  db01:  2/db01"},
       {"1/web01", "", "2/db01"}},
      {"the first three of four in the box",
       true,
       {"a", "b", "c", "d"},
       -1,
       "{title}{n}\nsecond line",
       {"1  a:  a1", "2  b:  b2", "3  c:  c3"},
       {"a1\nsecond line", "b2\nsecond line", "c3\nsecond line", "d4\nsecond line"}},
      {"a long first line cut in the box",
       true,
       {"a"},
       -1,
       std::string(70, 'x') + "{n}",
       {"1  a:  " + std::string(60, 'x') + "…"},
       {std::string(70, 'x') + "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Begin(c.variables, 0, c.titles));
    if (c.leftOut >= 0) LeaveOut(c.leftOut);
    int receivers = static_cast<int>(c.titles.size()) - (c.leftOut >= 0 ? 1 : 0);
    desktop.ClearEvents();
    Answer(IDOK);
    desktop.SetClipboardText(Cp(c.text));
    Click(IDC_PASTE);
    std::vector<SimEvent> boxes = desktop.MessageBoxes();
    if (c.preview.empty()) {
      EXPECT_EQ(boxes.size(), 0u);
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(SimUtf8FromCp949(boxes[0].text), SimUtf8FromCp949(Preview(receivers, c.preview)));
    }
    for (std::size_t i = 0; i < c.each.size(); ++i)
      EXPECT_EQ(Holds(views[i]), Cp(c.each[i])) << "terminal " << i;
    ExpectNothingHeld();
  }
}

// Every view gets its next character before any gets the one after, and a
// view whose line has ended waits for the others to end theirs.
TEST_F(PasteVariablesTest, TextsOfDifferentLengthsGoOutInStepLineByLine) {
  ASSERT_NO_FATAL_FAILURE(Begin(true, 0, {"a", "bbb", "", "cc"}));
  Answer(IDOK);
  desktop.SetClipboardText("{title}!\r\n{n}\n\nend");
  Click(IDC_PASTE);
  // The order as a model of the rule: line by line, character by character,
  // view by view.
  Strings texts = {"a!\r\n1\n\nend", "bbb!\r\n2\n\nend", "!\r\n3\n\nend", "cc!\r\n4\n\nend"};
  std::vector<Strings> lines;
  for (const std::string& t : texts) {
    Strings l(1);
    for (std::size_t i = 0; i < t.size(); ++i) {
      l.back() += t[i];
      bool ends = t[i] == '\n' || (t[i] == '\r' && (i + 1 == t.size() || t[i + 1] != '\n'));
      if (ends && i + 1 < t.size()) l.emplace_back();
    }
    lines.push_back(l);
  }
  std::vector<std::pair<HWND, char>> expected;
  for (std::size_t line = 0; line < lines[0].size(); ++line) {
    std::size_t longest = 0;
    for (const Strings& l : lines) longest = std::max(longest, l[line].size());
    for (std::size_t k = 0; k < longest; ++k)
      for (std::size_t v = 0; v < views.size(); ++v)
        if (k < lines[v][line].size()) expected.push_back({views[v], lines[v][line][k]});
  }
  std::vector<std::pair<HWND, char>> posted;
  for (const SimEvent& e : desktop.Events({SimEvent::kPost}))
    posted.push_back({e.hwnd, static_cast<char>(e.wParam)});
  EXPECT_EQ(posted, expected);
  for (std::size_t v = 0; v < views.size(); ++v) EXPECT_EQ(Holds(views[v]), texts[v]);
}

// With a pause, each line is whole in every terminal before the pause, however
// long each terminal's line is.
TEST_F(PasteVariablesTest, PacingWaitsForTheLongestLine) {
  ASSERT_NO_FATAL_FAILURE(Begin(true, 200, {"a", "a much longer title", "bb"}));
  Answer(IDOK);
  desktop.SetClipboardText("cd {title}\r\nhostname n{n}\r\nexit");
  DWORD start = desktop.Now();
  Click(IDC_PASTE);
  // Each view's characters by the tick they went out at.
  std::map<HWND, std::map<DWORD, std::string>> byTick;
  for (const SimEvent& e : desktop.Events({SimEvent::kPost}))
    byTick[e.hwnd][e.time - start] += static_cast<char>(e.wParam);
  const Strings titles = {"a", "a much longer title", "bb"};
  for (std::size_t v = 0; v < views.size(); ++v) {
    std::map<DWORD, std::string> expected = {{0, "cd " + titles[v] + "\r\n"},
                                             {200, "hostname n" + std::to_string(v + 1) + "\r\n"},
                                             {400, "exit"}};
    EXPECT_EQ(byTick[views[v]], expected) << titles[v];
  }
  EXPECT_EQ(desktop.Now() - start, 400u);
}

// Escape between two characters leaves each terminal a whole beginning of its
// own text, all of them the same number of characters in, give or take the
// one of the step it came in; the box counts them as today.
TEST_F(PasteVariablesTest, EscapeLeavesEachAWholeBeginningOfItsOwnText) {
  ASSERT_NO_FATAL_FAILURE(Begin(true, 0, {"x", "한글 제목", "a longer title"}));
  // Queues of 10 taken at one message a millisecond: the paste lasts seconds.
  desktop.SetPostQuota(10);
  for (const SimDesktop::Terminal& t : terminals) desktop.SetDrainRate(t.thread, 1.0);
  Answer(IDOK);
  std::string body;
  for (int i = 0; i < 400; ++i) body += Cp("가a");
  desktop.SetClipboardText(Cp("{title}") + body);
  DWORD start = desktop.Now();
  bool pressed = false;
  desktop.OnIdle([&] {
    if (pressed || desktop.Now() - start < 600) return false;
    pressed = true;
    desktop.PressKey(VK_ESCAPE);
    return true;
  });
  Click(IDC_PASTE);
  desktop.OnIdle(nullptr);
  ASSERT_TRUE(pressed);
  for (const SimDesktop::Terminal& t : terminals)
    desktop.SetDrainRate(t.thread, SimDesktop::kDrainAtOnce);

  const Strings titles = {"x", "한글 제목", "a longer title"};
  std::vector<std::size_t> counts;
  for (std::size_t v = 0; v < views.size(); ++v) {
    std::string bytes = Holds(views[v]);
    std::string whole = Cp(titles[v]) + body;
    ASSERT_LT(bytes.size(), whole.size()) << "stopped before the end";
    EXPECT_EQ(bytes, whole.substr(0, bytes.size())) << titles[v];
    std::u16string units;
    ASSERT_TRUE(SimUtf16FromCp949(bytes, units)) << "whole characters only";
    counts.push_back(units.size());
  }
  for (std::size_t c : counts) {
    EXPECT_GT(c, 100u);
    EXPECT_LE(std::max(c, counts[0]) - std::min(c, counts[0]), 1u);
  }
  std::vector<SimEvent> boxes = desktop.MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u) << "the preview, then the count";
  EXPECT_EQ(boxes[1].text, Incomplete(3));
  ExpectNothingHeld();
}

// A terminal whose text was short enough to have gone out whole before the
// stop is not counted among those that did not get it whole.
TEST_F(PasteVariablesTest, AStopCountsOnlyTheTextsNotGoneOutWhole) {
  std::string longTitle(250, 't');
  ASSERT_NO_FATAL_FAILURE(Begin(true, 0, {longTitle, "x", longTitle}));
  desktop.SetPostQuota(10);
  for (const SimDesktop::Terminal& t : terminals) desktop.SetDrainRate(t.thread, 1.0);
  Answer(IDOK);
  desktop.SetClipboardText("{title}{title}");
  DWORD start = desktop.Now();
  bool pressed = false;
  desktop.OnIdle([&] {
    if (pressed || desktop.Now() - start < 300) return false;
    pressed = true;
    desktop.PressKey(VK_ESCAPE);
    return true;
  });
  Click(IDC_PASTE);
  desktop.OnIdle(nullptr);
  ASSERT_TRUE(pressed);
  for (const SimDesktop::Terminal& t : terminals)
    desktop.SetDrainRate(t.thread, SimDesktop::kDrainAtOnce);
  EXPECT_EQ(Holds(views[1]), "xx");
  EXPECT_LT(Holds(views[0]).size(), 500u);
  std::vector<SimEvent> boxes = desktop.MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, Incomplete(2));
}

// Typed input is never expanded.
TEST_F(PasteVariablesTest, TypingIsNeverExpanded) {
  ASSERT_NO_FATAL_FAILURE(Begin(true, 0, kServers));
  for (char c : std::string("{n}")) desktop.TypeChar(static_cast<BYTE>(c), Item(IDC_INPUT));
  RunQueue();
  for (HWND v : views) EXPECT_EQ(Holds(v), "{n}");
  EXPECT_EQ(desktop.MessageBoxes().size(), 0u);
}

}  // namespace
