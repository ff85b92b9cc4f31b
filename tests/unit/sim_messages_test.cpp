// Posted and sent messages on the simulated desktop: the queue quota and its
// draining, failures, the joining of lead bytes through the code page for ANSI
// and Unicode windows, sends that stall and are delivered late, and what posts
// and empty peeks cost our thread. The rules: platform/sim/sim_posting.cpp,
// sim_sending.cpp and sim_pump.cpp.
#include <gtest/gtest.h>

#include <vector>

#include "sim_desktop.h"
#include "sim_win.h"
#include "winsys.h"

namespace {

constexpr LPARAM kPress = 0x00180001;
using Messages = std::vector<SimMessage>;

SimMessage Char(WPARAM c, LPARAM lParam = kPress) { return {WM_CHAR, c, lParam}; }

class SimMessages : public ::testing::Test {
protected:
  SimDesktop desktop;
  WinSys& sys = desktop;
};

TEST_F(SimMessages, QuotaIsPerThreadAndDrainingFreesIt) {
  DWORD shared = desktop.NewThread();
  HWND a = desktop.AddWindow("A", "", shared);
  HWND b = desktop.AddWindow("B", "", shared);
  SimDesktop::Terminal other = desktop.AddTerminal();
  desktop.SetPostQuota(3);

  EXPECT_TRUE(sys.PostMessageA(a, WM_KEYDOWN, 1, kPress));
  EXPECT_TRUE(sys.PostMessageA(b, WM_KEYDOWN, 2, kPress));
  EXPECT_TRUE(sys.PostMessageA(a, WM_KEYDOWN, 3, kPress));
  desktop.SetLastError(0);
  EXPECT_FALSE(sys.PostMessageA(b, WM_KEYDOWN, 4, kPress));
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
  EXPECT_TRUE(sys.PostMessageA(other.view(), WM_KEYDOWN, 5, kPress));  // another thread

  EXPECT_EQ(desktop.Drain(shared, 2), 2u);
  EXPECT_EQ(desktop.Received(a), (Messages{{WM_KEYDOWN, 1, kPress}}));
  EXPECT_EQ(desktop.Received(b), (Messages{{WM_KEYDOWN, 2, kPress}}));
  EXPECT_EQ(desktop.Queued(a), (Messages{{WM_KEYDOWN, 3, kPress}}));
  EXPECT_TRUE(sys.PostMessageA(b, WM_KEYDOWN, 6, kPress));
  EXPECT_EQ(desktop.Posted(b), (Messages{{WM_KEYDOWN, 2, kPress}, {WM_KEYDOWN, 6, kPress}}));

  // The refused post is in the log with its error, between the others.
  std::vector<SimEvent> posts = desktop.Events({SimEvent::kPost});
  ASSERT_EQ(posts.size(), 6u);
  EXPECT_EQ(posts[3], SimEvent::Post(b, WM_KEYDOWN, 4, kPress, ERROR_NOT_ENOUGH_QUOTA));
}

TEST_F(SimMessages, ThreadsDrainAtTheirRateAsVirtualTimePasses) {
  SimDesktop::Terminal t = desktop.AddTerminal();
  for (WPARAM i = 0; i < 10; ++i) sys.PostMessageA(t.view(), WM_CHAR, 'a', kPress);

  desktop.SetDrainRate(t.thread, 0.5);
  sys.Sleep(1);
  EXPECT_EQ(desktop.Received(t.view()).size(), 0u);  // half a message is none
  sys.Sleep(1);
  EXPECT_EQ(desktop.Received(t.view()).size(), 1u);
  sys.Sleep(6);
  EXPECT_EQ(desktop.Received(t.view()).size(), 4u);

  desktop.Stall(t.thread);
  sys.Sleep(1000);
  EXPECT_EQ(desktop.Drain(t.thread), 0u);
  EXPECT_EQ(desktop.QueueLength(t.thread), 6u);

  desktop.Stall(t.thread, false);
  desktop.Advance(100);
  EXPECT_EQ(desktop.QueueLength(t.thread), 0u);
  // An idle thread saves nothing up for later.
  for (int i = 0; i < 3; ++i) sys.PostMessageA(t.view(), WM_CHAR, 'b', kPress);
  EXPECT_EQ(desktop.QueueLength(t.thread), 3u);
  desktop.Advance(2);
  EXPECT_EQ(desktop.QueueLength(t.thread), 2u);

  // A thread that keeps up never fills its quota.
  desktop.SetPostQuota(1);
  desktop.SetDrainRate(t.thread, SimDesktop::kDrainAtOnce);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(sys.PostMessageA(t.view(), WM_CHAR, 'c', kPress));
  EXPECT_EQ(desktop.Received(t.view()).size(), 18u);
}

TEST_F(SimMessages, PostsToGoneAndRefusingWindowsFail) {
  SimDesktop::Terminal gone = desktop.AddTerminal();
  SimDesktop::Terminal elevated = desktop.AddTerminal();
  desktop.SetPostQuota(1);
  ASSERT_TRUE(sys.PostMessageA(gone.view(), WM_CHAR, 'x', kPress));
  desktop.Destroy(gone.frame);
  desktop.RefuseOurMessages(elevated.frame);

  EXPECT_FALSE(sys.IsWindow(gone.frame));
  EXPECT_FALSE(sys.IsWindow(gone.view()));          // children go with their frame
  EXPECT_EQ(desktop.QueueLength(gone.thread), 0u);  // its waiting message was dropped
  EXPECT_TRUE(sys.IsWindow(elevated.view()));

  struct Case {
    HWND hwnd;
    DWORD error;
  } cases[] = {{gone.view(), ERROR_INVALID_WINDOW_HANDLE},
               {gone.frame, ERROR_INVALID_WINDOW_HANDLE},
               {elevated.view(), ERROR_ACCESS_DENIED},
               {elevated.frame, ERROR_ACCESS_DENIED}};
  for (const Case& c : cases) {
    desktop.SetLastError(0);
    EXPECT_FALSE(sys.PostMessageA(c.hwnd, WM_KEYDOWN, VK_TAB, kPress));
    EXPECT_EQ(sys.GetLastError(), c.error);
    DWORD_PTR result = 0;
    desktop.SetLastError(0);
    EXPECT_FALSE(sys.SendMessageTimeoutA(c.hwnd, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
    EXPECT_EQ(sys.GetLastError(), c.error);
  }
  EXPECT_TRUE(desktop.Received(elevated.view()).empty());
  EXPECT_TRUE(desktop.Sent(elevated.frame).empty());
}

// Windows and Wine hold a posted lead byte and join it with the next WM_CHAR
// the thread posts, to whatever window that goes.
TEST_F(SimMessages, LeadBytePostedToEachViewInTurnGarblesBoth) {
  SimDesktop::Terminal t1 = desktop.AddTerminal();
  SimDesktop::Terminal t2 = desktop.AddTerminal();
  // "한글a" (C7 D1, B1 DB, 61), each byte to every view before the next byte.
  for (BYTE b : {0xC7, 0xD1, 0xB1, 0xDB, 0x61}) {
    EXPECT_TRUE(sys.PostMessageA(t1.view(), WM_CHAR, b, kPress));
    EXPECT_TRUE(sys.PostMessageA(t2.view(), WM_CHAR, b, kPress));
  }
  desktop.DrainAll();
  EXPECT_EQ(desktop.Received(t1.view()), (Messages{Char(0x61)}));
  EXPECT_EQ(desktop.Received(t2.view()),
            (Messages{Char(0xC7), Char(0xC7), Char(0xD1), Char(0xD1), Char(0xB1), Char(0xB1),
                      Char(0xDB), Char(0xDB), Char(0x61)}));
}

TEST_F(SimMessages, LeadAndTrailPostedTogetherArriveWhole) {
  SimDesktop::Terminal t1 = desktop.AddTerminal();
  SimDesktop::Terminal t2 = desktop.AddTerminal();
  desktop.SetPostQuota(1);
  for (HWND view : {t1.view(), t2.view()}) {
    EXPECT_TRUE(sys.PostMessageA(view, WM_CHAR, 0xC7, kPress));
    EXPECT_EQ(desktop.HeldLeadByte(), 0xC7);
    EXPECT_TRUE(sys.PostMessageA(view, WM_CHAR, 0xD1, 0x00110001));
    EXPECT_EQ(desktop.HeldLeadByte(), 0);
  }
  // One queue entry each: the pair took one place of the quota of one.
  EXPECT_EQ(desktop.QueueLength(t1.thread), 1u);
  desktop.DrainAll();
  // Read as an ANSI window reads it: two messages, lead byte first, both with
  // the second post's lParam.
  for (HWND view : {t1.view(), t2.view()})
    EXPECT_EQ(desktop.Received(view), (Messages{Char(0xC7, 0x00110001), Char(0xD1, 0x00110001)}));
}

TEST_F(SimMessages, HeldLeadByteGoesWithTheNextCharacterWhereverItGoes) {
  SimDesktop::Terminal full = desktop.AddTerminal();
  SimDesktop::Terminal t = desktop.AddTerminal();
  SimDesktop::Terminal gone = desktop.AddTerminal();
  desktop.Destroy(gone.frame);
  desktop.SetPostQuota(1);
  sys.PostMessageA(full.view(), WM_KEYDOWN, VK_TAB, kPress);

  // A refused second post loses both bytes.
  EXPECT_TRUE(sys.PostMessageA(t.view(), WM_CHAR, 0xB1, kPress));
  desktop.SetLastError(0);
  EXPECT_FALSE(sys.PostMessageA(full.view(), WM_CHAR, 0xDB, kPress));
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
  EXPECT_EQ(desktop.HeldLeadByte(), 0);
  EXPECT_TRUE(sys.PostMessageA(t.view(), WM_CHAR, 'a', kPress));
  desktop.Drain(t.thread);
  EXPECT_EQ(desktop.Received(t.view()), (Messages{Char('a')}));

  // The lead is held before the window is looked at, even for a gone window;
  // messages other than WM_CHAR leave it waiting.
  EXPECT_TRUE(sys.PostMessageA(gone.view(), WM_CHAR, 0xC7, kPress));
  EXPECT_TRUE(sys.PostMessageA(t.view(), WM_KEYDOWN, VK_RETURN, kPress));
  desktop.Drain(t.thread);
  EXPECT_TRUE(sys.PostMessageA(t.view(), WM_CHAR, 0xD1, kPress));
  desktop.Drain(t.thread);
  EXPECT_EQ(desktop.Received(t.view()),
            (Messages{Char('a'), {WM_KEYDOWN, VK_RETURN, kPress}, Char(0xC7), Char(0xD1)}));
}

// The held lead byte and the next character are converted through code page
// 949 as one: an ANSI window reads a double-byte character back as its two
// bytes, a Unicode window as one UTF-16 unit; a pair that is no character is
// the default character "?", and the byte after the lead is gone with it.
TEST_F(SimMessages, AJoinedPairIsConvertedThroughTheCodePage) {
  struct Case {
    const char* name;
    std::vector<BYTE> posted;
    Messages ansi, unicode;
  } cases[] = {
      {"ASCII", {'a', '\r'}, {Char('a'), Char('\r')}, {Char('a'), Char('\r')}},
      {"a double-byte character", {0xC7, 0xD1}, {Char(0xC7), Char(0xD1)}, {Char(0xD55C)}},  // 한
      {"a lead byte and a carriage return",
       {0xC7, '\r', '\n', 'a'},
       {Char('?'), Char('\n'), Char('a')},
       {Char('?'), Char('\n'), Char('a')}},
      {"a lead byte and a digit", {0xB1, '1'}, {Char('?')}, {Char('?')}},
      {"a lead byte and a lead byte", {0xC7, 0xC7}, {Char(0xC7), Char(0xC7)}, {Char(0xD53C)}},
  };
  SimDesktop::Terminal t =
      desktop.AddTerminal(SimDesktop::kCrtFrame, {SimDesktop::kView42, SimDesktop::kView80u});
  HWND ansi = t.views[0], unicode = t.views[1];
  ASSERT_FALSE(desktop.IsUnicode(ansi));
  ASSERT_TRUE(desktop.IsUnicode(unicode));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Messages before[] = {desktop.Received(ansi), desktop.Received(unicode)};
    for (HWND view : {ansi, unicode})
      for (BYTE b : c.posted) EXPECT_TRUE(sys.PostMessageA(view, WM_CHAR, b, kPress));
    EXPECT_EQ(desktop.Queued(ansi), c.ansi);
    desktop.Drain(t.thread);
    Messages got[] = {desktop.Received(ansi), desktop.Received(unicode)};
    EXPECT_EQ(Messages(got[0].begin() + before[0].size(), got[0].end()), c.ansi);
    EXPECT_EQ(Messages(got[1].begin() + before[1].size(), got[1].end()), c.unicode);
  }
}

TEST_F(SimMessages, MultiByteToWideCharConvertsCodePage949) {
  WCHAR wide[8] = {};
  // 한a: two units.
  EXPECT_EQ(sys.MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "\xC7\xD1\x61", 3, nullptr, 0),
            2);
  EXPECT_EQ(sys.MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "\xC7\xD1\x61", 3, wide, 8), 2);
  EXPECT_EQ(wide[0], u'\uD55C');
  EXPECT_EQ(wide[1], u'a');
  // A lead byte that its next byte does not complete.
  desktop.SetLastError(0);
  EXPECT_EQ(sys.MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "\xC7\r", 2, nullptr, 0), 0);
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(sys.MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "\xC7", 1, nullptr, 0), 0);
  // Without the flag the pair is one "?", as the window system's join makes it.
  EXPECT_EQ(sys.MultiByteToWideChar(CP_ACP, 0, "\xC7\ra", 3, wide, 8), 2);
  EXPECT_EQ(wide[0], u'?');
  EXPECT_EQ(wide[1], u'a');
  // Too small a buffer.
  desktop.SetLastError(0);
  EXPECT_EQ(sys.MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2), 0);
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

