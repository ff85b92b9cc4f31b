// The menu of terminals, opened with real right-clicks and keys: the stand-ins' titles in search
// order, a stand-in left out that gets nothing typed or pasted and is not closed, the choice kept
// across a search, the title's count, and the arranging items.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "harness_relay.h"
#include "screen.h"
#include "texts.h"

namespace e2e {
namespace {

// 모두 받기(&A)
const char kAllReceiveText[] = "\xB8\xF0\xB5\xCE \xB9\xDE\xB1\xE2(&A)";
// \n받지 않는 윈도우 1개  (the report's second line)
const char kOneLeftOut[] = "\n\xB9\xDE\xC1\xF6 \xBE\xCA\xB4\xC2 \xC0\xA9\xB5\xB5\xBF\xEC 1\xB0\xB3";

StandinOptions Titled(const std::string& title, std::vector<std::string> extra = {}) {
  StandinOptions s;
  s.views = {kView42};
  s.extra = {"--title", title};
  s.extra.insert(s.extra.end(), extra.begin(), extra.end());
  return s;
}

struct MenuItem {
  std::string text;  // code page 949
  UINT id = 0;
  bool checked = false;
  bool grayed = false;
  bool separator = false;
};

// The popup menu of Quorlin's thread that is on the screen now, or nullptr.
HWND ShownMenu(const Quorlin& q) {
  for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w;
       w = FindWindowExA(nullptr, w, "#32768", nullptr))
    if (IsWindowVisible(w) && GetWindowThreadProcessId(w, nullptr) == q.thread) return w;
  return nullptr;
}

// The menus that Quorlin shows, read through menu-reader.dll, a hook on its thread: under Wine a
// menu's items cannot be read from another process.
class MenuReader {
public:
  explicit MenuReader(const Quorlin& q) {
    char dir[MAX_PATH] = {};
    GetTempPathA(sizeof dir, dir);
    path_ = std::string(dir) + "quorlin-menu-" + std::to_string(q.process.pid()) + ".txt";
    DeleteFileA(path_.c_str());
    module_ = LoadLibraryA((BinDir() + "\\menu-reader.dll").c_str());
    EXPECT_TRUE(module_) << "menu-reader.dll, error " << GetLastError();
    if (!module_) return;
    // A __stdcall export carries its argument bytes in its name, as the mingw linkers leave it.
    FARPROC found = GetProcAddress(module_, "MenuReaderHook@12");
    if (!found) found = GetProcAddress(module_, "MenuReaderHook");
    auto proc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void (*)()>(found));
    hook_ = SetWindowsHookExA(WH_CALLWNDPROC, proc, module_, q.thread);
    EXPECT_TRUE(hook_) << "SetWindowsHookEx, error " << GetLastError();
  }
  ~MenuReader() {
    if (hook_) UnhookWindowsHookEx(hook_);
    if (module_) FreeLibrary(module_);
    DeleteFileA(path_.c_str());
    DeleteFileA(selectionPath().c_str());
  }
  MenuReader(const MenuReader&) = delete;
  MenuReader& operator=(const MenuReader&) = delete;

  // Forgets the menu read last, before the next one opens.
  void Forget() const { DeleteFileA(path_.c_str()); }

  // How many times the selection has changed, and the command of the item selected last.
  std::pair<unsigned long, UINT> Selection() const {
    std::string text = ReadWholeFile(selectionPath());
    unsigned long changes = 0;
    unsigned id = 0;
    if (sscanf(text.c_str(), "%lu %u", &changes, &id) != 2) return {0, 0};
    return {changes, id};
  }

