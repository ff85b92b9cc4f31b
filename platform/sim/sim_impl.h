// The simulated desktop's state, shared by its source files.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "sim_desktop.h"

enum class SimControl { kNone, kButton, kEdit, kStatic, kComboBox, kListBox, kScrollBar };

struct SimWindow {
  HWND hwnd = nullptr;
  std::string cls;
  std::string text;  // code page 949
  // The text whole, when a W call or the test set it so (`hasWide`); `text`
  // then holds what code page 949 keeps of it.
  std::u16string wide;
  HWND parent = nullptr;  // for a child; null for a top-level window
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order, top first
  DWORD thread = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  bool hasWide = false;
  bool destroyed = false;
  bool refuses = false;
  bool unicode = false;          // a window of a Unicode program: WM_CHAR carries UTF-16 units
  bool closesOnWmClose = false;  // WM_CLOSE, sent or posted, destroys it
  // A post that fails once, for a reason of its own: after this many more
  // posts the window takes, the next fails with `postFailure`.
  std::size_t postsBeforeFailure = static_cast<std::size_t>(-1);
  DWORD postFailure = 0;
  UINT showCmd = SW_SHOWNORMAL;
  RECT rect = {};  // screen for a top-level window, parent's client for a child
  int border = 0;  // pixels between the window's edge and its client area

  std::vector<SimMessage> received;
  std::vector<SimSent> sent;
  SimDesktop::SendHook hook;
  DWORD sendDelay = 0;
  DWORD postCost = 0;  // what each post to it costs the posting thread

  // Our own windows
  DLGPROC proc = nullptr;
  bool isDialog = false;
  SimControl control = SimControl::kNone;
  // Procedures put in by SetWindowSubclass, the first put first; and for each
  // call of one running now, how many come below it (DefSubclassProc's next).
  struct Subclass {
    SUBCLASSPROC proc = nullptr;
    UINT_PTR id = 0;
    DWORD_PTR refData = 0;
  };
  std::vector<Subclass> subclasses;
  std::vector<std::size_t> subclassCalls;
  char16_t passwordChar = 0;  // an edit's, shown for each character while not 0
  // An edit's selection in characters, the caret at its end; the text before
  // its last change that can be undone; a typed lead byte waiting for its trail.
  std::size_t selStart = 0;
  std::size_t selEnd = 0;
  // The most characters the edit takes (EM_LIMITTEXT), 0 for the system's own.
  std::size_t textLimit = 0;
  std::string undoText;
  std::u16string undoWide;  // a Unicode edit's
  bool canUndo = false;
  BYTE pendingLead = 0;
  int check = BST_UNCHECKED;
  std::vector<std::string> items;
  int cursel = -1;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;

  std::vector<SimDraw> drawings;
  bool invalid = false;  // InvalidateRect marked `update` since the last BeginPaint
  bool erase = false;
  RECT update = {};

  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
};

struct SimQueued {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;  // for a pair, the trail byte
  LPARAM lParam = 0;
  bool pair = false;  // a joined double-byte character: `lead`, then wParam
  BYTE lead = 0;
  // WM_CHAR only: the character as the system converted it at the post, for
  // a Unicode receiver.
  char16_t unit = 0;
  // Input only: wParam is a UTF-16 unit (TypeUnit), not a byte of the code page.
  bool wide = false;
};

struct SimThread {
  DWORD id = 0;
  DWORD process = 0;  // 0: a process of its own, numbered as the thread
  std::deque<SimQueued> queue;
  std::deque<SimQueued> input;  // our thread only: keyboard input
  // Sent messages whose sends timed out while the thread was stalled: it
  // handles them when it wakes, before it takes anything posted.
  std::vector<SimQueued> lateSends;
  bool stalled = false;
  bool markedHung = false;
  std::uint64_t stalledSince = 0;
  double rate = 0;
  double credit = 0;
};

struct SimDC {
  HWND hwnd = nullptr;
  bool painting = false;
  bool released = false;
  int bkMode = OPAQUE;
  COLORREF textColor = 0;
  RECT clip = {};        // a paint's rcPaint; a window's client area, or none for the screen
  HFONT font = nullptr;  // selected into it; none is the stock font a fresh context holds
};

// A font the program made.
struct SimFont {
  LOGFONTA logFont = {};
  bool deleted = false;
};

// A message another program sends to one of our windows.
struct SimIncoming {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  SimAnswer answer;
};

struct SimMenu {
  struct Item {
    UINT flags = 0;
    UINT_PTR id = 0;  // a submenu's handle for MF_POPUP
    std::string text;
    std::u16string wide;
  };
  std::vector<Item> items;
  bool destroyed = false;
};

