// Other programs that do not answer: a clipboard owner that never gives the
// text it promised, and a hung terminal that is minimised, hold up nothing of
// the window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "paste/clipboard_text.h"

namespace {

class HoldUpTest : public AppFixture {
protected:
  // n terminals found; the typing box holds a text of its own, the focus is
  // on "&Paste" as after a click, and the log is empty.
  void Targets(int n) {
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(n));
    sys.SetDlgItemTextA(Dialog(), IDC_INPUT, "keep");
    sys.SetFocus(Item(IDC_PASTE));
    desktop.ClearEvents();
    start = desktop.Now();
  }

  // A right-click on the title strip, and `id` chosen from the menu.
  void ChooseOnTitle(UINT_PTR id) { RightClick(Item(IDC_TITLE), id); }

  std::size_t PostsTo(HWND view) {
    std::size_t n = 0;
    for (const SimEvent& e : desktop.Events({SimEvent::kPost})) n += e.hwnd == view ? 1 : 0;
    return n;
  }
};

// "&Paste" while another program has promised the clipboard's text and does
// not give it: the clipboard is read from a thread of its own, and the window
// lives meanwhile (another program is answered within 50 ms). Escape, "&X"
// and the system's close act at once; otherwise the paste waits 5 s for the
// text and then gives up with its box, nothing sent. A text given within the
// 5 s is pasted whole. The thread left waiting keeps nothing once the owner
// answers or ends: the clipboard is closed and its copy freed, and a paste
// after it works.
TEST_F(HoldUpTest, AClipboardOwnerThatDoesNotRenderHoldsUpNothing) {
  enum Owner { kAnswersLate, kEnds };
  struct Case {
    const char* name;
    std::function<void(HoldUpTest&)> act;  // at 1 s; none: nothing is done
    DWORD answersAt;                       // the owner answers then; 0: not while it is waited for
    DWORD returnsAt;                       // when the paste is over, after the start
    std::string box;                       // empty for none
    int ended;                             // the dialog's result, 0 while it goes on
    Owner after;                           // what the owner does afterwards
  } cases[] = {
      {"never given", nullptr, 0, ClipboardRead::kGiveUpMs, kDataFailed, 0, kAnswersLate},
      {"owner gone at the end", nullptr, 0, ClipboardRead::kGiveUpMs, kDataFailed, 0, kEnds},
      {"given after 3 s", nullptr, 3000, 3000, "", 0, kAnswersLate},
      {"Escape", [](HoldUpTest& t) { t.desktop.PressKey(VK_ESCAPE); }, 0, 1000, "", 0, kEnds},
      {"&X", [](HoldUpTest& t) { t.Click(IDC_EXIT); }, 0, 1000, "", IDOK, kAnswersLate},
      {"system close", [](HoldUpTest& t) { t.desktop.SystemClose(t.Dialog()); }, 0, 1000, "",
       IDCANCEL, kEnds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop.OnMessageBox(nullptr);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Targets(2));
    HWND owner = desktop.AddWindow("ClipboardOwner");
    DWORD ownerThread = desktop.ThreadOf(owner);
    desktop.PromiseClipboardUnicodeText(owner, u"ab");
    desktop.MarkHung(ownerThread);
    char got[16] = {};
    std::size_t asked = desktop.SendFromAnotherProgram(Item(IDC_INPUT), WM_GETTEXT, sizeof got,
                                                       reinterpret_cast<LPARAM>(got), start + 700);
    std::size_t neverReturned = desktop.SendsThatNeverReturn();
    DWORD boxAt = 0;
    desktop.OnMessageBox([&](const SimEvent&) {
      boxAt = desktop.Now();
      return IDOK;
    });
    pending.clear();
    if (c.act) At(1000, [&] { c.act(*this); });
    if (c.answersAt != 0) At(c.answersAt, [&] { desktop.Stall(ownerThread, false); });
    ActMeanwhile();

    Click(IDC_PASTE);
    desktop.OnIdle(nullptr);

    if (c.box.empty()) {
      EXPECT_EQ(desktop.Now() - start, c.returnsAt);
      EXPECT_EQ(desktop.MessageBoxes(), Events());
    } else {
      EXPECT_EQ(boxAt - start, c.returnsAt);
      EXPECT_EQ(desktop.MessageBoxes(),
                (Events{SimEvent::MessageBox(Dialog(), c.box, "Quorlin", MB_OK)}));
    }
    SimAnswer answer = desktop.AnswerTo(asked);
    ASSERT_TRUE(answer.answered);
    EXPECT_LE(answer.answeredAt - answer.sentAt, 50u);
    EXPECT_STREQ(got, "keep");
    EXPECT_EQ(desktop.SendsThatNeverReturn(), neverReturned);
    EXPECT_EQ(dlg->IsEnded(), c.ended != 0);
    if (c.ended != 0) {
      EXPECT_EQ(dlg->ModalResult(), c.ended);
    }
    std::size_t posts = c.answersAt != 0 ? 2 : 0;
    for (HWND v : views) EXPECT_EQ(PostsTo(v), posts);
    EXPECT_EQ(desktop.OpenThreadHandles(), 0);
    if (c.ended == 0 && c.box.empty()) {
      EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
    }

    // The owner answers or ends after the paste has stopped waiting: what was
    // left waiting lets the clipboard and its copy go, and sends nothing.
    if (c.after == kEnds)
      desktop.Destroy(owner);
    else
      desktop.Stall(ownerThread, false);
    desktop.RunOwnThreads();
    EXPECT_FALSE(desktop.ClipboardOpen());
    EXPECT_EQ(desktop.GlobalLocks(), 0);
    EXPECT_EQ(desktop.LocalBlocks(), 0u);
    for (HWND v : views) EXPECT_EQ(PostsTo(v), posts);
    if (c.ended != 0) continue;

    desktop.SetClipboardText("z");
    desktop.ClearEvents();
    Click(IDC_PASTE);
    for (HWND v : views) EXPECT_EQ(PostsTo(v), 1u);
    EXPECT_EQ(desktop.MessageBoxes(), Events());
    EXPECT_FALSE(desktop.ClipboardOpen());
    EXPECT_EQ(desktop.LocalBlocks(), 0u);
  }
}

