// The stand-in terminal itself, as the other tests rely on it: its windows, its log, its stalls.
#include "harness.h"

namespace e2e {
namespace {

StandinOptions WithViews(std::vector<std::string> views, std::vector<std::string> extra = {}) {
  StandinOptions s;
  s.views = std::move(views);
  s.extra = std::move(extra);
  return s;
}

TEST_F(E2eTest, StandinHasTheWindowsItIsTold) {
  StandinOptions options = WithViews({kView80u, kView42});
  options.frameClass = kSecureCrtSoftFrame;
  options.nested = kView42;
  options.show = "max";
  Standin s = StartStandin(options);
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
  Standin s = StartStandin(WithViews({kView42, kView80u}));
  HWND v0 = s.views.at(0), v1 = s.views.at(1);
  PostMessageA(v1, WM_KEYDOWN, VK_RETURN, 0x00180001);
  PostMessageA(v0, WM_CHAR, 0xC7, 0x00180001);  // 한, lead byte
  PostMessageA(v0, WM_CHAR, 0xD1, 0x00180001);  // 한, trail byte
  PostMessageA(v1, WM_KEYUP, VK_RETURN, 0xC0180001);
  std::string posted =
      LogLine("v1", WM_KEYDOWN, VK_RETURN, 0x00180001) + LogLine("v0", WM_CHAR, 0xC7, 0x00180001) +
      LogLine("v0", WM_CHAR, 0xD1, 0x00180001) + LogLine("v1", WM_KEYUP, VK_RETURN, 0xC0180001);
  EXPECT_EQ(s.LogOncePostsHandled(), posted);
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutA(s.frame, WM_DESTROY, 0, 0, SMTO_NORMAL, kTimeoutMs, &result));
  EXPECT_TRUE(SendMessageTimeoutA(s.frame, WM_CLOSE, 0, 0, SMTO_NORMAL, kTimeoutMs, &result));
  EXPECT_EQ(s.LogOncePostsHandled(),
            posted + LogLine("frame", WM_DESTROY, 0, 0) + LogLine("frame", WM_CLOSE, 0, 0));
  // Without --exit-on-close the terminal stays.
  EXPECT_TRUE(IsWindow(s.frame));
  EXPECT_TRUE(s.process.Running());
}

TEST_F(E2eTest, StandinExitsOnCloseWhenTold) {
  Standin s = StartStandin(WithViews({kView42}, {"--exit-on-close"}));
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutA(s.frame, WM_CLOSE, 0, 0, SMTO_NORMAL, kTimeoutMs, &result));
  EXPECT_TRUE(s.process.WaitForExit());
  EXPECT_EQ(s.Log(), LogLine("frame", WM_CLOSE, 0, 0));
}

TEST_F(E2eTest, StandinStallsWhenSentWhatItIsToldTo) {
  Standin hung = StartStandin(WithViews({kView42}, {"--stall", "close"}));
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutA(hung.frame, WM_DESTROY, 0, 0, SMTO_NORMAL, 2000, &result));
  EXPECT_FALSE(SendMessageTimeoutA(hung.frame, WM_CLOSE, 0, 0, SMTO_NORMAL, 300, &result));
  EXPECT_EQ(hung.Log(), LogLine("frame", WM_DESTROY, 0, 0) + LogLine("frame", WM_CLOSE, 0, 0));

  Standin slow = StartStandin(WithViews({kView42}, {"--stall", "sent", "--stall-ms", "300"}));
  DWORD start = GetTickCount();
  EXPECT_TRUE(
      SendMessageTimeoutA(slow.views.at(0), WM_CHAR, 'x', 0, SMTO_NORMAL, kTimeoutMs, &result));
  EXPECT_GE(GetTickCount() - start, 250u);
  // A posted message is no sent one.
  PostMessageA(slow.views.at(0), WM_CHAR, 'y', 0);
  EXPECT_EQ(slow.LogOncePostsHandled(),
            LogLine("v0", WM_CHAR, 'x', 0) + LogLine("v0", WM_CHAR, 'y', 0));
}

// What the window system makes of WM_CHAR bytes that another program posts one by one: it holds
// a lead byte and joins it with the next character the same thread posts, and converts the pair
// through code page 949. An ANSI view gets a valid pair back as its two bytes, a Unicode view as
// one UTF-16 unit; an invalid pair becomes the default character "?" and its second byte is gone.
struct JoinCase {
  const char* name;
  std::vector<BYTE> posted;
  std::string ansi;      // the bytes an ANSI view logs
  std::wstring unicode;  // the units a Unicode view logs
};

const JoinCase kJoins[] = {
    {"Ascii", {'a', '\r'}, "a\r", L"a\r"},
    {"DoubleByteCharacter", {0xC7, 0xD1}, "\xC7\xD1", L"\uD55C"},  // 한
    {"LeadByteAndCarriageReturn", {0xC7, '\r', 'a'}, "?a", L"?a"},
};

