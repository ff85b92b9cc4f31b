// A run from a script: the command line split and read, the file decoded, and
// the run itself in the dialog on the simulated desktop, its report on the
// starter's output and its status.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/quorlin_dlg.h"
#include "script/command_line.h"
#include "script/console.h"
#include "script/script_file.h"
#include "script/script_run.h"
#include "settings/settings.h"
#include "sim_desktop.h"
#include "test_helpers.h"

namespace {

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Splitting

// The arguments after the program's name, each in UTF-8 (ASCII here).
Strings Split(const std::u16string& line) {
  script::Arguments a;
  EXPECT_TRUE(a.Split(line.c_str()));
  Strings out;
  for (INT_PTR i = 0; i < a.Count(); ++i) {
    std::string s;
    for (const WCHAR* c = a[i]; *c != 0; ++c) s += static_cast<char>(*c);
    out.push_back(s);
  }
  return out;
}

TEST(ScriptArgumentsTest, SplitAsWindowsProgramsSplitTheirCommandLines) {
  struct Case {
    std::u16string line;
    Strings args;
  } cases[] = {
      {u"Quorlin.exe", {}},
      {u"Quorlin.exe   ", {}},
      {uR"("C:\Program Files\Quorlin.exe" /paste a.txt)", {"/paste", "a.txt"}},
      // The program's name knows no backslashes and ends at its first blank.
      {uR"(C:\x\Quorlin.exe\" /all)", {"/all"}},
      {u"Q.exe\t/paste\t a.txt", {"/paste", "a.txt"}},
      {uR"(Q.exe /paste "C:\My Scripts\deploy.txt")", {"/paste", R"(C:\My Scripts\deploy.txt)"}},
      {uR"(Q.exe /choose web" "0*)", {"/choose", "web 0*"}},
      {uR"(Q.exe "")", {""}},
      {uR"(Q.exe a\\b)", {R"(a\\b)"}},
      {uR"(Q.exe a\"b)", {R"(a"b)"}},
      {uR"(Q.exe a\\"b c")", {R"(a\b c)"}},
      {uR"(Q.exe a\\\"b)", {R"(a\"b)"}},
      {uR"(Q.exe "a""b" c)", {R"(a"b)", "c"}},
      {uR"(Q.exe "C:\dir\\" next)", {R"(C:\dir\)", "next"}},
      {uR"(Q.exe "open ended)", {"open ended"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    EXPECT_EQ(Split(c.line), c.args);
  }
}

// ---------------------------------------------------------------------------
// The plan: the command line read, the type, the group and the file found

// The lines written to the starter's output, in UTF-8; each ends with CR LF.
Strings OutputLines(const SimDesktop& desktop) {
  std::string bytes = SimUtf8FromCp949(desktop.PipeOutput());
  Strings lines;
  std::size_t from = 0;
  for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(bytes.substr(from, at - from));
  EXPECT_EQ(from, bytes.size()) << "a line without its CR LF";
  return lines;
}

// A desktop whose output goes to a pipe, and a plan prepared on it.
struct Planned {
  explicit Planned(const std::u16string& line, std::function<void(SimDesktop&)> arrange = {}) {
    desktop.SetOutput(SimDesktop::Output::kPipe);
    desktop.SetCommandLine(line);
    if (arrange) arrange(desktop);
    script::Console console(desktop);
    start = plan.Prepare(desktop, console, status);
  }
  SimDesktop desktop;
  script::Plan plan;
  int status = -1;
  script::Plan::Start start;
};

constexpr char kUsageFirst[] =
    "사용법: Quorlin.exe (/paste 파일 | /command 이름) [/choose 패턴 | /group 그룹] [/pause "
    "밀리초] "
    "[/variables] [/all] [/type 종류]";

// Each wrong command line says what is wrong, then the usage, and ends with
// status 2 before any window; "/?" prints the usage alone with 0.
TEST(ScriptPlanTest, AWrongCommandLineSaysWhatIsWrongThenTheUsage) {
  struct Case {
    std::u16string line;
    std::string first;  // the first line written; the usage follows it
    int status;
  } cases[] = {
      {u"Q.exe /bogus", "알 수 없는 옵션: /bogus", 2},
      {u"Q.exe -Paste a.txt --all", "알 수 없는 옵션: --all", 2},
      {u"Q.exe /paste a.txt extra", "옵션이 아닌 인자: extra", 2},
      {u"Q.exe /paste", "값이 없는 옵션: /paste", 2},
      {u"Q.exe /paste /all", "값이 없는 옵션: /paste", 2},
      {u"Q.exe /paste a.txt /choose", "값이 없는 옵션: /choose", 2},
      {u"Q.exe /paste a.txt /ALL -all", "두 번 쓴 옵션: -all", 2},
      {u"Q.exe /all", "/paste 파일이나 /command 이름 없이는 다른 옵션을 쓸 수 없습니다", 2},
      {u"Q.exe /paste a.txt /command up", "/paste와 /command는 함께 쓸 수 없습니다", 2},
      {u"Q.exe /command", "값이 없는 옵션: /command", 2},
      {u"Q.exe /paste a.txt /choose x /group y", "/choose와 /group은 함께 쓸 수 없습니다", 2},
      {u"Q.exe /paste a.txt /pause 10001", "/pause는 0에서 10000까지의 밀리초입니다: 10001", 2},
      {u"Q.exe /paste a.txt /pause -5", "/pause는 0에서 10000까지의 밀리초입니다: -5", 2},
      {u"Q.exe /paste a.txt /pause 1e3", "/pause는 0에서 10000까지의 밀리초입니다: 1e3", 2},
      {u"Q.exe /bogus /?", kUsageFirst, 0},
      {u"Q.exe -?", kUsageFirst, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    Planned p(c.line, [](SimDesktop& d) { d.SetFile(u"a.txt", "x"); });
    EXPECT_EQ(p.start, script::Plan::Start::kDone);
    EXPECT_EQ(p.status, c.status);
    Strings out = OutputLines(p.desktop);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], c.first);
    EXPECT_EQ(out[c.status == 0 ? 0 : 1], kUsageFirst);
    EXPECT_EQ(out.back().rfind("종료 코드: 0 ", 0), 0u) << out.back();
    EXPECT_EQ(p.desktop.OpenFileHandles(), 0);
  }
}

// Options in any case, after "/" or "-", values quoted as Windows quotes
// them; each takes what it says, and what is not given comes from the
// stored settings, read as at any start.
TEST(ScriptPlanTest, EachOptionTakesItsValue) {
  auto stored = [](SimDesktop& d) {
    d.SetFile(u"C:\\My Scripts\\a b.txt", "one\ntwo");
    d.SetRegDword(HKEY_CURRENT_USER, kSettingKey, "PasteLinePause", 200);
    d.SetRegDword(HKEY_CURRENT_USER, kSettingKey, "PasteVariables", 1);
    d.SetRegDword(HKEY_CURRENT_USER, kSettingKey, "TerminalType", 1);
    d.SetRegValueW(HKEY_CURRENT_USER, "SOFTWARE\\Delcamo\\QUORLIN\\Groups", u"Web", REG_SZ,
                   std::string("w\0e\0b\0*\0\0\0", 10));
  };
  const std::u16string file = uR"( "/PASTE" "C:\My Scripts\a b.txt")";
  struct Case {
    std::u16string options;
    const char* pattern;  // null: every found terminal
    DWORD pause;
    bool variables;
    bool visibleOnly;
    int type;
  } cases[] = {
      {u"", nullptr, 200, false, true, 1},
      {u" /choose \"web 0?;db*\"", "web 0?;db*", 200, false, true, 1},
      {u" -Group WEB", "web*", 200, false, true, 1},
      {u" /pause 0", nullptr, 0, false, true, 1},
      {u" /Pause 10000", nullptr, 10000, false, true, 1},
      {u" /VARIABLES", nullptr, 200, true, true, 1},
      {u" -all", nullptr, 200, false, false, 1},
      {u" /type 0", nullptr, 200, false, true, 0},
      {u" /type putty", nullptr, 200, false, true, 1},
      {u" /type crt", nullptr, 200, false, true, 0},
  };
  for (const Case& c : cases) {
    std::u16string line = u"Quorlin.exe" + file + c.options;
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    Planned p(line, stored);
    ASSERT_EQ(p.start, script::Plan::Start::kRun) << SimUtf8FromCp949(p.desktop.PipeOutput());
    EXPECT_EQ(p.desktop.PipeOutput(), "");
    EXPECT_EQ(std::u16string(p.plan.Text()), u"one\r\ntwo");
    EXPECT_EQ(p.plan.Pattern() == nullptr ? std::u16string(u"(all)") : p.plan.Pattern(),
              c.pattern == nullptr ? u"(all)" : U16(c.pattern));
    EXPECT_EQ(p.plan.PasteWith().linePause, c.pause);
    EXPECT_EQ(p.plan.PasteWith().variables, c.variables);
    EXPECT_FALSE(p.plan.PasteWith().preview);
    EXPECT_EQ(p.plan.VisibleOnly(), c.visibleOnly);
    EXPECT_EQ(p.plan.Type(), c.type);
    EXPECT_EQ(p.desktop.OpenFileHandles(), 0);
  }
}

// What the command line names and is not there: told, status 2, no window.
TEST(ScriptPlanTest, ATypeGroupOrFileThatIsNotThereEndsWithStatusTwo) {
  struct Case {
    std::u16string line;
    std::string told;
  } cases[] = {
      {u"Q.exe /paste a.txt /type 9", "그런 터미널 종류가 없습니다: 9"},
      {u"Q.exe /paste a.txt /type mintty", "그런 터미널 종류가 없습니다: mintty"},
      {u"Q.exe /paste a.txt /group nope", "그런 그룹이 없습니다: nope"},
      {u"Q.exe /command nope", "그런 명령이 없습니다: nope"},
      {u"Q.exe /paste missing.txt", "파일을 열 수 없습니다 (오류 2): missing.txt"},
      {u"Q.exe /paste locked.txt", "파일을 열 수 없습니다 (오류 32): locked.txt"},
      {u"Q.exe /paste big.txt", "파일이 16 MiB보다 큽니다: big.txt"},
      {u"Q.exe /paste bad.txt", "UTF-8이 아닌 바이트가 있습니다 (오프셋 5): bad.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    Planned p(c.line, [](SimDesktop& d) {
      d.SetRegValueW(HKEY_CURRENT_USER, "SOFTWARE\\Delcamo\\QUORLIN\\Groups", u"Web", REG_SZ,
                     std::string("w\0*\0\0\0", 6));
      d.SetRegValueW(HKEY_CURRENT_USER, kCommandsKey, u"Up", REG_SZ, std::string("u\0\0\0", 4));
      d.SetFile(u"a.txt", "x");
      d.SetFile(u"locked.txt", "x");
      d.LockFile(u"locked.txt");
      d.SetFile(u"big.txt", std::string(script::kMostFileBytes + 1, 'a'));
      d.SetFile(u"bad.txt", "\xEF\xBB\xBFok\xC3(");
    });
    EXPECT_EQ(p.start, script::Plan::Start::kDone);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(OutputLines(p.desktop), Strings{c.told});
    EXPECT_EQ(p.desktop.OpenFileHandles(), 0);
  }
}

// The report reaches the starter's console in UTF-16, whole; a pipe or a
// file gets the ANSI code page; a program started from the desktop has
// neither, and nothing is written.
TEST(ScriptPlanTest, TheReportGoesToTheStartersConsoleOrOutput) {
  struct Case {
    SimDesktop::Output output;
    std::u16string console;
    std::string pipe;
  } cases[] = {
      {SimDesktop::Output::kConsole, u"알 수 없는 옵션: /한😀\r\n", ""},
      {SimDesktop::Output::kPipe, u"", Cp("알 수 없는 옵션: /한?\r\n")},
      {SimDesktop::Output::kNone, u"", ""},
  };
  for (const Case& c : cases) {
    SimDesktop desktop;
    desktop.SetOutput(c.output);
    desktop.SetCommandLine(u"Q.exe /한😀");
    script::Plan plan;
    int status = -1;
    {
      script::Console console(desktop);
      EXPECT_EQ(plan.Prepare(desktop, console, status), script::Plan::Start::kDone);
    }
    EXPECT_EQ(status, 2);
    std::u16string shown = desktop.ConsoleOutput();
    EXPECT_EQ(shown.substr(0, std::min(shown.size(), c.console.size())), c.console);
    EXPECT_EQ(desktop.PipeOutput().substr(0, c.pipe.size()), c.pipe);
    EXPECT_EQ(shown.empty(), c.console.empty());
    EXPECT_EQ(desktop.PipeOutput().empty(), c.pipe.empty());
    EXPECT_EQ(desktop.OpenFileHandles(), 0);
  }
}

// "/command NAME" in place of "/paste FILE": the stored text as the menu
// sends it, its line ends as stored, the name told apart without regard to
// ASCII case; with every other option as with a file.
TEST(ScriptPlanTest, ACommandTakesTheStoredTextAsItIs) {
  const std::u16string stored = u"uptime\r\ndf -h\nw {n}";
  Planned p(u"Quorlin.exe /COMMAND \"disk check\" /variables /pause 50", [&](SimDesktop& d) {
    d.SetRegValueW(HKEY_CURRENT_USER, kCommandsKey, u"Disk Check", REG_SZ,
                   std::string(reinterpret_cast<const char*>(stored.c_str()),
                               (stored.size() + 1) * sizeof(char16_t)));
  });
  ASSERT_EQ(p.start, script::Plan::Start::kRun) << SimUtf8FromCp949(p.desktop.PipeOutput());
  EXPECT_EQ(std::u16string(p.plan.Text()), stored);
  EXPECT_TRUE(p.plan.PasteWith().variables);
  EXPECT_EQ(p.plan.PasteWith().linePause, 50u);
  EXPECT_FALSE(p.plan.PasteWith().confirm);
}

// No argument at all: the dialog as always, and nothing written.
TEST(ScriptPlanTest, NoArgumentIsTheDialog) {
  for (std::u16string line : {u"Quorlin.exe", u"\"C:\\Quorlin\\Quorlin.exe\"  "}) {
    Planned p(line);
    EXPECT_EQ(p.start, script::Plan::Start::kDialog);
    EXPECT_EQ(p.desktop.PipeOutput(), "");
  }
}

// ---------------------------------------------------------------------------
// The file's text

// The bytes decoded, in UTF-16, or the problem and its byte.
struct Decoded {
  std::u16string text;
  script::FileProblem problem;
  std::size_t at;
};
Decoded Decode(const std::string& bytes) {
  SimDesktop desktop;
  script::FileOutcome outcome;
  WCHAR* text = script::DecodeText(desktop, reinterpret_cast<const unsigned char*>(bytes.data()),
                                   bytes.size(), outcome);
  Decoded d{text != nullptr ? std::u16string(text) : u"", outcome.problem, outcome.at};
  if (text != nullptr) desktop.LocalFree(text);
  EXPECT_EQ(desktop.LocalBlocks(), 0u);
  return d;
}

TEST(ScriptFileTest, EachEncodingIsReadAndLineEndsBecomeCrLf) {
  using P = script::FileProblem;
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
    P problem;
    std::size_t at;
  } cases[] = {
      {"empty", "", u"", P::kNone, 0},
      {"ASCII", "ls -l", u"ls -l", P::kNone, 0},
      {"UTF-8", "echo \xED\x95\x9C \xF0\x9F\x98\x80", u"echo 한 😀", P::kNone, 0},
      {"UTF-8 with its mark", "\xEF\xBB\xBF\xED\x95\x9C", u"한", P::kNone, 0},
      {"the UTF-8 mark alone", "\xEF\xBB\xBF", u"", P::kNone, 0},
      {"UTF-16LE with its mark", std::string("\xFF\xFE\x5C\xD5\x0A\x00\x3D\xD8\x00\xDE", 10),
       u"한\r\n😀", P::kNone, 0},
      {"ANSI (code page 949)", "echo \xC7\xD1\xB1\xDB", u"echo 한글", P::kNone, 0},
      {"LF alone", "a\nb\n", u"a\r\nb\r\n", P::kNone, 0},
      {"CR LF kept", "a\r\nb", u"a\r\nb", P::kNone, 0},
      {"CR alone kept", "a\rb", u"a\rb", P::kNone, 0},
      {"LF LF and LF CR", "\n\n\n\r", u"\r\n\r\n\r\n\r", P::kNone, 0},
      {"tab and other controls", "a\tb\x1B[0m", u"a\tb\x1B[0m", P::kNone, 0},
      {"invalid UTF-8 after its mark",
       "\xEF\xBB\xBF"
       "ab\xED\x95",
       u"", P::kBadUtf8, 5},
      {"an overlong with its mark", "\xEF\xBB\xBF\xC0\xAF", u"", P::kBadUtf8, 3},
      {"a surrogate in UTF-8 with its mark", "\xEF\xBB\xBF\xED\xA0\x80", u"", P::kBadUtf8, 3},
      {"neither UTF-8 nor code page 949", "ok \xC7\x28", u"", P::kNotText, 3},
      {"UTF-16BE's mark", "\xFE\xFF\x00\x61", u"", P::kNotText, 0},
      {"UTF-16 of an odd length", "\xFF\xFE\x61\x00\x62", u"", P::kOddUtf16, 0},
      {"a zero byte", std::string("ab\0c", 4), u"", P::kZero, 2},
      {"a zero unit in UTF-16", std::string("\xFF\xFE\x61\x00\x00\x00", 6), u"", P::kZero, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d = Decode(c.bytes);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.problem, c.problem);
    EXPECT_EQ(d.at, c.at);
  }
}

