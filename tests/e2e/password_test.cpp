// The password line, chosen as "비밀번호 입력" in Quorlin's menu: every character and key reaches
// every stand-in as always, typed or pasted with Ctrl+V, while the typing box holds one mark for
// each character and nothing of the password. A hostile program in a process of its own
// (password_probe.cpp) reads, copies, cuts, undoes and unmasks the box, and gets marks at most;
// after Enter or Escape nothing of the password is left in the box. Outside the line Ctrl+V is
// relayed and the box's own paste shows nothing.
#include <algorithm>

#include "harness.h"
#include "harness_relay.h"
#include "screen.h"
#include "texts.h"

namespace e2e {
namespace {

StandinOptions Terminal(std::vector<std::string> extra = {}) {
  StandinOptions s;
  s.views = {kView42};
  s.extra = std::move(extra);
  return s;
}

// The mark for each character, ●, in code page 949.
const std::string kMark = "\xA1\xDC";

std::string Marks(size_t n) {
  std::string marks;
  for (size_t i = 0; i < n; ++i) marks += kMark;
  return marks;
}

// The clipboard's text, as another program reads it.
std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "(not opened)";
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(data))) {
      text = p;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// The widths of the runs of ink in each row of the box, left to right, leaving out runs narrower
// than 3 pixels (the caret); rows without ink are left out.
std::vector<std::vector<int>> InkRuns(HWND box) {
  Shot shot = CaptureClient(box);
  std::vector<std::vector<int>> rows;
  if (shot.Empty()) return rows;
  COLORREF paper = shot.Commonest();
  for (int y = 0; y < shot.Height(); ++y) {
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x <= shot.Width(); ++x) {
      if (x < shot.Width() && ColourDistance(shot.At(x, y), paper) > 96) {
        ++run;
        continue;
      }
      if (run >= 3) runs.push_back(run);
      run = 0;
    }
    if (!runs.empty()) rows.push_back(runs);
  }
  return rows;
}

// The box shows `n` marks: the marks touch at their middle, so some row of them shows `n` runs of
// ink of one width, where characters would be of different widths ("!" too narrow to count); none
// shows more.
bool ShowsMarks(HWND box, size_t n) {
  std::vector<std::vector<int>> rows = InkRuns(box);
  if (n == 0) return rows.empty();
  bool seen = false;
  for (const std::vector<int>& runs : rows) {
    if (runs.size() > n) return false;
    seen = seen || (runs.size() == n && *std::max_element(runs.begin(), runs.end()) -
                                                *std::min_element(runs.begin(), runs.end()) <=
                                            1);
  }
  return seen;
}

// The runs of each row, for a failure's message.
std::string Widths(const std::vector<std::vector<int>>& rows) {
  std::string out;
  for (const std::vector<int>& runs : rows) {
    for (int w : runs) out += std::to_string(w) + " ";
    out += "/ ";
  }
  return out;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char two[3];
  for (unsigned char b : bytes) {
    snprintf(two, sizeof two, "%02X", b);
    out += two;
  }
  return out;
}

// What the probe's "read" writes for a box that holds `n` marks: the marks, and their number
// where it measures.
std::string ReadOfMarks(size_t n) {
  char numbers[160];
  snprintf(numbers, sizeof numbers,
           "length %u\nline %s\nlinelength %u\nselection %08lX\nplaced %u\n",
           static_cast<unsigned>(2 * n), Hex(Marks(n)).c_str(), static_cast<unsigned>(n),
           static_cast<unsigned long>(MAKELONG(0, n)), static_cast<unsigned>(n));
  return "text " + Hex(Marks(n)) + "\n" + numbers;
}

