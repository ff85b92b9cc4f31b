#include "harness.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <utility>

namespace e2e {

namespace {

const char kSettingKey[] = "SOFTWARE\\Delcamo\\QUORLIN";
const char kSettingParent[] = "SOFTWARE\\Delcamo";
const char kTerminalType[] = "TerminalType";
const char kTerminalTypesKey[] = "SOFTWARE\\Delcamo\\QUORLIN\\TerminalTypes";

// What the test posts to a stand-in's frame to learn that everything before it was handled.
constexpr DWORD kMarkerWParam = 0xE2E;
// This half of the marker stays the same in each call, and LogOncePostsHandled recognises markers
// by it. A frame's WM_KEYUP with this lParam is therefore cut from the log, whoever sent it.
constexpr DWORD kMarkerLParam = 0x5E771ED;

// Made on first use and never closed by the code, so the system closes the handle when the test
// program ends, even by a crash, and the kill-on-close limit then ends whatever is still in the
// job. The result is null if the job could not be made, so callers test it.
HANDLE Job() {
  static HANDLE job = [] {
    HANDLE h = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (h) SetInformationJobObject(h, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return h;
  }();
  return job;
}

// Handles of every process started, for KillAll.
std::vector<HANDLE>& Started() {
  static std::vector<HANDLE> started;
  return started;
}

// The keys that a keyboard reports with the extended prefix. Without the flag, an injected arrow
// or Home key passes for its twin on the numeric keypad, and bit 24 of the key message's lParam
// differs.
bool IsExtendedKey(WORD vk) {
  switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_RCONTROL:
    case VK_RMENU: return true;
    default: return false;
  }
}

// In screen coordinates, as mouse input needs them. For a window that no longer exists the
// rectangle stays zero and the result is (0, 0).
POINT Centre(HWND hwnd) {
  RECT r = {};
  GetWindowRect(hwnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The top-level window that holds `hwnd`, for telling what a click would land on.
HWND Root(HWND hwnd) { return hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr; }

}  // namespace

// Shares the file for reading, writing and deleting, so a program that is still writing its log is
// not disturbed. An absent file and an empty one both give an empty string; only `found` tells
// them apart.
std::string ReadWholeFile(const std::string& path, bool* found) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (found) *found = f != INVALID_HANDLE_VALUE;
  std::string data;
  if (f == INVALID_HANDLE_VALUE) return data;
  char buf[4096];
  // At the end of a file ReadFile succeeds with zero bytes, hence the test of n. A read error also
  // ends the loop, and what was read so far is returned.
  DWORD n = 0;
  while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0) data.append(buf, n);
  CloseHandle(f);
  return data;
}

// One SendInput call inserts its events as one run, with no other input between them, so a press
// and its release stay together. The copy is there because SendInput takes a non-const pointer.
void SendInputs(const std::vector<INPUT>& inputs) {
  std::vector<INPUT> copy = inputs;
  UINT sent = SendInput(static_cast<UINT>(copy.size()), copy.data(), sizeof(INPUT));
  EXPECT_EQ(sent, copy.size()) << "SendInput, error " << GetLastError();
}

INPUT KeyEvent(WORD vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  // The scan code ends up in bits 16 to 23 of the key message's lParam, so it is filled in from
  // the virtual key rather than left at 0.
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
  return in;
}

// ---------------------------------------------------------------------------------------------
// Processes

Process::Process(Process&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), pid_(std::exchange(other.pid_, 0)) {}

// The handle held so far is closed before the other's is taken over, and the self test keeps an
// object from closing the handle it is about to keep. The source is left with null and 0, so its
// destructor closes nothing.
Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    if (handle_) CloseHandle(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    pid_ = std::exchange(other.pid_, 0);
  }
  return *this;
}

// Gives up the handle only; the process itself runs on. KillAll can still end it through its own
// copy in Started.
Process::~Process() {
  if (handle_) CloseHandle(handle_);
}

// A wait of zero milliseconds is a poll. Without a handle this and WaitForExit both return false,
// so "not running" does not by itself mean that a process has ended.
bool Process::Running() const { return handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT; }

bool Process::WaitForExit(DWORD timeoutMs) const {
  return handle_ && WaitForSingleObject(handle_, timeoutMs) == WAIT_OBJECT_0;
}

DWORD Process::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (handle_) GetExitCodeProcess(handle_, &code);
  return code;
}

// TerminateProcess only begins the ending, so the wait is what lets a caller count on the process
// being gone afterwards, within the limit of kTimeoutMs.
void Process::Kill() {
  if (!Running()) return;
  TerminateProcess(handle_, 1);
  WaitForSingleObject(handle_, kTimeoutMs);
}