// At most 16 MiB, read whole: the bound itself is read.
TEST(ScriptFileTest, TheBoundIsSixteenMebibytes) {
  for (std::size_t size : {script::kMostFileBytes, script::kMostFileBytes + 1}) {
    SimDesktop desktop;
    desktop.SetFile(u"f", std::string(size, 'a'));
    script::FileOutcome outcome;
    WCHAR* text = script::ReadTextFile(desktop, u"f", outcome);
    EXPECT_EQ(text != nullptr, size == script::kMostFileBytes);
    if (text != nullptr) {
      EXPECT_EQ(std::char_traits<char16_t>::length(text), size);
      desktop.LocalFree(text);
    } else {
      EXPECT_EQ(outcome.problem, script::FileProblem::kTooLarge);
    }
    EXPECT_EQ(desktop.OpenFileHandles(), 0);
  }
}

// ---------------------------------------------------------------------------
// The run

// Quorlin started with a command line on a desktop of terminals titled as
// given: the plan prepared, the dialog made with it and its window created,
// and its messages handled until it ends.
class ScriptRunTest : public ::testing::Test {
public:
  void SetUp() override {
    ASSERT_TRUE(desktop.LoadResFile(QUORLIN_RES_FILE)) << QUORLIN_RES_FILE;
    desktop.SetOutput(SimDesktop::Output::kPipe);
    app.Attach(sys, desktop.Instance());
  }
  void TearDown() override {
    dlg.reset();
    app.m_pMainWnd = nullptr;
  }

