// The close command: its two refusals, and the frames it closes, in order,
// with the pauses, also when a terminal has gone, refuses or does not answer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

// 어쩌나, CRT에서밖에 안되는데~!
const std::string kWrongType =
    "\xBE\xEE\xC2\xBC\xB3\xAA, CRT\xBF\xA1\xBC\xAD\xB9\xDB\xBF\xA1 "
    "\xBE\xC8\xB5\xC7\xB4\xC2\xB5\xA5~!";
// 찾아진 윈도우가 하나도 없고만...
const std::string kNothingFound =
    "\xC3\xA3\xBE\xC6\xC1\xF8 \xC0\xA9\xB5\xB5\xBF\xEC\xB0\xA1 \xC7\xCF\xB3\xAA\xB5\xB5 "
    "\xBE\xF8\xB0\xED\xB8\xB8...";

constexpr UINT kLimitMs = 5000;
constexpr DWORD kHandlingMs = 30;  // how long a terminal takes for each message

class CloseTest : public AppFixture {
protected:
  // A terminal frame that closes on WM_CLOSE as its program does, with a view
  // or without one.
  SimDesktop::Terminal Terminal(bool withView = true) {
    SimDesktop::Terminal t =
        withView ? desktop.AddTerminal() : desktop.AddTerminal(SimDesktop::kCrtFrame, {});
    desktop.CloseOnWmClose(t.frame);
    desktop.SetSendDelay(t.frame, kHandlingMs);
    return t;
  }

  void FindThem() {
    Find();
    desktop.ClearEvents();
  }

  // One frame's pass: the errors of its WM_DESTROY send and of its WM_CLOSE,
  // sent when the WM_DESTROY was answered and posted when it was not.
  struct Pass {
    HWND frame;
    DWORD destroyError = 0;
    DWORD closeError = 0;
  };

  // The pause before each message, each send with its time limit.
  static Events Closing(const std::vector<Pass>& passes) {
    Events out;
    for (const Pass& p : passes) {
      out.push_back(SimEvent::Sleep(100));
      out.push_back(SimEvent::SendTimeout(p.frame, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG, kLimitMs,
                                          p.destroyError));
      out.push_back(SimEvent::Sleep(100));
      out.push_back(p.destroyError == 0
                        ? SimEvent::SendTimeout(p.frame, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kLimitMs,
                                                p.closeError)
                        : SimEvent::Post(p.frame, WM_CLOSE, 0, 0, p.closeError));
    }
    return out;
  }
};

TEST_F(CloseTest, RefusalsAreToldInAnApplicationMessageBoxAndSendNothing) {
  SimDesktop::Terminal listed = Terminal();
  HWND popup = desktop.AddWindow("#32770", "", SimDesktop::kOurThread);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool popupActive;
    std::string text;
  } cases[] = {
      {"no search yet", [] {}, false, kNothingFound},
      {"a search that found frames without views",
       [&] {
         desktop.Destroy(listed.view());
         ASSERT_EQ(Find(), Cp("하나도 없는데?"));
         desktop.ClearEvents();
       },
       true, kNothingFound},
      // The lists still hold a terminal from a search made before the type changed.
      {"another terminal type",
       [&] {
         listed = Terminal();
         ASSERT_EQ(Find(), FoundReport(1));
         sys.SendMessageA(Item(IDC_TERMINAL_TYPE), CB_SETCURSEL, 7, 0);  // no entry: -1
         sys.SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(IDC_TERMINAL_TYPE, CBN_SELCHANGE), 0);
       },
       false, kWrongType},
      {"another terminal type, a pop-up open", [] {}, true, kWrongType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    desktop.SetLastActivePopup(Dialog(), c.popupActive ? popup : Dialog());
    desktop.ClearEvents();

    Click(IDC_CLOSE_TARGETS);

    EXPECT_EQ(
        desktop.Events({SimEvent::kMessageBox, SimEvent::kSend, SimEvent::kPost, SimEvent::kSleep}),
        (Events{SimEvent::MessageBox(c.popupActive ? popup : Dialog(), c.text, "Quorlin",
                                     MB_OK | MB_ICONEXCLAMATION)}));
    EXPECT_TRUE(desktop.Sent(listed.frame).empty());
  }
}