namespace {

// Starts `exe` in the job, with the standard handles of `si` when it names them.
Process LaunchWith(const std::string& exe, const std::string& args, STARTUPINFOA& si) {
  std::string cmd = Quote(exe) + (args.empty() ? "" : " " + args);
  std::vector<char> line(cmd.begin(), cmd.end());
  line.push_back('\0');
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  BOOL inherit = (si.dwFlags & STARTF_USESTDHANDLES) != 0;
  // Suspended until it is in the job, so that not even its first child escapes.
  if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, inherit, CREATE_SUSPENDED,
                      nullptr, nullptr, &si, &pi)) {
    ADD_FAILURE() << "CreateProcess " << cmd << ": error " << GetLastError();
    return {};
  }
  if (Job()) AssignProcessToJobObject(Job(), pi.hProcess);
  ResumeThread(pi.hThread);
  CloseHandle(pi.hThread);
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), pi.hProcess, GetCurrentProcess(), &copy, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  Started().push_back(copy);
  return Process(pi.hProcess, pi.dwProcessId);
}

}  // namespace

Process Launch(const std::string& exe, const std::string& args) {
  STARTUPINFOA si = {};
  return LaunchWith(exe, args, si);
}

Process LaunchWithOutput(const std::string& exe, const std::string& args,
                         const std::string& outputPath) {
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE out = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "cannot make " << outputPath << ": error " << GetLastError();
    return {};
  }
  STARTUPINFOA si = {};
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = nullptr;
  si.hStdOutput = out;
  si.hStdError = out;
  Process p = LaunchWith(exe, args, si);
  CloseHandle(out);
  return p;
}

namespace {

// Counts everything now running in the job, children of the launched programs included. It gives 0
// when the job cannot be read, so the wait in KillAll then ends at once.
DWORD ActiveProcesses() {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info = {};
  if (!Job() || !QueryInformationJobObject(Job(), JobObjectBasicAccountingInformation, &info,
                                           sizeof info, nullptr))
    return 0;
  return info.ActiveProcesses;
}

}  // namespace

// Also the processes that the started ones started (Wine's winebrowser, which the homepage
// starts): one still starting up when the next test begins disturbs that test's activation.
void KillAll() {
  // All are told to end before any is waited for, so they go down side by side. The handles are
  // closed only after the waits, and the list is emptied so that the next test does not meet
  // closed handles.
  for (HANDLE h : Started()) {
    if (WaitForSingleObject(h, 0) == WAIT_TIMEOUT) TerminateProcess(h, 1);
  }
  if (Job()) TerminateJobObject(Job(), 1);
  for (HANDLE h : Started()) {
    WaitForSingleObject(h, kTimeoutMs);
    CloseHandle(h);
  }
  Started().clear();
  EXPECT_TRUE(WaitUntil([] { return ActiveProcesses() == 0; }))
      << ActiveProcesses() << " processes of the test outlived it";
}

// The job's total includes processes that have already ended, so it does not fall when one exits.
// Two readings compared show whether something was started in between, however briefly it ran.
DWORD ProcessesStarted() {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info = {};
  if (!Job() || !QueryInformationJobObject(Job(), JobObjectBasicAccountingInformation, &info,
                                           sizeof info, nullptr)) {
    ADD_FAILURE() << "the job's accounting cannot be read: error " << GetLastError();
    return 0;
  }
  return info.TotalProcesses;
}

std::string BinDir() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  // Cuts off the file name and the separator before it, so callers add their own backslash.
  return s.substr(0, s.find_last_of("\\/"));
}

namespace {

std::vector<std::string>& ScratchDirs() {
  static std::vector<std::string> dirs;
  return dirs;
}

}  // namespace

std::string NewScratchDir() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string root = std::string(temp) + "quorlin-e2e";
  CreateDirectoryA(root.c_str(), nullptr);
  // Process ids come round again, so a name is only taken when the folder is new.
  for (unsigned n = GetTickCount();; ++n) {
    // With process id 1234 and tick count 50000 the first name tried is 1234-50000; if that folder
    // exists, 1234-50001 is next.
    std::string dir = root + "\\" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(n);
    if (CreateDirectoryA(dir.c_str(), nullptr)) {
      ScratchDirs().push_back(dir);
      return dir;
    }
    // Only a name already taken is worth another number. Any other error would come back for each
    // of them and the loop would not end, so it is reported, and the path is returned without
    // being listed for removal.
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      ADD_FAILURE() << "cannot make " << dir << ": error " << GetLastError();
      return dir;
    }
  }
}

// Deletes the files directly inside each folder and then the folder, which RemoveDirectoryA takes
// only when it is empty. Call it after KillAll: a file that a process holds open without sharing
// deletion cannot be deleted. The list is emptied in both cases, so folders that are kept stay
// untouched by a later call.
void RemoveScratchDirs(bool keep) {
  for (const std::string& dir : ScratchDirs()) {
    if (keep) {
      printf("the test's files are in %s\n", dir.c_str());
      continue;
    }
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
          DeleteFileA((dir + "\\" + found.cFileName).c_str());
      } while (FindNextFileA(h, &found));
      FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
  }
  ScratchDirs().clear();
}