  HWND AddTerminal(const std::string& title) {
    SimDesktop::Terminal t = desktop.AddTerminal();
    sys.SetWindowTextA(t.frame, title.c_str());
    frames.push_back(t.frame);
    return t.view();
  }

  // The run, to its end; its status.
  int Run(const std::u16string& line) {
    desktop.SetCommandLine(line);
    console = std::make_unique<script::Console>(sys);
    plan = std::make_unique<script::Plan>();
    int status = -1;
    EXPECT_EQ(plan->Prepare(sys, *console, status), script::Plan::Start::kRun)
        << SimUtf8FromCp949(desktop.PipeOutput());
    dlg = std::make_unique<CQuorlinDlg>(sys, *plan, *console);
    app.m_pMainWnd = dlg.get();
    EXPECT_TRUE(dlg->Create());
    MSG msg;
    while (!dlg->IsEnded() && sys.GetMessageA(&msg, nullptr, 0, 0) > 0) {
      HWND d = dlg->m_hWnd;
      if ((msg.hwnd == d || sys.IsChild(d, msg.hwnd)) && dlg->PreTranslateMessage(&msg)) continue;
      sys.TranslateMessage(&msg);
      sys.DispatchMessageA(&msg);
    }
    EXPECT_TRUE(dlg->IsEnded()) << "the run did not end";
    return dlg->RunStatus();
  }
  std::string Holds(HWND view) const { return BytesOf(desktop.Posted(view)); }

