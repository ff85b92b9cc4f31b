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
  double measured;
  double baseline;
};

// Alternates the two sides `rounds` times; returns the median seconds of each.
Figure Compare(int rounds, const std::function<void()>& measured,
               const std::function<void()>& baseline) {
  std::vector<double> m, b;
  for (int r = 0; r < rounds; ++r) {
    double t0 = Now();
    measured();
    double t1 = Now();
    baseline();
    double t2 = Now();
    m.push_back(t1 - t0);
    b.push_back(t2 - t1);
  }
  return {Median(m), Median(b)};
}

void Print(const char* name, const Figure& f, double perUnit, const char* unit) {
  std::printf("%-44s %10.2f %s  baseline %10.2f %s  ratio %.3f\n", name, f.measured / perUnit, unit,
              f.baseline / perUnit, unit, f.measured / f.baseline);
  std::fflush(stdout);
}

// Waits until every stand-in has handled what was posted to it so far.
void Settle(const std::vector<e2e::Standin>& standins) {
  for (const e2e::Standin& s : standins) s.SettledLog();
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

// ASCII lines with Korean words in them: code page 949 double-byte characters.
std::string PasteText(std::size_t size) {
  const std::string line = "echo \xC7\xD1\xB1\xDB ok; ls -l /var/log | tail -n 3\r\n";  // 한글
  std::string text;
  while (text.size() + line.size() <= size) text += line;
  text.append(size - text.size(), 'x');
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
        });
    char name[64];
    std::snprintf(name, sizeof name, "BroadcastToViews, one character to %d views", n);
    Print(name, f, calls * 1e-6, "us/call");
    Settle(standins);
  }
}

void BenchPaste(WinSys& sys) {
  const std::size_t size = 64 * 1024;
  const int rounds = 3;
  std::vector<e2e::Standin> standins;
  for (int i = 0; i < 10; ++i) {
    e2e::StandinSpec spec;
    spec.views = {e2e::kView42};
    standins.push_back(e2e::StartStandin(spec));
  }
  CQuorlinDlg dlg(sys);
  for (const e2e::Standin& s : standins) dlg.m_targetViews.Add(s.views[0]);
  const std::string text = PasteText(size);
  SetClipboardText(text);

  Figure f = Compare(
      rounds, [&] { dlg.OnPaste(); },
      [&] {
        // The same clipboard read and the same posts, in the same order.
        OpenClipboard(nullptr);
        HANDLE data = GetClipboardData(CF_TEXT);
        const char* p = static_cast<const char*>(GlobalLock(data));
        std::string copy(p);
        GlobalUnlock(data);
        CloseClipboard();
        const BYTE* b = reinterpret_cast<const BYTE*>(copy.c_str());
        while (*b) {
          int length = (b[1] != 0 && IsDBCSLeadByte(b[0])) ? 2 : 1;
          for (INT_PTR i = 0; i < dlg.m_targetViews.GetSize(); ++i)
            for (int k = 0; k < length; ++k)
              PostMessageA(dlg.m_targetViews[i], WM_CHAR, b[k], relay::kPressLParam);
          b += length;
        }
      });
  Print("OnPaste, 64 KiB to 10 views", f, 1e-3, "ms");

  // Every stand-in got every byte of every round, in order.
  std::string expected;
  for (int r = 0; r < 2 * rounds; ++r) expected += text;
  int whole = 0;
  std::size_t least = expected.size();
  for (const e2e::Standin& s : standins) {
    std::string got = CharsReceived(s.SettledLog(), "v0");
    least = std::min(least, got.size());
    if (got == expected) ++whole;
  }
  std::printf("%-44s %d of %zu stand-ins received all %zu bytes in order (fewest: %zu)\n",
              "  bytes received", whole, standins.size(), expected.size(), least);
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

void BenchSearch(WinSys& sys) {
  // 500 top-level windows: 400 of another class, in blocks between 100 terminal frames of the
  // three classes.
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
      });
  Print("OnFind's walk, 500 windows, 100 terminals", f, walks * 1e-3, "ms/walk");
  std::printf("%-44s %lld views, %lld frames (bare walk: %zu, %zu)\n", "  found",
              static_cast<long long>(dlg.m_targetViews.GetSize()),
              static_cast<long long>(dlg.m_targetFrames.GetSize()), bare.views.size(),
              bare.frames.size());
  for (HWND h : others) DestroyWindow(h);
}

}  // namespace

int main(int argc, char** argv) {
  std::string only = argc > 1 ? argv[1] : "";
  WinSys sys;
  e2e::SweepDesktop();
  std::printf("Quorlin relay benchmarks (Wine, stand-in terminals in other processes)\n");
  if (only.empty() || only == "broadcast") BenchBroadcast(sys);
  if (only.empty() || only == "paste") BenchPaste(sys);
  if (only.empty() || only == "search") BenchSearch(sys);
  e2e::KillAll();
  e2e::RemoveScratchDirs(false);
  return 0;
}