  // The items of the menu shown last, waiting for it to be written.
  std::vector<MenuItem> Items() const {
    bool found = false;
    std::string text;
    EXPECT_TRUE(WaitUntil([&] {
      text = ReadWholeFile(path_, &found);
      return found;
    })) << "no menu was read";
    std::vector<MenuItem> items;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      std::string line = text.substr(pos, end - pos);
      pos = end == std::string::npos ? text.size() : end + 1;
      if (line.empty() || line[0] == '\t') continue;  // a submenu's item
      size_t space = line.find(' '), tab = line.find('\t');
      if (space == std::string::npos || tab == std::string::npos) continue;
      MenuItem item;
      item.id = static_cast<UINT>(std::stoul(line.substr(0, space)));
      std::string state = line.substr(space + 1, tab - space - 1);
      item.checked = state.find('C') != std::string::npos;
      item.grayed = state.find('G') != std::string::npos;
      item.separator = state.find('S') != std::string::npos;
      item.text = line.substr(tab + 1);
      items.push_back(item);
    }
    return items;
  }

private:
  std::string selectionPath() const { return path_.substr(0, path_.size() - 3) + "sel"; }

  std::string path_;
  HMODULE module_ = nullptr;
  HHOOK hook_ = nullptr;
};

POINT CentreOf(HWND hwnd) {
  RECT r = {};
  GetWindowRect(hwnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A right-click, and the menu it opens, once it is on the screen.
HWND OpenMenu(const Quorlin& q, POINT at) {
  RightClickAt(at);
  HWND menu = nullptr;
  EXPECT_TRUE(WaitUntil([&] { return (menu = ShownMenu(q)) != nullptr; })) << "no menu opened";
  return menu;
}

// The terminals' items: "[x] title" or "[ ] title", in the menu's order.
std::vector<std::string> TerminalItems(const std::vector<MenuItem>& items) {
  std::vector<std::string> out;
  for (const MenuItem& i : items)
    if (!i.separator && i.id >= ID_TERMINAL_FIRST && i.id < ID_ALL_RECEIVE)
      out.push_back((i.checked ? "[x] " : "[ ] ") + i.text);
  return out;
}

std::string TitleOf(const Quorlin& q) { return TextOf(q.dialog); }

// The rightmost column of the title strip that the drawn title reaches, -1 when none: how long
// the title is as the strip shows it.
int TitleEnd(const Quorlin& q) {
  Shot shot = CaptureClient(q.Control(IDC_TITLE));
  if (shot.Empty()) return -1;
  COLORREF background = shot.Commonest();
  for (int x = shot.Width() - 1; x >= 0; --x)
    for (int y = 0; y < shot.Height(); ++y)
      if (shot.At(x, y) != background) return x;
  return -1;
}

class MenuTest : public E2eTest {
protected:
  // Three stand-ins titled A, B & C, found, the first maximised when `maximised` says so.
  void StartThree(std::vector<std::string> extra = {}, bool maximised = false) {
    standins_.reserve(3);
    for (const char* t : {"CRT A", "CRT B & co", "CRT C"}) {
      StandinOptions options = Titled(t, extra);
      if (maximised && standins_.empty()) options.show = "max";
      standins_.push_back(StartStandin(options));
    }
    for (const Standin& s : standins_) ASSERT_TRUE(s.frame);
    q_ = StartQuorlin();
    ASSERT_TRUE(q_.dialog);
    ASSERT_NO_FATAL_FAILURE(FindTargets(q_, texts::kFound3));
    std::vector<const Standin*> all;
    for (const Standin& s : standins_) all.push_back(&s);
    targets_ = InSearchOrder(all);
    ASSERT_EQ(targets_.size(), 3u);
    reader_ = std::make_unique<MenuReader>(q_);
  }

  // Opens the menu with a right-click at `at` (the title strip's centre by default); its items.
  std::vector<MenuItem> Open(POINT at) {
    reader_->Forget();
    if (!OpenMenu(q_, at)) return {};
    return reader_->Items();
  }
  std::vector<MenuItem> Open() { return Open(CentreOf(q_.Control(IDC_TITLE))); }
  void Dismiss() {
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return ShownMenu(q_) == nullptr; })) << "the menu stayed open";
  }
  // Opens the menu with the context-menu key and chooses `id` with the keyboard, the pointer out
  // of the menu's way.
  void ChooseFromMenu(UINT id) {
    MoveMouse({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
    ASSERT_EQ(GetForegroundWindow(), q_.dialog);
    // Every program has read the keyboard's state since its last activation: a program that
    // reads it later turns it into key input of its own, in the middle of the keys below.
    WaitForEveryMessageLoop();
    reader_->Forget();
    PressKey(VK_APPS);
    ASSERT_TRUE(WaitUntil([&] { return ShownMenu(q_) != nullptr; })) << "no menu opened";
    ASSERT_NO_FATAL_FAILURE(Choose(id));
  }

  // Chooses the item with command `id` from the open menu as a user does with the keyboard: Down
  // until it is selected, each time until the menu has moved the selection, then Enter; waits for
  // the menu to close.
  void Choose(UINT id) {
    std::vector<MenuItem> items = reader_->Items();
    ASSERT_TRUE(std::any_of(items.begin(), items.end(),
                            [&](const MenuItem& i) { return i.id == id && !i.separator; }))
        << "no item " << id;
    bool selected = false;
    for (std::size_t k = 0; k <= items.size() && !selected; ++k) {
      unsigned long before = reader_->Selection().first;
      PressKey(VK_DOWN);
      ASSERT_TRUE(WaitUntil([&] { return reader_->Selection().first > before; }))
          << "the selection did not move at Down " << k + 1 << ", on "
          << reader_->Selection().second;
      selected = reader_->Selection().second == id;
    }
    ASSERT_TRUE(selected) << "item " << id << " was never selected";
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return ShownMenu(q_) == nullptr; })) << "the menu stayed open";
    WaitForMessageLoop(q_.dialog);
  }

  // The label of the stand-in's item: its title with "&" doubled.
  std::string Label(const Target& t) const {
    for (std::size_t i = 0; i < standins_.size(); ++i)
      if (&standins_[i] == t.standin) return kLabels[i];
    return "?";
  }
  static constexpr const char* kLabels[] = {"CRT A", "CRT B && co", "CRT C"};

  std::vector<Standin> standins_;
  Quorlin q_;
  std::vector<Target> targets_;
  std::unique_ptr<MenuReader> reader_;
};

