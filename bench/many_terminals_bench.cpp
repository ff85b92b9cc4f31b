// Quorlin.exe with 300 terminals in 30 programs (stand-ins of 10 frames each, one thread per
// program), as a user has it:
// - typing: characters typed into Quorlin, timed where the terminals see them (from the first
//   character that any terminal got to the last that the last of them got, their logs' arrival
//   ticks), beside the baseline, type-baseline.exe, a separate minimal program that finds the
//   views as the search does and posts the same messages, and beside the same from a thread that
//   owns a window, as Quorlin's does; one character at a time (each side in turn, each
//   character starting with the next side) and in bursts (rounds alternating);
// - the processor time Quorlin.exe takes over a minute while it waits with the 300 terminals
//   found, beside the same with 1 and with none found, rounds alternating, and the wine
//   server's time over the same minute: under Wine every window query is a request to the
//   server, which a Windows kernel would count in the process's own time.
// QUORLIN_BENCH_TYPED (characters a round, 40), QUORLIN_BENCH_ROUNDS (11),
// QUORLIN_BENCH_CPU_SECONDS (60) and QUORLIN_BENCH_CPU_ROUNDS (3) change the sizes.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/resource.h"
#include "base/texts.h"
#include "harness.h"
#include "harness_relay.h"
#include "log_tail.h"
#include "measure.h"

namespace {

constexpr int kPrograms = 30;
constexpr int kFramesEach = 10;
constexpr int kTerminals = kPrograms * kFramesEach;

int Setting(const char* name, int fallback) {
  const char* set = std::getenv(name);
  return set != nullptr && std::atoi(set) > 0 ? std::atoi(set) : fallback;
}

// A stand-in's log (--log-ticks) read as it grows, from where it ended when the reader was made:
// each receiver's WM_CHAR lines, and the arrival ticks of the first and the last of them all.
class ArrivalReader {
public:
  explicit ArrivalReader(const std::string& path) : m_log(path) {}

  void Read() {
    m_log.Read([this](const std::string& line) { Line(line); });
  }

  std::size_t chars = 0;
  std::map<std::string, std::string> byReceiver;  // the characters each receiver got, in order
  DWORD first = 0, last = 0;

private:
  void Line(const std::string& line) {
    std::size_t space = line.find(' ');
    if (space == std::string::npos || line.compare(space, 9, " WM_CHAR ") != 0) return;
    unsigned long code = std::strtoul(line.c_str() + space + 9, nullptr, 16);
    byReceiver[line.substr(0, space)] += static_cast<char>(code);
    DWORD tick = static_cast<DWORD>(std::strtoul(line.c_str() + line.rfind(' ') + 1, nullptr, 10));
    if (chars++ == 0) first = tick;
    last = tick;
  }