// An argument without blanks or quotes passes unchanged. An empty one becomes a pair of quotes, so
// that it still counts as an argument, and a "b" becomes "a \"b\"".
std::string Quote(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string q = "\"";
  for (char c : arg) {
    if (c == '"') q += '\\';
    q += c;
  }
  return q + "\"";
}

// ---------------------------------------------------------------------------------------------
// Stand-in terminals

std::string Standin::Log() const { return ReadWholeFile(logPath); }

// Reads the size without opening the file, which keeps frequent polling cheap. It is 0 while the
// log does not exist yet, and only the low 32 bits are used.
size_t Standin::LogSize() const {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(logPath.c_str(), GetFileExInfoStandard, &data)) return 0;
  return static_cast<size_t>(data.nFileSizeLow);
}

bool Standin::WaitForLogSize(size_t bytes, DWORD quietMs) const {
  return WaitWhileProgressing([&] { return LogSize() >= bytes; }, [&] { return LogSize(); },
                              quietMs);
}

namespace {

// The last `bytes` of the file, or less when it is shorter.
std::string TailOf(const std::string& path, size_t bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};
  LARGE_INTEGER size = {};
  GetFileSizeEx(f, &size);
  LARGE_INTEGER from = {};
  // For the last 40 bytes of a file of 1000 the read starts at 960; a file of 30 bytes is read
  // from 0. Bytes added after the size was taken are not included.
  from.QuadPart = size.QuadPart > static_cast<LONGLONG>(bytes) ? size.QuadPart - bytes : 0;
  SetFilePointerEx(f, from, nullptr, FILE_BEGIN);
  std::string tail(static_cast<size_t>(size.QuadPart - from.QuadPart), '\0');
  DWORD n = 0;
  // A failed read leaves an empty tail, which matches no marker, so the polling caller simply
  // tries again.
  if (!tail.empty() && !ReadFile(f, &tail[0], static_cast<DWORD>(tail.size()), &n, nullptr)) n = 0;
  CloseHandle(f);
  tail.resize(n);
  return tail;
}

}  // namespace

// A thread takes its posted messages in the order in which they were posted. Once the marker is in
// the log, messages posted earlier to the same thread have therefore been taken too. Returns
// false, with a failure recorded, when the frame is gone or the log stops growing without the
// marker.
bool Standin::WaitForPostsHandled() const {
  // A marker of this call's own: the log may end with an earlier call's already.
  static DWORD calls = 0;
  DWORD wParam = kMarkerWParam + (++calls << 12);
  std::string marker = LogLine("frame", WM_KEYUP, wParam, kMarkerLParam);
  if (!PostMessageA(frame, WM_KEYUP, wParam, kMarkerLParam)) {
    ADD_FAILURE() << "the stand-in's frame is gone";
    return false;
  }
  // The marker comes back last: wait for the log to end with it, for as long as the log grows.
  if (WaitWhileProgressing([&] { return TailOf(logPath, marker.size()) == marker; },
                           [&] { return LogSize(); }))
    return true;
  ADD_FAILURE() << "the stand-in did not handle its messages";
  return false;
}

std::string Standin::LogOncePostsHandled() const {
  // The result is not needed here: a failed wait has already been recorded, and the log as it
  // stands is still returned for the caller's comparison.
  WaitForPostsHandled();
  std::string log = Log();
  // Cut out this marker and those of earlier calls.
  std::string kept;
  char tail[16];
  // The lParam column as LogLine writes it, " 05E771ED" and the newline, ten characters. Because
  // the wParam between head and tail is not compared, the call number does not matter.
  snprintf(tail, sizeof tail, " %08lX\n", static_cast<unsigned long>(kMarkerLParam));
  const std::string head = "frame WM_KEYUP ";
  const size_t tailSize = strlen(tail);
  for (size_t pos = 0; pos < log.size();) {
    size_t end = log.find('\n', pos);
    // A last line without its newline runs to the end of the log. It is kept, since the tail of a
    // marker includes the newline.
    end = end == std::string::npos ? log.size() : end + 1;
    std::string line = log.substr(pos, end - pos);
    // The length is tested before the subtraction that follows, which would wrap round for a line
    // shorter than the tail.
    bool isMarker = line.compare(0, head.size(), head) == 0 && line.size() > tailSize &&
                    line.compare(line.size() - tailSize, tailSize, tail) == 0;
    if (!isMarker) kept += line;
    pos = end;
  }
  return kept;
}

std::string LogLine(const std::string& who, UINT msg, DWORD wParam, DWORD lParam) {
  const char* name = msg == WM_KEYDOWN   ? "WM_KEYDOWN"
                     : msg == WM_KEYUP   ? "WM_KEYUP"
                     : msg == WM_CHAR    ? "WM_CHAR"
                     : msg == WM_DESTROY ? "WM_DESTROY"
                     : msg == WM_CLOSE   ? "WM_CLOSE"
                                         : "?";
  char line[96];
  snprintf(line, sizeof line, "%s %s %08lX %08lX\n", who.c_str(), name,
           static_cast<unsigned long>(wParam), static_cast<unsigned long>(lParam));
  return line;
}

