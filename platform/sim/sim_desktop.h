// A simulated desktop for the native tests: a small model of what Quorlin
// relies on in Windows, written from the behaviour the program needs and kept
// true to Windows by the Wine tests.
//
// Each test makes its own SimDesktop, which is the WinSys the program is given
// (`WinSys& sys = desktop`): the program's calls act on the desktop, and the
// test arranges windows, answers message boxes, lets terminals consume their
// queues and reads back what happened.
//
// The thread that runs the program is kOurThread; every other window runs on
// a thread of its own unless a test puts several on one. Every other program's
// thread is a process of its own, numbered as the thread, unless a test starts
// it in the process of another (NewThread).
//
// Threads the program starts run in turn with ours, never at once: one started runs while ours
// waits, until it ends or the clock brings what ours waits for. Time is virtual: it
// moves only through Sleep, sends that take time or time out, posts that cost
// time, peeks that lose our turn, FireTimer and Advance. Our thread's queue is taken only by
// GetMessageA and PeekMessageA, as the program's loops do; every other thread's only when the test
// lets it (Drain, a rate). When nothing is posted and no input waits, they make WM_PAINT for a
// window with an update region and WM_TIMER for a timer whose period has passed, and they answer
// what other programs have sent to our windows by then.
//
// Left out: erasing and focus notifications (WM_ERASEBKGND, WM_SETFOCUS...), mouse input but the
// right button's context menu and the middle button's press, the shift state in key translation
// (Ctrl with a letter does make its control character), an edit control's caret keys, lines and
// drawing, a message box's and a menu's own loops (the test's answer stands in for them), the
// result slot of dialog procedures (a send to our dialog returns what its procedure returned), and
// any text conversion beyond code pages 949 and 1252.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim_resources.h"
#include "sim_text.h"
#include "sim_win.h"
#include "winsys.h"

// A message as a window received it, or as it waits in a queue.
struct SimMessage {
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
bool operator==(const SimMessage& a, const SimMessage& b);
inline bool operator!=(const SimMessage& a, const SimMessage& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& os, const SimMessage& m);

// A message sent to a window, with the tick count at which it arrived.
struct SimSent {
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
};

// One entry of the desktop's ordered log of what the program did.
struct SimEvent {
  enum Kind {
    kPost,           // PostMessageA or (wide) PostMessageW, failed ones included
    kSend,           // to another thread's window; value: time limit (0: none); flags: SMTO_
    kSleep,          // value: milliseconds
    kMessageBox,     // hwnd: owner; value: type; result: the answer
    kOpenClipboard,  // hwnd: owner
    kCloseClipboard,
    kSetFocus,         // hwnd: the window given the focus
    kSetWindowPos,     // other: insert-after; flags: SWP_
    kShowWindow,       // value: show command
    kSetTimer,         // wParam: timer id; value: period
    kShellExecute,     // hwnd: owner; caption: verb; text: file; value: show command
    kDestroyWindow,    // by the program
    kSetDlgItemText,   // hwnd: the control; text: its new text
    kShowWindowAsync,  // value: show command
    kTrackPopupMenu,   // hwnd: owner; flags: TPM_; result: what it returned
    kFlashWindow,      // flags: FLASHW_; value: count
  };

  Kind kind = kPost;
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  HWND other = nullptr;
  DWORD value = 0;
  UINT flags = 0;
  DWORD error = 0;      // what GetLastError gives after a failed call; 0 on success
  bool wide = false;    // kPost: by PostMessageW
  std::string text;     // message box text (code page 949 bytes); shell file
  std::string caption;  // message box caption; shell verb
  std::u16string
      wideText;        // a message box's text whole, as MessageBoxW was given it (not compared)
  DWORD time = 0;      // tick count when the call was made (not compared)
  LRESULT result = 0;  // send result, message box answer (not compared)

  static SimEvent Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD error = 0);
  static SimEvent PostW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD error = 0);
  // SendMessageA
  static SimEvent Send(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0, DWORD error = 0);
  static SimEvent SendTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                              UINT timeoutMs, DWORD error = 0);
  static SimEvent Sleep(DWORD ms);
  static SimEvent MessageBox(HWND owner, const std::string& text, const std::string& caption,
                             UINT type);
  static SimEvent OpenClipboard(HWND owner, DWORD error = 0);
  static SimEvent CloseClipboard(DWORD error = 0);
  static SimEvent SetFocus(HWND hwnd);
  static SimEvent SetWindowPos(HWND hwnd, HWND insertAfter, UINT flags);
  static SimEvent ShowWindow(HWND hwnd, int cmd);
  static SimEvent SetTimer(HWND hwnd, UINT_PTR id, UINT periodMs);
  static SimEvent ShellExecute(HWND owner, const std::string& verb, const std::string& file,
                               int show);
  static SimEvent DestroyWindow(HWND hwnd);
  static SimEvent SetDlgItemText(HWND control, const std::string& text);
  static SimEvent ShowWindowAsync(HWND hwnd, int cmd);
  static SimEvent TrackPopupMenu(HWND owner, UINT flags);
  static SimEvent FlashWindow(HWND hwnd, DWORD flags, UINT count);
};
// Compares what was done (kind, A or W, windows, message, parameters, value,
// error, texts), not when nor what came back.
bool operator==(const SimEvent& a, const SimEvent& b);
inline bool operator!=(const SimEvent& a, const SimEvent& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& os, const SimEvent& e);

