// The paced paste with the pause stored as "PasteLinePause": every stand-in gets the text line by
// line, each line whole in all of them before the next starts, the gaps read from the stand-ins'
// arrival ticks; Escape in a pause; stored values that are no pause of Quorlin's.
#include <stdio.h>

#include <algorithm>

#include "harness.h"
#include "harness_relay.h"
#include "texts.h"

namespace e2e {
namespace {

constexpr char kPauseValue[] = "PasteLinePause";
const std::string kLines[] = {"echo one\r\n", "echo two\n", "echo three"};

std::string ThreeLines() { return kLines[0] + kLines[1] + kLines[2]; }

class PacedPasteTest : public E2eTest {
protected:
  // Three stand-ins logging their arrival ticks, found by Quorlin, which starts with the value
  // stored as given.
  void Start(DWORD type, const std::string& stored) {
    ASSERT_NO_FATAL_FAILURE(WriteSetting(kPauseValue, type, stored));
    for (int i = 0; i < 3; ++i) {
      StandinSpec s;
      s.views = {kView42};
      s.extra = {"--log-ticks"};
      standins_.push_back(StartStandin(s));
    }
    q_ = StartQuorlin();
    ASSERT_TRUE(q_.dialog);
    ASSERT_NO_FATAL_FAILURE(FindTargets(q_, texts::kFound3));
  }

  // Pastes the three lines and waits until every stand-in has logged all of them.
  void PasteAll() {
    ASSERT_NO_FATAL_FAILURE(SetClipboardText(ThreeLines()));
    ClickControl(q_.dialog, IDC_PASTE);
    std::string all = CharLines("v0", ThreeLines());
    for (const Standin& s : standins_) {
      ASSERT_TRUE(
          WaitUntil([&] { return ReadTimedLog(s).lines.size() >= ThreeLines().size(); }, 30000));
      TimedLog log = ReadTimedLog(s);
      std::string lines;
      for (const std::string& l : log.lines) lines += l;
      ExpectSameLog(lines, all);
    }
  }

  // For each line of the text, the earliest tick at which any stand-in got its first character
  // and the latest at which any got its last.
  struct Span {
    DWORD first;
    DWORD last;
  };
  std::vector<Span> LineSpans() {
    std::vector<Span> spans;
    size_t at = 0;
    for (const std::string& line : kLines) {
      Span span = {0xFFFFFFFF, 0};
      for (const Standin& s : standins_) {
        TimedLog log = ReadTimedLog(s);
        EXPECT_GE(log.ticks.size(), at + line.size());
        if (log.ticks.size() < at + line.size()) return spans;
        span.first = std::min(span.first, log.ticks[at]);
        span.last = std::max(span.last, log.ticks[at + line.size() - 1]);
      }
      spans.push_back(span);
      at += line.size();
    }
    return spans;
  }

  std::vector<Standin> standins_;
  Quorlin q_;
};

// With 0.2 s stored, each line reaches all three stand-ins before any gets the next one, about
// 0.2 s later; Quorlin stores nothing over the value when it ends.
TEST_F(PacedPasteTest, ThreeLinesReachEveryStandinLineByLine) {
  ASSERT_NO_FATAL_FAILURE(Start(REG_DWORD, Dword(200)));
  ASSERT_NO_FATAL_FAILURE(PasteAll());
  std::vector<Span> spans = LineSpans();
  ASSERT_EQ(spans.size(), 3u);
  for (size_t k = 0; k + 1 < spans.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_LT(spans[k].last, spans[k + 1].first) << "a line began before the last was whole";
    DWORD gap = spans[k + 1].first - spans[k].last;
    printf("line %zu: whole in all stand-ins within %lu ms; %lu ms until the next line began\n",
           k + 1, static_cast<unsigned long>(spans[k].last - spans[k].first),
           static_cast<unsigned long>(gap));
    // A stand-in may take its time over a line's last character, which shortens the gap it shows.
    EXPECT_GE(gap, 100u);
    EXPECT_LT(gap, 1000u);
  }
  EXPECT_FALSE(OpenMessageBox(q_));

  ClickControl(q_.dialog, IDC_EXIT);
  ASSERT_TRUE(q_.process.WaitForExit());
  RegValue stored = ReadSetting(kPauseValue);
  EXPECT_TRUE(stored.exists);
  EXPECT_EQ(stored.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(stored.data, Dword(200));
}

// Escape during the pause after the first line stops the paste there: every stand-in holds that
// line and nothing more, and the box counts all three.
TEST_F(PacedPasteTest, EscapeInAPauseLeavesTheSameWholeLinesEverywhere) {
  ASSERT_NO_FATAL_FAILURE(Start(REG_DWORD, Dword(1000)));
  ASSERT_NO_FATAL_FAILURE(SetClipboardText(ThreeLines()));
  ClickControl(q_.dialog, IDC_PASTE);
  for (const Standin& s : standins_)
    ASSERT_TRUE(WaitUntil([&] { return ReadTimedLog(s).lines.size() >= kLines[0].size(); }));
  PressKey(VK_ESCAPE);
  HWND box = WaitForMessageBox(q_.process.pid());
  ASSERT_TRUE(box) << "no box after Escape";
  MessageBoxInfo info = ReadMessageBox(box);
  EXPECT_EQ(info.text, texts::kPasteIncomplete3);
  EXPECT_EQ(info.owner, q_.dialog);
  PressOk(box);

  // Relayed once the paste is over, the marker comes after everything it posted.
  PressMarker();
  std::string expected = CharLines("v0", kLines[0]) + KeyLines("v0", kMarkerKey);
  for (const Standin& s : standins_) {
    size_t count = static_cast<size_t>(std::count(expected.begin(), expected.end(), '\n'));
    ASSERT_TRUE(WaitUntil([&] { return ReadTimedLog(s).lines.size() >= count; }));
    std::string lines;
    for (const std::string& l : ReadTimedLog(s).lines) lines += l;
    ExpectSameLog(lines, expected);
  }
}

struct OddCase {
  const char* name;
  DWORD type;
  std::string data;
};

void PrintTo(const OddCase& c, std::ostream* os) { *os << c.name; }

class OddPauseTest : public PacedPasteTest, public ::testing::WithParamInterface<OddCase> {};

// A value that Quorlin did not store pastes as before, in one go: taken as a pause, each would
// hold every line for 10 s.
TEST_P(OddPauseTest, IsTakenAsNoPause) {
  ASSERT_NO_FATAL_FAILURE(Start(GetParam().type, GetParam().data));
  DWORD clicked = GetTickCount();
  ASSERT_NO_FATAL_FAILURE(PasteAll());
  std::vector<Span> spans = LineSpans();
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_LT(spans.back().last - clicked, 5000u);
}

const OddCase kOdd[] = {
    {"Binary", REG_BINARY, Dword(10000)},
    {"PastTenSeconds", REG_DWORD, Dword(10001)},
    {"ThreeBytes", REG_DWORD, std::string("\x10\x27\x00", 3)},
};

INSTANTIATE_TEST_SUITE_P(Stored, OddPauseTest, ::testing::ValuesIn(kOdd),
                         [](const ::testing::TestParamInfo<OddCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace e2e
