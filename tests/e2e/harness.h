// The end-to-end harness: starts Quorlin.exe and stand-in terminals as processes on the rig's
// desktop, drives Quorlin with real mouse and key input, reads its message boxes, the stand-ins'
// logs and the registry, and ends every process it started.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

// The program's control and command numbers, and the terminal's classes it looks for.
#include "base/resource.h"
#include "terminals/terminal_classes.h"

namespace e2e {

// How long a wait for something the program does in reaction to input may take.
constexpr DWORD kTimeoutMs = 10000;

// Polls `done` until it holds or `timeoutMs` passes; the result is its last value.
template <class F>
bool WaitUntil(F done, DWORD timeoutMs = kTimeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (done()) return true;
    if (GetTickCount() - start >= timeoutMs) return done();
    Sleep(5);
  }
}

// Polls `done` until it holds, for as long as `progress()` keeps changing and `quietMs` after it
// last changed; the result is `done`'s last value. For a party that may be slow but is still
// working, such as a stand-in working through a long backlog on a loaded machine.
template <class F, class P>
bool WaitWhileProgressing(F done, P progress, DWORD quietMs = kTimeoutMs) {
  auto last = progress();
  DWORD changed = GetTickCount();
  for (;;) {
    if (done()) return true;
    auto now = progress();
    if (now != last) {
      last = now;
      changed = GetTickCount();
    } else if (GetTickCount() - changed >= quietMs) {
      return done();
    }
    Sleep(5);
  }
}

// A process started by the harness; it belongs to a job that ends with the test program, so
// nothing outlives a test program that dies.
class Process {
public:
  Process() = default;
  Process(HANDLE process, DWORD pid) : handle_(process), pid_(pid) {}
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  DWORD pid() const { return pid_; }
  HANDLE handle() const { return handle_; }
  bool Running() const;
  // True when the process ended within the time.
  bool WaitForExit(DWORD timeoutMs = kTimeoutMs) const;
  // The exit status of a process that has ended; STILL_ACTIVE while it runs.
  DWORD ExitCode() const;
  void Kill();

private:
  HANDLE handle_ = nullptr;
  DWORD pid_ = 0;
};

// Starts `exe` (a full path) with the command-line tail `args`.
Process Launch(const std::string& exe, const std::string& args);
// The same with the process's standard output and error going to the file `outputPath`, made
// afresh, as a batch file's "> out.txt 2>&1" gives them.
Process LaunchWithOutput(const std::string& exe, const std::string& args,
                         const std::string& outputPath);
// Ends every process that Launch started.
void KillAll();
// How many processes have been in the job so far: those Launch started and those they started
// themselves (Wine's winebrowser for "홈페이지", say).
DWORD ProcessesStarted();

// The folder of the test program, where Quorlin.exe and standin-terminal.exe are built.
std::string BinDir();
// A fresh folder for this test's files.
std::string NewScratchDir();
// Removes the folders NewScratchDir made, or, with `keep`, says where they are.
void RemoveScratchDirs(bool keep);
// Quotes one command-line argument for the C run-time's parser.
std::string Quote(const std::string& arg);

// Frame classes of the VanDyke terminal and the classes of its views, as Quorlin looks for them.
inline constexpr LPCSTR kCrtFrame = terminals::kFrameClasses[0];
inline constexpr LPCSTR kSecureCrtFrame = terminals::kFrameClasses[1];
inline constexpr LPCSTR kSecureCrtSoftFrame = terminals::kFrameClasses[2];
inline constexpr LPCSTR kView42 = terminals::kViewClasses[0];
inline constexpr LPCSTR kView80u = terminals::kViewClasses[1];
// The frames of the other built-in terminal types, which receive themselves: PuTTY and its
// relatives, and the Windows console.
inline constexpr LPCSTR kPuttyFrame = terminals::kPuttyFrameClasses[0];
inline constexpr LPCSTR kConsoleFrame = terminals::kConsoleFrameClasses[0];
// A class that the tests give a type of the user's own, as mintty's.
inline constexpr LPCSTR kMinttyFrame = "mintty";
// Every frame class a stand-in of the tests takes, for SweepDesktop.
inline constexpr LPCSTR kSweptFrameClasses[] = {kCrtFrame,     kSecureCrtFrame, kSecureCrtSoftFrame,
                                                "PuTTY",       "PuTTYtel",      "KiTTY",
                                                kConsoleFrame, kMinttyFrame};