// The menu opens at the pointer on the title strip and on a button; its first items are the
// stand-ins, in search order, ticked, an "&" in a title doubled so that it shows; "모두 받기"
// follows below a separator, greyed while every terminal receives. Escape closes it and leaves the
// focus in the typing box.
TEST_F(MenuTest, TheMenuShowsTheStandinsInSearchOrder) {
  ASSERT_NO_FATAL_FAILURE(StartThree());
  for (HWND where : {q_.Control(IDC_TITLE), q_.Control(IDC_FIND)}) {
    SCOPED_TRACE(ClassOf(where));
    POINT at = CentreOf(where);
    reader_->Forget();
    HWND menu = OpenMenu(q_, at);
    ASSERT_TRUE(menu);
    RECT r = {};
    GetWindowRect(menu, &r);
    EXPECT_EQ(r.left, at.x);
    EXPECT_EQ(r.top, at.y);
    std::vector<MenuItem> items = reader_->Items();
    std::vector<std::string> expected;
    for (const Target& t : targets_) expected.push_back(std::string("[x] ") + Label(t));
    EXPECT_EQ(TerminalItems(items), expected);
    ASSERT_GE(items.size(), 5u);
    EXPECT_TRUE(items[3].separator);
    EXPECT_EQ(items[4].text, kAllReceiveText);
    EXPECT_TRUE(items[4].grayed);
    ASSERT_NO_FATAL_FAILURE(Dismiss());
  }
  EXPECT_TRUE(WaitUntil([&] { return q_.Focus() == q_.Control(IDC_INPUT); }));
  for (const Target& t : targets_) EXPECT_EQ(t.standin->LogOncePostsHandled(), "");
}

