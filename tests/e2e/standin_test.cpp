// The stand-in terminal itself, as the other tests rely on it: its windows, its log, its stalls.
#include "harness.h"

namespace e2e {
namespace {

StandinSpec Spec(std::vector<std::string> views, std::vector<std::string> extra = {}) {
  StandinSpec s;
  s.views = std::move(views);
  s.extra = std::move(extra);
  return s;
}

TEST_F(E2eTest, StandinHasTheWindowsItIsTold) {
  StandinSpec spec = Spec({kView80u, kView42});
  spec.frameClass = kSecureCrtSoftFrame;
  spec.nested = kView42;
  spec.show = "max";
  Standin s = StartStandin(spec);
  ASSERT_EQ(s.views.size(), 3u);
  EXPECT_EQ(ClassOf(s.frame), kSecureCrtSoftFrame);
  EXPECT_EQ(GetParent(s.frame), nullptr);
  EXPECT_TRUE(IsZoomed(s.frame));
  // Direct children in the order given, then the pane with the nested view.
  HWND first = GetWindow(s.frame, GW_CHILD);
  EXPECT_EQ(first, s.views[0]);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), s.views[1]);
  EXPECT_EQ(ClassOf(s.views[0]), kView80u);
  EXPECT_EQ(ClassOf(s.views[1]), kView42);
  HWND pane = GetParent(s.views[2]);
  EXPECT_NE(pane, s.frame);
  EXPECT_EQ(GetParent(pane), s.frame);
  EXPECT_EQ(ClassOf(s.views[2]), kView42);
}

// A double-byte character posted byte by byte is logged lead byte, then trail byte, as the ANSI
// window procedure gets it; the frame's sent WM_DESTROY and WM_CLOSE follow in order.
TEST_F(E2eTest, StandinLogsWhatArrivesInOrder) {
  Standin s = StartStandin(Spec({kView42, kView80u}));
  HWND v0 = s.views.at(0), v1 = s.views.at(1);
  PostMessageA(v1, WM_KEYDOWN, VK_RETURN, 0x00180001);
  PostMessageA(v0, WM_CHAR, 0xC7, 0x00180001);  // 한, lead byte
  PostMessageA(v0, WM_CHAR, 0xD1, 0x00180001);  // 한, trail byte
  PostMessageA(v1, WM_KEYUP, VK_RETURN, 0xC0180001);
  std::string posted =
      LogLine("v1", WM_KEYDOWN, VK_RETURN, 0x00180001) + LogLine("v0", WM_CHAR, 0xC7, 0x00180001) +
      LogLine("v0", WM_CHAR, 0xD1, 0x00180001) + LogLine("v1", WM_KEYUP, VK_RETURN, 0xC0180001);
  EXPECT_EQ(s.SettledLog(), posted);
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutA(s.frame, WM_DESTROY, 0, 0, SMTO_NORMAL, kTimeoutMs, &result));
  EXPECT_TRUE(SendMessageTimeoutA(s.frame, WM_CLOSE, 0, 0, SMTO_NORMAL, kTimeoutMs, &result));
  EXPECT_EQ(s.SettledLog(),
            posted + LogLine("frame", WM_DESTROY, 0, 0) + LogLine("frame", WM_CLOSE, 0, 0));
  // Without --exit-on-close the terminal stays.
  EXPECT_TRUE(IsWindow(s.frame));
  EXPECT_TRUE(s.process.Running());
}

TEST_F(E2eTest, StandinExitsOnCloseWhenTold) {
  Standin s = StartStandin(Spec({kView42}, {"--exit-on-close"}));
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutA(s.frame, WM_CLOSE, 0, 0, SMTO_NORMAL, kTimeoutMs, &result));
  EXPECT_TRUE(s.process.WaitForExit());
  EXPECT_EQ(s.Log(), LogLine("frame", WM_CLOSE, 0, 0));
}

TEST_F(E2eTest, StandinStallsWhenSentWhatItIsToldTo) {
  Standin hung = StartStandin(Spec({kView42}, {"--stall", "close"}));
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutA(hung.frame, WM_DESTROY, 0, 0, SMTO_NORMAL, 2000, &result));
  EXPECT_FALSE(SendMessageTimeoutA(hung.frame, WM_CLOSE, 0, 0, SMTO_NORMAL, 300, &result));
  EXPECT_EQ(hung.Log(), LogLine("frame", WM_DESTROY, 0, 0) + LogLine("frame", WM_CLOSE, 0, 0));

  Standin slow = StartStandin(Spec({kView42}, {"--stall", "sent", "--stall-ms", "300"}));
  DWORD start = GetTickCount();
  EXPECT_TRUE(
      SendMessageTimeoutA(slow.views.at(0), WM_CHAR, 'x', 0, SMTO_NORMAL, kTimeoutMs, &result));
  EXPECT_GE(GetTickCount() - start, 250u);
  // A posted message is no sent one.
  PostMessageA(slow.views.at(0), WM_CHAR, 'y', 0);
  EXPECT_EQ(slow.SettledLog(), LogLine("v0", WM_CHAR, 'x', 0) + LogLine("v0", WM_CHAR, 'y', 0));
}

}  // namespace
}  // namespace e2e
