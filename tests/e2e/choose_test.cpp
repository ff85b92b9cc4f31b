// Choosing the receiving stand-ins by their titles ("제목으로 고르기"), a group kept across a
// restart, and the paste with variables ("붙여넣기에 변수 쓰기"), also with a stand-in that ends
// while its preview is open, with stand-ins titled as real sessions are: the box typed into as a
// user does, what each stand-in then gets read from its log.
#include <stdio.h>

#include <string>
#include <vector>

#include "harness.h"
#include "harness_relay.h"
#include "texts.h"

namespace e2e {
namespace {

// 제목으로 고르기  (choose by title), the box's caption
constexpr char kChooseCaption[] = "\xC1\xA6\xB8\xF1\xC0\xB8\xB7\xCE \xB0\xED\xB8\xA3\xB1\xE2";
// 그룹으로 저장  (save as a group), the name box's caption
constexpr char kGroupCaption[] = "\xB1\xD7\xB7\xEC\xC0\xB8\xB7\xCE \xC0\xFA\xC0\xE5";
// 찾은 윈도우 3개 중 %d개  (%d of 3 windows found)
std::string CountOf3(int n) {
  return "\xC3\xA3\xC0\xBA \xC0\xA9\xB5\xB5\xBF\xEC 3\xB0\xB3 \xC1\xDF " + std::to_string(n) +
         "\xB0\xB3";
}

const char* const kTitles[] = {"web01", "web02", "db01"};

// 붙여넣기를 다 받지 못한 윈도우 1개\n닫힘 1개  (1 window did not get the whole paste; 1 closed)
constexpr char kOneClosedMissed[] =
    "\xBA\xD9\xBF\xA9\xB3\xD6\xB1\xE2\xB8\xA6 \xB4\xD9 \xB9\xDE\xC1\xF6 \xB8\xF8\xC7\xD1 "
    "\xC0\xA9\xB5\xB5\xBF\xEC 1\xB0\xB3\n\xB4\xDD\xC8\xFB 1\xB0\xB3";

// Presses OK on the box once its button stands where it shows: Wine lists a box about 300 ms
// before it is in place, and a click meanwhile meets the desktop.
void PressOkInPlace(HWND box) {
  HWND ok = GetDlgItem(box, IDOK);
  ASSERT_TRUE(ok != nullptr) << "the box has no OK button";
  RECT r;
  GetWindowRect(ok, &r);
  POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ASSERT_TRUE(WaitUntil([&] { return WindowFromPoint(centre) == ok; }))
      << "the button is not in place";
  PressOk(box);
}

struct FindBox {
  DWORD pid;
  std::string caption;
  HWND found;
};

BOOL CALLBACK FindBoxProc(HWND hwnd, LPARAM lp) {
  auto* f = reinterpret_cast<FindBox*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != f->pid || !IsWindowVisible(hwnd) || ClassOf(hwnd) != "#32770") return TRUE;
  if (TextOf(hwnd) != f->caption) return TRUE;
  f->found = hwnd;
  return FALSE;
}

class ChooseTest : public E2eTest {
protected:
  // Stand-ins titled "web01", "web02" and "db01", found by Quorlin.
  void StartThree() {
    for (const char* title : kTitles) {
      StandinOptions s;
      s.views = {kView42};
      s.extra = {"--title", title};
      standins_.push_back(StartStandin(s));
    }
    ASSERT_NO_FATAL_FAILURE(StartAgain());
  }

  void StartAgain() {
    q_ = StartQuorlin();
    ASSERT_TRUE(q_.dialog);
    ASSERT_NO_FATAL_FAILURE(FindTargets(q_, texts::kFound3));
    std::vector<const Standin*> all;
    for (const Standin& s : standins_) all.push_back(&s);
    targets_ = InSearchOrder(all);
  }