std::string SimUpper(const std::string& s);

struct SimRegKey {
  std::map<std::string, std::pair<std::string, SimRegValue>> values;  // upper-cased name
  std::vector<std::string> order;  // the upper-cased names, in the order the values were made
  // Stores the value; one made anew goes after the others, as Windows lists them.
  void Set(const std::string& name, const SimRegValue& value) {
    std::string upper = SimUpper(name);
    auto it = values.find(upper);
    if (it == values.end()) {
      values[upper] = {name, value};
      order.push_back(upper);
    } else {
      it->second.second = value;  // the name keeps the case it was made with
    }
  }
  bool denied = false;
};

struct SimRegHandle {
  std::string path;  // upper-cased, "HKCU\\SOFTWARE\\..."
  REGSAM access = 0;
};

struct SimBlock {
  std::unique_ptr<BYTE[]> bytes;
  std::size_t offset = 0;  // where the block starts in `bytes`
  std::size_t size = 0;
  int locks = 0;
  BYTE* Data() const { return bytes.get() + offset; }
};

// A thread the program starts in its own process. It runs on a thread of the
// test's process, but only while it has the turn (SimOwnThreads).
struct SimOwnThread {
  DWORD id = 0;
  LPTHREAD_START_ROUTINE start = nullptr;
  LPVOID parameter = nullptr;
  std::thread thread;
  bool ended = false;
  bool closed = false;  // its handle
};

// The threads of our process run one at a time, so that a test runs the same
// way every time: a thread started runs once our thread waits, and runs until
// it ends or until the clock, as it moves, brings what our thread waits for
// (its time limit, or input for its windows). Then our thread runs until it
// waits again.
struct SimOwnThreads {
  std::mutex mutex;
  std::condition_variable turn;
  DWORD running = SimDesktop::kOurThread;  // the thread that has the turn
  std::vector<std::unique_ptr<SimOwnThread>> threads;
  bool failCreate = false;
  // What our thread waits for while another has the turn.
  bool waiting = false;
  std::uint64_t until = 0;  // on the virtual clock; UINT64_MAX for no limit
  DWORD wakeMask = 0;       // input that ends the wait, QS_ bits
  bool checking = false;    // looking at our queue for the wait now

  SimOwnThreads() = default;
  SimOwnThreads(const SimOwnThreads&) = delete;
  SimOwnThreads& operator=(const SimOwnThreads&) = delete;
  ~SimOwnThreads();
};

// One per simulated desktop: its members stay grouped by what they model, padding or not.
struct SimDesktop::Impl {  // NOLINT(clang-analyzer-optin.performance.Padding)
  // Windows
  std::unordered_map<std::uintptr_t, std::unique_ptr<SimWindow>> windows;
  std::uintptr_t nextHandle = 0x00010010;
  std::vector<HWND> zorder;  // top-level windows, topmost first
  HWND focus = nullptr;
  std::vector<HWND> dialogs;  // in creation order
  int baseX = 6;
  int baseY = 12;
  std::map<std::uintptr_t, HWND> lastActivePopup;

  // Threads and messages
  std::map<DWORD, SimThread> threads;
  DWORD nextThread = 2;
  std::size_t quota = SimDesktop::kDefaultPostQuota;
  BYTE heldLead = 0;
  bool logPosts = true;
  std::size_t neverReturn = 0;
  std::function<bool()> idle;
  DWORD lostTurnMs = 0;               // what a PeekMessageA that finds nothing costs our thread
  std::vector<SimIncoming> incoming;  // in the order sent
  int answering = 0;                  // sends of other programs being handled now

  // Processes' integrity levels, and the process and token handles open
  std::map<DWORD, DWORD> integrity;  // by process; SECURITY_MANDATORY_MEDIUM_RID when missing
  std::map<DWORD, bool> integrityHidden;
  std::map<DWORD, std::string> imageNames;  // by process
  struct KernelHandle {
    bool token = false;
    DWORD process = 0;
    // A file open for reading, and where the next read starts.
    bool file = false;
    std::u16string name;
    std::size_t at = 0;
    bool console = false;  // CONOUT$
  };
  // The command line, the files and where the output goes.
  std::u16string commandLine = u"Quorlin.exe";
  std::map<std::u16string, std::string> files;
  std::set<std::u16string> lockedFiles;
  SimDesktop::Output output = SimDesktop::Output::kNone;
  bool attached = false;
  std::string pipeOutput;
  std::u16string consoleOutput;
  std::map<std::uintptr_t, KernelHandle> kernelHandles;
  std::uintptr_t nextKernelHandle = 0x7000;
  DWORD IntegrityOf(DWORD process) const;
  // The thread's process: ours for the threads of ours, 0 for none.
  DWORD ProcessOf(DWORD thread) const;
  // Whether the window system refuses our messages to the window.
  bool RefusesUs(const SimWindow& w) const;

