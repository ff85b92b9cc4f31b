// Benchmarks of the terminal relay on the real window system, with stand-in terminals in other
// processes. Each figure is measured beside its baseline in the same run (a bare loop of the same
// window operations), rounds alternating, and printed as medians and their ratio.
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "quorlin_dlg.h"
#include "relay.h"

namespace {

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Figure {
  double measured = 0;
  double baseline = 0;
  std::vector<double> measuredRounds, baselineRounds;
};

// Runs the two sides `rounds` times, each round starting with the side the round before ended
// with, and `settle` after each side, so that neither pays for what the other left behind (the
// stand-ins still taking its messages). Returns the median seconds of each, and every round's.
Figure Compare(int rounds, const std::function<void()>& measured,
               const std::function<void()>& baseline, const std::function<void()>& settle) {
  Figure f;
  auto timed = [&](const std::function<void()>& side, std::vector<double>& into) {
    double t0 = Now();
    side();
    into.push_back(Now() - t0);
    settle();
  };
  for (int r = 0; r < rounds; ++r) {
    if (r % 2 == 0) {
      timed(measured, f.measuredRounds);
      timed(baseline, f.baselineRounds);
    } else {
      timed(baseline, f.baselineRounds);
      timed(measured, f.measuredRounds);
    }
  }
  f.measured = Median(f.measuredRounds);
  f.baseline = Median(f.baselineRounds);
  return f;
}

void Print(const char* name, const Figure& f, double perUnit, const char* unit) {
  std::printf("%-44s %10.2f %s  baseline %10.2f %s  ratio %.3f\n", name, f.measured / perUnit, unit,
              f.baseline / perUnit, unit, f.measured / f.baseline);
  std::printf("%-44s", "  rounds' ratios, in the order run");
  for (std::size_t r = 0; r < f.measuredRounds.size(); ++r)
    std::printf(" %.3f", f.measuredRounds[r] / f.baselineRounds[r]);
  std::printf("\n");
  std::fflush(stdout);
}

// Waits until every stand-in has handled what was posted to it so far.
void Settle(const std::vector<e2e::Standin>& standins) {
  for (const e2e::Standin& s : standins) s.Settle();
}

// The bytes of WM_CHAR lines for view `who` in a stand-in's log, in order.
std::string CharsReceived(const std::string& log, const std::string& who) {
  std::string bytes;
  std::size_t pos = 0;
  const std::string prefix = who + " WM_CHAR ";
  while (pos < log.size()) {
    std::size_t end = log.find('\n', pos);
    if (end == std::string::npos) end = log.size();
    if (log.compare(pos, prefix.size(), prefix) == 0) {
      unsigned long wParam = std::strtoul(log.c_str() + pos + prefix.size(), nullptr, 16);
      bytes.push_back(static_cast<char>(wParam));
    }
    pos = end + 1;
  }
  return bytes;
}

// The UTF-16 units of WM_CHAR lines for view `who` in a stand-in's log, in order.
std::wstring UnitsReceived(const std::string& log, const std::string& who) {
  std::wstring units;
  std::size_t pos = 0;
  const std::string prefix = who + " WM_CHAR ";
  while (pos < log.size()) {
    std::size_t end = log.find('\n', pos);
    if (end == std::string::npos) end = log.size();
    if (log.compare(pos, prefix.size(), prefix) == 0)
      units.push_back(
          static_cast<wchar_t>(std::strtoul(log.c_str() + pos + prefix.size(), nullptr, 16)));
    pos = end + 1;
  }
  return units;
}

// CF_TEXT, as an ANSI program (a terminal of the ANSI builds, say) leaves the clipboard.
void SetClipboardText(const std::string& text) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  char* p = static_cast<char*>(GlobalLock(mem));
  std::copy(text.begin(), text.end(), p);
  p[text.size()] = 0;
  GlobalUnlock(mem);
  OpenClipboard(nullptr);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, mem);
  CloseClipboard();
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

// ASCII command lines.
std::string AsciiText(std::size_t size) {
  const std::string line = "echo ok; ls -l /var/log | tail -n 3\r\n";
  std::string text;
  while (text.size() + line.size() <= size) text += line;
  text.append(size - text.size(), 'x');
  return text;
}

// Hangul syllables of code page 949, two bytes each, one after the other through the 2,350 of
// KS X 1001 and round again.
std::string HangulText(std::size_t size) {
  std::string text;
  for (int lead = 0xB0; text.size() < size; lead = lead == 0xC8 ? 0xB0 : lead + 1)
    for (int trail = 0xA1; trail <= 0xFE && text.size() < size; ++trail) {
      text += static_cast<char>(lead);
      text += static_cast<char>(trail);
    }
  return text;
}