// Once the moment has passed while the clipboard is read, the window acts as
// while a paste goes out: what is typed is dropped, input that waited behind
// the click included, and the other buttons do nothing; the text given at
// last goes out alone. The owner is asked whether it answers before the
// clipboard is opened: while it does not, the clipboard is never held open
// for other programs, and each paste gives up after its 5 s.
TEST_F(HoldUpTest, WhileTheClipboardIsReadTheWindowActsAsDuringAPaste) {
  ASSERT_NO_FATAL_FAILURE(Targets(2));
  HWND owner = desktop.AddWindow("ClipboardOwner");
  DWORD ownerThread = desktop.ThreadOf(owner);
  desktop.PromiseClipboardUnicodeText(owner, u"ab");
  desktop.MarkHung(ownerThread);
  desktop.TypeChar('q');  // behind the click
  bool openWhileWaiting = false;
  At(1000, [&] {
    openWhileWaiting = desktop.ClipboardOpen();
    desktop.TypeChar('x');
    Click(IDC_FIND);
    Click(IDC_CLOSE_TARGETS);
  });
  At(2000, [&] { desktop.Stall(ownerThread, false); });
  ActMeanwhile();

  Click(IDC_PASTE);
  desktop.OnIdle(nullptr);
  RunQueue();

  EXPECT_FALSE(openWhileWaiting);
  EXPECT_EQ(
      desktop.Events({SimEvent::kSend, SimEvent::kMessageBox}),
      (Events{SimEvent::SendTimeout(owner, WM_NULL, 0, 0, SMTO_NORMAL, ClipboardRead::kGiveUpMs)}));
  std::vector<SimEvent> posts = desktop.Events({SimEvent::kPost});
  Events expected;
  for (char16_t unit : std::u16string(u"ab"))
    for (HWND v : views) expected.push_back(SimEvent::PostW(v, WM_CHAR, unit, kPress));
  EXPECT_EQ(posts, expected);
  EXPECT_EQ(desktop.WindowText(Item(IDC_INPUT)), "keep");

  // Two pastes while the owner takes no messages: neither opens the clipboard.
  desktop.PromiseClipboardUnicodeText(owner, u"cd");
  desktop.MarkHung(ownerThread);
  desktop.OnMessageBox([&](const SimEvent&) {
    openWhileWaiting = openWhileWaiting || desktop.ClipboardOpen();
    return IDOK;
  });
  desktop.ClearEvents();
  Click(IDC_PASTE);
  Click(IDC_PASTE);
  EXPECT_EQ(desktop.MessageBoxes(),
            (Events{SimEvent::MessageBox(Dialog(), kDataFailed, "Quorlin", MB_OK),
                    SimEvent::MessageBox(Dialog(), kDataFailed, "Quorlin", MB_OK)}));
  EXPECT_EQ(desktop.Events({SimEvent::kOpenClipboard}), Events());
  EXPECT_FALSE(openWhileWaiting);
  desktop.Destroy(owner);
  desktop.RunOwnThreads();
  EXPECT_FALSE(desktop.ClipboardOpen());
  EXPECT_EQ(desktop.LocalBlocks(), 0u);
  EXPECT_EQ(desktop.OpenThreadHandles(), 0);
  EXPECT_EQ(desktop.Events({SimEvent::kPost, SimEvent::kOpenClipboard}), Events());
}

