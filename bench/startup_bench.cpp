// Start-up under Wine: from process start to the dialog shown, for Quorlin.exe beside the
// smallest dialog program of the same toolchain, runs alternating, printed as medians and ratio.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double Now() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

std::string BinDir() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path);
  return dir.substr(0, dir.find_last_of('\\'));
}

// Seconds from CreateProcess until a visible top-level window titled `title` of that process
// exists; then the process is ended. Negative when it never showed.
double TimeToShown(const std::string& exe, const char* title) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::string cmd = "\"" + exe + "\"";
  double start = Now();
  if (!CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return -1;
  double shown = -1;
  while (Now() - start < 20) {
    HWND w = FindWindowA(nullptr, title);
    DWORD pid = 0;
    if (w) GetWindowThreadProcessId(w, &pid);
    if (w && pid == pi.dwProcessId && IsWindowVisible(w)) {
      shown = Now() - start;
      break;
    }
    Sleep(1);
  }
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return shown;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  const std::string dir = BinDir();
  std::vector<double> quorlin, minimal;
  for (int i = 0; i < 11; ++i) {
    quorlin.push_back(TimeToShown(dir + "\\Quorlin.exe", "Quorlin V.780"));
    minimal.push_back(TimeToShown(dir + "\\minimal-dialog.exe", "Minimal dialog"));
  }
  if (*std::min_element(quorlin.begin(), quorlin.end()) < 0 ||
      *std::min_element(minimal.begin(), minimal.end()) < 0) {
    std::printf("a program did not show its dialog\n");
    return 1;
  }
  double q = Median(quorlin), m = Median(minimal);
  std::printf("%-44s %10.1f ms  baseline %10.1f ms  ratio %.3f\n",
              "Start-up to the dialog shown (11 runs)", q * 1e3, m * 1e3, q / m);
  return 0;
}
