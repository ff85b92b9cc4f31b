// Benchmarks of the terminal relay on the real window system, with stand-in terminals in other
// processes. Each figure is measured beside its baseline in the same run (a bare loop of the same
// window operations), rounds alternating, and printed as medians and their ratio.
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/quorlin_dlg.h"
#include "base/resource.h"
#include "base/texts.h"
#include "harness.h"
#include "harness_relay.h"
#include "log_tail.h"
#include "measure.h"
#include "terminals/terminal_classes.h"
#include "terminals/terminal_list.h"
#include "title/title_strip.h"
#include "typing/keys.h"
#include "typing/typing.h"
#include "win32/win32_sys.h"

namespace {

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
void WaitForPostsHandled(const std::vector<e2e::Standin>& standins) {
  for (const e2e::Standin& s : standins) s.WaitForPostsHandled();
}

// ASCII lines with Korean words in them: code page 949 double-byte characters.
std::string PasteText(std::size_t size) {
  const std::string line = "echo \xC7\xD1\xB1\xDB ok; ls -l /var/log | tail -n 3\r\n";  // 한글
  std::string text;
  while (text.size() + line.size() <= size) text += line;
  text.append(size - text.size(), 'x');
  return text;
}

// Hangul syllables only, in code page 949: two bytes each.
std::string HangulText(std::size_t size) {
  std::string text;
  for (int lead = 0xB0; text.size() < size; lead = lead == 0xC8 ? 0xB0 : lead + 1)
    for (int trail = 0xA1; trail <= 0xFE && text.size() < size; ++trail) {
      text += static_cast<char>(lead);
      text += static_cast<char>(trail);
    }
  return text;
}

// Presses OK on the first message box this process shows.
DWORD WINAPI AnswerOurReport(LPVOID) {
  if (HWND box = e2e::WaitForMessageBox(GetCurrentProcessId())) e2e::PressOk(box);
  return 0;
}

void BenchBroadcast(WinSys& sys) {
  std::vector<e2e::Standin> standins;
  for (int i = 0; i < 10; ++i) {
    e2e::StandinOptions options;
    options.views.assign(10, e2e::kView42);
    standins.push_back(e2e::StartStandin(options));
  }
  for (int n : {1, 10, 100}) {
    // The list as a search would fill it, had each view a frame of its own.
    TerminalList list(sys);
    std::vector<HWND> views;
    list.BeginSearch();
    for (int i = 0; i < n; ++i) {
      const e2e::Standin& s = standins[static_cast<std::size_t>(i % 10)];
      views.push_back(s.views[static_cast<std::size_t>(i / 10)]);
      list.Add(s.frame, views.back());
    }
    list.EndSearch();
    // Typing as the dialog's part has it, over no window: the title has nothing to show.
    CWnd noWindow(sys);
    TitleStrip title(noWindow, list);
    Typing typing(noWindow, list, title);
    const int calls = 20000 / n;
    Figure f = Compare(
        7,
        [&] {
          for (int c = 0; c < calls; ++c) typing.RelayCharacter('a');
        },
        [&] {
          for (int c = 0; c < calls; ++c)
            for (HWND view : views) PostMessageW(view, WM_CHAR, 'a', keys::kPressLParam);
        },
        [&] { WaitForPostsHandled(standins); });
    char name[64];
    std::snprintf(name, sizeof name, "Typing, one character to %d views", n);
    Print(name, f, calls * 1e-6, "us/call");
  }
}

// A stand-in's log (--log-ticks) read as it grows, from where it ended when the reader was made:
// how many of view v0's WM_CHAR lines have come, whether they are the ones expected in order (an
// ANSI view's bytes, a Unicode view's UTF-16 units), and the arrival ticks of the first and the
// last.
class ArrivalReader {
public:
  // `who`: the window whose lines are read, "v0" or, for a stand-in without views, "frame".
  ArrivalReader(const std::string& path, const std::vector<unsigned long>& expected,
                const std::string& who)
      : m_expected(expected), m_log(path), m_char(who + " WM_CHAR ") {}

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
    if (line.compare(0, m_char.size(), m_char) != 0) return;
    unsigned long code = std::strtoul(line.c_str() + m_char.size(), nullptr, 16);
    if (chars >= m_expected.size() || m_expected[chars] != code) inOrder = false;
    DWORD tick = static_cast<DWORD>(std::strtoul(line.c_str() + line.rfind(' ') + 1, nullptr, 10));
    if (chars++ == 0) first = tick;
    last = tick;
  }