// The context-menu key and Shift+F10 open the menu at the dialog's top-left corner with the focus
// in the typing box, whose own edit menu stays shut; nothing reaches the stand-ins.
TEST_F(MenuTest, TheMenuKeysOpenItAtTheTopLeftCorner) {
  ASSERT_NO_FATAL_FAILURE(StartThree());
  POINT corner = {0, 0};
  ClientToScreen(q_.dialog, &corner);
  for (bool shiftF10 : {false, true}) {
    SCOPED_TRACE(shiftF10 ? "Shift+F10" : "context-menu key");
    ASSERT_EQ(q_.Focus(), q_.Control(IDC_INPUT));
    reader_->Forget();
    if (shiftF10)
      PressWith(VK_SHIFT, VK_F10);
    else
      PressKey(VK_APPS);
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = ShownMenu(q_)) != nullptr; })) << "no menu";
    RECT r = {};
    GetWindowRect(menu, &r);
    EXPECT_EQ(r.left, corner.x);
    EXPECT_EQ(r.top, corner.y);
    EXPECT_EQ(TerminalItems(reader_->Items()).size(), 3u);
    ASSERT_NO_FATAL_FAILURE(Dismiss());
    WaitForMessageLoop(q_.dialog);
  }
  PressMarker();
  ExpectedLogs logs(targets_);
  logs.Marker();
  logs.Check();
}

// A stand-in left out gets nothing typed or pasted while the others get every byte, and stays
// open after "&Close" closes the others; meanwhile the title counts the receivers.
TEST_F(MenuTest, AStandinLeftOutGetsNothingAndStaysOpenAfterClose) {
  ASSERT_NO_FATAL_FAILURE(StartThree({"--exit-on-close"}));
  const Target out = targets_[1];
  ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(ID_TERMINAL_FIRST + 1));
  EXPECT_TRUE(WaitUntil([&] { return TitleOf(q_) == "Quorlin V.780 2/3"; })) << TitleOf(q_);
  std::vector<MenuItem> items = Open();
  EXPECT_EQ(TerminalItems(items),
            (std::vector<std::string>{std::string("[x] ") + Label(targets_[0]),
                                      std::string("[ ] ") + Label(targets_[1]),
                                      std::string("[x] ") + Label(targets_[2])}));
  ASSERT_GE(items.size(), 5u);
  EXPECT_FALSE(items[4].grayed) << "모두 받기";
  ASSERT_NO_FATAL_FAILURE(Dismiss());

  ExpectedLogs logs({targets_[0], targets_[2]});
  q_.Activate();
  TypeIntoBox(q_, "ls -l", "ls -l");
  logs.Chars("ls -l");
  PressKey(VK_RETURN);
  logs.Key(VK_RETURN);
  const std::string pasted = "echo \xC7\xD1\xB1\xDB\r\n";  // 한글
  ASSERT_NO_FATAL_FAILURE(SetClipboardText(pasted));
  ClickControl(q_.dialog, IDC_PASTE);
  logs.Chars(pasted);
  logs.Check();
  WaitForPasteEnd(q_);
  PressMarker();
  logs.Marker();
  logs.Check();
  EXPECT_EQ(out.standin->LogOncePostsHandled(), "");

  ClickControl(q_.dialog, IDC_CLOSE_TARGETS);
  EXPECT_TRUE(targets_[0].standin->process.WaitForExit());
  EXPECT_TRUE(targets_[2].standin->process.WaitForExit());
  EXPECT_EQ(out.standin->LogOncePostsHandled(), "");
  EXPECT_TRUE(out.standin->process.Running());
  EXPECT_FALSE(OpenMessageBox(q_));
}