// One call into a device context, with the context's state at that moment.
struct SimDraw {
  enum Kind { kSetBkMode, kSetTextColor, kDrawText, kDrawEdge, kDrawIcon, kFillRect };
  Kind kind = kDrawText;
  HDC dc = nullptr;
  bool painting = false;   // from BeginPaint rather than GetDC
  int mode = 0;            // kSetBkMode
  COLORREF color = 0;      // kSetTextColor
  std::string text;        // kDrawText, as many bytes as drawn
  RECT rect = {};          // kDrawText, kDrawEdge, kFillRect
  UINT format = 0;         // kDrawText
  UINT edge = 0;           // kDrawEdge
  UINT flags = 0;          // kDrawEdge
  int x = 0, y = 0;        // kDrawIcon
  int cx = 0, cy = 0;      // kDrawIcon: the size drawn at
  HICON icon = nullptr;    // kDrawIcon
  HBRUSH brush = nullptr;  // kFillRect
  COLORREF textColor = 0;  // the context's text colour and background mode
  int bkMode = OPAQUE;
  LONG fontHeight = 0;  // the lfHeight of the font the context holds
  // What the drawing can reach, in client coordinates: a paint's rcPaint, or
  // the whole client area of a window's context; empty for the screen's.
  RECT clip = {};
};

struct SimShellOpen {
  HWND owner = nullptr;
  std::string verb, file, parameters, directory;  // NULL arguments read as ""
  int show = 0;
};

struct SimTimer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT periodMs = 0;
  TIMERPROC proc = nullptr;
};

// What became of a message that another program sent to one of our windows.
struct SimAnswer {
  bool answered = false;
  LRESULT result = 0;
  DWORD sentAt = 0;  // tick counts
  DWORD answeredAt = 0;
};

// One item of a menu as the program built it: a command, a separator or a
// submenu, with its text (code page 949) and its state.
struct SimMenuItem {
  std::string text;
  std::u16string wide;  // the text whole, as AppendMenuW was given it
  UINT_PTR id = 0;
  bool checked = false;
  bool radio = false;  // its check shows as a dot (MFT_RADIOCHECK)
  bool grayed = false;
  bool separator = false;
  std::vector<SimMenuItem> submenu;  // for an item that opens one
};

// A popup menu as TrackPopupMenu showed it.
struct SimPopup {
  HWND owner = nullptr;
  POINT at = {};  // screen
  UINT flags = 0;
  std::vector<SimMenuItem> items;
};

struct SimMonitor {
  RECT monitor = {};
  RECT work = {};  // the monitor less its task bars
  UINT dpi = 96;   // what a window on it is drawn for
};

struct SimRegValue {
  DWORD type = REG_NONE;
  std::string data;
};

class SimDesktop final : public WinSys {
public:
  static constexpr DWORD kOurThread = 1;
  static constexpr std::size_t kDefaultPostQuota = 10000;
  // A drain rate: the thread takes each message as soon as it is posted.
  static constexpr double kDrainAtOnce = -1.0;

  static constexpr const char* kCrtFrame = "Van Dyke Technologies - CRT";
  static constexpr const char* kSecureCrtFrame = "Van Dyke Technologies - SecureCRT";
  static constexpr const char* kSecureCrtFrame2 = "VanDyke Software - SecureCRT";
  static constexpr const char* kView42 = "AfxFrameOrView42";
  static constexpr const char* kView80u = "AfxFrameOrView80u";

  SimDesktop();
  ~SimDesktop();
  SimDesktop(const SimDesktop&) = delete;
  SimDesktop& operator=(const SimDesktop&) = delete;

  // ---- Arranging windows ---------------------------------------------------

  // A new thread for windows that should share one: in a process of its own,
  // numbered as the thread, or with `process` in that process, which another
  // program's thread runs already (not ours: the program starts our threads).
  DWORD NewThread(DWORD process = 0);
  // The process the thread runs in; 0 for a thread there is none of.
  DWORD ProcessOf(DWORD thread) const;
  // A visible top-level window in the normal state, added below every window
  // there is, so that windows added one after another stand top to bottom.
  // Runs on a thread of its own unless `thread` is given.
  HWND AddWindow(const std::string& className, const std::string& title = "", DWORD thread = 0);
  // A visible child added below its siblings; it runs on the parent's thread.
  HWND AddChild(HWND parent, const std::string& className, const std::string& title = "");

  struct Terminal {
    HWND frame = nullptr;
    std::vector<HWND> views;  // in the order given
    DWORD thread = 0;
    DWORD process = 0;
    HWND view() const { return views.empty() ? nullptr : views.front(); }
  };
  // A terminal frame (added like AddWindow) with one direct child per class,
  // on a thread of its own unless `thread` is given: a terminal program that
  // runs each session's windows on a thread of their own is given a
  // NewThread(process) for each.
  Terminal AddTerminal(const std::string& frameClass = kCrtFrame,
                       const std::vector<std::string>& viewClasses = {kView42}, DWORD thread = 0);

  // A top-level window, made after `gone` was destroyed, that the system
  // gives gone's handle, as Windows does once the handle's slot comes round
  // again: of another program, or on `thread` if given. Null when `gone`
  // still exists.
  HWND ReuseHandle(HWND gone, const std::string& className, DWORD thread = 0);