  SimDesktop desktop;
  WinSys& sys = desktop;
  CWinApp app;
  std::unique_ptr<script::Console> console;
  std::unique_ptr<script::Plan> plan;
  std::unique_ptr<CQuorlinDlg> dlg;
  std::vector<HWND> frames;
};

// The pattern chooses; both web terminals get the file exactly, line ends
// as CR LF, db01 nothing; the report says what was found and chosen and that
// both got it all; no box, no setting stored.
TEST_F(ScriptRunTest, ThePatternChoosesAndEveryChosenTerminalGetsTheWholeFile) {
  HWND web01 = AddTerminal("web01"), db01 = AddTerminal("db01"), web02 = AddTerminal("web02");
  desktop.SetFile(u"cmds.txt", "uptime\ndf -h\n");
  EXPECT_EQ(Run(u"Quorlin.exe /choose web* /paste cmds.txt"), 0);
  EXPECT_EQ(Holds(web01), "uptime\r\ndf -h\r\n");
  EXPECT_EQ(Holds(web02), "uptime\r\ndf -h\r\n");
  EXPECT_EQ(Holds(db01), "");
  EXPECT_EQ(OutputLines(desktop),
            (Strings{"찾은 윈도우 3개, 고른 윈도우 2개", "다 받은 윈도우 2개"}));
  EXPECT_TRUE(desktop.MessageBoxes().empty());
  EXPECT_FALSE(desktop.RegKeyExists(HKEY_CURRENT_USER, kSettingKey));
}

