// Benchmarks of choosing by title and of the paste with variables, on the real window system.
//
// The box: how long after a key the box of choosing by title shows the count of 1,000 found
// terminals' titles that its pattern matches, beside the same box with none found (what the
// window system costs a key on its own). A thread of this program posts each key to the box's
// pattern line and asks the line for its text until the key shows in it: the box's thread
// answers only once it has handled the key whole, the count set again included.
//
// The paste: Quorlin.exe clicked, 8 KiB of command lines with "{n}" in every line to 10 stand-in
// terminals with the setting on (each gets its own number; the box before it answered), beside
// the same lines without a token, timed where the terminals see it: from the first character
// that any of them gets to the last that the last of them gets, medians of rounds alternating.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/resource.h"
#include "base/texts.h"
#include "harness.h"
#include "harness_relay.h"
#include "log_tail.h"
#include "measure.h"
#include "menu/choose_dlg.h"
#include "win32/win32_sys.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The box

// 제목으로 고르기, the box's caption.
constexpr char kChooseCaption[] = "\xC1\xA6\xB8\xF1\xC0\xB8\xB7\xCE \xB0\xED\xB8\xA3\xB1\xE2";

// The keys typed into the pattern line, Backspace among them: every one changes the pattern.
// It ends empty, every title matching.
const char kKeys[] = "*prod*0\b\b1?\b\b\b\b\bweb-*;db*\b\b\b\b\b\b\b\b\b\b\b";

struct KeyRun {
  std::vector<double> seconds;  // one for each key
  std::string count;            // the count the box showed last
};

std::string TextOf(HWND hwnd) {
  char text[600] = {};
  DWORD_PTR got = 0;
  SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                      5000, &got);
  return text;
}

DWORD WINAPI TypeKeys(LPVOID parameter) {
  KeyRun& run = *static_cast<KeyRun*>(parameter);
  // The box once it is shown, its controls made and initialised.
  HWND box = nullptr;
  for (int i = 0; i < 1000; ++i) {
    box = FindWindowA("#32770", kChooseCaption);
    if (box != nullptr && IsWindowVisible(box) && GetDlgItem(box, IDC_CHOOSE_PATTERN) != nullptr)
      break;
    box = nullptr;
    Sleep(5);
  }
  if (box == nullptr) {
    std::printf("the box did not open\n");
    return 1;
  }
  HWND edit = GetDlgItem(box, IDC_CHOOSE_PATTERN);
  std::string before = TextOf(edit);
  for (const char* k = kKeys; *k != 0; ++k) {
    double t0 = Now();
    PostMessageA(edit, WM_CHAR, static_cast<BYTE>(*k), 1);
    std::string now;
    while ((now = TextOf(edit)) == before) {
      if (Now() - t0 > 10) {
        std::printf("the key %02X did not reach the pattern line\n", static_cast<BYTE>(*k));
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 1;
      }
    }
    run.seconds.push_back(Now() - t0);
    before = now;
  }
  run.count = TextOf(GetDlgItem(box, IDC_CHOOSE_COUNT));
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  return 0;
}

// One opening of the box over `titles`, the keys typed from another thread.
KeyRun TypeIntoTheBox(WinSys& sys, const CArray<FrameTitle>& titles) {
  KeyRun run;
  HANDLE typist = CreateThread(nullptr, 0, TypeKeys, &run, 0, nullptr);
  const WCHAR noPattern[] = {0};
  CChooseDlg box(sys, nullptr, titles, noPattern);
  box.DoModal();
  WaitForSingleObject(typist, INFINITE);
  CloseHandle(typist);
  return run;
}