// A new search keeps the stand-in left out and takes a stand-in found for the first time in; its
// report says how many are left out; the title strip shows the count while one is out, and
// "모두 받기" takes everyone in and the strip shows the plain title again.
TEST_F(MenuTest, ANewSearchKeepsTheStandinOutAndTakesANewOneIn) {
  ASSERT_NO_FATAL_FAILURE(StartThree());
  const Standin* out = targets_[0].standin;
  int plainEnd = -1;
  ASSERT_TRUE(WaitUntil([&] { return (plainEnd = TitleEnd(q_)) > 0; })) << "no title drawn";
  ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(ID_TERMINAL_FIRST + 0));
  // The strip shows the count after the title.
  EXPECT_TRUE(WaitUntil([&] { return TitleEnd(q_) > plainEnd + 10; }))
      << TitleEnd(q_) << " against " << plainEnd;
  Standin fourth = StartStandin(Titled("CRT D"));
  ASSERT_TRUE(fourth.frame);
  q_.Activate();
  ASSERT_NO_FATAL_FAILURE(FindTargets(q_, (std::string(texts::kFound4) + kOneLeftOut).c_str()));
  EXPECT_EQ(TitleOf(q_), "Quorlin V.780 3/4");
  std::vector<const Standin*> all = {&fourth};
  for (const Standin& s : standins_) all.push_back(&s);
  std::vector<Target> now = InSearchOrder(all);
  ASSERT_EQ(now.size(), 4u);
  std::vector<MenuItem> items = Open();
  std::vector<std::string> labels;
  std::vector<Target> receiving;
  for (const Target& t : now) {
    bool in = t.standin != out;
    std::string label = t.standin == &fourth ? "CRT D" : Label(t);
    labels.push_back((in ? "[x] " : "[ ] ") + label);
    if (in) receiving.push_back(t);
  }
  EXPECT_EQ(TerminalItems(items), labels);
  ASSERT_NO_FATAL_FAILURE(Dismiss());

  ExpectedLogs logs(receiving);
  TypeIntoBox(q_, "x", "x");
  logs.Chars("x");
  PressMarker();
  logs.Marker();
  logs.Check();
  EXPECT_EQ(out->LogOncePostsHandled(), "");

  ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(ID_ALL_RECEIVE));
  EXPECT_TRUE(WaitUntil([&] { return TitleOf(q_) == "Quorlin V.780"; })) << TitleOf(q_);
  // The strip painted afresh: nothing of the count is left after the plain title.
  EXPECT_TRUE(WaitUntil([&] { return std::abs(TitleEnd(q_) - plainEnd) <= 1; }))
      << TitleEnd(q_) << " against " << plainEnd;
  PressMarker();
  // Its log has WaitForPostsHandled's markers in it: compared as LogOncePostsHandled gives it.
  std::string expected = KeyLines("v0", kMarkerKey);
  EXPECT_TRUE(WaitUntil([&] { return out->Log().find(expected) != std::string::npos; }));
  EXPECT_EQ(out->LogOncePostsHandled(), expected);
}

// " (닫힘)", after the title of a terminal that has closed.
const char kClosedMark[] = " (\xB4\xDD\xC8\xFB)";
// \n닫힘 1개, the paste's box line for one terminal that closed during it.
const char kOneClosed[] = "\n\xB4\xDD\xC8\xFB 1\xB0\xB3";
// 붙여넣기를 다 받지 못한 윈도우 1개
const char kOneIncomplete[] =
    "\xBA\xD9\xBF\xA9\xB3\xD6\xB1\xE2\xB8\xA6 \xB4\xD9 \xB9\xDE\xC1\xF6 \xB8\xF8\xC7\xD1 "
    "\xC0\xA9\xB5\xB5\xBF\xEC 1\xB0\xB3";