  const std::vector<unsigned long>& m_expected;
  LogTail m_log;
  const std::string m_char;
};

// One way of pasting the text into the stand-ins; it returns once its posts are made or begun.
struct PasteSide {
  const char* key;  // its name in QUORLIN_BENCH_PASTE_SIDES
  const char* name;
  std::function<void()> run;
  std::vector<double> seconds;  // per round, at the terminals
  bool whole = true;            // every stand-in got every character in order, every round
};

// What each stand-in's view logs of a text: an ANSI view its code page 949 bytes, a Unicode view
// its UTF-16 units.
struct Expected {
  std::vector<unsigned long> bytes, units;
  explicit Expected(const std::string& text) {
    for (char c : text) bytes.push_back(static_cast<BYTE>(c));
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    for (wchar_t u : wide) units.push_back(static_cast<unsigned long>(u));
  }
};

// Runs the side and waits until every stand-in has the whole text; the seconds from the first
// character that any stand-in got to the last character that the last of them got.
void TimeAtTheTerminals(PasteSide& side, const std::vector<e2e::Standin>& standins,
                        const std::vector<bool>& unicode, const Expected& expected) {
  std::vector<std::unique_ptr<ArrivalReader>> readers;
  for (std::size_t i = 0; i < standins.size(); ++i)
    readers.push_back(std::make_unique<ArrivalReader>(standins[i].logPath,
                                                      unicode[i] ? expected.units : expected.bytes,
                                                      standins[i].views.empty() ? "frame" : "v0"));
  side.run();
  std::size_t all = 0;
  for (auto& r : readers) all += r->Expected();
  WaitForArrivals(readers, all, 20);
  for (auto& r : readers)
    if (!r->Whole()) side.whole = false;
  side.seconds.push_back(ArrivalSpan(readers));
}

// Whether the paste's side `key` is run: every side unless QUORLIN_BENCH_PASTE_SIDES names some
// ("exe,console", say: a 64 KiB round of every side takes many minutes).
bool PasteSideChosen(const char* key) {
  const char* set = std::getenv("QUORLIN_BENCH_PASTE_SIDES");
  if (set == nullptr || *set == 0) return true;
  const std::string list = std::string(",") + set + ",";
  return list.find(std::string(",") + key + ",") != std::string::npos;
}

// The ratio of the sides `keyA` and `keyB`, when both were run.
void PrintRatio(const char* name, const std::vector<PasteSide>& sides, const char* keyA,
                const char* keyB) {
  auto find = [&](const char* key) {
    for (const PasteSide& side : sides)
      if (strcmp(side.key, key) == 0) return &side;
    return static_cast<const PasteSide*>(nullptr);
  };
  const PasteSide* a = find(keyA);
  const PasteSide* b = find(keyB);
  if (a == nullptr || b == nullptr) return;
  std::printf("  %-52s %.3f  rounds:", name, Median(a->seconds) / Median(b->seconds));
  for (std::size_t r = 0; r < a->seconds.size(); ++r)
    std::printf(" %.3f", a->seconds[r] / b->seconds[r]);
  std::printf("\n");
}

