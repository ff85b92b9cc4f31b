// Operations that meet a change on their way: a terminal that ends while the
// paste's preview is open or while held input goes out, a stalled thread
// given up when some of its views already have the whole text, a paste after
// one that was stopped, and many terminals closing at once. On the simulated
// desktop, driven through the dialog's messages.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"

namespace {

using Strings = std::vector<std::string>;

constexpr UINT_PTR kTitleTimer = 1;  // 50 ms a tick

// The paste's preview: "받는 윈도우 n개에 붙여넣을까요? 처음 세 윈도우가 받는
// 첫 줄:", then a line for each of the first three receivers.
std::string Preview(int receivers, const Strings& lines) {
  std::string text = Cp("받는 윈도우 ") + std::to_string(receivers) +
                     Cp("개에 붙여넣을까요? 처음 세 윈도우가 받는 첫 줄:");
  for (const std::string& l : lines) text += "\n" + l;
  return text;
}

class OperationsTest : public AppFixture {
public:
  void Type(const std::string& text) {
    for (char c : text) desktop.TypeChar(static_cast<BYTE>(c));
    RunQueue();
  }
  void Ticks(int n) { ASSERT_TRUE(desktop.FireTimer(Dialog(), kTitleTimer, n)); }

  // The bytes of the WM_CHAR posts that each window took, from the log.
  std::map<HWND, std::string> TakenPosts() {
    std::map<HWND, std::string> taken;
    for (const SimEvent& e : desktop.Events({SimEvent::kPost}))
      if (e.error == 0 && e.msg == WM_CHAR) taken[e.hwnd] += static_cast<char>(e.wParam);
    return taken;
  }
};

// The preview names each receiver's own text; the user reads it for a second,
// during which node-b ends (or its view's handle goes to a window of another
// program) and the title's ticks count it closed. On "확인" each of the others
// gets the text the preview showed it, node-b's handle nothing, and the
// closing box counts node-b as closed.
TEST_F(OperationsTest, ATerminalEndingDuringThePreviewTakesNoOtherTerminalsText) {
  struct Case {
    const char* name;
    bool handleReused;
  } cases[] = {{"its program ends", false}, {"its view's handle given to another program", true}};
  bool variablesOn = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(3));
    const Strings titles = {"node-c", "node-b", "node-a"};
    for (std::size_t i = 0; i < titles.size(); ++i)
      sys.SetWindowTextA(terminals[i].frame, titles[i].c_str());
    ASSERT_EQ(Items()[0], "[x] node-c");
    ASSERT_EQ(Items()[2], "[x] node-a");
    if (!variablesOn) Choose(ID_PASTE_VARIABLES);
    variablesOn = true;
    desktop.SetClipboardText("echo {n} {title}\r");
    desktop.ClearEvents();
    desktop.OnMessageBox([this, &c](const SimEvent& box) {
      if (box.value == static_cast<DWORD>(MB_OKCANCEL | MB_ICONQUESTION)) {
        desktop.Destroy(terminals[1].frame);
        if (c.handleReused) {
          EXPECT_EQ(desktop.ReuseHandle(views[1], "Edit"), views[1]);
        }
        desktop.FireTimer(Dialog(), kTitleTimer, 20);
      }
      return IDOK;
    });

    Click(IDC_PASTE);

    std::vector<SimEvent> boxes = desktop.MessageBoxes();
    ASSERT_GE(boxes.size(), 1u) << "no preview";
    EXPECT_EQ(SimUtf8FromCp949(boxes[0].text),
              SimUtf8FromCp949(Preview(3, {"1  node-c:  echo 1 node-c", "2  node-b:  echo 2 node-b",
                                           "3  node-a:  echo 3 node-a"})));
    EXPECT_EQ(desktop.Posted(views[0]), CharsOf("echo 1 node-c\r"))
        << "node-c got " << BytesOf(desktop.Posted(views[0]));
    EXPECT_EQ(desktop.Posted(views[2]), CharsOf("echo 3 node-a\r"))
        << "node-a got " << BytesOf(desktop.Posted(views[2]));
    EXPECT_EQ(TakenPosts().count(views[1]), 0u) << "node-b took " << TakenPosts()[views[1]];
    ASSERT_EQ(boxes.size(), 2u) << "no closing box after the preview";
    EXPECT_EQ(boxes[1].text, Incomplete(1, 1));
    desktop.OnMessageBox(nullptr);
    if (c.handleReused) desktop.Destroy(views[1]);
  }
}