// One pass for each view found, to the frame it was found in, in the order of
// the search: a pause of 100 ms before each message, WM_DESTROY then
// WM_CLOSE, one frame after the other, never waiting past the time limit; a
// WM_DESTROY that was not answered is followed by a posted WM_CLOSE. A frame
// without a view is no target; one that is no terminal frame by the time of
// its pass is passed over with its pauses.
TEST_F(CloseTest, FramesAreClosedInTurnWithAPauseBeforeEachMessage) {
  struct Case {
    const char* name;
    std::vector<bool> views;  // per frame, in the order of the search
    std::function<void(SimDesktop&, const std::vector<SimDesktop::Terminal>&)> after;  // the search
    struct Expected {
      int frame;  // its index
      DWORD destroyError = 0;
      DWORD closeError = 0;
    };
    std::vector<Expected> expected;
    std::vector<bool> closed;
    DWORD waitedMs;  // beyond the pauses and the handling
  } cases[] = {
      {"two frames with a view each", {true, true}, nullptr, {{0, 0}, {1, 0}}, {true, true}, 0},
      {"the first frame without a view",
       {false, true, true},
       nullptr,
       {{1, 0}, {2, 0}},
       {false, true, true},
       0},
      {"a frame without a view between two",
       {true, false, true},
       nullptr,
       {{0, 0}, {2, 0}},
       {true, false, true},
       0},
      {"a frame closed by hand",
       {true, true, true},
       [](SimDesktop& d, const std::vector<SimDesktop::Terminal>& t) { d.Destroy(t[1].frame); },
       {{0, 0}, {2, 0}},
       {true, true, true},
       0},
      // The handle now names a window of another program, which gets nothing.
      {"a frame's handle given to another program's window",
       {true, true, true},
       [](SimDesktop& d, const std::vector<SimDesktop::Terminal>& t) {
         d.Destroy(t[1].frame);
         d.ReuseHandle(t[1].frame, "Notepad");
       },
       {{0, 0}, {2, 0}},
       {true, false, true},
       0},
      {"a frame that refuses our messages",
       {true, true, true},
       [](SimDesktop& d, const std::vector<SimDesktop::Terminal>& t) {
         d.RefuseOurMessages(t[1].frame);
       },
       {{0, 0}, {1, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED}, {2, 0}},
       {true, false, true},
       0},
      // Given up after the limit; its WM_CLOSE waits in its queue.
      {"a terminal that stops answering",
       {true, true, true},
       [](SimDesktop& d, const std::vector<SimDesktop::Terminal>& t) { d.Stall(t[1].thread); },
       {{0, 0}, {1, ERROR_TIMEOUT}, {2, 0}},
       {true, false, true},
       kLimitMs},
      {"a terminal hung already",
       {true, true, true},
       [](SimDesktop& d, const std::vector<SimDesktop::Terminal>& t) { d.MarkHung(t[1].thread); },
       {{0, 0}, {1, ERROR_TIMEOUT}, {2, 0}},
       {true, false, true},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SimDesktop::Terminal> frames;
    for (bool v : c.views) frames.push_back(Terminal(v));
    FindThem();
    std::vector<HWND> views = Receivers();
    desktop.ClearEvents();
    if (c.after) c.after(desktop, frames);
    // A terminal closed before the command is passed over from then on; one
    // that the command closes is so once a look or a post finds it gone.
    std::vector<HWND> open;
    for (HWND v : views)
      if (desktop.Exists(v)) open.push_back(v);
    DWORD start = desktop.Now();

    Click(IDC_CLOSE_TARGETS);

    std::vector<Pass> expected;
    DWORD handling = 0;
    for (const auto& e : c.expected) {
      expected.push_back({frames[e.frame].frame, e.destroyError, e.closeError});
      if (e.destroyError == 0) handling += 2 * kHandlingMs;
    }
    EXPECT_EQ(desktop.Events({SimEvent::kSleep, SimEvent::kSend, SimEvent::kPost}),
              Closing(expected));
    EXPECT_EQ(desktop.Now() - start, 200 * c.expected.size() + handling + c.waitedMs);
    EXPECT_EQ(desktop.SendsThatNeverReturn(), 0u);
    for (std::size_t i = 0; i < frames.size(); ++i)
      EXPECT_EQ(desktop.Exists(frames[i].frame), !c.closed[i]) << "frame " << i;
    // The second frame gets nothing before the first has handled both.
    std::vector<SimSent> first = desktop.Sent(frames[c.expected[0].frame].frame);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].time - first[0].time, 100 + kHandlingMs);
    if (desktop.Sent(frames[c.expected[1].frame].frame).size() == 2) {
      std::vector<SimSent> second = desktop.Sent(frames[c.expected[1].frame].frame);
      EXPECT_EQ(second[0].time - first[1].time, 100 + kHandlingMs);
    }
    EXPECT_EQ(Receivers(), open);

    for (const SimDesktop::Terminal& t : frames) desktop.Destroy(t.frame);
  }
}