Standin StartStandin(const StandinOptions& options) {
  Standin s;
  std::string dir = NewScratchDir();
  s.logPath = dir + "\\messages.log";
  std::string handles = dir + "\\handles.txt";
  std::string args = "--class " + Quote(options.frameClass) + " --show " + options.show;
  if (options.unicodeFrame) args += " --unicode-frame";
  if (options.askOnCloseMs > 0) args += " --ask-on-close " + std::to_string(options.askOnCloseMs);
  for (const std::string& v : options.views) args += " --view " + Quote(v);
  if (!options.nested.empty()) args += " --nested " + Quote(options.nested);
  for (const std::string& e : options.extra) args += " " + Quote(e);
  args += " --log " + Quote(s.logPath) + " --handles " + Quote(handles);
  s.process = Launch(BinDir() + "\\standin-terminal.exe", args);

  bool found = false;
  std::string text;
  WaitUntil([&] {
    text = ReadWholeFile(handles, &found);
    return found || !s.process.Running();
  });
  if (!found) {
    ADD_FAILURE() << "the stand-in terminal did not start: " << args;
    return s;
  }
  // "frame HEX CLASS" and "vN HEX CLASS" lines; see tools/standin-terminal/README.md.
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    char tag[16] = {};
    unsigned long value = 0;
    if (sscanf(line.c_str(), "%15s %lx", tag, &value) != 2) continue;
    HWND hwnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
    if (std::string(tag) == "frame")
      s.frame = hwnd;
    else if (tag[0] == 'v')
      s.views.push_back(hwnd);
  }
  EXPECT_TRUE(IsWindow(s.frame)) << "stand-in frame";
  return s;
}

// ---------------------------------------------------------------------------------------------
// Quorlin

namespace {

struct SettleWindows {
  std::vector<DWORD> pids;
};

// Asks each visible top-level window of the listed processes to answer WM_NULL twice, for the
// reason given in WaitForMessageLoop. It returns TRUE in every case, since FALSE would end the
// enumeration before the other windows had their turn.
BOOL CALLBACK SettleProc(HWND hwnd, LPARAM lp) {
  const auto* settle = reinterpret_cast<const SettleWindows*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  bool ours = false;
  for (DWORD p : settle->pids) ours = ours || p == pid;
  if (!ours || !IsWindowVisible(hwnd)) return TRUE;
  // A terminal that a test keeps from answering cannot press anything either.
  for (int round = 0; round < 2; ++round) {
    // After an unanswered message the second round is skipped, so a stuck window holds things up
    // for about 2 s at most. Unlike WaitForMessageLoop, this records no failure.
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored)) break;
  }
  return TRUE;
}

}  // namespace

void WaitForEveryMessageLoop() {
  SettleWindows settle;
  for (HANDLE h : Started())
    if (WaitForSingleObject(h, 0) == WAIT_TIMEOUT) settle.pids.push_back(GetProcessId(h));
  EnumWindows(SettleProc, reinterpret_cast<LPARAM>(&settle));
}

void WaitForMessageLoop(HWND hwnd) {
  // The first answer comes once the thread has waited for messages, and so has sent the X server
  // what its activation asked; the second once it has read what the X server sent back.
  for (int round = 0; round < 2; ++round) {
    DWORD_PTR ignored = 0;
    EXPECT_TRUE(SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &ignored))
        << "the window's thread did not answer";
  }
}

// The class #32770 is the system's own for dialogs, message boxes included, so the three controls
// decide.
bool IsQuorlinDialog(HWND hwnd) {
  return ClassOf(hwnd) == "#32770" && GetDlgItem(hwnd, IDC_INPUT) && GetDlgItem(hwnd, IDC_FIND) &&
         GetDlgItem(hwnd, IDC_TITLE);
}

// GetFocus would tell only about the calling thread. `thread` must be set first, which Shown does:
// with 0, GetGUIThreadInfo reports on the foreground thread instead.
HWND Quorlin::Focus() const {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(thread, &info)) return nullptr;
  return info.hwndFocus;
}

// When the dialog is already active, nothing is clicked and the focus stays where it is; otherwise
// the click also moves the focus to the input box.
void Quorlin::Activate() {
  if (GetForegroundWindow() == dialog) return;
  ClickControl(dialog, IDC_INPUT);
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; }))
      << "Quorlin did not become active";
}

