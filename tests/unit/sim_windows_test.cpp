// The simulated desktop's windows: the z-order walks of FindWindowExA and
// EnumWindows as Windows does them, class names, placement and visibility,
// the windows' threads. The rules: platform/sim/sim_windows.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sim_desktop.h"
#include "winsys.h"

namespace {

const char* const kCrt = SimDesktop::kCrtFrame;
const char* const kSecure = SimDesktop::kSecureCrtFrame;

// From the top of the z-order: A (SecureCRT), B (CRT), C (SecureCRT),
// D (another program), E (CRT, hidden and minimised).
class FindWindowWalk : public ::testing::Test {
protected:
  void SetUp() override {
    w["A"] = desktop.AddWindow(kSecure);
    w["B"] = desktop.AddWindow(kCrt);
    w["C"] = desktop.AddWindow(kSecure);
    w["D"] = desktop.AddWindow("Notepad");
    w["E"] = desktop.AddWindow(kCrt);
    desktop.SetVisible(w["E"], false);
    desktop.SetShowState(w["E"], SW_SHOWMINIMIZED);
  }
  HWND Named(const std::string& name) { return name.empty() ? nullptr : w.at(name); }

  SimDesktop desktop;
  WinSys& sys = desktop;
  std::map<std::string, HWND> w;
};

TEST_F(FindWindowWalk, StartsJustBelowTheGivenWindowWhateverItsClass) {
  struct Case {
    const char* after;
    const char* cls;
    const char* found;
  } cases[] = {
      {"", kCrt, "B"},
      {"", kSecure, "A"},
      {"B", kCrt, "E"},     // hidden and minimised windows are listed too
      {"B", kSecure, "C"},  // below B although B is of another class
      {"A", kCrt, "B"},
      {"C", kSecure, ""},
      {"D", kCrt, "E"},
      {"E", kCrt, ""},
      {"", "van dyke technologies - crt", "B"},  // class names ignore case
      {"", "Van Dyke", ""},                      // and match whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("after ") + c.after + ", class " + c.cls);
    EXPECT_EQ(sys.FindWindowExA(nullptr, Named(c.after), c.cls, nullptr), Named(c.found));
  }
}

TEST_F(FindWindowWalk, FollowsTheZOrderAsItChanges) {
  ASSERT_TRUE(sys.SetWindowPos(w["C"], HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(sys.FindWindowExA(nullptr, nullptr, kSecure, nullptr), w["C"]);
  EXPECT_EQ(sys.FindWindowExA(nullptr, w["C"], kSecure, nullptr), w["A"]);

  sys.SetWindowPos(w["C"], HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Still above A: back at the top of the windows that are not topmost.
  EXPECT_EQ(sys.FindWindowExA(nullptr, nullptr, kSecure, nullptr), w["C"]);

  desktop.Destroy(w["B"]);
  EXPECT_EQ(sys.FindWindowExA(nullptr, nullptr, kCrt, nullptr), w["E"]);
  // A window that is gone names no place to start from.
  desktop.SetLastError(0);
  EXPECT_EQ(sys.FindWindowExA(nullptr, w["B"], kCrt, nullptr), nullptr);
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// EnumWindows lists the top-level windows as they stand when it begins, in
// z-order, hidden ones too; what the callback does to the desktop changes
// only whether a listed window that has gone is passed.
TEST_F(FindWindowWalk, EnumWindowsListsTheTopLevelWindowsInZOrder) {
  struct Walk {
    std::vector<HWND> passed;
    std::size_t stopAfter;
    std::function<void()> during;
  };
  auto passOn = [](HWND hwnd, LPARAM lParam) -> BOOL {
    Walk& walk = *reinterpret_cast<Walk*>(lParam);
    walk.passed.push_back(hwnd);
    if (walk.during) std::exchange(walk.during, nullptr)();
    return walk.passed.size() < walk.stopAfter;
  };
  HWND child = desktop.AddChild(w["B"], SimDesktop::kView42);

  Walk all{{}, 99, nullptr};
  EXPECT_TRUE(sys.EnumWindows(passOn, reinterpret_cast<LPARAM>(&all)));
  EXPECT_EQ(all.passed, (std::vector<HWND>{w["A"], w["B"], w["C"], w["D"], w["E"]}));
  EXPECT_EQ(std::count(all.passed.begin(), all.passed.end(), child), 0);

  Walk stopped{{}, 2, nullptr};
  EXPECT_FALSE(sys.EnumWindows(passOn, reinterpret_cast<LPARAM>(&stopped)));
  EXPECT_EQ(stopped.passed, (std::vector<HWND>{w["A"], w["B"]}));

  // A window raised or made during the walk comes in no new place; one
  // destroyed is passed over, and the walk goes on below it.
  HWND added = nullptr;
  Walk changing{{}, 99, [&] {
                  sys.SetWindowPos(w["E"], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                  added = desktop.AddWindow("Notepad");
                  desktop.Destroy(w["C"]);
                }};
  EXPECT_TRUE(sys.EnumWindows(passOn, reinterpret_cast<LPARAM>(&changing)));
  EXPECT_EQ(changing.passed, (std::vector<HWND>{w["A"], w["B"], w["D"], w["E"]}));
  EXPECT_NE(added, nullptr);
}

TEST_F(FindWindowWalk, GetClassNameGivesTheClassAsRegistered) {
  char name[64];
  EXPECT_EQ(sys.GetClassNameA(w["B"], name, sizeof name), static_cast<int>(std::strlen(kCrt)));
  EXPECT_STREQ(name, kCrt);
  // Cut to the buffer, with its zero.
  EXPECT_EQ(sys.GetClassNameA(w["D"], name, 4), 3);
  EXPECT_STREQ(name, "Not");
  desktop.Destroy(w["B"]);
  desktop.SetLastError(0);
  EXPECT_EQ(sys.GetClassNameA(w["B"], name, sizeof name), 0);
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

  // The handle of a window gone can come round again, for a window of
  // another program; not while the window lives.
  EXPECT_EQ(desktop.ReuseHandle(w["A"], "Notepad"), nullptr);
  EXPECT_EQ(desktop.ReuseHandle(w["B"], "Notepad"), w["B"]);
  EXPECT_TRUE(sys.IsWindow(w["B"]));
  EXPECT_EQ(sys.GetClassNameA(w["B"], name, sizeof name), 7);
  EXPECT_STREQ(name, "Notepad");
  EXPECT_NE(desktop.ThreadOf(w["B"]), desktop.ThreadOf(w["A"]));
}

TEST_F(FindWindowWalk, WithAParentSearchesItsDirectChildrenOnly) {
  HWND frame = w["B"];
  HWND other = desktop.AddChild(frame, "Splitter");
  HWND nested = desktop.AddChild(other, SimDesktop::kView42);
  HWND first42 = desktop.AddChild(frame, SimDesktop::kView42);
  HWND view80 = desktop.AddChild(frame, SimDesktop::kView80u);
  HWND second42 = desktop.AddChild(frame, SimDesktop::kView42);

  EXPECT_EQ(sys.FindWindowExA(frame, nullptr, SimDesktop::kView42, nullptr), first42);
  EXPECT_EQ(sys.FindWindowExA(frame, first42, SimDesktop::kView42, nullptr), second42);
  EXPECT_EQ(sys.FindWindowExA(frame, nullptr, SimDesktop::kView80u, nullptr), view80);
  EXPECT_EQ(sys.FindWindowExA(other, nullptr, SimDesktop::kView42, nullptr), nested);
  // A start that is not a child of the parent finds nothing.
  EXPECT_EQ(sys.FindWindowExA(frame, nested, SimDesktop::kView42, nullptr), nullptr);
  // Children are not top-level windows.
  EXPECT_EQ(sys.FindWindowExA(nullptr, nullptr, SimDesktop::kView42, nullptr), nullptr);
  EXPECT_EQ(sys.FindWindowExA(w["A"], nullptr, SimDesktop::kView42, nullptr), nullptr);
}

TEST_F(FindWindowWalk, ReportsVisibilityAndShowState) {
  struct Case {
    const char* name;
    UINT showCmd;
    bool visible;
  } cases[] = {{"A", SW_SHOWNORMAL, true},
               {"B", SW_SHOWMAXIMIZED, true},
               {"C", SW_SHOWMINIMIZED, true},
               {"E", SW_SHOWMINIMIZED, false}};
  desktop.SetShowState(w["B"], SW_SHOWMAXIMIZED);
  desktop.SetShowState(w["C"], SW_SHOWMINIMIZED);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    ASSERT_TRUE(sys.GetWindowPlacement(w[c.name], &placement));
    EXPECT_EQ(placement.showCmd, c.showCmd);
    EXPECT_EQ(sys.IsWindowVisible(w[c.name]) != FALSE, c.visible);
    EXPECT_EQ(sys.IsIconic(w[c.name]) != FALSE, c.showCmd == SW_SHOWMINIMIZED);
  }
  // A child of a hidden window is not visible either.
  HWND child = desktop.AddChild(w["E"], SimDesktop::kView42);
  EXPECT_FALSE(sys.IsWindowVisible(child));

  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  desktop.Destroy(w["A"]);
  EXPECT_FALSE(sys.GetWindowPlacement(w["A"], &placement));
  placement.length = 0;
  EXPECT_FALSE(sys.GetWindowPlacement(w["B"], &placement));
}

TEST(SimWindows, SetWindowPosChangesOnlyWhatItIsAskedTo) {
  SimDesktop desktop;
  WinSys& sys = desktop;
  HWND a = desktop.AddWindow("A");
  HWND b = desktop.AddWindow("B");
  RECT before = desktop.WindowRect(b);

  ASSERT_TRUE(sys.SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_TRUE(desktop.IsTopmost(b));
  EXPECT_EQ(desktop.TopLevelWindows(), (std::vector<HWND>{b, a}));
  RECT after = desktop.WindowRect(b);
  EXPECT_EQ(std::vector<LONG>({after.left, after.top, after.right, after.bottom}),
            std::vector<LONG>({before.left, before.top, before.right, before.bottom}));

  // A window made topmost later goes above the first.
  sys.SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(desktop.TopLevelWindows(), (std::vector<HWND>{a, b}));
  sys.SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(desktop.IsTopmost(a));
  EXPECT_EQ(desktop.TopLevelWindows(), (std::vector<HWND>{b, a}));

  sys.SetWindowPos(a, nullptr, 5, 6, 70, 80, SWP_NOZORDER);
  after = desktop.WindowRect(a);
  EXPECT_EQ(std::vector<LONG>({after.left, after.top, after.right, after.bottom}),
            std::vector<LONG>({5, 6, 75, 86}));
  EXPECT_EQ(desktop.Events({SimEvent::kSetWindowPos}).front(),
            SimEvent::SetWindowPos(b, HWND_TOPMOST, SWP_NOMOVE | SWP_NOSIZE));
}

}  // namespace

namespace {

// A window's thread, which its children share; windows may share one thread
// of another program; a gone window has none.
TEST(SimWindows, GetWindowThreadProcessIdNamesTheWindowsThread) {
  SimDesktop desktop;
  WinSys& sys = desktop;
  DWORD shared = desktop.NewThread();
  HWND a = desktop.AddWindow(SimDesktop::kCrtFrame, "", shared);
  HWND b = desktop.AddWindow(SimDesktop::kCrtFrame, "", shared);
  SimDesktop::Terminal own = desktop.AddTerminal();
  HWND view = desktop.AddChild(a, SimDesktop::kView42);

  DWORD process = 0;
  EXPECT_EQ(sys.GetWindowThreadProcessId(a, &process), shared);
  EXPECT_EQ(process, shared);
  EXPECT_EQ(sys.GetWindowThreadProcessId(b, nullptr), shared);
  EXPECT_EQ(sys.GetWindowThreadProcessId(view, nullptr), shared);
  EXPECT_EQ(sys.GetWindowThreadProcessId(own.view(), nullptr), own.thread);
  EXPECT_NE(own.thread, shared);
  desktop.Destroy(b);
  EXPECT_EQ(sys.GetWindowThreadProcessId(b, nullptr), 0u);
}

// A terminal program may run its sessions on threads of one process: each
// window names its own thread and the process they share, whose integrity
// level holds for every thread of it. A thread is no process to open; a
// handle given again may come to a window of another thread of the process.
TEST(SimWindows, OneProcessMayRunSeveralThreads) {
  SimDesktop desktop;
  WinSys& sys = desktop;
  SimDesktop::Terminal first = desktop.AddTerminal();
  SimDesktop::Terminal second = desktop.AddTerminal(SimDesktop::kCrtFrame, {SimDesktop::kView42},
                                                    desktop.NewThread(first.process));
  SimDesktop::Terminal other = desktop.AddTerminal();

  EXPECT_EQ(first.process, first.thread);
  EXPECT_EQ(second.process, first.process);
  EXPECT_NE(second.thread, first.thread);
  EXPECT_NE(other.process, first.process);
  DWORD process = 0;
  EXPECT_EQ(sys.GetWindowThreadProcessId(second.view(), &process), second.thread);
  EXPECT_EQ(process, first.process);
  EXPECT_EQ(desktop.ProcessOf(SimDesktop::kOurThread), SimDesktop::kOurThread);

  // Each thread has its own queue.
  for (HWND v : {first.view(), second.view(), second.view()})
    EXPECT_TRUE(sys.PostMessageA(v, WM_CHAR, 'a', 0));
  EXPECT_EQ(desktop.QueueLength(first.thread), 1u);
  EXPECT_EQ(desktop.QueueLength(second.thread), 2u);

  HANDLE opened = sys.OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, first.process);
  EXPECT_NE(opened, nullptr);
  sys.CloseHandle(opened);
  desktop.SetLastError(0);
  EXPECT_EQ(sys.OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, second.thread), nullptr);
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  desktop.SetIntegrityLevel(first.process, SECURITY_MANDATORY_HIGH_RID);
  desktop.SetLastError(0);
  EXPECT_FALSE(sys.PostMessageA(second.view(), WM_CHAR, 'b', 0));
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(sys.PostMessageA(other.view(), WM_CHAR, 'b', 0));
  desktop.SetIntegrityLevel(first.process, SECURITY_MANDATORY_MEDIUM_RID);

  HWND gone = first.view();
  desktop.Destroy(gone);
  ASSERT_EQ(desktop.ReuseHandle(gone, "Edit", second.thread), gone);
  EXPECT_EQ(sys.GetWindowThreadProcessId(gone, &process), second.thread);
  EXPECT_EQ(process, first.process);
  HWND stranger = second.view();
  desktop.Destroy(stranger);
  ASSERT_EQ(desktop.ReuseHandle(stranger, "Edit"), stranger);
  EXPECT_NE(sys.GetWindowThreadProcessId(stranger, &process), second.thread);
  EXPECT_NE(process, first.process);
}

}  // namespace