// A terminal busy past the time limit is given up, and handles its WM_DESTROY
// when it wakes, as the system delivers it late, then the posted WM_CLOSE,
// which closes it. One hung already never gets the refused WM_DESTROY; the
// WM_CLOSE still closes it.
TEST_F(CloseTest, ATerminalThatWasNotAnsweringHandlesBothWhenItWakes) {
  for (bool hungAlready : {false, true}) {
    SCOPED_TRACE(hungAlready ? "hung already" : "busy");
    SimDesktop::Terminal before = Terminal(), busy = Terminal(), after = Terminal();
    FindThem();
    if (hungAlready)
      desktop.MarkHung(busy.thread);
    else
      desktop.Stall(busy.thread);

    Click(IDC_CLOSE_TARGETS);

    EXPECT_FALSE(desktop.Exists(before.frame));
    EXPECT_FALSE(desktop.Exists(after.frame));
    EXPECT_TRUE(desktop.Sent(busy.frame).empty());
    EXPECT_EQ(desktop.Queued(busy.frame), (std::vector<SimMessage>{{WM_CLOSE, 0, 0}}));

    DWORD woke = desktop.Now();
    desktop.Stall(busy.thread, false);
    std::vector<SimSent> late = desktop.Sent(busy.frame);
    if (hungAlready) {
      EXPECT_TRUE(late.empty());
    } else {
      ASSERT_EQ(late.size(), 1u);
      EXPECT_EQ(late[0].msg, static_cast<UINT>(WM_DESTROY));
      EXPECT_EQ(late[0].time, woke);
    }
    EXPECT_TRUE(desktop.Exists(busy.frame));  // the WM_CLOSE is still to be taken
    desktop.Drain(busy.thread);
    EXPECT_FALSE(desktop.Exists(busy.frame));
    EXPECT_EQ(desktop.Received(busy.frame), (std::vector<SimMessage>{{WM_CLOSE, 0, 0}}));
  }
}

// While the first terminal handles its WM_DESTROY, another program sends the
// dialog a click of "&FIND", and a new terminal has opened meanwhile. The
// click does nothing while the close runs: no report, no search. The close
// goes on with the terminals it took, the new one gets nothing, and the list
// is still the one the close began with.
TEST_F(CloseTest, AFindThatArrivesDuringTheCloseStartsNothing) {
  SimDesktop::Terminal f1 = Terminal(), f2 = Terminal(), f3 = Terminal();
  FindThem();
  SimDesktop::Terminal opened;
  bool arrived = false;
  desktop.OnSend(f1.frame, [&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
    if (msg != WM_DESTROY || arrived) return 0;
    arrived = true;
    opened = Terminal();
    sys.SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(IDC_FIND, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Item(IDC_FIND)));
    return 0;
  });

  Click(IDC_CLOSE_TARGETS);

  ASSERT_TRUE(arrived);
  EXPECT_TRUE(desktop.MessageBoxes().empty());
  for (HWND frame : {f1.frame, f2.frame, f3.frame}) EXPECT_FALSE(desktop.Exists(frame));
  EXPECT_TRUE(desktop.Sent(opened.frame).empty());
  EXPECT_TRUE(desktop.Exists(opened.frame));
  EXPECT_EQ(Receivers(), (std::vector<HWND>{f1.view(), f2.view(), f3.view()}));
}

// The list outlives the close: a second click before a new search closes
// what the first left open, and sends nothing to the frames that are gone.
TEST_F(CloseTest, ASecondClickClosesWhatTheFirstLeftOpen) {
  SimDesktop::Terminal f1 = Terminal(), f2 = desktop.AddTerminal(), f3 = Terminal();
  FindThem();

  Click(IDC_CLOSE_TARGETS);
  EXPECT_EQ(desktop.Events(), Closing({{f1.frame}, {f2.frame}, {f3.frame}}));
  EXPECT_FALSE(desktop.Exists(f1.frame));
  EXPECT_TRUE(desktop.Exists(f2.frame));  // its program did not close it
  EXPECT_FALSE(desktop.Exists(f3.frame));
  desktop.ClearEvents();

  Click(IDC_CLOSE_TARGETS);
  EXPECT_EQ(desktop.Events(), Closing({{f2.frame}}));
  EXPECT_EQ(Receivers(), std::vector<HWND>{f2.view()});
  EXPECT_EQ(Title(), "Quorlin V.780 1/3");
}

}  // namespace