  // The box of Quorlin's with this caption, once it is shown; nullptr when none comes.
  HWND WaitForBox(const char* caption) {
    FindBox f = {q_.process.pid(), caption, nullptr};
    WaitUntil([&] {
      f.found = nullptr;
      EnumWindows(FindBoxProc, reinterpret_cast<LPARAM>(&f));
      return f.found != nullptr;
    });
    return f.found;
  }

  // "제목으로 고르기(&S)..." chosen from the menu by its access letter; the box, with the focus in
  // its pattern line.
  HWND OpenChooseBox() {
    OpenMenu(q_);
    PressKey('S');
    HWND box = WaitForBox(kChooseCaption);
    EXPECT_TRUE(box != nullptr) << "no box";
    if (box == nullptr) return nullptr;
    EXPECT_TRUE(WaitUntil([&] { return q_.Focus() == GetDlgItem(box, IDC_CHOOSE_PATTERN); }))
        << "the focus is not in the pattern line";
    WaitForMessageLoop(box);
    return box;
  }

  void TypePattern(HWND box, const std::wstring& pattern, const std::string& count) {
    TypeUnicode(pattern);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(GetDlgItem(box, IDC_CHOOSE_COUNT)) == count; }))
        << "the count reads " << TextOf(GetDlgItem(box, IDC_CHOOSE_COUNT));
  }

  void WaitGone(HWND box) {
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "the box stayed open";
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == q_.dialog; }))
        << "Quorlin is not active again";
    WaitForMessageLoop(q_.dialog);
  }

  // The targets whose titles start with "web".
  std::vector<Target> WebTargets() {
    std::vector<Target> web;
    for (const Target& t : targets_)
      if (TextOf(t.frame).rfind("web", 0) == 0) web.push_back(t);
    return web;
  }

  // Typed text and the marker reach the web stand-ins; db01 gets nothing at all.
  void ExpectOnlyWebReceive() {
    std::vector<Target> web = WebTargets();
    ASSERT_EQ(web.size(), 2u);
    ExpectedLogs logs(web);
    q_.Activate();
    TypeIntoBox(q_, "uptime", "uptime");
    logs.Chars("uptime");
    PressMarker();
    logs.Marker();
    logs.Check();
    for (const Target& t : targets_) {
      if (TextOf(t.frame) == "db01") {
        EXPECT_EQ(t.standin->LogOncePostsHandled(), "") << "db01";
      }
    }
  }

  std::vector<Standin> standins_;
  std::vector<Target> targets_;
  Quorlin q_;
};

// "web*" typed into the box counts the two web stand-ins as it is typed; Enter leaves db01 out,
// and typing then reaches the web stand-ins alone. Nothing typed into the box reached any.
TEST_F(ChooseTest, WebStarTypedIntoTheBoxLeavesDb01Out) {
  ASSERT_NO_FATAL_FAILURE(StartThree());
  HWND box = OpenChooseBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(TextOf(GetDlgItem(box, IDC_CHOOSE_COUNT)), CountOf3(3));
  EXPECT_FALSE(IsWindowEnabled(q_.dialog)) << "Quorlin takes no input while the box is open";
  TypePattern(box, L"web*", CountOf3(2));
  // The matching titles, one a line, in search order.
  std::vector<Target> web = WebTargets();
  ASSERT_EQ(web.size(), 2u);
  EXPECT_EQ(TextOf(GetDlgItem(box, IDC_CHOOSE_TITLES)),
            TextOf(web[0].frame) + "\r\n" + TextOf(web[1].frame));
  PressKey(VK_RETURN);
  ASSERT_NO_FATAL_FAILURE(WaitGone(box));
  EXPECT_TRUE(WaitUntil([&] { return TextOf(q_.dialog) == "Quorlin V.780 2/3"; }))
      << TextOf(q_.dialog);
  ExpectOnlyWebReceive();
}