// The paste as the terminals see it: from the first character that any of them gets to the last
// that the last of them gets, so that starting a program and reading the clipboard are left out.
// Quorlin.exe is clicked as a user clicks it; OnPaste runs in this program's own copy of the
// dialog, beside a bare loop of the same posts as the baseline's in this process; the baseline is
// a separate, minimal console program that finds the views, posts the text's code page 949 bytes
// with PostMessageA in Quorlin's order (each character to one view after the other), as Quorlin
// posted them before it posted UTF-16 units, and exits: for ASCII the same posts as Quorlin's,
// for Hangul two posts for each of Quorlin's one. Each round starts with the next side, so that
// every side goes first as often. With `putty`, the stand-ins are PuTTY frames without views, which
// Quorlin finds with its terminal type 1 and the console program with its argument "putty".
void BenchPaste(WinSys& sys, const char* what, const std::vector<std::string>& texts,
                int unicodeViews, int ansiViews, int rounds, bool putty = false) {
  const int views = unicodeViews + ansiViews;
  std::vector<e2e::Standin> standins;
  std::vector<bool> unicode;
  for (int i = 0; i < views; ++i) {
    e2e::StandinOptions options;
    bool u = i < unicodeViews;
    if (putty) {
      options.frameClass = e2e::kPuttyFrame;
      options.views.clear();
      options.unicodeFrame = u;
    } else {
      options.views = {u ? e2e::kView80u : e2e::kView42};
      if (u) options.extra.push_back("--unicode");
    }
    options.extra.push_back("--log-ticks");
    standins.push_back(e2e::StartStandin(options));
    unicode.push_back(u);
  }
  // Both of the program's dialogs, Quorlin.exe's and this process's own, read the type when made.
  e2e::WriteTerminalTypeDword(putty ? 1 : 0);
  e2e::Quorlin q = e2e::StartQuorlin();
  if (!q.dialog) {
    std::printf("Paste: Quorlin.exe did not start\n");
    return;
  }
  char found[64];
  std::snprintf(found, sizeof found, texts::kFoundFormat, views);
  e2e::FindTargets(q, found);
  // Another build of Quorlin.exe to set beside this one in the same rounds, when
  // QUORLIN_BENCH_OTHER_EXE names it (a Windows path), such as the build before a change.
  e2e::Quorlin other;
  const char* otherExe = getenv("QUORLIN_BENCH_OTHER_EXE");
  if (otherExe != nullptr && *otherExe != 0) {
    _putenv((std::string("QUORLIN_E2E_EXE=") + otherExe).c_str());
    other = e2e::StartQuorlin();
    _putenv("QUORLIN_E2E_EXE=");
    if (!other.dialog) {
      std::printf("Paste: %s did not start\n", otherExe);
      return;
    }
    e2e::FindTargets(other, found);
    SetWindowPos(other.dialog, nullptr, 900, 700, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The dialog as the program has it, with its timer: a paste this long handles the window's
  // messages between characters, paints its bar and ticks the title as it goes. It stays clear
  // of Quorlin.exe's buttons.
  CQuorlinDlg dlg(sys);
  if (!dlg.Create()) {
    std::printf("Paste: the dialog could not be created\n");
    return;
  }
  SetWindowPos(dlg.m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(q.dialog, nullptr, 600, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Its own search finds the stand-ins; the report is answered from another thread.
  HANDLE answer = CreateThread(nullptr, 0, AnswerOurReport, nullptr, 0, nullptr);
  SendMessageA(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_FIND, BN_CLICKED), 0);
  // The answer waits for the dialog to take its messages again once the box is gone: this
  // thread is the dialog's, so it goes on handling them until the answer is done.
  if (answer != nullptr) {
    while (MsgWaitForMultipleObjects(1, &answer, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
    CloseHandle(answer);
  }
  std::vector<HWND> receivers;
  for (const e2e::Standin& s : standins) receivers.push_back(putty ? s.frame : s.views[0]);

  for (const std::string& text : texts) {
    e2e::SetClipboardText(text);
    const Expected expected(text);
    // The in-process loop's posts, worked out before it runs: for each character of the text,
    // as the system's code page divides it, its bytes to one view after the other.
    struct Post {
      HWND view;
      BYTE byte;
    };
    std::vector<Post> posts;
    for (const char* p = text.c_str(); *p != 0;) {
      const char* next = CharNextExA(CP_ACP, p, 0);
      for (HWND view : receivers)
        for (const char* b = p; b < next; ++b) posts.push_back({view, static_cast<BYTE>(*b)});
      p = next;
    }
    int consoleViews = 0;
    std::vector<PasteSide> sides = {
        {"exe", "Quorlin.exe, clicked", [&] { e2e::ClickControl(q.dialog, IDC_PASTE); }, {}, true},
        {"onpaste",
         "OnPaste in this program's dialog",
         [&] { SendMessageA(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_PASTE, BN_CLICKED), 0); },
         {},
         true},
        {"loop",
         "bare loop in this program's process",
         [&] {
           OpenClipboard(nullptr);
           HANDLE data = GetClipboardData(CF_TEXT);
           std::string copy(static_cast<const char*>(GlobalLock(data)));
           GlobalUnlock(data);
           CloseClipboard();
           for (const Post& post : posts)
             PostMessageA(post.view, WM_CHAR, post.byte, keys::kPressLParam);
         },
         {},
         true},
        {"console",
         "console program (baseline)",
         [&] {
           e2e::Process p =
               e2e::Launch(e2e::BinDir() + "\\paste-baseline.exe", putty ? "putty" : "");
           p.WaitForExit(600000);
           DWORD code = 0;
           GetExitCodeProcess(p.handle(), &code);
           consoleViews = static_cast<int>(code);
         },
         {},
         true},
    };
    if (other.dialog)
      sides.push_back({"other",
                       "the other Quorlin.exe, clicked",
                       [&] { e2e::ClickControl(other.dialog, IDC_PASTE); },
                       {},
                       true});
    sides.erase(std::remove_if(sides.begin(), sides.end(),
                               [](const PasteSide& side) { return !PasteSideChosen(side.key); }),
                sides.end());
    // A first round that is not counted: in the first minute or two of a new rig every side's
    // first paste took up to nine times as long as its later ones.
    for (int r = -1; r < rounds; ++r) {
      for (std::size_t k = 0; k < sides.size(); ++k)
        TimeAtTheTerminals(sides[(static_cast<std::size_t>(r + 1) + k) % sides.size()], standins,
                           unicode, expected);
      if (r < 0)
        for (PasteSide& side : sides) side.seconds.clear();
    }

    std::printf(
        "Paste, %zu KiB of %s to %d %s (%d Unicode, %d ANSI), at the terminals, "
        "median of %d rounds\n",
        text.size() / 1024, what, views, putty ? "PuTTY frames" : "views", unicodeViews, ansiViews,
        rounds);
    for (const PasteSide& side : sides) {
      std::printf("  %-52s %8.3f s  rounds:", side.name, Median(side.seconds));
      for (double t : side.seconds) std::printf(" %.3f", t);
      std::printf("%s\n", side.whole ? "" : "  (some characters did not arrive in order)");
    }
    PrintRatio("Quorlin.exe / console program", sides, "exe", "console");
    PrintRatio("OnPaste / console program", sides, "onpaste", "console");
    PrintRatio("OnPaste / bare loop in-process", sides, "onpaste", "loop");
    PrintRatio("bare loop in-process / console program", sides, "loop", "console");
    PrintRatio("Quorlin.exe / the other Quorlin.exe", sides, "exe", "other");
    PrintRatio("the other Quorlin.exe / console program", sides, "other", "console");
    if (PasteSideChosen("console") && consoleViews != views)
      std::printf("  the console program found %d views, not %d\n", consoleViews, views);
    std::fflush(stdout);
  }
  e2e::KillAll();
  e2e::WriteTerminalTypeDword(0);
}

// The sizes of the paste benchmark's texts, in KiB, from QUORLIN_BENCH_PASTE_KIB ("8,64" unless
// set), and its rounds from QUORLIN_BENCH_ROUNDS (7 unless set).
std::vector<std::size_t> PasteSizes() {
  const char* kib = std::getenv("QUORLIN_BENCH_PASTE_KIB");
  std::vector<std::size_t> sizes;
  for (const char* p = kib && *kib ? kib : "8,64"; *p != 0;) {
    char* end = nullptr;
    unsigned long n = std::strtoul(p, &end, 10);
    if (end == p) break;
    if (n > 0) sizes.push_back(n * 1024);
    p = *end == ',' ? end + 1 : end;
  }
  return sizes;
}

int PasteRounds() {
  const char* set = std::getenv("QUORLIN_BENCH_ROUNDS");
  return set && std::atoi(set) > 0 ? std::atoi(set) : 7;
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
  for (LPCSTR name : terminals::kFrameClasses) frame = frame || _stricmp(cls, name) == 0;
  if (!frame || !IsWindowVisible(hwnd)) return TRUE;
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  GetWindowPlacement(hwnd, &placement);
  if (placement.showCmd == SW_SHOWMINIMIZED) return TRUE;
  HWND view = nullptr;
  for (LPCSTR name : terminals::kViewClasses)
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
    e2e::StandinOptions options;
    options.frameClass = terminals::kFrameClasses[block % 3];
    options.views = {e2e::kView42};
    options.extra = {"--extra-frames", "24"};
    standins.push_back(e2e::StartStandin(options));
  }

  TerminalList list(sys);
  BareWalk bare;
  const int walks = 50;
  Figure f = Compare(
      7,
      [&] {
        for (int w = 0; w < walks; ++w) list.Search(true, TerminalType::Crt());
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
  std::printf("%-44s %lld views (bare walk: %zu views, %zu frames)\n", "  found",
              static_cast<long long>(list.Count()), bare.views.size(), bare.frames.size());
  for (HWND h : others) DestroyWindow(h);
  bool same = list.Count() == static_cast<INT_PTR>(bare.views.size()) && bare.views.size() == 100;
  if (!same) std::printf("The walks did not find the 100 terminals.\n");
  return same;
}

// A run from a script beside what a script could run instead: Quorlin.exe started with
// "/paste FILE" and the console program started with "--file FILE", the same 8 KiB of command
// lines to 10 stand-ins, each run started and waited for as a batch file waits for it. Timed at
// the terminals (first character to last), and the whole run, from its start until it has
// ended and every stand-in has the whole text. Rounds alternate which side goes first.
void BenchScript(int rounds) {
  std::vector<e2e::Standin> standins;
  std::vector<bool> unicode;
  for (int i = 0; i < 10; ++i) {
    e2e::StandinOptions options;
    options.views = {e2e::kView42};
    options.extra.push_back("--log-ticks");
    standins.push_back(e2e::StartStandin(options));
    unicode.push_back(false);
  }
  e2e::WriteTerminalTypeDword(0);
  const std::string text = PasteText(8 * 1024);
  const std::string dir = e2e::NewScratchDir();
  const std::string path = dir + "\\cmds.txt", report = dir + "\\report.txt";
  {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD wrote = 0;
    WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr);
    CloseHandle(f);
  }
  const Expected expected(text);
  std::vector<double> wholeScript, wholeConsole;
  DWORD scriptStatus = 0;
  int consoleViews = 0;
  auto timed = [](std::vector<double>& whole, const std::function<void()>& run) {
    return [&whole, run] {
      LARGE_INTEGER f, a, b;
      QueryPerformanceFrequency(&f);
      QueryPerformanceCounter(&a);
      run();
      QueryPerformanceCounter(&b);
      whole.push_back(static_cast<double>(b.QuadPart - a.QuadPart) /
                      static_cast<double>(f.QuadPart));
    };
  };
  std::vector<PasteSide> sides = {
      {"script",
       "Quorlin.exe /paste FILE",
       timed(wholeScript,
             [&] {
               e2e::Process p = e2e::StartQuorlinWith("/paste " + e2e::Quote(path), report);
               p.WaitForExit(600000);
               scriptStatus = p.ExitCode();
             }),
       {},
       true},
      {"console",
       "console program --file FILE (baseline)",
       timed(wholeConsole,
             [&] {
               e2e::Process p = e2e::Launch(e2e::BinDir() + "\\paste-baseline.exe",
                                            "--file " + e2e::Quote(path));
               p.WaitForExit(600000);
               consoleViews = static_cast<int>(p.ExitCode());
             }),
       {},
       true},
  };
  for (int r = -1; r < rounds; ++r) {
    for (std::size_t k = 0; k < sides.size(); ++k)
      TimeAtTheTerminals(sides[(static_cast<std::size_t>(r + 1) + k) % sides.size()], standins,
                         unicode, expected);
    if (r < 0) {
      for (PasteSide& side : sides) side.seconds.clear();
      wholeScript.clear();
      wholeConsole.clear();
    }
  }
  std::printf("A run from a script, 8 KiB of command lines to 10 views, median of %d rounds\n",
              rounds);
  for (const PasteSide& side : sides) {
    std::printf("  %-52s %8.3f s at the terminals  rounds:", side.name, Median(side.seconds));
    for (double t : side.seconds) std::printf(" %.3f", t);
    std::printf("%s\n", side.whole ? "" : "  (some characters did not arrive in order)");
  }
  std::printf("  %-52s %8.3f s  rounds:", "Quorlin.exe /paste FILE, the whole run",
              Median(wholeScript));
  for (double t : wholeScript) std::printf(" %.3f", t);
  std::printf("\n  %-52s %8.3f s  rounds:", "console program, the whole run", Median(wholeConsole));
  for (double t : wholeConsole) std::printf(" %.3f", t);
  std::printf("\n");
  PrintRatio("Quorlin.exe /paste / console program, at the terminals", sides, "script", "console");
  std::printf("  %-52s %.3f\n", "Quorlin.exe /paste / console program, whole runs",
              Median(wholeScript) / Median(wholeConsole));
  if (scriptStatus != 0)
    std::printf("  Quorlin.exe's last status was %lu, not 0\n",
                static_cast<unsigned long>(scriptStatus));
  if (consoleViews != 10)
    std::printf("  the console program found %d views, not 10\n", consoleViews);
  std::fflush(stdout);
  e2e::KillAll();
}

}  // namespace

int main(int argc, char** argv) {
  std::string only = argc > 1 ? argv[1] : "";
  Win32Sys sys;
  e2e::SweepDesktop();
  std::printf("Quorlin relay benchmarks (Wine, stand-in terminals in other processes)\n");
  if (only.empty() || only == "broadcast") BenchBroadcast(sys);
  if (only.empty() || only == "paste") {
    std::vector<std::string> texts;
    for (std::size_t size : PasteSizes()) texts.push_back(PasteText(size));
    BenchPaste(sys, "command lines", texts, 0, 10, PasteRounds());
  }
  if (only == "putty") {
    std::vector<std::string> texts;
    for (std::size_t size : PasteSizes()) texts.push_back(PasteText(size));
    BenchPaste(sys, "command lines", texts, 0, 10, PasteRounds(), true);
  }
  if (only.empty() || only == "script") BenchScript(PasteRounds());
  if (only.empty() || only == "hangul") {
    const std::vector<std::string> hangul = {HangulText(16 * 1024)};
    BenchPaste(sys, "Hangul", hangul, 10, 0, PasteRounds());
    BenchPaste(sys, "Hangul", hangul, 0, 10, PasteRounds());
  }
  bool measured = true;
  if (only.empty() || only == "search") measured = BenchSearch(sys);
  e2e::KillAll();
  e2e::RemoveScratchDirs(false);
  return measured ? 0 : 1;
}