void BenchBroadcast(WinSys& sys) {
  std::vector<e2e::Standin> standins;
  for (int i = 0; i < 10; ++i) {
    e2e::StandinSpec spec;
    spec.views.assign(10, e2e::kView42);
    standins.push_back(e2e::StartStandin(spec));
  }
  for (int n : {1, 10, 100}) {
    CQuorlinDlg dlg(sys);
    for (int i = 0; i < n; ++i) {
      const e2e::Standin& s = standins[static_cast<std::size_t>(i % 10)];
      dlg.m_targetViews.Add(s.views[static_cast<std::size_t>(i / 10)]);
    }
    dlg.UpdateReceivers();
    const int calls = 20000 / n;
    Figure f = Compare(
        7,
        [&] {
          for (int c = 0; c < calls; ++c) dlg.BroadcastToViews(WM_CHAR, 'a', relay::kPressLParam);
        },
        [&] {
          for (int c = 0; c < calls; ++c)
            for (INT_PTR i = 0; i < dlg.m_targetViews.GetSize(); ++i)
              PostMessageA(dlg.m_targetViews[i], WM_CHAR, 'a', relay::kPressLParam);
        },
        [&] { Settle(standins); });
    char name[64];
    std::snprintf(name, sizeof name, "BroadcastToViews, one character to %d views", n);
    Print(name, f, calls * 1e-6, "us/call");
  }
}

// A paste timed where the terminals see it: from the start until every stand-in has handled the
// last character. Quorlin's OnPaste runs in the dialog's own window as the program has it, with
// its timer: a paste this long handles the window's messages between characters, paints its bar
// and ticks the title as it goes. The baseline is a separate minimal program (bare-poster.exe)
// that posts the text's code page 949 bytes with PostMessageA, each character to one view after
// the other, as Quorlin did before it posted UTF-16 units: for ASCII the same posts, for Hangul
// two posts per character where Quorlin makes one.
void BenchPaste(WinSys& sys, const char* name, const std::string& text, int unicodeViews,
                int ansiViews, int rounds) {
  std::vector<e2e::Standin> standins;
  std::vector<bool> unicode;
  for (int i = 0; i < unicodeViews + ansiViews; ++i) {
    e2e::StandinSpec spec;
    bool u = i < unicodeViews;
    spec.views = {u ? e2e::kView80u : e2e::kView42};
    if (u) spec.extra = {"--unicode"};
    standins.push_back(e2e::StartStandin(spec));
    unicode.push_back(u);
  }
  CQuorlinDlg dlg(sys);
  if (!dlg.Create()) {
    std::printf("OnPaste: the dialog could not be created\n");
    return;
  }
  std::string handles;
  for (const e2e::Standin& s : standins) {
    dlg.m_targetViews.Add(s.views[0]);
    char line[32];
    std::snprintf(line, sizeof line, "%08lx\n",
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(s.views[0])));
    handles += line;
  }
  dlg.UpdateReceivers();
  SetClipboardText(text);
  std::string dir = e2e::NewScratchDir();
  std::string textFile = dir + "\\text.bin", viewsFile = dir + "\\views.txt";
  if (!WriteFile(textFile, text) || !WriteFile(viewsFile, handles)) {
    std::printf("OnPaste: the baseline's files could not be written\n");
    return;
  }
  const std::string poster = e2e::BinDir() + "\\bare-poster.exe";
  const std::string args = e2e::Quote(textFile) + " " + e2e::Quote(viewsFile);

  // Besides, how long each sender took until it had posted everything.
  std::vector<double> quorlinPosted, baselinePosted;
  Figure f = Compare(
      rounds,
      [&] {
        double t0 = Now();
        dlg.OnPaste();
        quorlinPosted.push_back(Now() - t0);
        Settle(standins);
      },
      [&] {
        double t0 = Now();
        e2e::Process p = e2e::Launch(poster, args);
        p.WaitForExit(3600 * 1000);
        baselinePosted.push_back(Now() - t0);
        Settle(standins);
      },
      [] {});
  Print(name, f, 1e-3, "ms");
  std::printf("%-44s %10.2f ms  baseline %10.2f ms  (medians; the baseline's start included)\n",
              "  until the sender had posted everything", Median(quorlinPosted) * 1e3,
              Median(baselinePosted) * 1e3);

  // Every stand-in got every character of every round, in order: an ANSI view the bytes, a
  // Unicode view the units.
  std::wstring units(static_cast<std::size_t>(MultiByteToWideChar(
                         CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0)),
                     L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &units[0],
                      static_cast<int>(units.size()));
  std::string expectedBytes;
  std::wstring expectedUnits;
  for (int r = 0; r < 2 * rounds; ++r) {
    expectedBytes += text;
    expectedUnits += units;
  }
  int whole = 0;
  for (std::size_t i = 0; i < standins.size(); ++i) {
    std::string log = standins[i].SettledLog();
    if (unicode[i] ? UnitsReceived(log, "v0") == expectedUnits
                   : CharsReceived(log, "v0") == expectedBytes)
      ++whole;
  }
  std::printf("%-44s %d of %zu stand-ins received all %zu characters of each round, in order\n",
              "  received", whole, standins.size(), units.size());
  e2e::KillAll();
}