  // Threads of our own process
  SimDesktop* desktop = nullptr;
  SimOwnThreads own;
  std::map<DWORD, std::size_t> postsBy;  // posts tried, by the thread of ours that made them

  // Time and log
  std::uint64_t clock = 0;  // virtual milliseconds since the desktop began
  DWORD tickBase = 1000000;
  std::vector<SimEvent> events;
  DWORD lastError = 0;

  // Timers
  std::vector<SimTimer> timers;
  UINT_PTR nextThreadTimer = 0x7F00;
  // When each timer's WM_TIMER is next due, on the virtual clock.
  std::map<std::pair<std::uintptr_t, UINT_PTR>, std::uint64_t> timerDue;

  // Message boxes
  SimDesktop::MessageBoxHook messageBox;

  // Menus, keys held, monitors, flashing
  std::map<std::uintptr_t, SimMenu> menus;
  std::uintptr_t nextMenu = 0x00300010;
  SimDesktop::PopupHook popupHook;
  std::vector<SimPopup> popups;
  std::map<std::uintptr_t, int> editMenus;
  SimDesktop::EditMenuHook editMenuHook;
  std::map<UINT, bool> keysDown;
  std::vector<SimMonitor> monitors;
  std::vector<FLASHWINFO> flashes;
  bool showingAsync = false;  // ShowWindow on behalf of ShowWindowAsync

  // Clipboard and memory
  // The text as its program put it (`clipboardFormat`, 0 for none), and the
  // other text format once the system has made it from that one.
  UINT clipboardFormat = 0;
  std::unique_ptr<SimBlock> clipboard;         // CF_TEXT
  std::unique_ptr<SimBlock> clipboardUnicode;  // CF_UNICODETEXT
  LCID clipboardLocale = 0;                    // CF_LOCALE beside the text; 0 for none
  std::unique_ptr<SimBlock> clipboardLocaleBlock;
  bool clipboardOddBlocks = false;  // each block starts at an odd address
  bool clipboardHeld = false;
  DWORD clipboardOpenBy = 0;  // the thread of ours that has it open, 0 for none
  // CF_UNICODETEXT promised by another program's window and not yet rendered.
  HWND clipboardPromisedBy = nullptr;
  HWND clipboardOwner = nullptr;        // the window that promised it
  bool clipboardNeverRendered = false;  // its owner never answers WM_RENDERFORMAT
  std::u16string clipboardPromised;
  std::uintptr_t clipboardGeneration = 0;  // a new handle for each new text
  bool failGlobalLock = false;
  bool failLocalAlloc = false;
  std::map<std::uintptr_t, SimBlock> localBlocks;

  // Registry
  std::map<std::string, SimRegKey> keys;  // upper-cased full paths
  std::map<std::uintptr_t, SimRegHandle> regHandles;
  std::vector<std::string> deniedKeys;
  std::map<std::string, REGSAM> grantedAccess;  // by upper-cased full path
  std::uintptr_t nextRegHandle = 0x00000100;

  // Drawing
  std::map<std::uintptr_t, SimDC> dcs;
  std::uintptr_t nextDC = 0x01000010;
  std::map<int, int> metrics;
  std::vector<SimDraw> screenDrawings;
  UINT systemDpi = 96;
  bool noDpiForWindow = false;
  std::map<std::uintptr_t, SimFont> fonts;
  std::uintptr_t nextFont = 0x00F00010;

  // Shell and module
  std::vector<SimShellOpen> shellOpens;
  int shellResult = 42;
  std::string moduleFileName = "C:\\Program Files\\Quorlin\\Quorlin.exe";
  std::vector<SimResource> resources;