void BenchBox(WinSys& sys, int rounds) {
  CArray<FrameTitle> many, none;
  const char* kinds[] = {"web-prod", "web-stage", "db-prod", "cache", "switch"};
  // The titles' text, kept for as long as the boxes read it.
  static WCHAR texts[1000][64];
  for (int i = 0; i < 1000; ++i) {
    char ansi[64];
    std::snprintf(ansi, sizeof ansi, "%s-%03d (ssh root@10.%d.%d.%d)", kinds[i % 5], i, i % 7,
                  i / 7 % 255, i % 250 + 1);
    for (int k = 0; k < 64; ++k) texts[i][k] = static_cast<WCHAR>(ansi[k]);
    many.Add(FrameTitle{texts[i]});
  }
  std::vector<double> withMany, withNone;
  std::string count;
  for (int r = -1; r < rounds; ++r) {
    KeyRun a = (r % 2 == 0) ? TypeIntoTheBox(sys, many) : TypeIntoTheBox(sys, none);
    KeyRun b = (r % 2 == 0) ? TypeIntoTheBox(sys, none) : TypeIntoTheBox(sys, many);
    KeyRun& m = (r % 2 == 0) ? a : b;
    KeyRun& n = (r % 2 == 0) ? b : a;
    if (r < 0) continue;  // the first round is not counted
    withMany.insert(withMany.end(), m.seconds.begin(), m.seconds.end());
    withNone.insert(withNone.end(), n.seconds.begin(), n.seconds.end());
    count = m.count;
  }
  std::printf("Choosing by title: a key to the count shown, %zu keys in %d rounds\n",
              withMany.size(), rounds);
  std::printf("  1,000 found terminals       median %7.2f ms  slowest %7.2f ms\n",
              Median(withMany) * 1e3, *std::max_element(withMany.begin(), withMany.end()) * 1e3);
  std::printf("  none found (the box alone)  median %7.2f ms  slowest %7.2f ms\n",
              Median(withNone) * 1e3, *std::max_element(withNone.begin(), withNone.end()) * 1e3);
  char all[64];
  std::snprintf(all, sizeof all, texts::kChooseCountFormat, 1000, 1000);
  std::printf("  ratio of the medians %.3f; the count after the last key %s\n",
              Median(withMany) / Median(withNone),
              count == all ? "is 1000 of 1000, as it should be" : "is WRONG");
  std::fflush(stdout);
}

// ---------------------------------------------------------------------------------------------
// The paste with variables

// The log of a stand-in (--log-ticks) as it grows: its view's characters, whether they are the
// ones expected in order, and the arrival ticks of the first and the last.
class Arrivals {
public:
  Arrivals(const std::string& path, std::string expected)
      : m_expected(std::move(expected)), m_log(path) {}

  void Read() {
    m_log.Read([this](const std::string& line) { Line(line); });
  }
  bool Whole() const { return chars == m_expected.size() && inOrder; }
  std::size_t Expected() const { return m_expected.size(); }

  std::size_t chars = 0;
  bool inOrder = true;
  DWORD first = 0, last = 0;

private:
  void Line(const std::string& line) {
    static const std::string kChar = "v0 WM_CHAR ";
    if (line.compare(0, kChar.size(), kChar) != 0) return;
    unsigned long code = std::strtoul(line.c_str() + kChar.size(), nullptr, 16);
    if (chars >= m_expected.size() || static_cast<BYTE>(m_expected[chars]) != code) inOrder = false;
    DWORD tick = static_cast<DWORD>(std::strtoul(line.c_str() + line.rfind(' ') + 1, nullptr, 10));
    if (chars++ == 0) first = tick;
    last = tick;
  }

  std::string m_expected;
  LogTail m_log;
};

// ASCII command lines up to `size` bytes, each with "{n}" in it.
std::string Lines(std::size_t size) {
  const std::string line = "echo node{n} ok; ls -l /var/log | tail -n 3\r\n";
  std::string text;
  while (text.size() + line.size() <= size) text += line;
  return text;
}

// The text with every "{n}" put as `value`.
std::string Put(std::string text, const std::string& value) {
  for (std::size_t at = 0; (at = text.find("{n}", at)) != std::string::npos; at += value.size())
    text.replace(at, 3, value);
  return text;
}

struct Side {
  const char* name;
  std::function<void()> run;
  std::function<std::string(std::size_t place)> expected;  // what the terminal at place gets
  std::vector<double> seconds;
  bool whole = true;
};

