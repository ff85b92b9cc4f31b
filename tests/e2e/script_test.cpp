// Quorlin run from a script: "/paste FILE" with a pattern, variables, a pause, against stand-ins
// titled as servers are; the run's report in the output it was given, its exit status, and no
// window left. A wrong command line and a missing file end at once with status 2; a stand-in
// closed during the run ends it with 1; Escape with 3.
#include <fstream>

#include "harness.h"
#include "harness_relay.h"

namespace e2e {
namespace {

// The report's lines as the run writes them, in code page 949: 찾은 윈도우 %d개, 고른 윈도우 %d개
// (%d windows found, %d chosen), 다 받은 윈도우 %d개 (windows that got the whole text: %d).
std::string FoundChosen(int found, int chosen) {
  return "\xC3\xA3\xC0\xBA \xC0\xA9\xB5\xB5\xBF\xEC " + std::to_string(found) +
         "\xB0\xB3, \xB0\xED\xB8\xA5 \xC0\xA9\xB5\xB5\xBF\xEC " + std::to_string(chosen) +
         "\xB0\xB3\r\n";
}
std::string GotAll(int n) {
  return "\xB4\xD9 \xB9\xDE\xC0\xBA \xC0\xA9\xB5\xB5\xBF\xEC " + std::to_string(n) + "\xB0\xB3\r\n";
}
// 붙여넣기를 다 받지 못한 윈도우 1개 / 닫힘 1개: the paste's closing box's words, a line each.
const std::string kMissedOneClosed =
    "\xBA\xD9\xBF\xA9\xB3\xD6\xB1\xE2\xB8\xA6 \xB4\xD9 \xB9\xDE\xC1\xF6 \xB8\xF8\xC7\xD1 "
    "\xC0\xA9\xB5\xB5\xBF\xEC 1\xB0\xB3\r\n\xB4\xDD\xC8\xFB 1\xB0\xB3\r\n";
// 사용자가 멈췄습니다  (stopped by the user)
const std::string kStopped =
    "\xBB\xE7\xBF\xEB\xC0\xDA\xB0\xA1 \xB8\xD8\xC3\xE8\xBD\xC0\xB4\xCF\xB4\xD9\r\n";
// 알 수 없는 옵션: /bogus  (unknown option: /bogus), then the usage: 사용법: ...
const std::string kUnknownBogus = "\xBE\xCB \xBC\xF6 \xBE\xF8\xB4\xC2 \xBF\xC9\xBC\xC7: /bogus\r\n";
const std::string kUsageStart = "\xBB\xE7\xBF\xEB\xB9\xFD: Quorlin.exe (/paste ";

class ScriptTest : public E2eTest {
protected:
  void SetUp() override {
    E2eTest::SetUp();
    dir_ = NewScratchDir();
  }