// The search's walk without Quorlin: the same calls, into plain vectors.
struct BareWalk {
  std::vector<HWND> views, frames;
};

BOOL CALLBACK BareTakeIfFrame(HWND hwnd, LPARAM lParam) {
  BareWalk& walk = *reinterpret_cast<BareWalk*>(lParam);
  char cls[257];
  if (GetClassNameA(hwnd, cls, sizeof cls) == 0) return TRUE;
  bool frame = false;
  for (LPCSTR name : relay::kFrameClasses) frame = frame || _stricmp(cls, name) == 0;
  if (!frame || !IsWindowVisible(hwnd)) return TRUE;
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  GetWindowPlacement(hwnd, &placement);
  if (placement.showCmd == SW_SHOWMINIMIZED) return TRUE;
  HWND view = nullptr;
  for (LPCSTR name : relay::kViewClasses)
    if ((view = FindWindowExA(hwnd, nullptr, name, nullptr)) != nullptr) break;
  if (view) walk.views.push_back(view);
  walk.frames.push_back(hwnd);
  return TRUE;
}

// The stored TerminalType, 0 when none is stored (what the dialog's constructor reads).
bool StoredTerminalTypeIsZero() {
  e2e::RegValue stored = e2e::ReadTerminalType();
  if (!stored.exists) return true;
  std::string data = stored.data;
  data.resize(4, '\0');
  return data == e2e::Dword(0);
}

bool BenchSearch(WinSys& sys) {
  // With another terminal type stored, the dialog would search nothing, and the figure would
  // measure an empty walk.
  if (!StoredTerminalTypeIsZero()) {
    std::printf(
        "The stored TerminalType is not 0: the search would search nothing. Not measured.\n");
    return false;
  }
  // The stand-ins of the other benchmarks go first, so that the desktop holds only these:
  // 500 top-level windows, 400 of another class in blocks between 100 terminal frames of the
  // three classes.
  e2e::KillAll();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "QuorlinBenchOther";
  RegisterClassA(&wc);
  std::vector<HWND> others;
  std::vector<e2e::Standin> standins;
  for (int block = 0; block < 4; ++block) {
    for (int i = 0; i < 100; ++i)
      others.push_back(CreateWindowExA(0, wc.lpszClassName, "other", WS_POPUP, 0, 0, 10, 10,
                                       nullptr, nullptr, wc.hInstance, nullptr));
    e2e::StandinSpec spec;
    spec.frameClass = relay::kFrameClasses[block % 3];
    spec.views = {e2e::kView42};
    spec.extra = {"--extra-frames", "24"};
    standins.push_back(e2e::StartStandin(spec));
  }

  CQuorlinDlg dlg(sys);
  BareWalk bare;
  if (dlg.m_activeTerminalType != 0) {
    std::printf("The dialog's active terminal type is %d, not 0. Not measured.\n",
                dlg.m_activeTerminalType);
    return false;
  }
  const int walks = 50;
  Figure f = Compare(
      7,
      [&] {
        for (int w = 0; w < walks; ++w) dlg.FindTargets();
      },
      [&] {
        for (int w = 0; w < walks; ++w) {
          bare.views.clear();
          bare.frames.clear();
          EnumWindows(BareTakeIfFrame, reinterpret_cast<LPARAM>(&bare));
        }
      },
      [] {});
  Print("OnFind's walk, 500 windows, 100 terminals", f, walks * 1e-3, "ms/walk");
  std::printf("%-44s %lld views, %lld frames (bare walk: %zu, %zu)\n", "  found",
              static_cast<long long>(dlg.m_targetViews.GetSize()),
              static_cast<long long>(dlg.m_targetFrames.GetSize()), bare.views.size(),
              bare.frames.size());
  for (HWND h : others) DestroyWindow(h);
  bool same = dlg.m_targetViews.GetSize() == static_cast<INT_PTR>(bare.views.size()) &&
              dlg.m_targetFrames.GetSize() == static_cast<INT_PTR>(bare.frames.size()) &&
              bare.views.size() == 100;
  if (!same) std::printf("The walks did not find the 100 terminals.\n");
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  std::string only = argc > 1 ? argv[1] : "";
  WinSys sys;
  e2e::SweepDesktop();
  std::printf("Quorlin relay benchmarks (Wine, stand-in terminals in other processes)\n");
  if (only.empty() || only == "broadcast") BenchBroadcast(sys);
  if (only.empty() || only == "paste" || only == "hangul")
    BenchPaste(sys, "OnPaste, 16 KiB of Hangul to 10+10 views", HangulText(16 * 1024), 10, 10, 3);
  if (only.empty() || only == "paste" || only == "ascii")
    BenchPaste(sys, "OnPaste, 64 KiB of ASCII to 10 views", AsciiText(64 * 1024), 0, 10, 3);
  bool measured = true;
  if (only.empty() || only == "search") measured = BenchSearch(sys);
  e2e::KillAll();
  e2e::RemoveScratchDirs(false);
  return measured ? 0 : 1;
}