// Typed input held behind two full queues; one terminal ends before the tick
// that delivers what is held, and the other still gets all of it, in order,
// wherever the one that ended stands in the list.
TEST_F(OperationsTest, HeldInputReachesTheOtherTerminalWholeWhenOneEnds) {
  for (int ends : {0, 1}) {
    SCOPED_TRACE(ends == 0 ? "the first ends" : "the second ends");
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
    int stays = 1 - ends;
    desktop.SetPostQuota(2);
    for (const SimDesktop::Terminal& t : terminals) desktop.Stall(t.thread);
    Type("abcd");
    ASSERT_EQ(BytesOf(desktop.Posted(views[stays])), "ab") << "c and d are held";

    desktop.Destroy(terminals[ends].frame);
    desktop.Stall(terminals[stays].thread, false);
    desktop.Drain(terminals[stays].thread);
    Ticks(1);
    desktop.Drain(terminals[stays].thread);
    EXPECT_EQ(BytesOf(desktop.Received(views[stays])), "abcd");
    desktop.SetPostQuota(SimDesktop::kDefaultPostQuota);
  }
}

// Two terminals of one program share its thread, whose queue takes nothing:
// the first terminal's view gets the whole text "abc" into the queue, the
// second's last character does not fit. When the thread is given up after
// the 2 s bound, only the second counts as having missed the text.
TEST_F(OperationsTest, AGivenUpThreadsViewThatHadTheWholeTextIsNotCounted) {
  DWORD shared = desktop.NewThread();
  for (int i = 0; i < 2; ++i) {
    HWND frame = desktop.AddWindow(SimDesktop::kCrtFrame, "", shared);
    HWND view = desktop.AddChild(frame, SimDesktop::kView42);
    terminals.push_back({frame, {view}, shared});
    views.push_back(view);
  }
  ASSERT_EQ(Find(), FoundReport(2));
  desktop.Stall(shared);
  desktop.SetPostQuota(5);  // a b for both, then c for the first only
  desktop.SetClipboardText("abc");
  desktop.ClearEvents();

  Click(IDC_PASTE);

  ASSERT_EQ(desktop.Queued(views[0]), CharsOf("abc"));
  ASSERT_EQ(desktop.Queued(views[1]), CharsOf("ab"));
  EXPECT_EQ(desktop.MessageBoxes(),
            (Events{SimEvent::MessageBox(Dialog(), Incomplete(1, 0, 0, 1), "Quorlin", MB_OK)}));
  desktop.Stall(shared, false);
}

// A paste stopped with Escape part way; the next paste cannot get a thread to
// read the clipboard on and reads it on the dialog's own: it still pastes.
TEST_F(OperationsTest, APasteAfterAStoppedOneWithoutAThreadStillPastes) {
  ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
  // Queues of 10 taken at one message a millisecond: the paste lasts seconds.
  desktop.SetPostQuota(10);
  for (const SimDesktop::Terminal& t : terminals) desktop.SetDrainRate(t.thread, 1.0);
  desktop.SetClipboardText(std::string(2000, 'x'));
  DWORD start = desktop.Now();
  bool pressed = false;
  desktop.OnIdle([&] {
    if (pressed || desktop.Now() - start < 400) return false;
    pressed = true;
    desktop.PressKey(VK_ESCAPE);
    return true;
  });
  Click(IDC_PASTE);
  desktop.OnIdle(nullptr);
  ASSERT_TRUE(pressed);
  ASSERT_EQ(desktop.MessageBoxes().size(), 1u) << "the stopped paste's count";
  ASSERT_EQ(desktop.MessageBoxes()[0].text, Incomplete(2));
  for (const SimDesktop::Terminal& t : terminals)
    desktop.SetDrainRate(t.thread, SimDesktop::kDrainAtOnce);
  desktop.SetPostQuota(SimDesktop::kDefaultPostQuota);

  desktop.FailCreateThread(true);
  desktop.SetClipboardText("ls\r\n");
  desktop.ClearEvents();
  Click(IDC_PASTE);

  std::map<HWND, std::string> taken = TakenPosts();
  for (HWND v : views) EXPECT_EQ(taken[v], "ls\r\n");
}

// 72 receivers, of which 71 close at once with nothing typed: the title counts
// them within 0.9 s, 18 ticks, wherever the look stands in its round and
// whichever one stays.
TEST_F(OperationsTest, ManyClosingAtOnceAreCountedWithinEighteenTicks) {
  struct Case {
    int ticksBefore;  // where the look stands in its round
    int stays;
  } cases[] = {{0, 71}, {7, 0}, {13, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stays);
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(72));
    Ticks(c.ticksBefore);
    for (int i = 0; i < 72; ++i)
      if (i != c.stays) desktop.Destroy(terminals[static_cast<std::size_t>(i)].frame);
    Ticks(18);
    EXPECT_EQ(Title(), "Quorlin V.780 1/72");
  }
}

}  // namespace