  // The window belongs to a Unicode program: a WM_CHAR reaches it as a
  // UTF-16 unit, a joined double-byte character as one message. A view of
  // class "AfxFrameOrView80u" is one from the start, as in the terminal's
  // Unicode builds; every other window is an ANSI window.
  void SetUnicode(HWND hwnd, bool unicode = true);
  bool IsUnicode(HWND hwnd) const;
  void SetVisible(HWND hwnd, bool visible);
  // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED, visibility unchanged.
  void SetShowState(HWND hwnd, UINT showCmd);
  // As the window's own program does it: the window and its children go; their
  // handles fail from now on and their waiting messages are dropped.
  void Destroy(HWND hwnd);
  // Its program runs elevated: our posts fail with ERROR_ACCESS_DENIED and our
  // sends fail. Applies to the window and its children. Its integrity level
  // still reads as ours, as when a program lowers what its token shows.
  void RefuseOurMessages(HWND hwnd, bool refuse = true);
  // The integrity level of a process (ours is kOurThread), as the RID of its
  // token's label: SECURITY_MANDATORY_*_RID. Every process is at
  // SECURITY_MANDATORY_MEDIUM_RID unless set. As Windows does, the window
  // system refuses our posts (ERROR_ACCESS_DENIED) and sends to the windows
  // of a process above ours, whichever of its threads runs them.
  void SetIntegrityLevel(DWORD process, DWORD rid);
  // The process's level cannot be read: OpenProcess of it fails with
  // ERROR_ACCESS_DENIED (for our own process, OpenProcessToken does).
  void HideIntegrityLevel(DWORD process, bool hidden = true);
  // Process and token handles opened and not yet closed.
  int OpenProcessHandles() const;
  // The path of the process's program file (numbered as its thread), in code
  // page 949, as QueryFullProcessImageNameA gives it. A process whose path is
  // not set gives none: the call fails with ERROR_ACCESS_DENIED.
  void SetProcessImageName(DWORD process, const std::string& path);
  // A transient failure: the window takes `after` more posts, then one post
  // fails with `error` (ERROR_NOT_ENOUGH_MEMORY, say), then it takes posts
  // again. A lead byte held for the next character is no post to it.
  void FailOnePost(HWND hwnd, std::size_t after, DWORD error);
  void SetWindowRect(HWND hwnd, const RECT& rect);  // screen (top-level) or parent client
  // The monitors, the first the primary one. By default one of 1024 x 768
  // whose work area leaves a task bar of 30 pixels at the bottom.
  void SetMonitors(const std::vector<SimMonitor>& monitors);
  void SetClientSize(HWND hwnd, int width, int height);

  bool Exists(HWND hwnd) const;
  DWORD ThreadOf(HWND hwnd) const;
  std::vector<HWND> TopLevelWindows() const;  // z-order, topmost first
  bool IsTopmost(HWND hwnd) const;
  bool IsVisible(HWND hwnd) const;  // its own visible state
  UINT ShowState(HWND hwnd) const;
  RECT WindowRect(HWND hwnd) const;
  std::string WindowText(HWND hwnd) const;  // code page 949 bytes
  // The text in UTF-16: whole when it was set so (SetWindowTextUtf16, a W
  // call), else its code page 949 bytes converted.
  std::u16string WindowTextUtf16(HWND hwnd) const;
  // The caption as a Unicode program sets it (SetWindowTextW): GetWindowTextW
  // gives it whole, GetWindowTextA what code page 949 holds of it ("?" for
  // what it lacks, the best fit for an accented letter).
  void SetWindowTextUtf16(HWND hwnd, const std::u16string& text);
  std::string ClassName(HWND hwnd) const;
  HICON WindowIcon(HWND hwnd, bool big) const;  // as set by WM_SETICON
  HWND Focus() const;

  // ---- Posted messages -----------------------------------------------------

  // What the window's thread has taken from its queue, in order. A posted
  // lead byte is joined with the thread's next WM_CHAR and the two converted
  // through code page 949: a double-byte character reads as two WM_CHAR, lead
  // byte first, in an ANSI window and as one of its UTF-16 unit in a Unicode
  // one; a pair that is no character reads as one "?", both bytes gone. A
  // WM_CHAR posted with PostMessageW reads as its unit in a Unicode window
  // and as its code page 949 bytes in an ANSI one: a double-byte character as
  // two WM_CHAR, lead byte first; a unit the code page lacks as the system's
  // best fit (a Latin letter without its accent) or "?", each half of a
  // surrogate pair as "?".
  std::vector<SimMessage> Received(HWND hwnd) const;
  // What still waits for the window in its thread's queue.
  std::vector<SimMessage> Queued(HWND hwnd) const;
  // Received, then Queued: everything the window's thread has accepted for it.
  std::vector<SimMessage> Posted(HWND hwnd) const;
  std::size_t QueueLength(DWORD thread) const;  // entries waiting

