// The password line, chosen as "비밀번호 입력" in Quorlin's menu: every character and key reaches
// every stand-in as always, while the typing box shows a mark for each character and gives
// another process nothing of them; after Enter or Escape nothing of the password is left in it.
#include <algorithm>

#include "harness.h"
#include "harness_relay.h"
#include "screen.h"
#include "texts.h"

namespace e2e {
namespace {

StandinSpec Terminal(std::vector<std::string> extra = {}) {
  StandinSpec s;
  s.views = {kView42};
  s.extra = std::move(extra);
  return s;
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

// The widths of the runs of columns in which the box shows ink, left to right, leaving out runs
// narrower than 3 pixels (the caret).
std::vector<int> InkRuns(HWND box) {
  Shot shot = CaptureClient(box);
  std::vector<int> runs;
  if (shot.Empty()) return runs;
  COLORREF paper = shot.Commonest();
  int run = 0;
  for (int x = 0; x <= shot.Width(); ++x) {
    bool ink = false;
    for (int y = 0; x < shot.Width() && y < shot.Height() && !ink; ++y)
      ink = ColourDistance(shot.At(x, y), paper) > 96;
    if (ink) {
      ++run;
    } else {
      if (run >= 3) runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}

bool Hides(HWND box) { return (GetWindowLongA(box, GWL_STYLE) & ES_PASSWORD) != 0; }

LRESULT Ask(HWND box, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutA(box, msg, wParam, lParam, SMTO_ABORTIFHUNG, kTimeoutMs, &result));
  return static_cast<LRESULT>(result);
}

struct EndCase {
  const char* name;
  WORD vk;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PasswordLineTest : public E2eTest, public ::testing::WithParamInterface<EndCase> {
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
  }

  Standin single_, pair_;
  Quorlin q_;
  std::vector<Target> targets_;
};

TEST_P(PasswordLineTest, HidesTheLineFromOtherProgramsAndKeepsNothingOfIt) {
  HWND box = q_.Control(IDC_INPUT);
  ExpectedLogs logs(targets_);
  TypeIntoBox(q_, "ls", "ls");
  logs.Chars("ls");

  ASSERT_NO_FATAL_FAILURE(OpenMenu(q_));
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, 'W', 0));
  ASSERT_TRUE(WaitUntil([&] { return Hides(box); })) << "the box shows what is typed";
  EXPECT_EQ(TextOf(box), "");
  EXPECT_EQ(q_.Focus(), box);

  // Typed as a user types, with real keys too: each character and key goes out as always.
  TypeUnicode(L"s3cr&t");
  PressWith(VK_SHIFT, '1');
  PressKey(VK_LEFT);
  PressMarker();
  logs.Chars("s3cr&t!");
  logs.Key(VK_LEFT);
  logs.Marker();
  logs.Check();

  // The box holds the seven characters, shown as seven marks of one width (the characters
  // themselves are of different widths, "!" too narrow to count), and gives another program none.
  EXPECT_TRUE(Hides(box));
  std::vector<int> runs;
  EXPECT_TRUE(WaitUntil([&] {
    runs = InkRuns(box);
    return runs.size() == 7 && *std::max_element(runs.begin(), runs.end()) -
                                       *std::min_element(runs.begin(), runs.end()) <=
                                   1;
  })) << runs.size()
      << " marks seen";
  Ask(box, EM_SETSEL, 0, -1);
  EXPECT_EQ(Selection(q_), static_cast<DWORD>(MAKELONG(0, 7)));
  EXPECT_EQ(TextOf(box), "");
  EXPECT_EQ(Ask(box, WM_GETTEXTLENGTH), 0);
  char line[32] = {};
  *reinterpret_cast<WORD*>(line) = sizeof line - 1;
  EXPECT_EQ(Ask(box, EM_GETLINE, 0, reinterpret_cast<LPARAM>(line)), 0);
  ASSERT_NO_FATAL_FAILURE(SetClipboardText("before"));
  Ask(box, WM_COPY);
  EXPECT_EQ(ClipboardText(), "before");

  PressKey(GetParam().vk);
  PressMarker();
  logs.Key(GetParam().vk);
  logs.Marker();
  logs.Check();
  ASSERT_TRUE(WaitUntil([&] { return !Hides(box); })) << "the box still hides";
  EXPECT_TRUE(WaitUntil([&] { return InkRuns(box).empty(); })) << "the box still shows marks";
  EXPECT_EQ(TextOf(box), "");
  EXPECT_EQ(Ask(box, EM_CANUNDO), 0);
  Ask(box, EM_UNDO);
  EXPECT_EQ(TextOf(box), "");

  // What is typed next shows, and another program reads it as before.
  TypeIntoBox(q_, "id", "id");
  logs.Chars("id");
  PressMarker();
  logs.Marker();
  logs.Check();
}

const EndCase kEnds[] = {{"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}};

INSTANTIATE_TEST_SUITE_P(Ends, PasswordLineTest, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace e2e