namespace {

// Carried through EnumWindows by both callbacks: pid goes in, found comes out and stays null
// without a match. For FindDialogProc a pid of 0 means any process; FindMessageBoxProc matches
// none with it.
struct FindDialog {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindDialogProc(HWND hwnd, LPARAM lp) {
  auto* f = reinterpret_cast<FindDialog*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if ((f->pid != 0 && pid != f->pid) || !IsWindowVisible(hwnd) || !IsQuorlinDialog(hwnd))
    return TRUE;
  f->found = hwnd;
  return FALSE;
}

}  // namespace

HWND FindQuorlinDialog(DWORD pid) {
  FindDialog f = {pid, nullptr};
  EnumWindows(FindDialogProc, reinterpret_cast<LPARAM>(&f));
  return f.found;
}

namespace {

// The host's Unix path of a file, through Wine's kernel32; empty when not under Wine.
std::string UnixPathOf(const std::string& path) {
  using ToUnix = char*(CDECL*)(const wchar_t*);
  // Wine's kernel32 exports this function and that of Windows does not, so the lookup also tells
  // whether the tests run under Wine.
  auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
  if (!toUnix) return {};
  std::wstring wide(path.begin(), path.end());
  char* unix = toUnix(wide.c_str());
  if (!unix) return {};
  std::string result = unix;
  // The string was allocated on the process heap by Wine and is the caller's to free, so it is
  // copied first.
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

// The environment variable names another program to test; set but empty, it counts as not set.
std::string QuorlinExe() {
  const char* override = getenv("QUORLIN_E2E_EXE");
  return override && *override ? override : BinDir() + "\\Quorlin.exe";
}

// Waits for the dialog to be active with the focus in it.
Quorlin Shown(Quorlin q) {
  // Has to come before the wait, because Focus asks about this thread.
  q.thread = GetWindowThreadProcessId(q.dialog, nullptr);
  // Keys go to the active window: the new dialog is that only once the window system has made it
  // so, which can come a moment after its thread has set its own focus.
  EXPECT_TRUE(WaitUntil([&] {
    HWND f = q.Focus();
    return GetForegroundWindow() == q.dialog && (f == q.dialog || IsChild(q.dialog, f));
  })) << "Quorlin's dialog did not become the active window with the focus in it";
  WaitForMessageLoop(q.dialog);
  return q;
}

}  // namespace

// Goes through a Unix shell, so that wine starts with Korean as LC_CTYPE and English as
// LC_MESSAGES; LC_ALL is removed since it would override both. The process id is not known
// beforehand, so the dialog is searched for in any process, and no other Quorlin dialog may be
// open meanwhile. Works only under Wine.
Quorlin StartQuorlinWithEnglishKeyboard() {
  Quorlin q;
  using Spawn = LONG(CDECL*)(char* const*, int);
  auto spawn = reinterpret_cast<Spawn>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleA("ntdll"), "__wine_unix_spawnvp")));
  std::string exe = UnixPathOf(QuorlinExe()), bin = UnixPathOf(BinDir());
  if (!spawn || exe.empty() || bin.empty()) {
    ADD_FAILURE() << "Quorlin cannot be started from the Unix side";
    return q;
  }
  // Made once into a folder of its own and moved into place, as several rigs may start at once.
  std::string script =
      "d='" + bin +
      "/../locales'; [ -d \"$d\" ] || { t=$(mktemp -d \"$d.XXXXXX\") && "
      "localedef -i ko_KR -f UTF-8 \"$t/ko_KR.UTF-8\"; localedef -i en_US -f UTF-8 "
      "\"$t/en_US.UTF-8\"; mv -T \"$t\" \"$d\" 2>/dev/null || rm -rf \"$t\"; } >/dev/null 2>&1; "
      "exec env -u LC_ALL LOCPATH=\"$d\" LC_CTYPE=ko_KR.UTF-8 LC_MESSAGES=en_US.UTF-8 wine '" +
      exe + "' </dev/null >/dev/null 2>&1";
  // The script puts both paths in single quotes, so neither may contain one. If another run has
  // put its locales folder in place first, mv fails on it and the copy made here is removed.
  std::vector<std::string> args = {"/bin/sh", "-c", script};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must stay unchanged until the spawn call has
  // returned.
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  if (spawn(argv.data(), 0) != 0) {
    ADD_FAILURE() << "the shell that starts Quorlin did not start";
    return q;
  }
  // The locales take some seconds to make the first time.
  WaitUntil(
      [&] {
        q.dialog = FindQuorlinDialog(0);
        return q.dialog != nullptr;
      },
      6 * kTimeoutMs);
  if (!q.dialog) {
    ADD_FAILURE() << "Quorlin's dialog did not appear";
    return q;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(q.dialog, &pid);
  // This process did not come through Launch, so it joins the job and the Started list here, with
  // the same two handles as there. A child that it started before this point is not in the job.
  HANDLE h = OpenProcess(PROCESS_ALL_ACCESS, FALSE, pid);
  if (h) {
    if (Job()) AssignProcessToJobObject(Job(), h);
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    Started().push_back(copy);
    q.process = Process(h, pid);
  }
  return Shown(std::move(q));
}