  // ---- helpers shared by the source files
  SimWindow* Find(HWND hwnd) const;     // live windows only
  SimWindow* FindAny(HWND hwnd) const;  // destroyed ones too
  SimThread& Thread(DWORD id);
  DWORD Tick() const { return static_cast<DWORD>(tickBase + clock); }
  void Log(SimEvent e);
  void Fail(DWORD error) { lastError = error; }
  bool Ours(const SimWindow& w) const { return w.thread == SimDesktop::kOurThread; }
  // A new window; with `handle`, one that takes a handle given up before.
  SimWindow& Create(const std::string& cls, HWND parent, DWORD thread, bool bottom,
                    HWND handle = nullptr);
  void DestroyTree(SimWindow& w);
  void Consume(SimThread& t, std::size_t max);
  // A post, converted already: to the window's queue, unless it fails. Logged
  // with the wParam the program passed.
  BOOL Enqueue(const SimQueued& q, WPARAM posted, bool wide);
  // A message posted to `w`, as its thread takes it from the queue.
  void Receive(SimWindow& w, const SimQueued& q);
  // A message sent to a window of another thread, as its thread handles it.
  LRESULT Handle(SimWindow& w, UINT msg, WPARAM wParam, LPARAM lParam);
  void AdvanceClock(std::uint64_t ms);
  // Gives the turn to `t` and waits for it to come back (sim_threads.cpp).
  void RunOwnThread(SimOwnThread& t);
  // On a thread of ours other than the program's: whether our thread's wait
  // is over now, and if so the turn goes to it until it waits again.
  void LetOurThreadRun();
  SimOwnThread* OwnThread(HANDLE handle);
  // The thread of ours that is making the call now.
  DWORD Caller() const { return own.running; }
  // A call that the window's thread must answer before it returns: a thread
  // of ours waits while that thread is stalled (time passes meanwhile, and
  // our thread's waits end as they come); ours, which nothing else would
  // wake, is counted among the calls that never return and goes on. With
  // `unanswered` the thread never answers this call, stalled or not: it
  // waits until the window is gone.
  void WaitForThreadOf(HWND hwnd, bool unanswered = false);
  // Threads of ours that nobody can wait for any more (their handles are
  // closed) get the turn, each until it ends or lets time pass.
  void RunDetachedThreads();
  bool Hung(const SimThread& t) const;
  void RemoveFromZOrder(HWND hwnd);
  void InsertZOrder(HWND hwnd, bool topmost, bool atBottom);

  // Our thread's loop (sim_pump.cpp), for GetMessageA and PeekMessageA.
  // Handles what other programs have sent to our windows by now.
  void AnswerSends(SimDesktop& d);
  // WM_PAINT for one of our windows with an update region, else WM_TIMER for
  // a timer that is due: what the system gives when no posted message and no
  // input matches. Taking a WM_TIMER (`remove`) starts the timer's next period.
  bool MakeLowPriorityMessage(SimDesktop& d, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax,
                              bool remove);
  void StartTimerPeriod(HWND hwnd, UINT_PTR id, UINT periodMs);
  SimWindow* WindowToPaint(SimDesktop& d, HWND hwnd, UINT filterMin, UINT filterMax);
  const SimTimer* TimerDue(SimDesktop& d, HWND hwnd, UINT filterMin, UINT filterMax);
};

// Upper-cases ASCII letters, as window-class, property and registry names
// compare.
std::string SimUpper(const std::string& s);

// Shared by the desktop's source files.
// Whether the byte leads a double-byte character of code page 949 (sim_posting.cpp).
bool SimIsLeadByte949(BYTE b);
// The text messages every window answers in its default handling (sim_dialog.cpp).
bool SimDefaultText(SimWindow& w, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
// What DefWindowProc does with a right button's release and with
// WM_CONTEXTMENU; true when it handled the message (sim_menu.cpp).
bool SimDefaultContextMenu(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg,
                           WPARAM wParam, LPARAM lParam);
// A message sent to one of our own windows, handled at once by its procedure (sim_dialog.cpp).
LRESULT SimSendOwn(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                   LPARAM lParam);
// SimSendOwn from an A call (wide false) or a W call: text messages converted
// for a window that keeps its text in the other form.
LRESULT SimSendOwnAs(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                     LPARAM lParam, bool wide);
// A message handled by the window's built-in procedure, whatever replaced it (sim_dialog.cpp).
LRESULT SimCallBuiltIn(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                       LPARAM lParam);
// What an edit control does with a message; false for one it leaves to the
// default handling (sim_edit.cpp).
bool SimEditProc(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                 LPARAM lParam, LRESULT& result);
// The clipboard's text as CF_TEXT, put by one of our windows, or read as
// another program reads it; none when it holds no text (sim_system.cpp).
void SimPutClipboardText(SimDesktop::Impl& s, const std::string& bytes);
std::optional<std::string> SimClipboardText(SimDesktop::Impl& s);
// What a clicked button does once it has the focus (sim_dialog.cpp).
void SimButtonClicked(SimDesktop& d, SimDesktop::Impl& s, SimWindow& b);