TEST_F(E2eTest, StandinLogsTheCharactersTheWindowSystemMakesOfPostedBytes) {
  Standin s = StartStandin(WithViews({kView42, kView80u}, {"--unicode"}));
  HWND ansi = s.views.at(0), unicode = s.views.at(1);
  ASSERT_FALSE(IsWindowUnicode(ansi));
  ASSERT_TRUE(IsWindowUnicode(unicode));
  std::string expected;
  for (const JoinCase& c : kJoins) {
    SCOPED_TRACE(c.name);
    for (HWND view : {ansi, unicode})
      for (BYTE b : c.posted) PostMessageA(view, WM_CHAR, b, 0x00180001);
    for (unsigned char b : c.ansi) expected += LogLine("v0", WM_CHAR, b, 0x00180001);
    for (wchar_t u : c.unicode) expected += LogLine("v1", WM_CHAR, u, 0x00180001);
    EXPECT_EQ(s.LogOncePostsHandled(), expected);
  }
}

// A frame without views, of a class of another terminal's, is the receiver itself: it logs what
// arrives as a view would, bytes in an ANSI frame, UTF-16 units in a Unicode one.
struct FrameCase {
  const char* name;
  const char* frameClass;
  bool unicode;
  std::string logged;  // what the posts below give, without the marker
};

const FrameCase kFrames[] = {
    {"AnsiPutty", kPuttyFrame, false,
     LogLine("frame", WM_CHAR, 0xC7, 0x00180001) + LogLine("frame", WM_CHAR, 0xD1, 0x00180001) +
         LogLine("frame", WM_CHAR, '?', 0x00180001) + LogLine("frame", WM_CHAR, '?', 0x00180001)},
    {"UnicodeKitty", "KiTTY", true,
     LogLine("frame", WM_CHAR, 0xD55C, 0x00180001) + LogLine("frame", WM_CHAR, 0xD83D, 0x00180001) +
         LogLine("frame", WM_CHAR, 0xDE00, 0x00180001)},
    {"UnicodeConsole", kConsoleFrame, true,
     LogLine("frame", WM_CHAR, 0xD55C, 0x00180001) + LogLine("frame", WM_CHAR, 0xD83D, 0x00180001) +
         LogLine("frame", WM_CHAR, 0xDE00, 0x00180001)},
};

TEST_F(E2eTest, StandinWithoutViewsReceivesInItsFrame) {
  for (const FrameCase& c : kFrames) {
    SCOPED_TRACE(c.name);
    StandinOptions options;
    options.frameClass = c.frameClass;
    options.unicodeFrame = c.unicode;
    Standin s = StartStandin(options);
    ASSERT_TRUE(s.frame);
    EXPECT_TRUE(s.views.empty());
    EXPECT_EQ(GetWindow(s.frame, GW_CHILD), nullptr);
    EXPECT_EQ(ClassOf(s.frame), c.frameClass);
    EXPECT_EQ(IsWindowUnicode(s.frame) != FALSE, c.unicode);
    // 한 as the Unicode unit that Quorlin posts, then 😀 as its two surrogates, then a key.
    for (WPARAM unit : {0xD55C, 0xD83D, 0xDE00}) PostMessageW(s.frame, WM_CHAR, unit, 0x00180001);
    PostMessageW(s.frame, WM_KEYDOWN, VK_UP, 0x00180001);
    PostMessageW(s.frame, WM_KEYUP, VK_UP, 0xC0180001);
    EXPECT_EQ(s.LogOncePostsHandled(), c.logged + LogLine("frame", WM_KEYDOWN, VK_UP, 0x00180001) +
                                           LogLine("frame", WM_KEYUP, VK_UP, 0xC0180001));
  }
}

// Told to ask before it closes, the stand-in logs the close, keeps its question open for its time
// while it goes on taking messages, sent and posted, and then closes and ends.
TEST_F(E2eTest, StandinAsksBeforeItClosesAndAnswersMeanwhile) {
  constexpr DWORD kAskMs = 1500;
  StandinOptions options;
  options.frameClass = kPuttyFrame;
  options.unicodeFrame = true;
  options.askOnCloseMs = kAskMs;
  Standin s = StartStandin(options);
  ASSERT_TRUE(s.frame);
  DWORD asked = GetTickCount();
  ASSERT_TRUE(PostMessageW(s.frame, WM_CLOSE, 0, 0));
  // Asked again while the question is open: logged, and nothing more.
  PostMessageW(s.frame, WM_CLOSE, 0, 0);
  PostMessageW(s.frame, WM_CHAR, 'y', 0x00180001);
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutW(s.frame, WM_NULL, 0, 0, SMTO_NORMAL, 500, &result))
      << "the stand-in did not answer while its question was open";
  EXPECT_EQ(s.LogOncePostsHandled(), LogLine("frame", WM_CLOSE, 0, 0) +
                                         LogLine("frame", WM_CLOSE, 0, 0) +
                                         LogLine("frame", WM_CHAR, 'y', 0x00180001));
  EXPECT_TRUE(IsWindow(s.frame));
  EXPECT_TRUE(s.process.WaitForExit());
  EXPECT_GE(GetTickCount() - asked, kAskMs - 50) << "the question did not stay open its time";
  EXPECT_FALSE(IsWindow(s.frame));
}

}  // namespace
}  // namespace e2e