// What a stand-in terminal is told on its command line (tools/standin-terminal/README.md).
struct StandinOptions {
  std::string frameClass = kCrtFrame;
  std::vector<std::string> views;  // direct children, in z-order from the top
  std::string nested;              // a view below another child, when not empty
  std::string show = "normal";     // normal, max, min or hidden
  bool unicodeFrame = false;       // the frame's class a Unicode one (--unicode-frame)
  DWORD askOnCloseMs = 0;          // the question before closing left open this long; 0: none
  std::vector<std::string> extra;  // further arguments, e.g. --exit-on-close
};

class Standin {
public:
  Process process;
  HWND frame = nullptr;
  std::vector<HWND> views;  // v0, v1, ... as the stand-in names them in its log
  std::string logPath;

  // Everything logged so far.
  std::string Log() const;
  // The size of the log file so far.
  size_t LogSize() const;
  // Waits until the log holds at least `bytes`. A stand-in with a long backlog takes its time, so
  // the wait ends early only when the log has stopped growing for `quietMs`.
  bool WaitForLogSize(size_t bytes, DWORD quietMs = kTimeoutMs) const;
  // Waits until every message posted to the stand-in before this call has been handled: a marker
  // of this call's own, posted to the frame now, comes back last. False (and a failure) when it
  // does not come back. Reads only the log's end, so that it costs little on a long log.
  bool WaitForPostsHandled() const;
  // The log once every message posted to the stand-in before this call has been handled, with
  // the markers of WaitForPostsHandled cut out.
  std::string LogOncePostsHandled() const;
};

Standin StartStandin(const StandinOptions& options);

// One log line of the stand-in, e.g. LogLine("v0", WM_CHAR, 'a', 0x00180001).
std::string LogLine(const std::string& who, UINT msg, DWORD wParam, DWORD lParam);

class Quorlin {
public:
  Process process;
  HWND dialog = nullptr;
  DWORD thread = 0;

  HWND Control(int id) const { return GetDlgItem(dialog, id); }
  // The window that has the keyboard focus in Quorlin's thread.
  HWND Focus() const;
  // Makes Quorlin the foreground window as a user would, by clicking its typing box.
  void Activate();
};

// Returns once the thread of `hwnd` has come back to its message loop and answered a message.
// Waiting there, Wine reads the X events that its window's activation brought, among them the
// keyboard's X state, which Wine then takes for its own: a modifier pressed before the thread has
// read that would be let go under the test's fingers.
void WaitForMessageLoop(HWND hwnd);

// Waits for the message loop of every window of the programs the test started. Wine turns the
// keyboard's X state that a program reads on its activation into presses or releases for whichever
// window is active then, so a modifier held for the test must wait until every program has read it.
void WaitForEveryMessageLoop();

// True for Quorlin's main dialog, told by its controls (its text cannot be read while it is busy).
bool IsQuorlinDialog(HWND hwnd);
// Quorlin's visible main dialog in process `pid`, or in any process for 0; nullptr when none.
HWND FindQuorlinDialog(DWORD pid);

// Starts Quorlin.exe and waits until its dialog is shown and active with the focus in it.
Quorlin StartQuorlin();
// Starts Quorlin.exe with the command-line tail `args`, its output going to `outputPath`, and
// returns at once.
Process StartQuorlinWith(const std::string& args, const std::string& outputPath);
// The same with an English (US) keyboard while code page 949 stays the system's, as a Korean
// system whose user has chosen an English keyboard: LC_CTYPE Korean, LC_MESSAGES English, no
// LC_ALL. Wine gives a program it starts the locale of the Unix environment of the program that
// starts it, whatever the Windows environment says, so Quorlin is started from the Unix side,
// through a shell, with glibc locales made for it in the build tree (the rig's LC_ALL works
// without them; LC_CTYPE and LC_MESSAGES do not).
Quorlin StartQuorlinWithEnglishKeyboard();