void TimeAtTheTerminals(Side& side, const std::vector<e2e::Target>& targets) {
  std::vector<std::unique_ptr<Arrivals>> readers;
  for (std::size_t i = 0; i < targets.size(); ++i)
    readers.push_back(
        std::make_unique<Arrivals>(targets[i].standin->logPath, side.expected(i + 1)));
  side.run();
  std::size_t all = 0;
  for (auto& r : readers) all += r->Expected();
  WaitForArrivals(readers, all, 20);
  for (auto& r : readers)
    if (!r->Whole()) side.whole = false;
  side.seconds.push_back(ArrivalSpan(readers));
}

void BenchTokens(int rounds) {
  e2e::DeleteSettingKey();
  e2e::WriteSetting("PasteVariables", REG_DWORD, e2e::Dword(1));
  std::vector<e2e::Standin> standins;
  for (int i = 0; i < 10; ++i) {
    e2e::StandinOptions spec;
    spec.views = {e2e::kView42};
    spec.extra = {"--log-ticks"};
    standins.push_back(e2e::StartStandin(spec));
  }
  e2e::Quorlin q = e2e::StartQuorlin();
  if (!q.dialog) {
    std::printf("Paste with variables: Quorlin.exe did not start\n");
    return;
  }
  char found[64];
  std::snprintf(found, sizeof found, texts::kFoundFormat, 10);
  e2e::FindTargets(q, found);
  std::vector<const e2e::Standin*> all;
  for (const e2e::Standin& s : standins) all.push_back(&s);
  std::vector<e2e::Target> targets = e2e::InSearchOrder(all);

  const std::size_t size = 8 * 1024;
  const std::string withTokens = Lines(size);
  const std::string without = Put(withTokens, "1");
  std::vector<Side> sides = {
      {"with {n}, each its own number",
       [&] {
         e2e::SetClipboardText(withTokens);
         e2e::ClickControl(q.dialog, IDC_PASTE);
         HWND box = e2e::WaitForMessageBox(q.process.pid());
         if (box != nullptr) e2e::PressOk(box);
       },
       [&](std::size_t place) { return Put(withTokens, std::to_string(place)); },
       {},
       true},
      {"the same lines without a token",
       [&] {
         e2e::SetClipboardText(without);
         e2e::ClickControl(q.dialog, IDC_PASTE);
       },
       [&](std::size_t) { return without; },
       {},
       true},
  };
  for (int r = -1; r < rounds; ++r) {
    for (std::size_t k = 0; k < sides.size(); ++k)
      TimeAtTheTerminals(sides[(static_cast<std::size_t>(r + 1) + k) % sides.size()], targets);
    if (r < 0)
      for (Side& side : sides) {
        side.seconds.clear();
        side.whole = true;
      }
  }
  std::printf(
      "Paste, %zu KiB of command lines to 10 views, at the terminals, median of %d rounds\n",
      size / 1024, rounds);
  for (const Side& side : sides) {
    std::printf("  %-40s %8.3f s  rounds:", side.name, Median(side.seconds));
    for (double t : side.seconds) std::printf(" %.3f", t);
    std::printf("%s\n", side.whole ? "" : "  (some characters did not arrive in order)");
  }
  std::printf("  %-40s %.3f  rounds:", "with tokens / without",
              Median(sides[0].seconds) / Median(sides[1].seconds));
  for (std::size_t r = 0; r < sides[0].seconds.size(); ++r)
    std::printf(" %.3f", sides[0].seconds[r] / sides[1].seconds[r]);
  std::printf("\n");
  std::fflush(stdout);
  e2e::KillAll();
  e2e::DeleteSettingKey();
}

int Rounds() {
  const char* set = std::getenv("QUORLIN_BENCH_ROUNDS");
  return set && std::atoi(set) > 0 ? std::atoi(set) : 7;
}

}  // namespace

int main(int argc, char** argv) {
  std::string only = argc > 1 ? argv[1] : "";
  Win32Sys sys;
  CWinApp app;
  app.Attach(sys, GetModuleHandleA(nullptr));
  e2e::SweepDesktop();
  std::printf("Quorlin's choosing by title and paste with variables (Wine)\n");
  if (only.empty() || only == "box") BenchBox(sys, Rounds());
  if (only.empty() || only == "tokens") BenchTokens(Rounds());
  e2e::RemoveScratchDirs(false);
  return 0;
}