Process StartQuorlinWith(const std::string& args, const std::string& outputPath) {
  return LaunchWithOutput(QuorlinExe(), args, outputPath);
}

Quorlin StartQuorlin() {
  Quorlin q;
  q.process = Launch(QuorlinExe(), "");
  WaitForInputIdle(q.process.handle(), kTimeoutMs);
  // WaitForInputIdle is only a first pause, its result unused; the polling for the dialog decides.
  // It ends early when Quorlin exits without showing one.
  WaitUntil([&] {
    q.dialog = FindQuorlinDialog(q.process.pid());
    return q.dialog != nullptr || !q.process.Running();
  });
  if (!q.dialog) {
    ADD_FAILURE() << "Quorlin's dialog did not appear";
    return q;
  }
  return Shown(std::move(q));
}

// ---------------------------------------------------------------------------------------------
// Input

namespace {

// A press and a release of one mouse button at `p`, then `then`, in one go.
void ButtonClickAt(POINT p, DWORD down, DWORD up, const std::vector<INPUT>& then) {
  // On a screen 1024 pixels wide, x = 512 gives (2 * 512 + 1) * 65536 / 2048 = 32800, which scales
  // back to 512.5, the middle of pixel 512. The factor 2LL makes the product 64 bits wide. The
  // sizes are those of the primary screen.
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  INPUT in[3] = {};
  for (INPUT& i : in) i.type = INPUT_MOUSE;
  // Absolute coordinates run 0 to 65535 over the screen; aim at the pixel's middle.
  in[0].mi.dx = static_cast<LONG>((2LL * p.x + 1) * 65536 / (2LL * w));
  in[0].mi.dy = static_cast<LONG>((2LL * p.y + 1) * 65536 / (2LL * h));
  in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  in[1].mi.dwFlags = down;
  in[2].mi.dwFlags = up;
  // Sent in the same call as the click, so the keys in `then` are already in the input stream
  // before the clicked program can react.
  std::vector<INPUT> inputs = {in[0], in[1], in[2]};
  inputs.insert(inputs.end(), then.begin(), then.end());
  SendInputs(inputs);
}

}  // namespace

void ClickAt(POINT p, const std::vector<INPUT>& then) {
  ButtonClickAt(p, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, then);
}

void RightClickAt(POINT p) { ButtonClickAt(p, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, {}); }

void MoveMouse(POINT p) {
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>((2LL * p.x + 1) * 65536 / (2LL * w));
  in.mi.dy = static_cast<LONG>((2LL * p.y + 1) * 65536 / (2LL * h));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInputs({in});
}

// Acts where the pointer is, so call MoveMouse first. Each press needs a second call for the
// release, or the button stays down for what follows.
void LeftButton(bool down) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInputs({in});
}

// A click lands on whatever window is topmost at that point, so the root windows are compared
// before clicking; otherwise another program would get it. The ASSERT macros leave only this
// function, so a caller that must stop has to check for the failure itself.
void ClickControl(HWND dialog, int id, const std::vector<INPUT>& then) {
  HWND control = GetDlgItem(dialog, id);
  ASSERT_TRUE(control != nullptr) << "no control " << id;
  POINT p = Centre(control);
  HWND there = WindowFromPoint(p);
  ASSERT_EQ(Root(there), Root(control))
      << "control " << id << " is covered by a window of class " << ClassOf(there);
  ClickAt(p, then);
}

void PressKey(WORD vk) { SendInputs({KeyEvent(vk, false), KeyEvent(vk, true)}); }

void TypeUnicode(const std::wstring& text) {
  std::vector<INPUT> inputs;
  for (wchar_t c : text) {
    for (DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
      // The UTF-16 unit travels in wScan and wVk stays 0, so the text does not depend on the
      // keyboard layout. A character outside the basic plane is two units, each sent with its own
      // press and release.
      INPUT in = {};
      in.type = INPUT_KEYBOARD;
      in.ki.wScan = static_cast<WORD>(c);
      in.ki.dwFlags = KEYEVENTF_UNICODE | up;
      inputs.push_back(in);
    }
  }
  SendInputs(inputs);
}

void AltF4() {
  // The keys go to whichever window is active, so pending activation has to be finished first. Alt
  // is released last, so that F4 goes down and up while it is held.
  WaitForEveryMessageLoop();
  SendInputs({KeyEvent(VK_MENU, false), KeyEvent(VK_F4, false), KeyEvent(VK_F4, true),
              KeyEvent(VK_MENU, true)});
}

// ---------------------------------------------------------------------------------------------
// Message boxes and window texts

std::string TextOf(HWND hwnd) {
  // Sends the messages itself, because GetWindowText does not fetch the text of a control in
  // another process. An empty result can also mean that the window did not answer in time.
  DWORD_PTR len = 0;
  if (!SendMessageTimeoutA(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &len))
    return {};
  std::vector<char> buf(len + 2);
  DWORD_PTR got = 0;
  SendMessageTimeoutA(hwnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()),
                      SMTO_ABORTIFHUNG, kTimeoutMs, &got);
  return std::string(buf.data(), got);
}