// /variables: each terminal its own text, with no preview, whatever the
// stored setting; without it the tokens go out as they are, whatever the
// setting says.
TEST_F(ScriptRunTest, VariablesAreExpandedOnlyWhenTheCommandLineAsks) {
  desktop.SetRegDword(HKEY_CURRENT_USER, kSettingKey, kPasteVariablesValue, 1);
  HWND a = AddTerminal("node-a"), b = AddTerminal("node-b");
  desktop.SetFile(u"v.txt", "echo {n} {title} {{n}\n");
  EXPECT_EQ(Run(u"Quorlin.exe /paste v.txt /variables"), 0);
  EXPECT_EQ(Holds(a), "echo 1 node-a {n}\r\n");
  EXPECT_EQ(Holds(b), "echo 2 node-b {n}\r\n");
  EXPECT_TRUE(desktop.MessageBoxes().empty());

  dlg.reset();
  EXPECT_EQ(Run(u"Quorlin.exe /paste v.txt"), 0);
  EXPECT_EQ(Holds(a), "echo 1 node-a {n}\r\necho {n} {title} {{n}\r\n");
  EXPECT_TRUE(desktop.MessageBoxes().empty());
}

// A terminal that ends during a paced run misses the rest: status 1, and the
// report says how many and why, in the words of the paste's closing box.
TEST_F(ScriptRunTest, ATerminalClosedDuringAPacedRunEndsWithStatusOne) {
  HWND a = AddTerminal("a");
  AddTerminal("b");
  desktop.SetFile(u"p.txt", "one\ntwo\nthree\n");
  DWORD start = desktop.Now();
  bool closed = false;
  desktop.OnIdle([&] {
    if (closed || desktop.Now() - start < 1100) return false;
    closed = true;
    desktop.Destroy(frames[1]);
    return true;
  });
  EXPECT_EQ(Run(u"Quorlin.exe /paste p.txt /pause 1000"), 1);
  desktop.OnIdle(nullptr);
  EXPECT_TRUE(closed);
  EXPECT_EQ(Holds(a), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(OutputLines(desktop), (Strings{"찾은 윈도우 2개, 고른 윈도우 2개", "다 받은 윈도우 1개",
                                           "붙여넣기를 다 받지 못한 윈도우 1개", "닫힘 1개"}));
  EXPECT_TRUE(desktop.MessageBoxes().empty());
}

// Escape, "&X" and the system's close stop the run as they stop a paste:
// status 3, every terminal holding the same whole lines, and no setting
// stored on the way out.
TEST_F(ScriptRunTest, AStopByTheUserEndsWithStatusThree) {
  struct Case {
    const char* name;
    std::function<void(ScriptRunTest&)> stop;
  } cases[] = {
      {"Escape", [](ScriptRunTest& t) { t.desktop.PressKey(VK_ESCAPE); }},
      {"&X", [](ScriptRunTest& t) { t.desktop.ClickDlgItem(t.dlg->m_hWnd, IDC_EXIT); }},
      {"the system's close", [](ScriptRunTest& t) { t.desktop.SystemClose(t.dlg->m_hWnd); }},
  };
  desktop.SetRegDword(HKEY_CURRENT_USER, kSettingKey, kTerminalTypeValue, 1);
  HWND a = AddTerminal("a");
  desktop.SetFile(u"p.txt", "one\ntwo\nthree\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dlg.reset();
    DWORD start = desktop.Now();
    bool stopped = false;
    desktop.OnIdle([&] {
      if (stopped || desktop.Now() - start < 1500) return false;
      stopped = true;
      c.stop(*this);
      return true;
    });
    std::string before = desktop.PipeOutput();
    std::string held = Holds(a);
    EXPECT_EQ(Run(u"Quorlin.exe /paste p.txt /pause 1000 /type 0"), 3);
    desktop.OnIdle(nullptr);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(Holds(a), held + "one\r\ntwo\r\n");
    std::string told = SimUtf8FromCp949(desktop.PipeOutput().substr(before.size()));
    EXPECT_EQ(told,
              "찾은 윈도우 1개, 고른 윈도우 1개\r\n다 받은 윈도우 0개\r\n붙여넣기를 다 받지 못한 "
              "윈도우 1개\r\n사용자가 멈췄습니다\r\n");
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    // The type the run took is not stored, however it ended.
    std::optional<SimRegValue> type =
        desktop.RegValue(HKEY_CURRENT_USER, kSettingKey, kTerminalTypeValue);
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(type->data, std::string("\x01\0\0\0", 4));
  }
}

// No terminal found, or none that the pattern matches: status 2, told, and
// nothing goes out.
TEST_F(ScriptRunTest, NoTerminalChosenEndsWithStatusTwo) {
  HWND db = AddTerminal("db01");
  desktop.SetFile(u"c.txt", "x");
  EXPECT_EQ(Run(u"Quorlin.exe /paste c.txt /choose web*"), 2);
  EXPECT_EQ(Holds(db), "");
  EXPECT_EQ(OutputLines(desktop),
            (Strings{"찾은 윈도우 1개, 고른 윈도우 0개", "고른 윈도우가 하나도 없습니다"}));
  EXPECT_TRUE(desktop.MessageBoxes().empty());
}

// /all finds a minimised terminal too; /type takes the type for the run
// alone, and the stored one stays.
TEST_F(ScriptRunTest, AllAndTypeAreForTheRunAlone) {
  desktop.SetRegDword(HKEY_CURRENT_USER, kSettingKey, kTerminalTypeValue, 1);
  HWND shown = AddTerminal("shown"), minimised = AddTerminal("min");
  sys.ShowWindow(frames[1], SW_SHOWMINIMIZED);
  desktop.SetFile(u"c.txt", "x");
  EXPECT_EQ(Run(u"Quorlin.exe /paste c.txt /type crt"), 0);
  EXPECT_EQ(Holds(shown), "x");
  EXPECT_EQ(Holds(minimised), "");
  dlg.reset();
  EXPECT_EQ(Run(u"Quorlin.exe /paste c.txt /all /type 0"), 0);
  EXPECT_EQ(Holds(shown), "xx");
  EXPECT_EQ(Holds(minimised), "x");
  std::optional<SimRegValue> type =
      desktop.RegValue(HKEY_CURRENT_USER, kSettingKey, kTerminalTypeValue);
  ASSERT_TRUE(type.has_value());
  EXPECT_EQ(type->data, std::string("\x01\0\0\0", 4));
}

}  // namespace