  LogTail m_log;
};

struct Side {
  const char* name;
  std::function<void(const std::string&)> type;
  std::vector<double> seconds;
  bool whole = true;  // every terminal got every character in order, every round
};

// Runs the side with `text` and waits until every terminal has it; the seconds from the first
// character that any terminal got to the last that the last of them got.
void TimeAtTheTerminals(Side& side, const std::vector<e2e::Standin>& standins,
                        const std::string& text) {
  std::vector<std::unique_ptr<ArrivalReader>> readers;
  for (const e2e::Standin& s : standins)
    readers.push_back(std::make_unique<ArrivalReader>(s.logPath));
  side.type(text);
  const std::size_t all = text.size() * kTerminals;
  WaitForArrivals(readers, all, 5);
  std::size_t receivers = 0;
  for (auto& r : readers) {
    for (const auto& entry : r->byReceiver) {
      ++receivers;
      if (entry.second != text) side.whole = false;
    }
  }
  if (receivers != kTerminals) side.whole = false;
  side.seconds.push_back(ArrivalSpan(readers));
}

void PrintSides(const std::vector<Side>& sides, std::size_t typed, int rounds) {
  std::printf(
      "Typing bursts of %zu characters to %d terminals in %d programs, at the terminals, median of "
      "%d "
      "rounds\n",
      typed, kTerminals, kPrograms, rounds);
  for (const Side& side : sides) {
    std::printf("  %-44s %8.3f s  %7.1f us/post  rounds:", side.name, Median(side.seconds),
                Median(side.seconds) / static_cast<double>(typed * kTerminals) * 1e6);
    for (double t : side.seconds) std::printf(" %.3f", t);
    std::printf("%s\n", side.whole ? "" : "  (some characters did not arrive in order)");
  }
  std::printf("  %-44s %.3f  rounds:", "Quorlin.exe / separate program",
              Median(sides[0].seconds) / Median(sides[1].seconds));
  for (std::size_t r = 0; r < sides[0].seconds.size(); ++r)
    std::printf(" %.3f", sides[0].seconds[r] / sides[1].seconds[r]);
  std::printf("\n");
  std::printf("  %-44s %.3f\n", "Quorlin.exe / the same from a window's thread",
              Median(sides[0].seconds) / Median(sides[2].seconds));
  std::fflush(stdout);
}

double Sum(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return sum;
}

// Each side's time for one character from the first terminal that got it to the last: the sum
// over every character, the median, and the ratio of the sums by groups of ten characters.
void PrintSingles(const std::vector<Side>& sides, int singles) {
  std::printf(
      "One character at a time to %d terminals in %d programs, from the first terminal "
      "that got it to the last, %d characters\n",
      kTerminals, kPrograms, singles);
  for (const Side& side : sides)
    std::printf("  %-44s %8.1f ms a character (median %.0f ms)%s\n", side.name,
                1000.0 * Sum(side.seconds) / static_cast<double>(side.seconds.size()),
                1000.0 * Median(side.seconds),
                side.whole ? "" : "  (some characters did not arrive)");
  for (std::size_t other = 1; other < sides.size(); ++other) {
    std::printf("  Quorlin.exe / %-30s %.3f  by tens:", sides[other].name,
                Sum(sides[0].seconds) / Sum(sides[other].seconds));
    for (std::size_t g = 0; g + 10 <= sides[0].seconds.size(); g += 10) {
      auto from = [g](const std::vector<double>& v) {
        return std::vector<double>(v.begin() + static_cast<long>(g),
                                   v.begin() + static_cast<long>(g + 10));
      };
      std::printf(" %.3f", Sum(from(sides[0].seconds)) / Sum(from(sides[other].seconds)));
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

void BenchTyping(const e2e::Quorlin& q, const std::vector<e2e::Standin>& standins) {
  const std::size_t typed = static_cast<std::size_t>(Setting("QUORLIN_BENCH_TYPED", 40));
  const int rounds = Setting("QUORLIN_BENCH_ROUNDS", 5);
  std::string text;
  for (std::size_t i = 0; i < typed; ++i) text += static_cast<char>('a' + i % 26);
  int baselineViews = 0;
  std::vector<Side> sides = {
      {"Quorlin.exe, typed into",
       [&](const std::string& t) {
         SendMessageA(q.Control(IDC_INPUT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
         e2e::TypeUnicode(std::wstring(t.begin(), t.end()));
       },
       {},
       true},
      {"separate program posting the same (baseline)",
       [&](const std::string& t) {
         e2e::Process p = e2e::Launch(e2e::BinDir() + "\\type-baseline.exe", t);
         p.WaitForExit(600000);
         DWORD code = 0;
         GetExitCodeProcess(p.handle(), &code);
         baselineViews = static_cast<int>(code);
       },
       {},
       true},
      {"the same from a thread that owns a window",
       [&](const std::string& t) {
         e2e::Process p = e2e::Launch(e2e::BinDir() + "\\type-baseline.exe", t + " window");
         p.WaitForExit(600000);
       },
       {},
       true},
  };
  // One character at a time, as a user types: each side types or posts one character, and once
  // every terminal has it the next side does; the character after starts with the next side.
  const int singles = Setting("QUORLIN_BENCH_SINGLES", 60);
  for (int c = -1; c < singles; ++c) {  // the first is not counted
    std::string one(1, static_cast<char>('a' + (c + 26) % 26));
    for (std::size_t k = 0; k < sides.size(); ++k)
      TimeAtTheTerminals(sides[(static_cast<std::size_t>(c + 1) + k) % sides.size()], standins,
                         one);
    if (c < 0)
      for (Side& side : sides) side.seconds.clear();
  }
  PrintSingles(sides, singles);
  for (Side& side : sides) side.seconds.clear();

  // A burst typed as fast as the input goes: the typing's throughput, Wine's input path
  // included. A first round that is not counted: a new rig's first rounds take longer.
  for (int r = -1; r < rounds; ++r) {
    for (std::size_t k = 0; k < sides.size(); ++k)
      TimeAtTheTerminals(sides[(static_cast<std::size_t>(r + 1) + k) % sides.size()], standins,
                         text);
    if (r < 0)
      for (Side& side : sides) side.seconds.clear();
  }
  PrintSides(sides, typed, rounds);
  if (baselineViews != kTerminals)
    std::printf("  the separate program found %d views, not %d\n", baselineViews, kTerminals);
}

// Under Wine another process's GetProcessTimes gives nothing, so the times are read on the Unix
// side, from /proc (through Wine's Z: drive): the Unix process of this rig's Wine prefix whose
// command line holds `name`, the one started last.
std::string UnixFile(const std::string& pid, const char* file) {
  return e2e::ReadWholeFile("Z:\\proc\\" + pid + "\\" + file);
}

// Fields of /proc/PID/stat after the command's name, from field 3 on.
std::vector<std::string> StatFields(const std::string& pid) {
  std::string stat = UnixFile(pid, "stat");
  std::vector<std::string> fields;
  std::size_t at = stat.rfind(')');
  if (at == std::string::npos) return fields;
  std::size_t from = at + 2;
  for (std::size_t end; (end = stat.find(' ', from)) != std::string::npos; from = end + 1)
    fields.push_back(stat.substr(from, end - from));
  return fields;
}

std::string FindUnixProcess(const char* name) {
  const char* prefix = std::getenv("WINEPREFIX");
  std::string ours = std::string("WINEPREFIX=") + (prefix != nullptr ? prefix : "");
  std::string found;
  unsigned long long latest = 0;
  WIN32_FIND_DATAA entry;
  HANDLE list = FindFirstFileA("Z:\\proc\\*", &entry);
  if (list == INVALID_HANDLE_VALUE) return found;
  do {
    std::string pid = entry.cFileName;
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string command = UnixFile(pid, "cmdline");
    if (command.find(name) == std::string::npos) continue;
    std::string environment = UnixFile(pid, "environ");
    environment.push_back('\0');
    if (prefix != nullptr && environment.find(ours + std::string(1, '\0')) == std::string::npos)
      continue;
    std::vector<std::string> fields = StatFields(pid);
    unsigned long long started =
        fields.size() > 19 ? std::strtoull(fields[19].c_str(), nullptr, 10) : 0;
    if (found.empty() || started > latest) {
      found = pid;
      latest = started;
    }
  } while (FindNextFileA(list, &entry));
  FindClose(list);
  return found;
}

// The Unix process's user and system time so far, in seconds (utime and stime, in clock ticks of
// 1/100 s); negative when it cannot be read.
double UnixSeconds(const std::string& pid) {
  std::vector<std::string> fields = StatFields(pid);
  if (pid.empty() || fields.size() < 13) return -1;
  return (std::strtod(fields[11].c_str(), nullptr) + std::strtod(fields[12].c_str(), nullptr)) /
         100.0;
}

BOOL CALLBACK TakeCrtFrame(HWND hwnd, LPARAM list) {
  char cls[64];
  if (GetClassNameA(hwnd, cls, sizeof cls) > 0 && std::strcmp(cls, e2e::kCrtFrame) == 0 &&
      IsWindowVisible(hwnd))
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

// Makes the search find the first `n` terminal frames only: the others are hidden while it runs.
void FindFirst(const e2e::Quorlin& q, int n) {
  std::vector<HWND> frames;
  EnumWindows(TakeCrtFrame, reinterpret_cast<LPARAM>(&frames));
  for (std::size_t i = static_cast<std::size_t>(n); i < frames.size(); ++i)
    ShowWindow(frames[i], SW_HIDE);
  char found[64];
  std::snprintf(found, sizeof found, texts::kFoundFormat, n);
  e2e::FindTargets(q, found);
  for (std::size_t i = static_cast<std::size_t>(n); i < frames.size(); ++i)
    ShowWindow(frames[i], SW_SHOWNOACTIVATE);
}

// The processor time of Quorlin.exe while it waits, nothing typed, with 300 terminals found, with
// 1 (the title cycles through its colours as with 300) and with none (it stays black): the
// difference between the first two is what the terminals themselves cost it, their check on the
// title's timer above all. Each round runs every side once, a new Quorlin.exe each time, the
// round after starting with the next side.
void BenchWaiting() {
  const int seconds = Setting("QUORLIN_BENCH_CPU_SECONDS", 60);
  const int rounds = Setting("QUORLIN_BENCH_CPU_ROUNDS", 3);
  struct Waiting {
    const char* name;
    int found;
    std::vector<double> own, server;
  } sides[] = {{"300 terminals found", kTerminals, {}, {}},
               {"1 terminal found", 1, {}, {}},
               {"none found", 0, {}, {}}};
  const std::string server = FindUnixProcess("wineserver");
  for (int r = 0; r < rounds; ++r) {
    for (int k = 0; k < 3; ++k) {
      Waiting& side = sides[(r + k) % 3];
      e2e::Quorlin q = e2e::StartQuorlin();
      if (!q.dialog) {
        std::printf("Waiting: Quorlin.exe did not start\n");
        return;
      }
      if (side.found > 0) FindFirst(q, side.found);
      Sleep(1000);
      std::string quorlin = FindUnixProcess("Quorlin.exe");
      double own = UnixSeconds(quorlin);
      double served = UnixSeconds(server);
      Sleep(static_cast<DWORD>(seconds) * 1000);
      side.own.push_back(UnixSeconds(quorlin) - own);
      side.server.push_back(UnixSeconds(server) - served);
      q.process.Kill();
      q.process.WaitForExit();
      if (quorlin.empty() || own < 0) std::printf("  Quorlin.exe's Unix process was not found\n");
    }
  }
  std::printf(
      "Quorlin.exe waiting, nothing typed, processor time over %d s (its Unix process's, "
      "and the wine server's), median of %d rounds\n",
      seconds, rounds);
  for (const Waiting& side : sides) {
    std::printf(
        "  %-20s Quorlin.exe %6.2f s (%5.2f%% of a core), wine server %6.2f s (%5.2f%%)"
        "  rounds:",
        side.name, Median(side.own), 100.0 * Median(side.own) / seconds, Median(side.server),
        100.0 * Median(side.server) / seconds);
    for (double t : side.own) std::printf(" %.2f", t);
    std::printf("\n");
  }
  double terminals = Median(sides[0].own) - Median(sides[1].own);
  double served = Median(sides[0].server) - Median(sides[1].server);
  std::printf(
      "  %-20s Quorlin.exe %+6.2f s (%+5.2f%% of a core), with the wine server's %+6.2f s "
      "(%+5.2f%%)\n",
      "300 found - 1 found", terminals, 100.0 * terminals / seconds, terminals + served,
      100.0 * (terminals + served) / seconds);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string only = argc > 1 ? argv[1] : "";
  e2e::SweepDesktop();
  e2e::DeleteSettingKey();
  std::printf("Quorlin.exe with %d terminals in %d programs (Wine, stand-ins in other processes)\n",
              kTerminals, kPrograms);
  std::vector<e2e::Standin> standins;
  for (int i = 0; i < kPrograms; ++i) {
    e2e::StandinOptions spec;
    spec.views = {e2e::kView42};
    spec.extra = {"--extra-frames", std::to_string(kFramesEach - 1), "--log-extra-frames",
                  "--log-ticks"};
    standins.push_back(e2e::StartStandin(spec));
    if (!standins.back().frame) {
      std::printf("stand-in %d did not start\n", i);
      return 1;
    }
  }
  if (only.empty() || only == "typing") {
    e2e::Quorlin q = e2e::StartQuorlin();
    if (!q.dialog) {
      std::printf("Quorlin.exe did not start\n");
      return 1;
    }
    char found[64];
    std::snprintf(found, sizeof found, texts::kFoundFormat, kTerminals);
    e2e::FindTargets(q, found);
    BenchTyping(q, standins);
    q.process.Kill();
    q.process.WaitForExit();
  }
  if (only.empty() || only == "waiting") BenchWaiting();
  e2e::KillAll();
  e2e::RemoveScratchDirs(false);
  return 0;
}