// Runs the probe against the box with `steps` and returns what it wrote.
std::string Probe(HWND box, const std::string& steps) {
  std::string out = NewScratchDir() + "\\probe.txt";
  char handle[16];
  snprintf(handle, sizeof handle, "%lX",
           static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(box)));
  Process probe = Launch(BinDir() + "\\password-probe.exe",
                         std::string(handle) + " " + Quote(out) + " " + steps);
  EXPECT_TRUE(probe.WaitForExit()) << "the probe did not end";
  DWORD code = 99;
  GetExitCodeProcess(probe.handle(), &code);
  EXPECT_EQ(code, 0u) << "the box did not answer the probe";
  return ReadWholeFile(out);
}

// The middle button pressed and released at `p`, as a user clicks it.
void MiddleClickAt(POINT p) {
  MoveMouse(p);
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_MIDDLEDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_MIDDLEUP;
  SendInput(2, in, sizeof(INPUT));
}

POINT CentreOf(HWND hwnd) {
  RECT r = ClientRectOnScreen(hwnd);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

struct EndCase {
  const char* name;
  WORD vk;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PasswordLine : public E2eTest {
protected:
  void SetUp() override {
    E2eTest::SetUp();
    single_ = StartStandin(Terminal());
    pair_ = StartStandin(Terminal({"--extra-frames", "1", "--log-extra-frames"}));
    ASSERT_TRUE(single_.frame && pair_.frame);
    q_ = StartQuorlin();
    ASSERT_TRUE(q_.dialog);
    ASSERT_NO_FATAL_FAILURE(FindTargets(q_, texts::kFound3));
    targets_ = InSearchOrder({&single_, &pair_});
    ASSERT_EQ(targets_.size(), 3u);
    box_ = q_.Control(IDC_INPUT);
  }

  // "비밀번호 입력" chosen in Quorlin's menu by its access letter.
  void StartLine() {
    ASSERT_NO_FATAL_FAILURE(OpenMenu(q_));
    ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, 'W', 0));
    EXPECT_EQ(TextOf(box_), "");
    EXPECT_EQ(q_.Focus(), box_);
  }

  Standin single_, pair_;
  Quorlin q_;
  std::vector<Target> targets_;
  HWND box_ = nullptr;
};

class PasswordLineEnds : public PasswordLine, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PasswordLineEnds, TheBoxHoldsOnlyMarksWhateverAnotherProgramDoes) {
  ExpectedLogs logs(targets_);
  TypeIntoBox(q_, "ls", "ls");
  logs.Chars("ls");
  ASSERT_NO_FATAL_FAILURE(StartLine());

  // Typed as a user types, with real keys too: each character and key goes out as always.
  TypeUnicode(L"s3cr&t");
  PressWith(VK_SHIFT, '1');
  PressKey(VK_LEFT);
  PressMarker();
  logs.Chars("s3cr&t!");
  logs.Key(VK_LEFT);
  logs.Marker();
  logs.Check();
  ASSERT_TRUE(WaitUntil([&] { return TextOf(box_) == Marks(7); })) << Hex(TextOf(box_));

  // The probe reads the box, sends it Ctrl+Insert, Shift+Delete and Shift+Insert with the key
  // state set, copies, cuts, clears, undoes, takes the password character away and reads again:
  // the seven marks each time, and the clipboard keeps what it held.
  ASSERT_NO_FATAL_FAILURE(SetClipboardText("before"));
  EXPECT_EQ(
      Probe(box_, "read ctrl-insert shift-delete shift-insert copy cut clear undo unmask read"),
      ReadOfMarks(7) + ReadOfMarks(7));
  EXPECT_EQ(ClipboardText(), "before");
  // On the screen seven marks, once the probe's selection of them is undone.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(box_, EM_SETSEL, 7, 7, SMTO_ABORTIFHUNG, kTimeoutMs, &ignored);
  EXPECT_TRUE(WaitUntil([&] { return ShowsMarks(box_, 7); })) << Widths(InkRuns(box_));

