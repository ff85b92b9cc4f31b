// The terminal types: PuTTY frames found and typed into beside a CRT terminal that gets nothing, a
// type of the user's own from the registry, PuTTYs that ask before they close all asked at once
// while Quorlin answers, and the registry's odd types passed over. A type is chosen as a user
// chooses it, in the menu's submenu "터미널 종류(&Y)", which searches at once with FIND's report.
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"
#include "harness_relay.h"
#include "texts.h"

namespace e2e {
namespace {

// The built-in types' places in the list, and the first of the user's own.
constexpr int kPuttyType = 1;
constexpr int kFirstOwnType = 3;

// A terminal that takes its input in its frame, as PuTTY does: a Unicode program, no views.
StandinOptions FrameTerminal(const char* frameClass, std::vector<std::string> extra = {}) {
  StandinOptions s;
  s.frameClass = frameClass;
  s.unicodeFrame = true;
  s.extra = std::move(extra);
  return s;
}

StandinOptions CrtTerminal() {
  StandinOptions s;
  s.views = {kView42};
  return s;
}

// The entries of the hidden list of types, in UTF-16 (Wine hands an ANSI caller another process's
// entry unconverted).
std::vector<std::wstring> ListedTypes(const Quorlin& q) {
  HWND list = q.Control(IDC_TERMINAL_TYPE);
  std::vector<std::wstring> labels;
  LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t entry[300] = {};
    if (SendMessageW(list, CB_GETLBTEXTLEN, i, 0) >= LRESULT(sizeof entry / sizeof *entry)) break;
    SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
    labels.push_back(entry);
  }
  return labels;
}

// Chooses the type at `index` in the submenu: its access letter opens it with the first type
// selected, Down moves to the next; the search's report follows at once.
void ChooseType(const Quorlin& q, int index, const char* report) {
  ASSERT_NO_FATAL_FAILURE(OpenMenu(q));
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q, 'Y', 2));
  for (int i = 0; i < index; ++i) PressKey(VK_DOWN);
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q, VK_RETURN, 0));
  HWND box = WaitForMessageBox(q.process.pid());
  ASSERT_TRUE(box) << "choosing a type showed no report";
  EXPECT_EQ(ReadMessageBox(box).text, report);
  PressOk(box);
  ASSERT_TRUE(WaitUntil([&] { return q.Focus() == q.Control(IDC_INPUT); }))
      << "the focus did not come back to the typing box";
  EXPECT_EQ(SendMessageA(q.Control(IDC_TERMINAL_TYPE), CB_GETCURSEL, 0, 0), index);
}

// Pastes what the clipboard holds and waits until every target has it and the paste has ended.
void PasteAndWait(const Quorlin& q, ExpectedLogs& logs) {
  ClickControl(q.dialog, IDC_PASTE);
  logs.Check();
  WaitForPasteEnd(q);
}

TEST_F(E2eTest, PuttyTypeFindsThePuttyFramesAloneAndRelaysToThemExactly) {
  Standin crt = StartStandin(CrtTerminal());
  Standin first = StartStandin(FrameTerminal(kPuttyFrame));
  Standin second = StartStandin(FrameTerminal(kPuttyFrame));
  ASSERT_TRUE(crt.frame && first.frame && second.frame);
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(ChooseType(q, kPuttyType, texts::kFound2));

  ExpectedLogs logs(InSearchOrder({&first, &second}));
  ASSERT_NO_FATAL_FAILURE(q.Activate());
  TypeUnicode(L"ls \uD55C");  // ls 한
  for (WORD key : {VK_UP, VK_F5, VK_RETURN}) PressKey(key);
  logs.Chars("ls \xC7\xD1");
  for (WORD key : {VK_UP, VK_F5, VK_RETURN}) logs.Key(key);
  PressMarker();
  logs.Marker();
  logs.Check();

  ASSERT_NO_FATAL_FAILURE(SetClipboardUnicodeText(L"echo \uC11C\uBC84\r"));  // echo 서버
  logs.Chars("echo \xBC\xAD\xB9\xF6\r");
  ASSERT_NO_FATAL_FAILURE(PasteAndWait(q, logs));
  ASSERT_NO_FATAL_FAILURE(SetClipboardUnicodeText(L"\U0001F600 ok"));  // 😀 ok
  logs.Character(L"\U0001F600", "??");
  logs.Chars(" ok");
  ASSERT_NO_FATAL_FAILURE(PasteAndWait(q, logs));
  PressMarker();
  logs.Marker();
  logs.Check();

  // Everything Quorlin relayed has reached the PuTTYs; whatever it had sent the CRT terminal
  // would have come before the test's own marker.
  EXPECT_EQ(crt.LogOncePostsHandled(), "");
}