  // How many posted messages a thread may have waiting before posts fail with
  // ERROR_NOT_ENOUGH_QUOTA (Windows: 10,000, the USERPostMessageLimit).
  void SetPostQuota(std::size_t quota);
  // The thread takes up to `max` entries from its queue (a joined double-byte
  // character is one); a stalled one takes none. Returns how many it took.
  std::size_t Drain(DWORD thread, std::size_t max = static_cast<std::size_t>(-1));
  void DrainAll();
  // Each post that reaches the window's thread, failed ones included, takes
  // our thread this long, as a post is a round trip to the system whose cost
  // varies with the receiver; a lead byte held for the next character costs
  // nothing. Threads drain at their rates meanwhile.
  void SetPostCost(HWND hwnd, DWORD ms);
  // Posts tried by a thread of our process: kOurThread, or one the program started.
  std::size_t PostsBy(DWORD thread) const;
  // The thread takes `perMs` entries per virtual millisecond as time passes
  // (fractions accumulate), or each at once with kDrainAtOnce; 0 stops it.
  void SetDrainRate(DWORD thread, double perMs);
  // A stalled thread takes nothing and answers no send. After 5 s stalled it
  // counts as hung (SMTO_ABORTIFHUNG gives up on it at once). When it wakes
  // it first handles the messages whose timed sends it missed, as Windows
  // delivers them late; a send refused at once to it while hung is lost.
  void Stall(DWORD thread, bool stalled = true);
  void MarkHung(DWORD thread);  // stalled, and hung already
  bool IsHung(DWORD thread) const;
  // The lead byte our thread's last WM_CHAR post left waiting, or 0.
  BYTE HeldLeadByte() const;
  // Posts are logged as events unless turned off (for bursts of millions).
  void SetLogPosts(bool log);

  // ---- Sent messages -------------------------------------------------------

  // Every message sent to the window, ours included, with its arrival time.
  std::vector<SimSent> Sent(HWND hwnd) const;
  // Called when a message sent from our thread reaches a window of another
  // thread; its result is the send's result.
  using SendHook = std::function<LRESULT(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)>;
  void OnSend(HWND hwnd, SendHook hook);
  // The window destroys itself (and its children) when it handles WM_CLOSE,
  // sent or posted, as DefWindowProc does.
  void CloseOnWmClose(HWND hwnd);
  // Each message sent to the window takes this long to handle.
  void SetSendDelay(HWND hwnd, DWORD ms);
  // Calls of our thread that wait for a stalled thread's answer: sends
  // without a time limit, and the calls below that wait on another thread (a
  // flash of a minimised window, a clipboard format that its owner renders,
  // SetWindowPos and ShowWindow of another thread's window). In Windows these
  // never return while the thread stays stalled. The model goes on at once
  // and counts them here; from a thread the program started, such a call
  // waits until the thread wakes or its window is gone.
  std::size_t SendsThatNeverReturn() const;

  // ---- Time and the event log ----------------------------------------------

  DWORD Now() const;  // what GetTickCount returns
  void SetTickCount(DWORD now);
  // Time passes outside the program: threads drain at their rates; nothing is
  // logged and no timer fires.
  void Advance(DWORD ms);

  const std::vector<SimEvent>& Events() const;
  std::vector<SimEvent> Events(std::initializer_list<SimEvent::Kind> kinds) const;
  void ClearEvents();

  // ---- Our dialog and its input ---------------------------------------------

  // Parses a .res file (or its bytes) and adds its resources to the program's
  // module. False when the file cannot be read or is malformed.
  bool LoadResFile(const std::string& path);
  bool LoadResData(const std::vector<BYTE>& data);
  const std::vector<SimResource>& Resources() const;
  std::optional<SimDialogTemplate> DialogTemplate(WORD id) const;

  // Dialog base units in pixels (average character width and height of the
  // dialog's font): x pixels = units * baseX / 4, y pixels = units * baseY / 8.
  void SetDialogBaseUnits(int baseX, int baseY);
  // The last dialog created that still exists.
  HWND Dialog() const;

  // A user's click: the button takes the focus, an automatic check box or
  // radio button changes its state, and the parent's procedure gets
  // WM_COMMAND(MAKEWPARAM(id, BN_CLICKED), button). False for a hidden or
  // disabled button, or one of a disabled window.
  bool Click(HWND button);
  bool ClickDlgItem(HWND dialog, int id);
  // The system's close command on the window (Alt+F4, the system menu).
  void SystemClose(HWND hwnd);

  // Keyboard input for our thread, taken by GetMessageA after posted
  // messages. A null window means the window with the focus when it is taken.
  void KeyDown(UINT vk, HWND hwnd = nullptr);
  void KeyUp(UINT vk, HWND hwnd = nullptr);
  void PressKey(UINT vk, HWND hwnd = nullptr);  // down, then up
  // A character as an input method delivers it, not made from a key.
  void TypeChar(WPARAM ch, HWND hwnd = nullptr);
  // A UTF-16 unit as an input method delivers it: GetMessageW gives it as it
  // is; GetMessageA gives its code page 949 bytes, "?" for a character the
  // code page lacks. A GetMessageW joins a lead byte typed with TypeChar and
  // the trail byte after it into one unit.
  void TypeUnit(char16_t unit, HWND hwnd = nullptr);
  // A system key (F10, or any key while Alt is held), as WM_SYSKEYDOWN/UP.
  void SysKeyDown(UINT vk, HWND hwnd = nullptr);
  void SysKeyUp(UINT vk, HWND hwnd = nullptr);
  // GetKeyState follows the key messages that GetMessageA has taken; a test
  // that offers messages itself sets the state here.
  void SetKeyDown(UINT vk, bool down);
  // The right mouse button pressed and released over `hwnd` at a point of its
  // client area. As DefWindowProc does, the release makes WM_CONTEXTMENU for
  // the window, which a control that has no menu of its own hands to its
  // parent; an edit control shows its own edit menu.
  void RightClick(HWND hwnd, POINT client = {2, 2});
  // How often the edit control showed its own menu.
  int EditMenusShown(HWND edit) const;
  // Chooses from an edit control's own menu while it is open: the message
  // its command sends to the edit (WM_UNDO, WM_CUT, WM_COPY, WM_PASTE,
  // WM_CLEAR, or EM_SETSEL for selecting all), 0 for none, as the default does.
  using EditMenuHook = std::function<UINT(HWND edit)>;
  void OnEditMenu(EditMenuHook hook);
  // The middle button pressed and released over `hwnd` at a point of its client area.
  void MiddleClick(HWND hwnd, POINT client = {2, 2});
  // Called when GetMessageA, PeekMessageA or GetQueueStatus finds our queue
  // empty; returning true (after queueing more input) lets it look again.
  // False ends GetMessageA's loop; the others return that nothing waits.
  void OnIdle(std::function<bool()> hook);