// A stand-in whose program ends after the search: with nothing typed the title comes to count two
// receivers of three and the menu marks it closed, greyed; the other two get every character typed
// and pasted; a new search leaves it out of the list.
TEST_F(MenuTest, AStandinClosedAfterTheSearchIsCountedMarkedAndPassedOver) {
  ASSERT_NO_FATAL_FAILURE(StartThree());
  Standin& gone = standins_[static_cast<std::size_t>(targets_[1].standin - standins_.data())];
  gone.process.Kill();
  ASSERT_TRUE(gone.process.WaitForExit());
  EXPECT_TRUE(WaitUntil([&] { return TitleOf(q_) == "Quorlin V.780 2/3"; })) << TitleOf(q_);
  std::vector<MenuItem> items = Open();
  EXPECT_EQ(TerminalItems(items),
            (std::vector<std::string>{std::string("[x] ") + Label(targets_[0]),
                                      std::string("[ ] ") + Label(targets_[1]) + kClosedMark,
                                      std::string("[x] ") + Label(targets_[2])}));
  ASSERT_GE(items.size(), 3u);
  EXPECT_TRUE(items[1].grayed);
  ASSERT_NO_FATAL_FAILURE(Dismiss());

  ExpectedLogs logs({targets_[0], targets_[2]});
  q_.Activate();
  TypeIntoBox(q_, "ls -l", "ls -l");
  logs.Chars("ls -l");
  PressKey(VK_RETURN);
  logs.Key(VK_RETURN);
  const std::string pasted = "echo \xC7\xD1\xB1\xDB\r\n";  // 한글
  ASSERT_NO_FATAL_FAILURE(SetClipboardText(pasted));
  ClickControl(q_.dialog, IDC_PASTE);
  logs.Chars(pasted);
  logs.Check();
  // A paste that goes on for longer than a moment (a loaded machine) drops what is typed
  // meanwhile: the marker waits for its end.
  WaitForPasteEnd(q_);
  PressMarker();
  logs.Marker();
  logs.Check();
  EXPECT_FALSE(OpenMessageBox(q_));

  ASSERT_NO_FATAL_FAILURE(FindTargets(q_, texts::kFound2));
  EXPECT_EQ(TitleOf(q_), "Quorlin V.780");
  EXPECT_EQ(TerminalItems(Open()),
            (std::vector<std::string>{std::string("[x] ") + Label(targets_[0]),
                                      std::string("[x] ") + Label(targets_[2])}));
  ASSERT_NO_FATAL_FAILURE(Dismiss());
}

// A stand-in whose program ends while a paste goes out, one second between its lines: the
// paste's box counts it and says it closed, the menu marks it afterwards, and the other two get
// every line.
TEST_F(MenuTest, AStandinThatEndsDuringAPasteIsCountedAndMarked) {
  ASSERT_NO_FATAL_FAILURE(WriteSetting("PasteLinePause", REG_DWORD, Dword(1000)));
  ASSERT_NO_FATAL_FAILURE(StartThree());
  Standin& gone = standins_[static_cast<std::size_t>(targets_[1].standin - standins_.data())];
  const std::string pasted = "echo 1\r\necho 2\r\necho 3\r\necho 4\r\n";
  ASSERT_NO_FATAL_FAILURE(SetClipboardText(pasted));
  ClickControl(q_.dialog, IDC_PASTE);
  // Its first line has come: the program ends in the pause after it.
  const std::string firstLine = CharLines(targets_[1].view, "echo 1\r\n");
  ASSERT_TRUE(WaitUntil([&] { return gone.Log().size() >= firstLine.size(); }));
  gone.process.Kill();
  ASSERT_TRUE(gone.process.WaitForExit());
  HWND box = WaitForMessageBox(q_.process.pid());
  ASSERT_TRUE(box) << "no box after the paste";
  EXPECT_EQ(ReadMessageBox(box).text, std::string(kOneIncomplete) + kOneClosed);
  PressOk(box);
  ExpectedLogs logs({targets_[0], targets_[2]});
  logs.Chars(pasted);
  logs.Check();
  EXPECT_EQ(TitleOf(q_), "Quorlin V.780 2/3");
  std::vector<MenuItem> items = Open();
  EXPECT_EQ(TerminalItems(items)[1], std::string("[ ] ") + Label(targets_[1]) + kClosedMark);
  ASSERT_NO_FATAL_FAILURE(Dismiss());
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

BOOL CALLBACK ListWindow(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

// Where the window stands in the z-order from the top; -1 when it is not there. EnumWindows lists
// the windows as they stand when it starts: a walk window by window could pass over one that a
// terminal's thread moves meanwhile, as it takes an arranging request.
int ZPlace(HWND hwnd) {
  std::vector<HWND> windows;
  EnumWindows(ListWindow, reinterpret_cast<LPARAM>(&windows));
  auto at = std::find(windows.begin(), windows.end(), hwnd);
  return at == windows.end() ? -1 : static_cast<int>(at - windows.begin());
}

RECT RectOf(HWND hwnd) {
  RECT r = {};
  GetWindowRect(hwnd, &r);
  return r;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// "바둑판식 배열" puts the two receiving frames, a maximised one restored, side by side over the
// work area of Quorlin's monitor, neither overlapping the other; the left-out one stays where it
// was. The focus stays in Quorlin, above them.
TEST_F(MenuTest, TilePutsTheReceivingFramesInAGridInsideTheWorkArea) {
  ASSERT_NO_FATAL_FAILURE(StartThree({}, true));
  HWND maximised = standins_[0].frame;
  ASSERT_TRUE(IsZoomed(maximised));
  // The last in search order that is not the maximised one is left out.
  int leftOut = targets_[2].frame != maximised ? 2 : 1;
  std::vector<HWND> tiled;
  for (int i = 0; i < 3; ++i)
    if (i != leftOut) tiled.push_back(targets_[i].frame);
  HWND a = tiled[0], b = tiled[1], out = targets_[leftOut].frame;
  ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(ID_TERMINAL_FIRST + leftOut));
  RECT outBefore = RectOf(out);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(q_.dialog, MONITOR_DEFAULTTONEAREST), &monitor));
  const RECT& work = monitor.rcWork;
  LONG middle = work.left + (work.right - work.left) / 2;
  const RECT left = {work.left, work.top, middle, work.bottom};
  const RECT right = {middle, work.top, work.right, work.bottom};

  ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(ID_TILE));
  EXPECT_TRUE(WaitUntil([&] { return Same(RectOf(a), left) && Same(RectOf(b), right); }))
      << Show(RectOf(a)) << " and " << Show(RectOf(b)) << ", not " << Show(left) << " and "
      << Show(right);
  EXPECT_FALSE(IsZoomed(maximised));
  EXPECT_FALSE(Overlap(RectOf(a), RectOf(b)));
  EXPECT_TRUE(Same(RectOf(out), outBefore)) << Show(RectOf(out));
  EXPECT_EQ(GetForegroundWindow(), q_.dialog);
  EXPECT_EQ(q_.Focus(), q_.Control(IDC_INPUT));
  EXPECT_LT(ZPlace(q_.dialog), ZPlace(a));
  EXPECT_LT(ZPlace(q_.dialog), ZPlace(b));
}