TEST_F(E2eTest, TypeOfTheUsersOwnFromTheRegistryFindsItsFrames) {
  ASSERT_NO_FATAL_FAILURE(WriteTerminalTypeValue("mintty", REG_SZ, std::string("mintty") + '\0'));
  Standin mintty = StartStandin(FrameTerminal(kMinttyFrame));
  Standin putty = StartStandin(FrameTerminal(kPuttyFrame));
  ASSERT_TRUE(mintty.frame && putty.frame);
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  std::vector<std::wstring> listed = ListedTypes(q);
  ASSERT_EQ(listed.size(), size_t(kFirstOwnType + 1));
  EXPECT_EQ(listed[kFirstOwnType], L"mintty");
  ASSERT_NO_FATAL_FAILURE(ChooseType(q, kFirstOwnType, texts::kFound1));

  ExpectedLogs logs(InSearchOrder({&mintty}));
  ASSERT_NO_FATAL_FAILURE(q.Activate());
  TypeUnicode(L"uptime");
  PressMarker();
  logs.Chars("uptime");
  logs.Marker();
  logs.Check();
  EXPECT_EQ(putty.LogOncePostsHandled(), "");
}

// PuTTY asks "Are you sure you want to close this session?" before it closes. Each of three
// PuTTYs leaves its question open for 10 s: "&Close" asks all three within 1 s, waiting for no
// answer, and Quorlin goes on meanwhile: a character typed while they ask reaches all three (they
// take their messages while asking), and it answers another program until the first has closed.
TEST_F(E2eTest, CloseAsksEveryPuttyAtOnceAndQuorlinAnswersWhileTheyAsk) {
  constexpr DWORD kAskMs = 10000;
  std::vector<Standin> putties;
  for (int i = 0; i < 3; ++i) {
    StandinOptions options = FrameTerminal(kPuttyFrame, {"--log-ticks"});
    options.askOnCloseMs = kAskMs;
    putties.push_back(StartStandin(options));
    ASSERT_TRUE(putties.back().frame);
  }
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(ChooseType(q, kPuttyType, texts::kFound3));

  DWORD clicked = GetTickCount();
  ClickControl(q.dialog, IDC_CLOSE_TARGETS);
  TypeUnicode(L"y");
  const std::string expected = LogLine("frame", WM_CLOSE, 0, 0) + CharLines("frame", "y");
  auto lines = [](const Standin& s) {
    std::string joined;
    for (const std::string& line : ReadTimedLog(s).lines) joined += line;
    return joined;
  };
  auto anyClosed = [&] {
    for (const Standin& s : putties)
      if (!s.process.Running()) return true;
    return false;
  };
  EXPECT_TRUE(WaitUntil([&] {
    for (const Standin& s : putties)
      if (lines(s) != expected) return anyClosed();
    return true;
  })) << "the character typed after the click did not reach every PuTTY while it asked";
  EXPECT_FALSE(anyClosed()) << "a PuTTY closed before the character reached all three";
  // While the questions are open, until the first PuTTY has closed.
  int answers = 0;
  while (!anyClosed() && GetTickCount() - clicked < kAskMs + kTimeoutMs) {
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutA(q.dialog, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result))
        << "Quorlin did not answer within 1 s, " << GetTickCount() - clicked
        << " ms after the click";
    ++answers;
    Sleep(50);
  }
  EXPECT_GT(answers, 10);
  for (const Standin& s : putties) {
    SCOPED_TRACE("the stand-in logging to " + s.logPath);
    TimedLog log = ReadTimedLog(s);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], LogLine("frame", WM_CLOSE, 0, 0));
    EXPECT_LT(log.ticks[0] - clicked, 1000u) << "asked " << log.ticks[0] - clicked << " ms late";
  }
  for (const Standin& s : putties) EXPECT_TRUE(s.process.WaitForExit());
}

// Values that make no type are passed over without taking the place of one, and no more than
// twenty of the user's types are read: the list holds the built-in three and the first twenty of
// twenty-five good ones, sorted. The odd ones' names come first in the registry's order.
TEST_F(E2eTest, OddTypesInTheRegistryArePassedOverAndQuorlinStarts) {
  const std::string longClass(300, 'x');
  struct Odd {
    const char* label;
    DWORD type;
    std::string data;
  };
  const Odd odd[] = {
      {"bad binary", REG_BINARY, "mintty"},
      {"bad dword", REG_DWORD, Dword(1)},
      {"bad expand", REG_EXPAND_SZ, std::string("mintty") + '\0'},
      {"bad multi", REG_MULTI_SZ, std::string("mintty") + '\0' + '\0'},
      {"bad empty", REG_SZ, std::string(1, '\0')},
      {"bad nothing", REG_SZ, ""},
      {"bad long frame", REG_SZ, longClass + '\0'},
      {"bad long view", REG_SZ, "mintty;" + longClass + '\0'},
  };
  for (const Odd& o : odd) ASSERT_NO_FATAL_FAILURE(WriteTerminalTypeValue(o.label, o.type, o.data));
  std::vector<std::wstring> expected = {L"CRT", L"PuTTY", L"\uCF58\uC194"};
  for (int i = 1; i <= 25; ++i) {
    char label[8];
    snprintf(label, sizeof label, "t%02d", i);
    ASSERT_NO_FATAL_FAILURE(
        WriteTerminalTypeValue(label, REG_SZ, "mintty,frame" + std::to_string(i) + '\0'));
    if (i <= 20) expected.push_back(std::wstring(label, label + 3));
  }
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  EXPECT_EQ(ListedTypes(q), expected);
  EXPECT_EQ(SendMessageA(q.Control(IDC_TERMINAL_TYPE), CB_GETCURSEL, 0, 0), 0);
}

}  // namespace
}  // namespace e2e