  PressKey(GetParam().vk);
  PressMarker();
  logs.Key(GetParam().vk);
  logs.Marker();
  logs.Check();
  EXPECT_EQ(TextOf(box_), "");
  EXPECT_TRUE(WaitUntil([&] { return ShowsMarks(box_, 0); })) << Widths(InkRuns(box_));
  EXPECT_EQ(Probe(box_, "undo read"), ReadOfMarks(0));

  // What is typed next shows, and another program reads it as before.
  TypeIntoBox(q_, "id", "id");
  logs.Chars("id");
  PressMarker();
  logs.Marker();
  logs.Check();
}

const EndCase kEnds[] = {{"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}};

INSTANTIATE_TEST_SUITE_P(Ends, PasswordLineEnds, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                           return info.param.name;
                         });

// A password typed, and one pasted with Ctrl+V from the clipboard (its first line, as a password
// manager leaves it), reach every stand-in exactly, each followed by the Enter that ends it.
TEST_F(PasswordLine, ATypedAndAPastedPasswordReachEveryTerminalExactly) {
  ExpectedLogs logs(targets_);
  ASSERT_NO_FATAL_FAILURE(StartLine());
  TypeUnicode(L"pw\uD55C1");  // 한: C7 D1 in code page 949
  PressMarker();
  logs.Chars(
      "pw\xC7\xD1"
      "1");
  logs.Marker();
  logs.Check();
  EXPECT_TRUE(WaitUntil([&] { return TextOf(box_) == Marks(4); })) << Hex(TextOf(box_));
  PressKey(VK_RETURN);
  logs.Key(VK_RETURN);

  ASSERT_NO_FATAL_FAILURE(SetClipboardUnicodeText(L"p@ss \uD55C word\r\nrm -rf /\r\n"));
  ASSERT_NO_FATAL_FAILURE(StartLine());
  PressWith(VK_CONTROL, 'V');
  EXPECT_TRUE(WaitUntil([&] { return TextOf(box_) == Marks(11); })) << Hex(TextOf(box_));
  PressKey(VK_RETURN);
  PressMarker();
  logs.Chars("p@ss \xC7\xD1 word");
  logs.Key(VK_RETURN);
  logs.Marker();
  logs.Check();
  EXPECT_EQ(TextOf(box_), "");
}

// 붙여넣을 비밀번호가 너무 깁니다: %d자까지 됩니다  (the password to paste is too long: up to %d
// characters)
std::string TooLong(int room) {
  char text[96];
  snprintf(text, sizeof text,
           "\xBA\xD9\xBF\xA9\xB3\xD6\xC0\xBB \xBA\xF1\xB9\xD0\xB9\xF8\xC8\xA3\xB0\xA1 "
           "\xB3\xCA\xB9\xAB \xB1\xE9\xB4\xCF\xB4\xD9: %d\xC0\xDA\xB1\xEE\xC1\xF6 "
           "\xB5\xCB\xB4\xCF\xB4\xD9",
           room);
  return text;
}

// A long password line: `characters` of ASCII and Hangul by turns, as Unicode text and as the
// code page 949 bytes an ANSI view logs.
struct LongLine {
  std::wstring units;
  std::string bytes;
};
LongLine MakeLongLine(size_t characters) {
  LongLine line;
  for (size_t i = 0; i < characters; ++i) {
    if (i % 4 == 2) {
      line.units += L"\uD55C";  // 한
      line.bytes += "\xC7\xD1";
    } else {
      char c = static_cast<char>("p4s"[i % 4 == 3 ? 2 : i % 4]);
      line.units += static_cast<wchar_t>(c);
      line.bytes += c;
    }
  }
  return line;
}

// How many characters the first `bytes` of code page 949 text make.
size_t CharactersOf(const std::string& text, size_t bytes) {
  size_t n = 0;
  for (size_t at = 0; at < bytes; ++n) {
    unsigned char b = static_cast<unsigned char>(text[at]);
    at += b >= 0x81 && b <= 0xFE ? 2 : 1;
  }
  return n;
}

// The typing box has room for 15,000 marks (the edit's own limit of 30,000, two bytes a mark),
// less those it holds. A first line of 100,000 characters is refused with a box that says how
// many would do, at once (no window held still), and nothing of it goes out.
TEST_F(PasswordLine, AFirstLineLongerThanTheBoxHoldsIsRefusedWithABox) {
  ExpectedLogs logs(targets_);
  ASSERT_NO_FATAL_FAILURE(StartLine());
  TypeUnicode(L"pw");
  logs.Chars("pw");
  ASSERT_TRUE(WaitUntil([&] { return TextOf(box_) == Marks(2); })) << Hex(TextOf(box_));
  ASSERT_NO_FATAL_FAILURE(SetClipboardUnicodeText(std::wstring(100000, L'a') + L"\r\nls\r\n"));

  DWORD pressed = GetTickCount();
  PressWith(VK_CONTROL, 'V');
  HWND box = WaitForMessageBox(q_.process.pid());
  ASSERT_TRUE(box) << "no box";
  DWORD shown = GetTickCount() - pressed;
  MessageBoxInfo info = ReadMessageBox(box);
  EXPECT_EQ(info.text, TooLong(14998));
  EXPECT_EQ(info.caption, "Quorlin");
  EXPECT_EQ(info.owner, q_.dialog);
  PressOk(box);
  printf("the box refusing 100,000 characters showed %lu ms after Ctrl+V\n",
         static_cast<unsigned long>(shown));

  PressMarker();
  logs.Marker();
  logs.Check();
  EXPECT_EQ(TextOf(box_), Marks(2));
  EXPECT_TRUE(WaitUntil([&] { return q_.Focus() == box_; }));
}

// While a line of 10,000 characters goes out to the three stand-ins, Quorlin answers another
// program's sends: the line handles its messages every 50 ms, and the clipboard's read before it
// waits at most 200 ms for its thread before it looks at them. So no send waits more than about
// 250 ms, and here the slowest took 45 to 101 ms; 400 ms leaves a loaded machine its turns and is
// far from the 2.7 s the window was held still before. Every stand-in gets the whole line exactly,
// and the box shows a mark for each character.
TEST_F(PasswordLine, ALongLineGoesOutWholeWhileQuorlinAnswers) {
  constexpr size_t kCharacters = 10000;
  constexpr DWORD kAnswerBoundMs = 400;
  LongLine line = MakeLongLine(kCharacters);
  ExpectedLogs logs(targets_);
  ASSERT_NO_FATAL_FAILURE(StartLine());
  ASSERT_NO_FATAL_FAILURE(SetClipboardUnicodeText(line.units + L"\r\nrm -rf /\r\n"));
  const Standin& last = *targets_.back().standin;
  size_t logged = last.LogSize();

  DWORD pressed = GetTickCount();
  PressWith(VK_CONTROL, 'V');
  DWORD slowest = 0, done = 0;
  int during = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        // Every send from Ctrl+V on counts, WM_NULL's and the look at the box's text; those
        // made once the stand-ins have begun to log the line were made while it went out.
        bool going = last.LogSize() > logged;
        DWORD t0 = GetTickCount();
        DWORD_PTR result = 0;
        EXPECT_TRUE(SendMessageTimeoutA(q_.dialog, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result));
        DWORD took = GetTickCount() - t0;
        t0 = GetTickCount();
        bool marked = TextOf(box_) == Marks(kCharacters);
        slowest = std::max({slowest, took, GetTickCount() - t0});
        if (going) ++during;
        if (marked) {
          done = GetTickCount() - pressed;
          return true;
        }
        return false;
      },
      60000))
      << "the marks did not come";
  printf(
      "a line of %u characters to three stand-ins: the marks showed %lu ms after Ctrl+V; %d "
      "answers to WM_NULL while it went out; the slowest send since Ctrl+V answered in %lu ms\n",
      static_cast<unsigned>(kCharacters), static_cast<unsigned long>(done), during,
      static_cast<unsigned long>(slowest));
  EXPECT_GE(during, 5) << "too few asks while it went out";
  EXPECT_LT(slowest, kAnswerBoundMs);

  PressKey(VK_RETURN);
  PressMarker();
  logs.Chars(line.bytes);
  logs.Key(VK_RETURN);
  logs.Marker();
  logs.Check();
  EXPECT_EQ(TextOf(box_), "");
}