// A post can fail once for a reason of its own and succeed again after; a
// posted WM_CLOSE closes a window that closes on it, when its thread takes it.
TEST_F(SimMessages, APostFailsOnceWhenToldAndAPostedCloseCloses) {
  SimDesktop::Terminal t = desktop.AddTerminal();
  desktop.FailOnePost(t.view(), 1, ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_TRUE(sys.PostMessageA(t.view(), WM_CHAR, 0xC7, kPress));  // held: no post to it yet
  EXPECT_TRUE(sys.PostMessageA(t.view(), WM_CHAR, 0xD1, kPress));
  desktop.SetLastError(0);
  EXPECT_FALSE(sys.PostMessageA(t.view(), WM_CHAR, 'a', kPress));
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_TRUE(sys.PostMessageA(t.view(), WM_CHAR, 'b', kPress));
  EXPECT_EQ(desktop.Queued(t.view()), (Messages{Char(0xC7), Char(0xD1), Char('b')}));

  desktop.CloseOnWmClose(t.frame);
  EXPECT_TRUE(sys.PostMessageA(t.frame, WM_CLOSE, 0, 0));
  EXPECT_TRUE(sys.IsWindow(t.frame));
  desktop.Drain(t.thread);
  EXPECT_FALSE(sys.IsWindow(t.frame));
  EXPECT_EQ(desktop.Received(t.view()), (Messages{Char(0xC7), Char(0xD1), Char('b')}));
}

TEST_F(SimMessages, SendsToAResponsiveTerminalAreHandledInOrder) {
  SimDesktop::Terminal t = desktop.AddTerminal();
  desktop.CloseOnWmClose(t.frame);
  desktop.SetSendDelay(t.frame, 30);
  DWORD start = desktop.Now();

  DWORD_PTR result = 99;
  EXPECT_TRUE(sys.SendMessageTimeoutA(t.frame, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
  EXPECT_EQ(result, 0u);
  EXPECT_TRUE(sys.IsWindow(t.frame));  // WM_DESTROY alone destroys nothing
  sys.Sleep(100);
  EXPECT_TRUE(sys.SendMessageTimeoutA(t.frame, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
  EXPECT_FALSE(sys.IsWindow(t.frame));
  EXPECT_FALSE(sys.IsWindow(t.view()));

  std::vector<SimSent> sent = desktop.Sent(t.frame);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].msg, static_cast<UINT>(WM_DESTROY));
  EXPECT_EQ(sent[0].time, start);
  EXPECT_EQ(sent[1].msg, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(sent[1].time, start + 30 + 100);
  EXPECT_EQ(desktop.Now(), start + 30 + 100 + 30);

  // A send to the gone frame fails at once.
  desktop.SetLastError(0);
  EXPECT_EQ(sys.SendMessageA(t.frame, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(desktop.Now(), start + 160);

  EXPECT_EQ(desktop.Events({SimEvent::kSleep, SimEvent::kSend}),
            (std::vector<SimEvent>{
                SimEvent::SendTimeout(t.frame, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG, 5000),
                SimEvent::Sleep(100),
                SimEvent::SendTimeout(t.frame, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000),
                SimEvent::Send(t.frame, WM_CLOSE, 0, 0, ERROR_INVALID_WINDOW_HANDLE)}));
}

TEST_F(SimMessages, SendsToAStalledTerminalTimeOutThenGiveUpOnceItIsHung) {
  SimDesktop::Terminal stalled = desktop.AddTerminal();
  SimDesktop::Terminal slow = desktop.AddTerminal();
  desktop.Stall(stalled.thread);
  DWORD start = desktop.Now();
  DWORD_PTR result = 0;

  desktop.SetLastError(0);
  EXPECT_FALSE(
      sys.SendMessageTimeoutA(stalled.frame, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_EQ(desktop.Now(), start + 5000);
  EXPECT_TRUE(desktop.IsHung(stalled.thread));  // five seconds without answering

  EXPECT_FALSE(
      sys.SendMessageTimeoutA(stalled.frame, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
  EXPECT_EQ(desktop.Now(), start + 5000);  // given up at once
  EXPECT_FALSE(sys.SendMessageTimeoutA(stalled.frame, WM_CLOSE, 0, 0, SMTO_NORMAL, 200, &result));
  EXPECT_EQ(desktop.Now(), start + 5200);  // without the flag it waits out the limit
  EXPECT_TRUE(desktop.Sent(stalled.frame).empty());

  // A send with no limit to a stalled thread would never return.
  EXPECT_EQ(sys.SendMessageA(stalled.frame, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(desktop.SendsThatNeverReturn(), 1u);

  // A terminal slower than the limit handles the message, but too late.
  desktop.SetSendDelay(slow.frame, 6000);
  EXPECT_FALSE(
      sys.SendMessageTimeoutA(slow.frame, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
  EXPECT_EQ(desktop.Sent(slow.frame).size(), 1u);
  EXPECT_EQ(desktop.Now(), start + 10200);

  SimDesktop::Terminal hung = desktop.AddTerminal();
  desktop.MarkHung(hung.thread);
  EXPECT_FALSE(
      sys.SendMessageTimeoutA(hung.frame, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
  EXPECT_EQ(desktop.Now(), start + 10200);
}

// A send that timed out on a stalled thread is still delivered: the thread
// handles it when it wakes, before anything posted to it. A send refused at
// once, to a thread already hung, never arrives.
TEST_F(SimMessages, ASendThatTimedOutIsHandledWhenTheThreadWakes) {
  SimDesktop::Terminal t = desktop.AddTerminal();
  std::vector<UINT> handled;
  desktop.OnSend(t.frame, [&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
    handled.push_back(msg);
    return 0;
  });
  desktop.Stall(t.thread);
  DWORD_PTR result = 0;
  EXPECT_FALSE(sys.SendMessageTimeoutA(t.frame, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
  EXPECT_TRUE(desktop.IsHung(t.thread));
  EXPECT_FALSE(sys.SendMessageTimeoutA(t.frame, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
  EXPECT_TRUE(sys.PostMessageA(t.frame, WM_CLOSE, 1, 0));
  EXPECT_FALSE(sys.SendMessageTimeoutA(t.frame, WM_USER, 0, 0, SMTO_NORMAL, 100, &result));
  EXPECT_TRUE(handled.empty());
  EXPECT_TRUE(desktop.Sent(t.frame).empty());

  DWORD woke = desktop.Now();
  desktop.Stall(t.thread, false);
  EXPECT_EQ(handled, (std::vector<UINT>{WM_DESTROY, WM_USER}));
  std::vector<SimSent> sent = desktop.Sent(t.frame);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].time, woke);
  EXPECT_TRUE(desktop.Received(t.frame).empty());  // the posted WM_CLOSE comes after
  desktop.Drain(t.thread);
  EXPECT_EQ(desktop.Received(t.frame), (Messages{{WM_CLOSE, 1, 0}}));
  // Once only.
  desktop.Stall(t.thread);
  desktop.Stall(t.thread, false);
  EXPECT_EQ(handled.size(), 2u);
}

TEST_F(SimMessages, SendHookAnswersAndMayActOnTheDesktop) {
  SimDesktop::Terminal t = desktop.AddTerminal();
  HWND seen = nullptr;
  desktop.OnSend(t.frame, [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
    seen = hwnd;
    if (msg == WM_CLOSE) desktop.Destroy(t.view());
    return static_cast<LRESULT>(wParam + 1);
  });
  EXPECT_EQ(sys.SendMessageA(t.frame, WM_USER, 41, 0), 42);
  EXPECT_EQ(seen, t.frame);
  sys.SendMessageA(t.frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(sys.IsWindow(t.frame));
  EXPECT_FALSE(sys.IsWindow(t.view()));
}

}  // namespace

namespace {

// A post's cost is the receiver's: the clock moves by it, whether the post is taken or
// refused, and other threads drain meanwhile; a lead byte held for the next character is no
// post yet and costs nothing.
TEST_F(SimMessages, APostCostsOurThreadWhatItsReceiverCosts) {
  SimDesktop::Terminal costly = desktop.AddTerminal(), free = desktop.AddTerminal();
  desktop.SetPostCost(costly.view(), 3);
  desktop.SetDrainRate(free.thread, 1.0);
  DWORD start = desktop.Now();

  sys.PostMessageA(free.view(), WM_CHAR, 'a', kPress);
  EXPECT_EQ(desktop.Now(), start);
  sys.PostMessageA(costly.view(), WM_CHAR, 'b', kPress);
  EXPECT_EQ(desktop.Now(), start + 3);
  EXPECT_EQ(desktop.Received(free.view()), (Messages{Char('a')}));
  sys.PostMessageA(costly.view(), WM_CHAR, 0xC7, kPress);
  EXPECT_EQ(desktop.Now(), start + 3);
  sys.PostMessageA(costly.view(), WM_CHAR, 0xD1, kPress);
  EXPECT_EQ(desktop.Now(), start + 6);
  desktop.SetPostQuota(2);
  EXPECT_FALSE(sys.PostMessageA(costly.view(), WM_CHAR, 'c', kPress));
  EXPECT_EQ(desktop.Now(), start + 9);
}

// Only a peek that finds nothing loses the turn; a look at the queue's status costs nothing.
TEST_F(SimMessages, APeekThatFindsNothingLosesOurTurn) {
  HWND own = desktop.AddWindow("Own", "", SimDesktop::kOurThread);
  desktop.SetLostTurn(7);
  DWORD start = desktop.Now();
  MSG msg;

  EXPECT_EQ(sys.GetQueueStatus(QS_ALLINPUT), 0u);
  EXPECT_EQ(desktop.Now(), start);
  EXPECT_FALSE(sys.PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(desktop.Now(), start + 7);
  sys.PostMessageA(own, WM_USER, 0, 0);
  EXPECT_TRUE(sys.PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(desktop.Now(), start + 7);
}

}  // namespace