// Gives an empty string for a window that is gone or null, which equals no class name, so callers
// can compare without testing the handle.
std::string ClassOf(HWND hwnd) {
  char name[256] = {};
  int n = GetClassNameA(hwnd, name, sizeof name);
  return std::string(name, n > 0 ? n : 0);
}

namespace {

// A message box of process `pid` that is ready for the user: shown, with its text and a button.
// Quorlin's own dialog is a #32770 too; it is told apart by its controls, not by its text, which
// cannot be read while Quorlin is busy.
BOOL CALLBACK FindMessageBoxProc(HWND hwnd, LPARAM lp) {
  auto* f = reinterpret_cast<FindDialog*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != f->pid || !IsWindowVisible(hwnd) || ClassOf(hwnd) != "#32770") return TRUE;
  if (IsQuorlinDialog(hwnd)) return TRUE;
  bool button = false, text = false;
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    std::string cls = ClassOf(c);
    button = button || cls == "Button";
    // The kind of a static control is a number in the low style bits, not a flag: SS_ICON is 3,
    // and a plain bit test would also match SS_CENTER (1) and SS_RIGHT (2).
    text = text || (cls == "Static" && (GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) != SS_ICON);
  }
  if (!button || !text) return TRUE;
  f->found = hwnd;
  return FALSE;
}

}  // namespace

HWND WaitForMessageBox(DWORD pid, DWORD timeoutMs) {
  HWND box = nullptr;
  WaitUntil(
      [&] {
        FindDialog f = {pid, nullptr};
        EnumWindows(FindMessageBoxProc, reinterpret_cast<LPARAM>(&f));
        box = f.found;
        return box != nullptr;
      },
      timeoutMs);
  return box;
}

MessageBoxInfo ReadMessageBox(HWND box) {
  MessageBoxInfo info;
  info.hwnd = box;
  info.caption = TextOf(box);
  info.owner = GetWindow(box, GW_OWNER);
  // The text is the static 0xFFFF on Windows and in Wine; any other static with text will do.
  HWND text = GetDlgItem(box, 0xFFFF);
  if (text) info.text = TextOf(text);
  // Serves two ends: it finds out whether an icon is shown, and it fills in the text from the
  // first visible static that has one if control 0xFFFF gave none.
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (ClassOf(c) != "Static" || !IsWindowVisible(c)) continue;
    // Wine keeps an empty icon static in a box without an icon.
    if ((GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      if (SendMessageA(c, STM_GETICON, 0, 0)) info.hasIcon = true;
    } else if (info.text.empty()) {
      info.text = TextOf(c);
    }
  }
  return info;
}

void PressOk(HWND box) {
  HWND ok = GetDlgItem(box, IDOK);
  // Without a control IDOK, the first button found is pressed, whatever its label.
  for (HWND c = GetWindow(box, GW_CHILD); !ok && c; c = GetWindow(c, GW_HWNDNEXT))
    if (ClassOf(c) == "Button") ok = c;
  ASSERT_TRUE(ok != nullptr) << "the message box has no button";
  POINT p = Centre(ok);
  ASSERT_EQ(Root(WindowFromPoint(p)), box) << "the message box's button is covered";
  // Has to be read before the click, since the box is gone afterwards.
  HWND owner = GetWindow(box, GW_OWNER);
  ClickAt(p);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "the message box stayed open";
  // The owner is active again: let it take what that brings before the test types into it.
  if (owner) WaitForMessageLoop(owner);
}

// ---------------------------------------------------------------------------------------------
// The setting

void DeleteSettingKey() {
  // The groups of choosing by title, the commands and the user's terminal types first: a key
  // with a subkey is not deleted.
  RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Delcamo\\QUORLIN\\Groups");
  RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Delcamo\\QUORLIN\\Commands");
  RegDeleteKeyA(HKEY_CURRENT_USER, kTerminalTypesKey);
  RegDeleteKeyA(HKEY_CURRENT_USER, kSettingKey);
  RegDeleteKeyA(HKEY_CURRENT_USER, kSettingParent);
  ASSERT_FALSE(SettingKeyExists());
}

// Leaves a key without the value, a different state from no key at all. A key that already exists
// is just opened and keeps its values.
void CreateSettingKey() {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// Stores the bytes as given, with no terminator added, so tests can write values of any type and
// length; a caller that wants a proper REG_SZ includes the null in data.
void WriteSetting(const char* name, DWORD type, const std::string& data) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  LONG rc = RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size()));
  // Closed before the check, because a failing ASSERT returns at once and would leave the key
  // open.
  RegCloseKey(key);
  ASSERT_EQ(rc, ERROR_SUCCESS);
}

void WriteTerminalType(DWORD type, const std::string& data) {
  WriteSetting(kTerminalType, type, data);
}