// Tiling, bringing to front and flashing with a receiving terminal that is
// minimised and hung: nothing waits for it, and the window handles what comes
// next at once. Its flash comes when it wakes; the others flash at once.
TEST_F(HoldUpTest, ArrangingWithAHungMinimisedTerminalWaitsForNothing) {
  struct Case {
    const char* name;
    UINT_PTR item;
  } cases[] = {
      {"tile", ID_TILE},
      {"bring to front", ID_BRING_TO_FRONT},
      {"flash", ID_FLASH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Targets(3));
    desktop.SetShowState(terminals[1].frame, SW_SHOWMINIMIZED);
    desktop.MarkHung(terminals[1].thread);
    sys.SetFocus(Item(IDC_INPUT));
    std::size_t neverReturned = desktop.SendsThatNeverReturn();
    std::size_t flashed = desktop.Flashes().size();
    desktop.OnPopupMenu([&](const SimPopup&) { return c.item; });
    desktop.RightClick(Item(IDC_TITLE));
    desktop.TypeChar('a');

    RunQueue();

    EXPECT_EQ(desktop.SendsThatNeverReturn(), neverReturned);
    for (int i : {0, 2}) EXPECT_EQ(PostsTo(views[i]), 1u) << "terminal " << i;
    EXPECT_EQ(desktop.OpenThreadHandles(), 0);
    if (c.item != ID_FLASH) continue;
    std::vector<FLASHWINFO> flashes = desktop.Flashes();
    ASSERT_EQ(flashes.size(), flashed + 2);
    EXPECT_EQ(flashes[flashed].hwnd, terminals[0].frame);
    EXPECT_EQ(flashes[flashed + 1].hwnd, terminals[2].frame);
    desktop.Stall(terminals[1].thread, false);
    desktop.RunOwnThreads();
    flashes = desktop.Flashes();
    ASSERT_EQ(flashes.size(), flashed + 3);
    EXPECT_EQ(flashes[flashed + 2].hwnd, terminals[1].frame);
    EXPECT_EQ(flashes[flashed + 2].uCount, 3u);
  }
}

// The frames of one terminal thread flash from one thread of ours in search
// order; a hung thread's minimised frames hold up neither another thread's,
// whether of another program or of its own, nor frames that are not minimised.
// Without threads nothing flashes and nothing waits.
TEST_F(HoldUpTest, EachThreadsFramesFlashInOrderWhateverAnotherDoes) {
  std::vector<HWND> frames;
  for (bool sameProgram : {false, true}) {
    SCOPED_TRACE(sameProgram ? "two threads of one program" : "two programs");
    for (HWND f : frames) desktop.Destroy(f);
    frames.clear();
    desktop.FailCreateThread(false);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Targets(0));
    DWORD hung = desktop.NewThread();
    DWORD alive = desktop.NewThread(sameProgram ? desktop.ProcessOf(hung) : 0);
    for (DWORD thread : {hung, alive, hung, alive}) {
      frames.push_back(
          desktop.AddTerminal(SimDesktop::kCrtFrame, {SimDesktop::kView42}, thread).frame);
      if (thread == hung) desktop.SetShowState(frames.back(), SW_SHOWMINIMIZED);
    }
    Click(IDC_VISIBLE_ONLY);  // minimised frames are found too
    Click(IDC_FIND);
    desktop.MarkHung(hung);
    sys.SetFocus(Item(IDC_INPUT));
    desktop.ClearEvents();
    std::size_t flashed = desktop.Flashes().size();

    ChooseOnTitle(ID_FLASH);

    // Checked without stopping, so that the hung thread wakes whatever came.
    auto flashedNow = [&] {
      std::vector<HWND> out;
      std::vector<FLASHWINFO> flashes = desktop.Flashes();
      for (std::size_t i = flashed; i < flashes.size(); ++i) out.push_back(flashes[i].hwnd);
      return out;
    };
    EXPECT_EQ(flashedNow(), (std::vector<HWND>{frames[1], frames[3]}));
    desktop.Stall(hung, false);
    desktop.RunOwnThreads();
    EXPECT_EQ(flashedNow(), (std::vector<HWND>{frames[1], frames[3], frames[0], frames[2]}));
    EXPECT_EQ(desktop.SendsThatNeverReturn(), 0u);

    desktop.FailCreateThread(true);
    desktop.MarkHung(hung);
    ChooseOnTitle(ID_FLASH);
    EXPECT_EQ(desktop.Flashes().size(), flashed + 4);
    EXPECT_EQ(desktop.SendsThatNeverReturn(), 0u);
    EXPECT_EQ(desktop.OpenThreadHandles(), 0);
    EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
  }
}

}  // namespace