  // Stand-ins with these titles, each with one view.
  void StartStandins(std::initializer_list<const char*> titles) {
    for (const char* title : titles) {
      StandinOptions s;
      s.views = {kView42};
      s.extra = {"--title", title, "--exit-on-close"};
      standins_.push_back(StartStandin(s));
    }
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + "\\" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Quorlin run with `args`; its output is read by Output once it has ended.
  void Run(const std::string& args) { run_ = StartQuorlinWith(args, dir_ + "\\out.txt"); }
  // The run's exit status once it has ended, and no window of it left.
  DWORD Ended(DWORD timeoutMs = kTimeoutMs) {
    EXPECT_TRUE(run_.WaitForExit(timeoutMs)) << "the run did not end";
    EXPECT_EQ(FindQuorlinDialog(run_.pid()), nullptr);
    return run_.ExitCode();
  }
  std::string Output() { return ReadWholeFile(dir_ + "\\out.txt"); }

  std::string dir_;
  std::vector<Standin> standins_;
  Process run_;
};

// Both web terminals get the file exactly, its LF line ends as CR LF; db01 nothing; status 0.
TEST_F(ScriptTest, ThePatternChoosesAndBothWebTerminalsGetTheFileExactly) {
  ASSERT_NO_FATAL_FAILURE(StartStandins({"web01", "web02", "db01"}));
  std::string file = WriteFile("cmds.txt", "uptime\ndf -h\r\necho \xC7\xD1\n");
  Run("/choose web* /paste " + Quote(file));
  EXPECT_EQ(Ended(), 0u);
  EXPECT_EQ(Output(), FoundChosen(3, 2) + GotAll(2));
  for (int i = 0; i < 2; ++i)
    ExpectLog(standins_[i], CharLines("v0", "uptime\r\ndf -h\r\necho \xC7\xD1\r\n"));
  EXPECT_TRUE(standins_[2].WaitForPostsHandled());
  EXPECT_EQ(standins_[2].LogOncePostsHandled(), "");
}

// {n} is each terminal's place among the chosen, in the order of the search.
TEST_F(ScriptTest, VariablesGiveEachTerminalItsOwnText) {
  ASSERT_NO_FATAL_FAILURE(StartStandins({"node-a", "node-b"}));
  std::string file = WriteFile("v.txt",
                               "\xEF\xBB\xBF"
                               "echo {n} {title}\n");
  Run("/paste " + Quote(file) + " /variables");
  EXPECT_EQ(Ended(), 0u);
  std::vector<const Standin*> all = {&standins_[0], &standins_[1]};
  std::vector<Target> order = InSearchOrder(all);
  ASSERT_EQ(order.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const Standin& s = *order[i].standin;
    std::string title = &s == &standins_[0] ? "node-a" : "node-b";
    ExpectLog(s, CharLines("v0", "echo " + std::to_string(i + 1) + " " + title + "\r\n"));
  }
}

// A stand-in closed after the first line of a paced run misses the rest: status 1 and its line.
TEST_F(ScriptTest, AStandinClosedDuringAPacedRunEndsWithStatusOne) {
  ASSERT_NO_FATAL_FAILURE(StartStandins({"a", "b"}));
  std::string file = WriteFile("p.txt", "one\ntwo\nthree\n");
  Run("/paste " + Quote(file) + " /pause 1500");
  ASSERT_TRUE(
      WaitUntil([&] { return standins_[1].Log().size() >= CharLines("v0", "one\r\n").size(); }));
  PostMessageA(standins_[1].frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(standins_[1].process.WaitForExit());
  EXPECT_EQ(Ended(), 1u);
  EXPECT_EQ(Output(), FoundChosen(2, 2) + GotAll(1) + kMissedOneClosed);
  ExpectLog(standins_[0], CharLines("v0", "one\r\ntwo\r\nthree\r\n"));
}

// "/command NAME": the stored two-line command to every stand-in, exactly as stored; a name that
// is not stored ends with status 2, said, and nothing goes out.
TEST_F(ScriptTest, AStoredCommandFromTheCommandLine) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Delcamo\\QUORLIN\\Commands", 0, nullptr,
                            0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const wchar_t text[] = L"uptime\r\ndf -h\r\n";
  LONG stored =
      RegSetValueExW(key, L"Check", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
  RegCloseKey(key);
  ASSERT_EQ(stored, ERROR_SUCCESS);
  ASSERT_NO_FATAL_FAILURE(StartStandins({"a", "b"}));
  Run("/command check");
  EXPECT_EQ(Ended(), 0u);
  EXPECT_EQ(Output(), FoundChosen(2, 2) + GotAll(2));
  for (const Standin& s : standins_) ExpectLog(s, CharLines("v0", "uptime\r\ndf -h\r\n"));

  std::string before = standins_[0].Log();
  Run("/command nope");
  EXPECT_EQ(Ended(), 2u);
  // 그런 명령이 없습니다: nope  (no such command: nope)
  EXPECT_EQ(Output(),
            "\xB1\xD7\xB7\xB1 \xB8\xED\xB7\xC9\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9: nope\r\n");
  EXPECT_TRUE(standins_[0].WaitForPostsHandled());
  EXPECT_EQ(standins_[0].LogOncePostsHandled(), before);
}

// A wrong option ends at once with status 2, the usage after what is wrong, and no window ever.
TEST_F(ScriptTest, ABogusOptionEndsWithStatusTwoAndNoWindow) {
  Run("/bogus");
  bool window = false;
  DWORD start = GetTickCount();
  while (run_.Running() && GetTickCount() - start < 1000) {
    window = window || FindQuorlinDialog(run_.pid()) != nullptr;
    Sleep(5);
  }
  EXPECT_FALSE(run_.Running()) << "still running after a second";
  EXPECT_FALSE(window);
  EXPECT_EQ(Ended(), 2u);
  std::string out = Output();
  EXPECT_EQ(out.substr(0, kUnknownBogus.size()), kUnknownBogus);
  EXPECT_EQ(out.substr(kUnknownBogus.size(), kUsageStart.size()), kUsageStart);
}

// A file that is not there: status 2, said, and nothing goes out.
TEST_F(ScriptTest, AMissingFileEndsWithStatusTwo) {
  ASSERT_NO_FATAL_FAILURE(StartStandins({"a"}));
  Run("/paste " + Quote(dir_ + "\\missing.txt"));
  EXPECT_EQ(Ended(), 2u);
  // 파일을 열 수 없습니다 (오류 2):  (the file cannot be opened (error 2):) and its path
  EXPECT_EQ(Output(),
            "\xC6\xC4\xC0\xCF\xC0\xBB \xBF\xAD \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9 "
            "(\xBF\xC0\xB7\xF9 2): " +
                dir_ + "\\missing.txt\r\n");
  EXPECT_TRUE(standins_[0].WaitForPostsHandled());
  EXPECT_EQ(standins_[0].LogOncePostsHandled(), "");
}

// Escape in a long pause stops the run: status 3, every stand-in holding the first line alone.
TEST_F(ScriptTest, EscapeDuringALongRunEndsWithStatusThree) {
  ASSERT_NO_FATAL_FAILURE(StartStandins({"a", "b"}));
  std::string file = WriteFile("p.txt", "one\ntwo\n");
  Run("/paste " + Quote(file) + " /pause 10000");
  for (const Standin& s : standins_)
    ASSERT_TRUE(WaitUntil([&] { return s.Log().size() >= CharLines("v0", "one\r\n").size(); }));
  HWND dialog = FindQuorlinDialog(run_.pid());
  ASSERT_TRUE(dialog != nullptr);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; }));
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Ended(), 3u);
  EXPECT_EQ(Output(), FoundChosen(2, 2) + GotAll(0) +
                          "\xBA\xD9\xBF\xA9\xB3\xD6\xB1\xE2\xB8\xA6 \xB4\xD9 \xB9\xDE\xC1\xF6 "
                          "\xB8\xF8\xC7\xD1 \xC0\xA9\xB5\xB5\xBF\xEC 2\xB0\xB3\r\n" +
                          kStopped);
  for (const Standin& s : standins_) {
    EXPECT_TRUE(s.WaitForPostsHandled());
    EXPECT_EQ(s.LogOncePostsHandled(), CharLines("v0", "one\r\n"));
  }
}

}  // namespace
}  // namespace e2e