void WriteTerminalTypeDword(DWORD value) { WriteTerminalType(REG_DWORD, Dword(value)); }

RegValue ReadTerminalType() { return ReadSetting(kTerminalType); }

RegValue ReadSetting(const char* name) {
  RegValue v;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return v;
  // The first query asks only for the size, the second fetches the bytes. `exists` turns true only
  // after both succeed; the data keeps any terminator that was stored.
  DWORD size = 0;
  if (RegQueryValueExA(key, name, nullptr, &v.type, nullptr, &size) == ERROR_SUCCESS) {
    v.data.resize(size);
    if (RegQueryValueExA(key, name, nullptr, &v.type, reinterpret_cast<BYTE*>(&v.data[0]), &size) ==
        ERROR_SUCCESS) {
      v.exists = true;
      v.data.resize(size);
    }
  }
  RegCloseKey(key);
  return v;
}

bool SettingKeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

void WriteTerminalTypeValue(const char* label, DWORD type, const std::string& data) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTerminalTypesKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  LONG rc = RegSetValueExA(key, label, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size()));
  RegCloseKey(key);
  ASSERT_EQ(rc, ERROR_SUCCESS);
}

// The bytes of a REG_DWORD in the registry's little-endian order: 3 becomes 03 00 00 00, and
// 0x01020304 becomes 04 03 02 01.
std::string Dword(DWORD value) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return s;
}

// ---------------------------------------------------------------------------------------------

namespace {

BOOL CALLBACK CollectLeftoverProc(HWND hwnd, LPARAM lp) {
  std::string cls = ClassOf(hwnd);
  bool terminal = false;
  for (LPCSTR frame : kSweptFrameClasses) terminal = terminal || cls == frame;
  bool quorlin = cls == "#32770" && IsQuorlinDialog(hwnd);
  if (terminal || quorlin) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != GetCurrentProcessId()) reinterpret_cast<std::vector<DWORD>*>(lp)->push_back(pid);
  }
  return TRUE;
}

}  // namespace

// Chooses by window class and controls, not by who started the process, so it also reaches
// leftovers of an earlier run that are in neither the job nor Started. A terminal in real use
// would be ended as well, so the tests need a desktop of their own.
void SweepDesktop() {
  std::vector<DWORD> pids;
  EnumWindows(CollectLeftoverProc, reinterpret_cast<LPARAM>(&pids));
  for (DWORD pid : pids) {
    HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (!h) continue;
    TerminateProcess(h, 1);
    WaitForSingleObject(h, kTimeoutMs);
    CloseHandle(h);
  }
}

// ---------------------------------------------------------------------------------------------
// The homepage's browser

namespace {

const char kBrowserKey[] = "Software\\Wine\\WineBrowser";

bool WriteText(const std::string& path, const std::string& text) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD n = 0;
  // A write that stores fewer bytes than asked counts as failed, so no half-written script is put
  // to use.
  bool ok =
      ::WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &n, nullptr) && n == text.size();
  CloseHandle(f);
  return ok;
}

}  // namespace

LoggingBrowser::LoggingBrowser() {
  std::string dir = NewScratchDir();
  log_ = dir + "\\opened.txt";
  std::string script = dir + "\\browser.sh";
  std::string unixScript = UnixPathOf(script), unixLog = UnixPathOf(log_);
  if (unixScript.empty() || unixLog.empty()) return;
  // printf repeats its format for each argument, so each address opened becomes one line, and
  // appending keeps those of earlier calls.
  if (!WriteText(script, "printf '%s\\n' \"$@\" >>'" + unixLog + "'\n")) return;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kBrowserKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  // The old value is kept with its type and exact bytes for the destructor. This must happen
  // before the new value is written over it.
  DWORD size = 0;
  hadBrowsers_ =
      RegQueryValueExA(key, "Browsers", nullptr, &type_, nullptr, &size) == ERROR_SUCCESS;
  if (hadBrowsers_) {
    old_.resize(size);
    RegQueryValueExA(key, "Browsers", nullptr, &type_, reinterpret_cast<BYTE*>(&old_[0]), &size);
  }
  std::string browsers = "/bin/sh \"" + unixScript + "\"";
  ready_ =
      RegSetValueExA(key, "Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(browsers.c_str()),
                     static_cast<DWORD>(browsers.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
}

// Puts back the saved bytes under their old type, or removes the value if hadBrowsers_ is false.
// With two such objects alive, the later one has to go first, or the earlier one's script is left
// behind as the setting.
LoggingBrowser::~LoggingBrowser() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kBrowserKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return;
  if (hadBrowsers_)
    RegSetValueExA(key, "Browsers", 0, type_, reinterpret_cast<const BYTE*>(old_.data()),
                   static_cast<DWORD>(old_.size()));
  else
    RegDeleteValueA(key, "Browsers");
  RegCloseKey(key);
}

}  // namespace e2e