// Escape pressed while a line of 15,000 characters, the box's whole room, goes out stops it
// between two characters: every stand-in holds the same beginning, and the box shows a mark for
// each of its characters; the line still hides, and Enter ends it.
TEST_F(PasswordLine, EscapeStopsALongLineWithEveryTerminalHoldingTheSameBeginning) {
  constexpr size_t kCharacters = 15000;
  LongLine line = MakeLongLine(kCharacters);
  ASSERT_NO_FATAL_FAILURE(StartLine());
  ASSERT_NO_FATAL_FAILURE(SetClipboardUnicodeText(line.units));
  const Standin& last = *targets_.back().standin;
  size_t started = CharLines("v0", line.bytes.substr(0, 200)).size();

  PressWith(VK_CONTROL, 'V');
  ASSERT_TRUE(WaitUntil([&] { return last.LogSize() >= started; })) << "it did not start";
  PressKey(VK_ESCAPE);
  std::string marks;
  ASSERT_TRUE(WaitUntil([&] { return !(marks = TextOf(box_)).empty(); })) << "no marks";
  PressKey(VK_RETURN);
  PressMarker();

  // The single stand-in's one view logs a line for each byte and for each key's press and
  // release.
  std::string after = KeyLines("v0", VK_RETURN) + KeyLines("v0", kMarkerKey);
  ASSERT_TRUE(WaitUntil([&] {
    std::string log = single_.Log();
    return log.size() >= after.size() &&
           log.compare(log.size() - after.size(), after.size(), after) == 0;
  })) << "the log does not end with Enter and the marker";
  std::string log = single_.Log();
  size_t lines = static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
  size_t bytes = lines - static_cast<size_t>(std::count(after.begin(), after.end(), '\n'));
  ASSERT_LT(bytes, line.bytes.size()) << "not stopped";
  size_t characters = CharactersOf(line.bytes, bytes);
  printf("Escape stopped the line after %u of %u characters\n", static_cast<unsigned>(characters),
         static_cast<unsigned>(kCharacters));
  ExpectedLogs logs(targets_);
  logs.Chars(line.bytes.substr(0, bytes));
  logs.Key(VK_RETURN);
  logs.Marker();
  logs.Check();
  EXPECT_EQ(marks.size() / kMark.size(), characters) << "marks counted wrongly";
  EXPECT_TRUE(marks == Marks(marks.size() / kMark.size())) << "not only marks";
  EXPECT_EQ(TextOf(box_), "");
}

// Outside the line Ctrl+V goes out as the character ^V, and neither it nor a middle click nor the
// box's own "붙여넣기" puts the clipboard's text into the box.
TEST_F(PasswordLine, OutsideTheLineTheBoxsOwnPasteShowsNothing) {
  ExpectedLogs logs(targets_);
  TypeIntoBox(q_, "ls", "ls");
  logs.Chars("ls");
  ASSERT_NO_FATAL_FAILURE(SetClipboardText("secret"));
  PressWith(VK_CONTROL, 'V');
  PressMarker();
  logs.Chars("\x16");
  logs.Marker();
  logs.Check();

  MiddleClickAt(CentreOf(box_));
  RightClickAt(CentreOf(box_));
  ASSERT_TRUE(WaitUntil([&] { return ShownMenus(q_).size() == 1; })) << "no menu of the box";
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, 'P', 0));
  PressMarker();
  logs.Marker();
  logs.Check();
  EXPECT_EQ(TextOf(box_), "ls");
}

}  // namespace
}  // namespace e2e