// Everything in the file so far ("" when it cannot be read), shared with its writer.
std::string ReadWholeFile(const std::string& path, bool* found = nullptr);

// One key going down or up, as SendInput takes it, with the key's scan code and extended flag.
INPUT KeyEvent(WORD vk, bool up);

// Real input, through SendInput: the inputs go into the system's input queue in order.
void SendInputs(const std::vector<INPUT>& inputs);
// `then` goes into the system's input queue together with the click, behind it.
void ClickAt(POINT screen, const std::vector<INPUT>& then = {});
void RightClickAt(POINT screen);
void MoveMouse(POINT screen);
void LeftButton(bool down);
// Clicks the centre of control `id` of `dialog`; fails the test when another window is there.
void ClickControl(HWND dialog, int id, const std::vector<INPUT>& then = {});
void PressKey(WORD vk);
void TypeUnicode(const std::wstring& text);
void AltF4();

// A message box that Quorlin shows: class #32770, the caption "Quorlin".
struct MessageBoxInfo {
  HWND hwnd = nullptr;
  std::string caption;
  std::string text;  // code page 949
  HWND owner = nullptr;
  bool hasIcon = false;
};
// Waits for a message box of process `pid` that is shown with its text and its button; nullptr
// when none came.
HWND WaitForMessageBox(DWORD pid, DWORD timeoutMs = kTimeoutMs);
MessageBoxInfo ReadMessageBox(HWND box);
// Clicks the box's OK button and waits until the box is gone.
void PressOk(HWND box);

// Another window's text, through WM_GETTEXT (GetWindowText does not reach another process's
// controls).
std::string TextOf(HWND hwnd);
std::string ClassOf(HWND hwnd);

// Wine opens http addresses with winebrowser, which starts the first Unix program of its
// "Browsers" setting with the address as the last argument. For the life of this object that
// program is a script that writes its arguments, one a line, into `Opened()`.
class LoggingBrowser {
public:
  LoggingBrowser();
  ~LoggingBrowser();
  LoggingBrowser(const LoggingBrowser&) = delete;
  LoggingBrowser& operator=(const LoggingBrowser&) = delete;

  bool Ready() const { return ready_; }
  std::string Opened() const { return ReadWholeFile(log_); }

private:
  std::string log_;
  bool ready_ = false;
  bool hadBrowsers_ = false;
  DWORD type_ = REG_SZ;
  std::string old_;
};

// HKCU\SOFTWARE\Delcamo\QUORLIN "TerminalType".
struct RegValue {
  bool exists = false;
  DWORD type = REG_NONE;
  std::string data;
};
void DeleteSettingKey();
void CreateSettingKey();
// Any value under the setting's key, e.g. "PasteLinePause".
void WriteSetting(const char* name, DWORD type, const std::string& data);
RegValue ReadSetting(const char* name);
void WriteTerminalType(DWORD type, const std::string& data);
void WriteTerminalTypeDword(DWORD value);
RegValue ReadTerminalType();
bool SettingKeyExists();
std::string Dword(DWORD value);  // its 4 bytes, least significant first

// The terminal types of the user's own: HKCU\SOFTWARE\Delcamo\QUORLIN\TerminalTypes, one value a
// type, of any registry type and data.
void WriteTerminalTypeValue(const char* label, DWORD type, const std::string& data);

// Kills what an earlier, crashed test may have left on the desktop: Quorlin's dialog and any
// window of a terminal frame class, of every built-in type and of the tests' own types.
void SweepDesktop();

// Every test starts on a desktop without Quorlin or terminals and with no setting stored, and
// ends every process it started.
class E2eTest : public ::testing::Test {
protected:
  void SetUp() override {
    SweepDesktop();
    DeleteSettingKey();
  }
  void TearDown() override {
    KillAll();
    RemoveScratchDirs(HasFailure());
  }
};

}  // namespace e2e
