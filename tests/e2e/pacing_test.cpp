// The paced paste: the pause chosen in Quorlin's menu ("붙여넣기 간격") and kept as
// "PasteLinePause". Every stand-in gets the text line by line, each line whole in all of them
// before the next starts, the gaps read from the stand-ins' arrival ticks; Escape in a pause; the
// choice across a restart; stored values that are no pause of Quorlin's.
#include <stdio.h>

#include <algorithm>
#include <optional>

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
  // stored as given, or none.
  void Start(std::optional<std::pair<DWORD, std::string>> stored = std::nullopt) {
    if (stored) {
      ASSERT_NO_FATAL_FAILURE(WriteSetting(kPauseValue, stored->first, stored->second));
    }
    for (int i = 0; i < 3; ++i) {
      StandinOptions s;
      s.views = {kView42};
      s.extra = {"--log-ticks"};
      standins_.push_back(StartStandin(s));
    }
    ASSERT_NO_FATAL_FAILURE(StartAgain());
  }

  void StartAgain() {
    q_ = StartQuorlin();
    ASSERT_TRUE(q_.dialog);
    ASSERT_NO_FATAL_FAILURE(FindTargets(q_, texts::kFound3));
  }

  // Chooses the pause in the menu by its access key: '0' to '3'.
  void ChoosePause(WORD key) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu(q_));
    ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, 'P', 2));
    ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, key, 0));
  }

  // Pastes the three lines and waits until every stand-in has logged all of them after the
  // `before` lines it had.
  void PasteAll(size_t before = 0) {
    ASSERT_NO_FATAL_FAILURE(SetClipboardText(ThreeLines()));
    ClickControl(q_.dialog, IDC_PASTE);
    std::string all = CharLines("v0", ThreeLines());
    for (const Standin& s : standins_) {
      ASSERT_TRUE(WaitUntil(
          [&] { return ReadTimedLog(s).lines.size() >= before + ThreeLines().size(); }, 30000));
      TimedLog log = ReadTimedLog(s);
      std::string lines;
      for (size_t i = before; i < log.lines.size(); ++i) lines += log.lines[i];
      ExpectSameLog(lines, all);
    }
  }

  // For each line of the text, from log line `before` on, the earliest tick at which any
  // stand-in got its first character and the latest at which any got its last.
  struct Span {
    DWORD first;
    DWORD last;
  };
  std::vector<Span> LineSpans(size_t before = 0) {
    std::vector<Span> spans;
    size_t at = before;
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

  // Each line whole in every stand-in before any gets the next, about 0.2 s later.
  void ExpectLineByLine(size_t before) {
    std::vector<Span> spans = LineSpans(before);
    ASSERT_EQ(spans.size(), 3u);
    for (size_t k = 0; k + 1 < spans.size(); ++k) {
      SCOPED_TRACE(k);
      ASSERT_LT(spans[k].last, spans[k + 1].first) << "a line began before the last was whole";
      DWORD gap = spans[k + 1].first - spans[k].last;
      printf("line %zu: whole in all stand-ins within %lu ms; %lu ms until the next line began\n",
             k + 1, static_cast<unsigned long>(spans[k].last - spans[k].first),
             static_cast<unsigned long>(gap));
      // A stand-in may take its time over a line's last character, which shortens the gap it
      // shows.
      EXPECT_GE(gap, 100u);
      EXPECT_LT(gap, 1000u);
    }
  }

  std::vector<Standin> standins_;
  Quorlin q_;
};

// "줄마다 0.2초" chosen in the menu is stored at once; each line then reaches all three stand-ins
// before any gets the next one, about 0.2 s later. Started again, Quorlin paces the paste the
// same way. (Under Wine another process cannot read a menu's items: the radio check is proven on
// the simulated desktop.)
TEST_F(PacedPasteTest, ChosenInTheMenuItPacesEveryPasteAndSurvivesARestart) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ChoosePause('2'));
  RegValue stored = ReadSetting(kPauseValue);
  EXPECT_TRUE(stored.exists);
  EXPECT_EQ(stored.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(stored.data, Dword(200));
  ASSERT_NO_FATAL_FAILURE(PasteAll());
  ASSERT_NO_FATAL_FAILURE(ExpectLineByLine(0));
  EXPECT_FALSE(OpenMessageBox(q_));

  ClickControl(q_.dialog, IDC_EXIT);
  ASSERT_TRUE(q_.process.WaitForExit());
  EXPECT_EQ(ReadSetting(kPauseValue).data, Dword(200));
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  ASSERT_NO_FATAL_FAILURE(PasteAll(ThreeLines().size()));
  ASSERT_NO_FATAL_FAILURE(ExpectLineByLine(ThreeLines().size()));

  // "한 번에" pastes in one go again.
  ASSERT_NO_FATAL_FAILURE(ChoosePause('0'));
  EXPECT_EQ(ReadSetting(kPauseValue).data, Dword(0));
  DWORD clicked = GetTickCount();
  ASSERT_NO_FATAL_FAILURE(PasteAll(2 * ThreeLines().size()));
  std::vector<Span> spans = LineSpans(2 * ThreeLines().size());
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_LT(spans.back().last - clicked, 1000u);
}

// Escape during the pause after the first line stops the paste there: every stand-in holds that
// line and nothing more, and the box counts all three.
TEST_F(PacedPasteTest, EscapeInAPauseLeavesTheSameWholeLinesEverywhere) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ChoosePause('3'));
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

// A value that Quorlin did not store is taken as no pause: the paste goes in one go (taken as a
// pause, each would hold every line for 10 s).
TEST_P(OddPauseTest, IsTakenAsNoPause) {
  ASSERT_NO_FATAL_FAILURE(Start(std::make_pair(GetParam().type, GetParam().data)));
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