  // A PeekMessageA that finds no message to return gives the processor away,
  // as Wine's does: on a busy machine our thread waits this long for its next
  // turn. 0, the default, is an idle machine.
  void SetLostTurn(DWORD ms);
  // CreateThread fails from now on, as when the system has no memory for one.
  void FailCreateThread(bool fail);
  // Threads the program started whose handles it has not closed.
  int OpenThreadHandles() const;
  // The threads the program started and closed the handles of, which nobody
  // can wait for, take their turns as when our thread waits for its next
  // message and finds none (GetMessageA): each runs until it ends or lets
  // time pass (a call that waits on a stalled thread does).
  void RunOwnThreads();
  // Threads the program has started since the desktop began.
  std::size_t StartedThreads() const;

  // Another program sends the message to one of our windows at tick `at`
  // (now, when it has passed) and waits: our thread handles it the next time
  // it looks at its queue from then on. Returns the send's number for AnswerTo.
  std::size_t SendFromAnotherProgram(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD at);
  SimAnswer AnswerTo(std::size_t send) const;

  std::vector<SimTimer> Timers() const;
  // The timer's period passes, then its WM_TIMER is dispatched; `count` times.
  // False when the window has no such timer.
  bool FireTimer(HWND hwnd, UINT_PTR id, int count = 1);

  int CheckState(HWND button) const;
  // The character an edit shows for each of its own (EM_SETPASSWORDCHAR); 0 when it shows them.
  char16_t PasswordChar(HWND edit) const;
  // What the edit shows on the screen, in code page 949: its text, or its
  // password character once for each character of it.
  std::string ShownText(HWND edit) const;
  std::vector<std::string> ComboItems(HWND combo) const;
  int ComboSelection(HWND combo) const;

  // ---- Message boxes --------------------------------------------------------

  // Answers each message box; it may act while the box is open (fire timers,
  // for instance). The default answers IDOK.
  using MessageBoxHook = std::function<int(const SimEvent& box)>;
  void OnMessageBox(MessageBoxHook hook);
  std::vector<SimEvent> MessageBoxes() const;
  void SetLastActivePopup(HWND owner, HWND popup);

  // ---- Menus ----------------------------------------------------------------

  // Chooses a command of each popup menu while it is open (it may act, as a
  // user would, before answering); 0 closes it with nothing chosen, as the
  // default does.
  using PopupHook = std::function<UINT_PTR(const SimPopup& popup)>;
  void OnPopupMenu(PopupHook hook);
  std::vector<SimPopup> Popups() const;  // every popup shown, in order
  std::size_t LiveMenus() const;         // menus made and not yet destroyed

  // ---- Flashing -------------------------------------------------------------

  std::vector<FLASHWINFO> Flashes() const;  // FlashWindowEx calls, in order

  // ---- Clipboard and memory -------------------------------------------------

  // CF_TEXT as an ANSI program puts it: CF_UNICODETEXT is made from it on
  // request, through the code page of the copy's locale, by default 949 (a
  // lead byte and the byte after it that make no character become one "?",
  // as Wine converts them).
  void SetClipboardText(const std::string& bytes);   // a block of the text and a zero
  void SetClipboardBlock(const std::string& block);  // exactly these bytes
  // CF_UNICODETEXT as a Unicode program puts it: CF_TEXT is made from it on
  // request in the code page of the copy's locale, what the code page lacks
  // as "?".
  void SetClipboardUnicodeText(const std::u16string& text);  // the text and a zero unit
  void SetClipboardUnicodeBlock(const std::string& block);   // exactly these bytes
  // Both, as a program puts them that puts CF_TEXT first.
  void SetClipboardTextAndUnicode(const std::string& bytes, const std::u16string& text);
  // CF_LOCALE beside the text now on the clipboard, as the system records
  // the keyboard's language at the copy: listed after the text put, before
  // the text format the system makes, whose conversion follows its code page
  // (0x0409: 1252, 0x0412: 949). Without it, as after each new text, the
  // clipboard holds no CF_LOCALE and the conversion is through 949.
  void SetClipboardLocale(LCID locale);
  // From the next text on, each of the clipboard's blocks starts at an odd
  // address, as no WCHAR may be read from.
  void MisalignClipboardBlocks(bool odd = true);
  void ClearClipboard();  // no text on it
  // The text as another program reads CF_TEXT, up to its zero; none when the
  // clipboard holds no text.
  std::optional<std::string> ClipboardText() const;
  // A program has put CF_UNICODETEXT without its data (delayed rendering):
  // the system asks its window `owner` for it when a program first requests
  // a text format (WM_RENDERFORMAT, sent), and the request waits for that
  // answer while the owner's thread is stalled. Once answered, `text` is on
  // the clipboard as if put; an owner destroyed before it answers leaves no
  // text.
  void PromiseClipboardUnicodeText(HWND owner, const std::u16string& text);
  // The promise's owner answers every other message but never WM_RENDERFORMAT
  // (its handler runs for ever, taking the thread's messages meanwhile): the
  // request waits until the owner is gone. Until the next text.
  void NeverRenderClipboard(bool never = true);
  // Another program holds the clipboard open: OpenClipboard fails.
  void HoldClipboard(bool held = true);
  bool ClipboardOpen() const;  // by a thread of ours
  void FailGlobalLock(bool fail = true);
  int GlobalLocks() const;  // locks of the clipboard's blocks not yet undone
  void FailLocalAlloc(bool fail = true);
  std::size_t LocalBlocks() const;  // allocations not yet freed