// Escape changes nothing: all three still receive.
TEST_F(ChooseTest, EscapeInTheBoxChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartThree());
  HWND box = OpenChooseBox();
  ASSERT_TRUE(box);
  TypePattern(box, L"db*", CountOf3(1));
  PressKey(VK_ESCAPE);
  ASSERT_NO_FATAL_FAILURE(WaitGone(box));
  ExpectedLogs logs(targets_);
  q_.Activate();
  TypeIntoBox(q_, "w", "w");
  logs.Chars("w");
  PressMarker();
  logs.Marker();
  logs.Check();
}

// "web*" saved as the group "web" in the box is stored under the program's key; Quorlin started
// again lists it in "그룹", and choosing it leaves db01 out as "확인" did.
TEST_F(ChooseTest, AGroupSavedIsChosenFromTheMenuAfterARestart) {
  ASSERT_NO_FATAL_FAILURE(StartThree());
  HWND box = OpenChooseBox();
  ASSERT_TRUE(box);
  TypePattern(box, L"web*", CountOf3(2));
  PressWith(VK_MENU, 'G');
  HWND nameBox = WaitForBox(kGroupCaption);
  ASSERT_TRUE(nameBox) << "no box for the group's name";
  ASSERT_TRUE(WaitUntil([&] { return q_.Focus() == GetDlgItem(nameBox, IDC_GROUP_NAME); }));
  WaitForMessageLoop(nameBox);
  TypeUnicode(L"web");
  ASSERT_TRUE(WaitUntil([&] { return TextOf(GetDlgItem(nameBox, IDC_GROUP_NAME)) == "web"; }));
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(nameBox); }));
  ASSERT_TRUE(WaitUntil([&] { return q_.Focus() == GetDlgItem(box, IDC_CHOOSE_PATTERN); }));
  WaitForMessageLoop(box);
  PressKey(VK_ESCAPE);  // saving chose nothing; the box closes without a choice
  ASSERT_NO_FATAL_FAILURE(WaitGone(box));
  EXPECT_EQ(TextOf(q_.dialog), "Quorlin V.780");

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Delcamo\\QUORLIN\\Groups", 0,
                          KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  char data[16] = {};
  DWORD type = 0, size = sizeof data;
  EXPECT_EQ(RegQueryValueExA(key, "web", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::string(data, size), std::string("web*\0", 5));

  ClickControl(q_.dialog, IDC_EXIT);
  ASSERT_TRUE(q_.process.WaitForExit());
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  // "그룹(&R)", then its first item, the one group, as a user does with the keyboard.
  OpenMenu(q_);
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, 'R', 2));
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, VK_RETURN, 0));
  EXPECT_TRUE(WaitUntil([&] { return TextOf(q_.dialog) == "Quorlin V.780 2/3"; }))
      << TextOf(q_.dialog);
  ExpectOnlyWebReceive();
}

// With "붙여넣기에 변수 쓰기" on, "hostname node{n}" shows its box first; after "확인" each
// stand-in gets its own number, in search order; after "취소" nothing at all.
TEST_F(ChooseTest, APasteWithVariablesGivesEachItsNumber) {
  ASSERT_NO_FATAL_FAILURE(StartThree());
  OpenMenu(q_);
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, 'V', 0));
  RegValue stored = ReadSetting("PasteVariables");
  EXPECT_TRUE(stored.exists);
  EXPECT_EQ(stored.data, Dword(1));

  ASSERT_NO_FATAL_FAILURE(SetClipboardText("hostname node{n}"));
  ClickControl(q_.dialog, IDC_PASTE);
  HWND preview = WaitForMessageBox(q_.process.pid());
  ASSERT_TRUE(preview) << "no preview";
  MessageBoxInfo info = ReadMessageBox(preview);
  printf("preview: %s\n", info.text.c_str());
  EXPECT_NE(info.text.find("1  " + TextOf(targets_[0].frame) + ":  hostname node1"),
            std::string::npos);
  EXPECT_NE(info.text.find("3  " + TextOf(targets_[2].frame) + ":  hostname node3"),
            std::string::npos);
  ASSERT_NO_FATAL_FAILURE(PressOk(preview));
  for (size_t i = 0; i < targets_.size(); ++i) {
    const Target& t = targets_[i];
    ExpectLog(*t.standin, CharLines(t.view, "hostname node" + std::to_string(i + 1)));
  }

  ClickControl(q_.dialog, IDC_PASTE);
  preview = WaitForMessageBox(q_.process.pid());
  ASSERT_TRUE(preview) << "no preview";
  HWND cancel = GetDlgItem(preview, IDCANCEL);
  ASSERT_TRUE(cancel);
  RECT r;
  GetWindowRect(cancel, &r);
  ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(preview); }));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == q_.dialog; }));
  WaitForMessageLoop(q_.dialog);
  PressMarker();
  for (size_t i = 0; i < targets_.size(); ++i) {
    const Target& t = targets_[i];
    ExpectLog(*t.standin, CharLines(t.view, "hostname node" + std::to_string(i + 1)) +
                              KeyLines(t.view, kMarkerKey));
  }
}

