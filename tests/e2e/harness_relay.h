// Helpers for the relay's tests: keyboard input beyond single keys, the clipboard, the order in
// which Quorlin takes the stand-ins' views, the logs each stand-in should have, and the look of a
// message box's icon.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "harness.h"
#include "texts.h"

namespace e2e {

// The two lParam values of every relayed message.
constexpr DWORD kPress = 0x00180001;
constexpr DWORD kRelease = 0xC0180001;

// ---------------------------------------------------------------------------------------------
// Keyboard input beyond single keys (SendInputs and KeyEvent are in harness.h)

// `vk` pressed and released while `modifier` is held.
void PressWith(WORD modifier, WORD vk);
// `vk` held down long enough to repeat: `presses` key-down events, then one key-up.
void HoldKey(WORD vk, int presses);

// A key of the relayed set, pressed after the input a test checks. Quorlin takes its input in
// order, and handles the messages that its own handling of one input posts before it takes the
// next, so once a stand-in has logged the marker's release it has logged everything Quorlin
// relayed to it before. A paste that runs for longer than a moment drops typed input, and the
// stand-ins may hold the whole text while Quorlin is still inside the paste: after a paste, press
// the marker once it has ended (WaitForPasteEnd).
constexpr WORD kMarkerKey = VK_NEXT;
inline void PressMarker() { PressKey(kMarkerKey); }

// ---------------------------------------------------------------------------------------------
// Quorlin

// Clicks control `id`, waits for the box that follows, checks its text and presses OK.
void ClickAndAnswerBox(const Quorlin& q, int id, const char* text);
// Clicks "&FIND", checks its report, presses OK and waits for the focus to return to the typing
// box.
void FindTargets(const Quorlin& q, const char* report);
// Waits until a paste started by a click on "&Paste" has ended as its user sees it end: the
// button keeps the focus while the text goes out, and the caret comes back to the typing box once
// Quorlin has left the paste. Call it once the paste has begun (the stand-ins hold some of the
// text), since before the click is taken the caret is in the typing box too.
void WaitForPasteEnd(const Quorlin& q);
// Types ASCII text as Unicode input and waits until the typing box shows `boxText`.
void TypeIntoBox(const Quorlin& q, const std::string& text, const std::string& boxText);
// The typing box's selection, as EM_GETSEL gives it: start in the low word, end in the high.
DWORD Selection(const Quorlin& q);
// A message box that Quorlin shows at this moment, or nullptr.
inline HWND OpenMessageBox(const Quorlin& q) { return WaitForMessageBox(q.process.pid(), 0); }

// The popup menus (class "#32768") that Quorlin's thread shows now, the first opened first.
std::vector<HWND> ShownMenus(const Quorlin& q);
// Opens Quorlin's menu with the context-menu key and waits until it is shown.
void OpenMenu(const Quorlin& q);
// In the menu open deepest, presses the access letter `key` and waits until `menus` popup
// menus are shown (a submenu opened: one more; an item chosen: none, and then until Quorlin has
// carried the choice out).
void PressInMenu(const Quorlin& q, WORD key, size_t menus);

// ---------------------------------------------------------------------------------------------
// The clipboard, as another program on the desktop sets it

// CF_TEXT whose memory block holds exactly `block` and a zero byte after it, as an ANSI program
// puts it; with a `locale`, CF_LOCALE beside it, as Windows records the keyboard's language for a
// copy (the system then makes CF_UNICODETEXT in that language's code page).
void SetClipboardText(const std::string& block, LCID locale = 0);
// Only CF_UNICODETEXT, as a Unicode program (a browser, say) leaves the clipboard: `text` and a
// zero unit. The system makes the CF_TEXT form when a program asks for it. With a `locale`
// (CF_LOCALE), as Windows records the keyboard's language for a copy, the system makes that form
// in the locale's code page: 0x0409, English (US), gives code page 1252.
void SetClipboardUnicodeText(const std::wstring& text, LCID locale = 0);
// Only a format of the test's own, no text.
void SetClipboardWithoutText();
void EmptyTheClipboard();
// True when the clipboard can be opened now (it is opened and closed again).
bool ClipboardIsFree();

// The clipboard held open, as a busy program holds it, for the object's life.
class ClipboardHold {
public:
  ClipboardHold();
  ~ClipboardHold();
  ClipboardHold(const ClipboardHold&) = delete;
  ClipboardHold& operator=(const ClipboardHold&) = delete;
  bool held() const { return held_; }

private:
  bool held_ = false;
};

// ---------------------------------------------------------------------------------------------
// Targets and the logs they should show

// One view that a search takes: the stand-in it belongs to, the frame, and the view's name in the
// stand-in's log ("v0", or "f1v0" for an extra frame).
struct Target {
  const Standin* standin;
  HWND frame;
  std::string view;
  std::string frameName;  // "frame", or "f1" for an extra frame
  bool unicode = false;   // a Unicode window: it gets a character as its UTF-16 units
};

// The frames of `stand-ins` with their first view, in the order in which Quorlin's search takes
// them: from the top of the z-order, whatever their classes. Every frame is expected to be
// visible, with a view; a stand-in without views is its frame, which receives itself.
std::vector<Target> InSearchOrder(const std::vector<const Standin*>& standins);

// What every stand-in should have logged, built in the order in which Quorlin relays: a
// character to every target before the next character, a double-byte character whole to one
// target before the next; a key's press to every target, then its release to every target. An
// ANSI view logs a character's bytes, a Unicode view its UTF-16 units, as the window system
// converts them through code page 949.
class ExpectedLogs {
public:
  explicit ExpectedLogs(std::vector<Target> targets) : targets_(std::move(targets)) {}