  // ---- Registry -------------------------------------------------------------

  void CreateRegKey(HKEY root, const std::string& path);  // with every key on the path
  // As RegSetValueExA stores it: the name and a REG_SZ value's data in code
  // page 949, kept in UTF-16.
  void SetRegValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                   const std::string& data);
  // As RegSetValueExW stores it: the data's bytes as they are.
  void SetRegValueW(HKEY root, const std::string& path, const std::u16string& name, DWORD type,
                    const std::string& data);
  void SetRegDword(HKEY root, const std::string& path, const std::string& name, DWORD value);
  // The key (and keys below it) cannot be opened or created: ERROR_ACCESS_DENIED.
  void DenyRegAccess(HKEY root, const std::string& path);
  // The key grants only `granted` (KEY_ bits), as its security says: opening or creating it
  // with any other access fails with ERROR_ACCESS_DENIED.
  void LimitRegAccess(HKEY root, const std::string& path, REGSAM granted);
  bool RegKeyExists(HKEY root, const std::string& path) const;
  // As RegQueryValueExA gives it: a REG_SZ value's data in code page 949.
  std::optional<SimRegValue> RegValue(HKEY root, const std::string& path,
                                      const std::string& name) const;
  // As the registry keeps it: a REG_SZ value's data in UTF-16.
  std::optional<SimRegValue> RegValueW(HKEY root, const std::string& path,
                                       const std::u16string& name) const;
  std::size_t OpenRegKeys() const;  // handles not yet closed

  // ---- Drawing, shell, module -----------------------------------------------

  std::vector<SimDraw> Drawings(HWND hwnd) const;  // into the window's DCs, in order
  // The bounds of what InvalidateRect has marked since the last BeginPaint,
  // in client coordinates; none when nothing waits to be painted.
  std::optional<RECT> UpdateRegion(HWND hwnd) const;
  bool UpdateErases(HWND hwnd) const;  // some of it was marked to be erased
  // The handle GetSysColorBrush gives for system colour `index`.
  static HBRUSH SysColorBrush(int index);
  void ClearDrawings();
  std::size_t OutstandingDCs() const;  // from GetDC or BeginPaint, not yet given back
  void SetSystemMetric(int index, int value);
  // Display scale. A window is drawn for the DPI of the monitor that holds
  // most of its top-level window, or of the nearest one. The system's
  // DPI is what the screen's device context gives as LOGPIXELSY, the stock
  // font's height is scaled to it (16 pixels at 96). A system older than
  // Windows 10 has no GetDpiForWindow: it gives 0. A dialog's dialog units
  // map to pixels with its font at the DPI of the monitor it is made on.
  void SetSystemDpi(UINT dpi);
  void SetDpiForWindowMissing(bool missing = true);
  // The DPI the window is drawn for, whatever the system's age.
  UINT DpiOf(HWND hwnd);
  // The handle of the stock font a fresh device context holds.
  static HFONT StockFont();
  // Fonts made by CreateFontIndirectA and not yet deleted.
  std::size_t LiveFonts() const;

  std::vector<SimShellOpen> ShellOpens() const;
  void SetShellExecuteResult(int result);  // > 32 is success; default 42

  void SetModuleFileName(const std::string& path);
  HINSTANCE Instance() const;
  // The handle LoadIconA gives for the program's icon resource `id`.
  static HICON IconFor(WORD id);

  // ---- The window-system operations, called through WinSys ------------------
  // Same names, arguments and results as the Win32 calls.

  HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);
  // The top-level windows as they stand in z-order when the call begins; one
  // destroyed meanwhile is left out, one made meanwhile is not listed.
  BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
  int GetClassNameA(HWND hwnd, LPSTR className, int size);
  BOOL IsWindow(HWND hwnd);
  BOOL IsWindowVisible(HWND hwnd);
  // A disabled window takes no clicks, nor do its controls.
  BOOL EnableWindow(HWND hwnd, BOOL enable);
  BOOL IsIconic(HWND hwnd);
  BOOL IsChild(HWND parent, HWND hwnd);
  BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
  BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Held lead bytes are the A posts' own: a W post neither completes nor
  // drops one.
  BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // To our own windows only, and only messages whose parameters carry no
  // text, but for EM_SETPASSWORDCHAR and EM_GETPASSWORDCHAR, whose character
  // is a UTF-16 unit. A window that the program has subclassed (with an ANSI
  // procedure) gets that unit converted to code page 949, as the system
  // converts it: a double-byte character as lead byte << 8 | trail byte.
  LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                              UINT timeoutMs, DWORD_PTR* result);
  DWORD GetLastError();
  void SetLastError(DWORD error);
  // For another thread's window both wait for that thread (the system sends
  // it the window's changes), but SetWindowPos with SWP_ASYNCWINDOWPOS.
  BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
  BOOL ShowWindow(HWND hwnd, int cmdShow);
  // Done at once, as the window's thread would do it when it next looks at
  // its queue.
  BOOL ShowWindowAsync(HWND hwnd, int cmdShow);
  int GetWindowTextA(HWND hwnd, LPSTR text, int size);
  int GetWindowTextW(HWND hwnd, LPWSTR text, int size);
  int GetWindowTextLengthW(HWND hwnd);
  // The flash of a minimised window waits for the window's thread, as the
  // system sends it WM_NCACTIVATE; that of any other does not.
  BOOL FlashWindowEx(PFLASHWINFO info);
  // The monitor that holds the largest part of the window; for one that
  // touches none, per `flags`.
  HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
  BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);
  BOOL GetClientRect(HWND hwnd, RECT* rect);
  BOOL ClientToScreen(HWND hwnd, POINT* point);
  HWND GetDlgItem(HWND dialog, int id);
  HWND SetFocus(HWND hwnd);
  HWND GetFocus();
  BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
  // A static or button keeps the text whole; an edit of our ANSI dialogs
  // keeps its code page 949 bytes.
  BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
  BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
  HWND GetLastActivePopup(HWND hwnd);
  UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
  BOOL IsDBCSLeadByte(BYTE byte);
  SHORT GetKeyState(int vk);
  // Code pages 949 (CP_ACP is 949) and 1252, in which every byte is a
  // character. MB_ERR_INVALID_CHARS makes a byte
  // sequence that is no text of it fail with ERROR_NO_UNICODE_TRANSLATION;
  // without it a lead byte and the byte after it that make no character are
  // one "?", as in the window system's join.
  int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                          int wideLength);
  // Code page 949 only; what it lacks as the best fit that a post to an ANSI
  // window gives, else "?". No default character of the caller's.
  int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR text,
                          int length, LPCSTR defaultChar, BOOL* usedDefault);
  // The window's thread, and the process it runs in (ProcessOf).
  DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);
  // LOCALE_IDEFAULTANSICODEPAGE of Korean (0x0412, "949") and English (US)
  // (0x0409, "1252") only.
  int GetLocaleInfoA(LCID locale, DWORD type, LPSTR data, int size);

  HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                          LPARAM param);
  // The dialog's edits are Unicode: they keep their text in UTF-16 and take
  // WM_CHAR as UTF-16 units (DispatchMessageA joins the bytes of a
  // double-byte character for them); WM_SETTEXT and WM_GETTEXT sent with
  // SendMessageA are converted through code page 949.
  HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc,
                          LPARAM param);
  BOOL DestroyWindow(HWND hwnd);
  BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
  BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
  // As the A calls, a character typed taken whole as its UTF-16 unit.
  BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
  BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
  void PostQuitMessage(int exitCode);
  // Both words name what waits now; the low word's "since the last call" is not modelled.
  DWORD GetQueueStatus(UINT flags);
  BOOL TranslateMessage(const MSG* msg);
  LRESULT DispatchMessageA(const MSG* msg);
  BOOL IsDialogMessageA(HWND dialog, MSG* msg);
  // A WM_CHAR's unit to an ANSI window arrives as its code page 949 bytes.
  LRESULT DispatchMessageW(const MSG* msg);
  BOOL IsDialogMessageW(HWND dialog, MSG* msg);
  // Of our own windows only. Each procedure put in, by its procedure and id,
  // gets the window's messages before those put in earlier; a second put of
  // the same pair changes its data. DefSubclassProc, called by one of them
  // as it handles a message, hands it to the next earlier one, and after the
  // first to the window's built-in procedure (its control's, or the dialog
  // manager's). A procedure removed while it runs keeps the rest in place.
  BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData);
  BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id);
  LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // True while our thread handles a message that another program sent.
  BOOL InSendMessage();
  int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
  // Recorded as MessageBoxA's, its text and caption in code page 949, with
  // the text whole beside them.
  int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

  HMENU CreatePopupMenu();
  BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
  BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
  BOOL DestroyMenu(HMENU menu);  // with its submenus
  // The popup hook chooses; without TPM_RETURNCMD the choice is posted to the
  // owner as WM_COMMAND.
  BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                      const RECT* rect);

  HMODULE GetModuleHandleA(LPCSTR name);
  DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
  HICON LoadIconA(HINSTANCE instance, LPCSTR name);
  HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
  HGLOBAL LoadResource(HMODULE module, HRSRC resource);
  LPVOID LockResource(HGLOBAL data);
  DWORD SizeofResource(HMODULE module, HRSRC resource);

  HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
  BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
  // A null window, which on Windows repaints every window there is, is refused.
  BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
  HDC GetDC(HWND hwnd);
  int ReleaseDC(HWND hwnd, HDC dc);
  int SetBkMode(HDC dc, int mode);
  COLORREF SetTextColor(HDC dc, COLORREF color);
  int DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format);
  BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
  BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
  int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
  HBRUSH GetSysColorBrush(int index);
  int GetSystemMetrics(int index);
  UINT GetDpiForWindow(HWND hwnd);
  int GetDeviceCaps(HDC dc, int index);
  HGDIOBJ GetCurrentObject(HDC dc, UINT type);
  int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
  HFONT CreateFontIndirectA(const LOGFONTA* font);
  HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
  BOOL DeleteObject(HGDIOBJ object);
  BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker,
                  UINT flags);

  void Sleep(DWORD ms);
  DWORD GetTickCount();

  // Threads the program starts; no flags, no stack size. Waits by our thread
  // only, on one handle at most; MsgWaitForMultipleObjectsEx counts input that
  // waits already, as with MWMO_INPUTAVAILABLE.
  HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, std::size_t stackSize,
                      LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags, LPDWORD id);
  DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
  DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD timeoutMs,
                                    DWORD wakeMask, DWORD flags);
  // Threads' handles, and processes' and tokens'.
  BOOL CloseHandle(HANDLE handle);

  // GetCurrentProcess gives the pseudo-handle (HANDLE)-1, which needs no
  // closing. PROCESS_QUERY_LIMITED_INFORMATION and TOKEN_QUERY are all that
  // is modelled; TokenIntegrityLevel is the only class of information.
  HANDLE GetCurrentProcess();
  HANDLE OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId);
  // The path set by SetProcessImageName, flags 0 only; a buffer that cannot
  // hold it and its zero fails with ERROR_INSUFFICIENT_BUFFER.
  BOOL QueryFullProcessImageNameA(HANDLE process, DWORD flags, LPSTR name, PDWORD size);
  BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token);
  BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS infoClass, LPVOID info,
                           DWORD length, DWORD* returnLength);
  PUCHAR GetSidSubAuthorityCount(PSID sid);
  PDWORD GetSidSubAuthority(PSID sid, DWORD index);

  // The clipboard is open for the thread that opened it: another thread's
  // OpenClipboard fails with ERROR_ACCESS_DENIED until it closes it, and only
  // that thread reads it or closes it.
  BOOL OpenClipboard(HWND owner);
  // The window of the program that promised the text (PromiseClipboardUnicodeText), rendered or
  // not; null for the texts other programs put, whose windows are not modelled.
  HWND GetClipboardOwner();
  // CF_TEXT, CF_UNICODETEXT and CF_LOCALE.
  HANDLE GetClipboardData(UINT format);
  // The text format its program put, then the one the system makes of it.
  UINT EnumClipboardFormats(UINT format);
  BOOL CloseClipboard();
  LPVOID GlobalLock(HGLOBAL mem);
  BOOL GlobalUnlock(HGLOBAL mem);
  std::size_t GlobalSize(HGLOBAL mem);
  HLOCAL LocalAlloc(UINT flags, std::size_t bytes);
  HLOCAL LocalFree(HLOCAL mem);

  LONG RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD options, REGSAM access, HKEY* result);
  LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                        LPDWORD size);
  // Non-volatile keys only, with no class and no security of their own.
  LONG RegCreateKeyExA(HKEY root, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                       REGSAM access, LPSECURITY_ATTRIBUTES security, HKEY* result,
                       LPDWORD disposition);
  LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                      DWORD size);
  // In the order the values were made. A name or data that does
  // not fit gives ERROR_MORE_DATA, the buffers' contents undefined (the model
  // leaves them untouched), and the sizes needed.
  LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameChars, LPDWORD reserved,
                     LPDWORD type, LPBYTE data, LPDWORD dataSize);
  LONG RegDeleteValueA(HKEY key, LPCSTR name);
  // Names and REG_SZ data kept in UTF-16, as Windows keeps them; the A calls
  // convert both through code page 949.
  LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                      DWORD size);
  LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD reserved,
                     LPDWORD type, LPBYTE data, LPDWORD dataSize);
  LONG RegDeleteValueW(HKEY key, LPCWSTR name);
  LONG RegCloseKey(HKEY key);

  HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                          int showCmd);

  // ---- The command line, files and the console -----------------------------

  // What GetCommandLineW gives: the program's name first, as the system
  // passes it.
  void SetCommandLine(const std::u16string& line);
  // A file that CreateFileW opens for reading by this exact name; a file
  // that cannot be opened (another program has it open without sharing it).
  void SetFile(const std::u16string& name, const std::string& bytes);
  void LockFile(const std::u16string& name);
  // Where the program's output goes: nowhere (a program started from the
  // desktop), a pipe or file that the program that started it reads
  // (GetStdHandle gives it), or that program's console, reached by
  // AttachConsole and CONOUT$ only.
  enum class Output { kNone, kPipe, kConsole };
  void SetOutput(Output output);
  std::string PipeOutput() const;        // the bytes written to the pipe
  std::u16string ConsoleOutput() const;  // the units written to the console
  int OpenFileHandles() const;

  LPWSTR GetCommandLineW();
  HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                     DWORD disposition, DWORD flags, HANDLE templateFile);
  DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
  BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
  BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                 LPOVERLAPPED overlapped);
  HANDLE GetStdHandle(DWORD which);
  DWORD GetFileType(HANDLE file);
  BOOL AttachConsole(DWORD process);
  BOOL WriteConsoleW(HANDLE console, const void* text, DWORD units, LPDWORD written,
                     LPVOID reserved);
  // Whether a file handle is open (the files are closed when read).
  bool FileHandleOpen(HANDLE file) const;

  struct Impl;

private:
  // A box recorded and answered by the test's hook.
  int ShowMessageBox(SimEvent e);
  HWND CreateDialogFrom(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                        LPARAM param, bool unicode);
  BOOL TakeMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool wide);
  BOOL LookAtMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg,
                     bool wide);
  LRESULT Dispatch(const MSG* msg, bool wide);
  BOOL DialogMessage(HWND dialog, MSG* msg, bool wide);

  std::unique_ptr<Impl> m;
};