// "앞으로 가져오기" raises the receiving frames above another program's window, and Quorlin stays
// above them; "깜박여 표시" leaves the focus in Quorlin too.
TEST_F(MenuTest, BringToFrontRaisesTheReceiversAboveOtherWindows) {
  ASSERT_NO_FATAL_FAILURE(StartThree());
  HWND a = targets_[0].frame, b = targets_[1].frame, out = targets_[2].frame;
  ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(ID_TERMINAL_FIRST + 2));
  StandinOptions options;
  options.frameClass = "AnotherProgram";
  Standin other = StartStandin(options);
  ASSERT_TRUE(other.frame);
  SetWindowPos(other.frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitUntil([&] { return ZPlace(other.frame) < ZPlace(a); }));
  q_.Activate();

  ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(ID_BRING_TO_FRONT));
  // Each terminal's thread moves its own frame when it takes the request, so the order between
  // the two is theirs.
  EXPECT_TRUE(WaitUntil([&] {
    return ZPlace(a) < ZPlace(other.frame) && ZPlace(b) < ZPlace(other.frame);
  })) << "a "
      << ZPlace(a) << ", b " << ZPlace(b) << ", the other program " << ZPlace(other.frame);
  EXPECT_LT(ZPlace(other.frame), ZPlace(out));
  EXPECT_LT(ZPlace(q_.dialog), ZPlace(a));
  EXPECT_EQ(GetForegroundWindow(), q_.dialog);
  EXPECT_EQ(q_.Focus(), q_.Control(IDC_INPUT));

  ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(ID_FLASH));
  WaitForMessageLoop(a);
  EXPECT_EQ(GetForegroundWindow(), q_.dialog);
  EXPECT_EQ(q_.Focus(), q_.Control(IDC_INPUT));
  for (const Target& t : targets_) EXPECT_EQ(t.standin->LogOncePostsHandled(), "");
}

}  // namespace
}  // namespace e2e