  // Code page 949 characters, as Quorlin relays typed or pasted text; every lead byte is
  // followed by its trail byte.
  void Chars(const std::string& bytes);
  // One character: a Unicode view logs its UTF-16 units, an ANSI view the bytes `ansi`.
  void Character(const std::wstring& units, const std::string& ansi);
  void Key(WORD vk);
  void Marker() { Key(kMarkerKey); }
  // A line that only `s` logs, e.g. a frame's WM_DESTROY.
  void Line(const Standin& s, const std::string& line) { logs_[&s] += line; }

  const std::string& Of(const Standin& s) { return logs_[&s]; }
  // Waits until each stand-in has logged as much as it should, then checks its log line for line
  // (ExpectLog).
  void Check();

private:
  std::vector<Target> targets_;
  std::map<const Standin*, std::string> logs_;
};

// The log lines for text and keys sent to a single view; `units` as a Unicode view logs them.
std::string CharLines(const std::string& view, const std::string& bytes);
std::string UnitLines(const std::string& view, const std::wstring& units);
std::string KeyLines(const std::string& view, WORD vk);

// Waits until `s` has logged at least `expected.size()` bytes (for as long as its log grows, and
// `quietMs` more), then compares its log with
// `expected`, reporting the first line that differs. When `expected` ends with what Quorlin
// relayed last (a marker), nothing Quorlin relayed before can still be on its way. (Not for a log
// that Standin::LogOncePostsHandled has added its markers to.)
void ExpectLog(const Standin& s, const std::string& expected, DWORD quietMs = kTimeoutMs);
// Compares two logs, reporting the first line that differs rather than both whole.
void ExpectSameLog(const std::string& actual, const std::string& expected);
// The size of the stand-in's log file.
size_t LogSize(const Standin& s);

// A log written with --log-ticks: each line without its tick column, and the ticks.
struct TimedLog {
  std::vector<std::string> lines;  // each with its line feed, as LogLine makes them
  std::vector<DWORD> ticks;
};
TimedLog ReadTimedLog(const Standin& s);

// ---------------------------------------------------------------------------------------------
// Message boxes

// True when the box's icon, as it is on the screen, is the system's icon `id` (IDI_EXCLAMATION,
// IDI_HAND, ...) drawn on the box's background. Waits for the drawing to reach the screen.
bool BoxShowsSystemIcon(HWND box, LPCSTR id, DWORD timeoutMs = 2000);

}  // namespace e2e