// "echo {n} {title}" with three stand-ins, node-c, node-b and node-a in the menu's order: node-b's
// program ends while the preview is open, and once Quorlin's title counts it the user presses
// "확인". node-a gets the text the preview showed it, not node-b's; the closing box counts node-b.
TEST_F(ChooseTest, AStandinEndingDuringThePreviewTakesNoOtherStandinsText) {
  for (int i = 0; i < 3; ++i) {
    StandinOptions s;
    s.views = {kView42};
    standins_.push_back(StartStandin(s));
  }
  q_ = StartQuorlin();
  ASSERT_TRUE(q_.dialog);
  std::vector<const Standin*> all;
  for (const Standin& s : standins_) all.push_back(&s);
  targets_ = InSearchOrder(all);
  const char* const names[] = {"node-c", "node-b", "node-a"};
  for (size_t i = 0; i < targets_.size(); ++i)
    ASSERT_TRUE(SetWindowTextA(targets_[i].frame, names[i]));
  ASSERT_NO_FATAL_FAILURE(FindTargets(q_, texts::kFound3));
  for (size_t i = 0; i < targets_.size(); ++i) ASSERT_EQ(TextOf(targets_[i].frame), names[i]);
  OpenMenu(q_);
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, 'V', 0));

  ASSERT_NO_FATAL_FAILURE(SetClipboardText("echo {n} {title}\r"));
  ClickControl(q_.dialog, IDC_PASTE);
  HWND preview = WaitForMessageBox(q_.process.pid());
  ASSERT_TRUE(preview) << "no preview";
  std::string shown = ReadMessageBox(preview).text;
  for (const char* line :
       {"1  node-c:  echo 1 node-c", "2  node-b:  echo 2 node-b", "3  node-a:  echo 3 node-a"})
    EXPECT_NE(shown.find(line), std::string::npos) << shown;

  Standin& gone = standins_[static_cast<size_t>(targets_[1].standin - standins_.data())];
  gone.process.Kill();
  ASSERT_TRUE(gone.process.WaitForExit());
  EXPECT_TRUE(WaitUntil([&] { return TextOf(q_.dialog) == "Quorlin V.780 2/3"; }))
      << TextOf(q_.dialog);
  ASSERT_NO_FATAL_FAILURE(PressOkInPlace(preview));

  // The paste starts once Quorlin's thread is back from the box, which here can take about 2 s;
  // the waits for the logs and the box outlast it.
  ExpectLog(*targets_[0].standin, CharLines(targets_[0].view, "echo 1 node-c\r"));
  ExpectLog(*targets_[2].standin, CharLines(targets_[2].view, "echo 3 node-a\r"));
  HWND box = WaitForMessageBox(q_.process.pid());
  ASSERT_TRUE(box) << "no closing box";
  EXPECT_EQ(ReadMessageBox(box).text, kOneClosedMissed);
  ASSERT_NO_FATAL_FAILURE(PressOkInPlace(box));
  EXPECT_EQ(gone.Log(), "") << "node-b got something";
}

}  // namespace
}  // namespace e2e
