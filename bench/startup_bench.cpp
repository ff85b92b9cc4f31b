// Start-up under Wine: from process start to the dialog shown, for Quorlin.exe beside a dialog
// program with the same template 102 and no logic (minimal-dialog.exe). Rounds alternate which
// program starts first, each run waits until the one before it has ended, and the figures are
// the medians of each and the median of the rounds' ratios: two runs side by side share the
// machine's load of the moment, which on a busy machine moves single runs by tens of percent.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "measure.h"

namespace {

std::string BinDir() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path);
  return dir.substr(0, dir.find_last_of('\\'));
}

struct Search {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindShownDialog(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (pid != s->pid || !IsWindowVisible(hwnd) || std::string(cls) != "#32770") return TRUE;
  s->found = hwnd;
  return FALSE;
}

// Seconds from CreateProcess until a dialog of that process is visible; then the process is
// ended and waited for. Negative when it never showed.
double TimeToShown(const std::string& exe) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::string cmd = "\"" + exe + "\"";
  double start = Now();
  if (!CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return -1;
  double shown = -1;
  while (Now() - start < 20) {
    Search s = {pi.dwProcessId, nullptr};
    EnumWindows(FindShownDialog, reinterpret_cast<LPARAM>(&s));
    if (s.found) {
      shown = Now() - start;
      break;
    }
    Sleep(1);
  }
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // A killed process lingers a moment under Wine: let it go before the next one starts.
  Sleep(200);
  return shown;
}

}  // namespace

int main() {
  const std::string dir = BinDir();
  const int rounds = 61;
  std::vector<double> quorlin, minimal;
  for (int i = 0; i < rounds; ++i) {
    if (i % 2 == 0) {
      quorlin.push_back(TimeToShown(dir + "\\Quorlin.exe"));
      minimal.push_back(TimeToShown(dir + "\\minimal-dialog.exe"));
    } else {
      minimal.push_back(TimeToShown(dir + "\\minimal-dialog.exe"));
      quorlin.push_back(TimeToShown(dir + "\\Quorlin.exe"));
    }
  }
  if (*std::min_element(quorlin.begin(), quorlin.end()) < 0 ||
      *std::min_element(minimal.begin(), minimal.end()) < 0) {
    std::printf("a program did not show its dialog\n");
    return 1;
  }
  std::vector<double> ratios;
  for (int i = 0; i < rounds; ++i) ratios.push_back(quorlin[i] / minimal[i]);
  char name[64];
  std::snprintf(name, sizeof name, "Start-up to the dialog shown (%d rounds)", rounds);
  std::printf("%-44s %10.1f ms  baseline %10.1f ms  ratio %.3f\n", name, Median(quorlin) * 1e3,
              Median(minimal) * 1e3, Median(ratios));
  return 0;
}
