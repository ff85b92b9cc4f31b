#include "harness_relay.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <utility>

namespace e2e {

namespace {

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

// Each line keeps its '\n', and a last line without one is kept as it is: "a\nb" gives "a\n" and
// "b", and empty text gives no lines. Joining the lines gives the text back.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return lines;
}

// The test's clipboard work runs on a thread of its own, whose window owns what the test puts on
// the clipboard and which keeps taking messages: Wine asks the owner about every change, and
// while an owner does not answer, every other program's OpenClipboard waits 5 s.
class ClipboardThread {
public:
  static ClipboardThread& Get() {
    static ClipboardThread thread;
    return thread;
  }
  HWND window() const { return window_; }
  // Runs `work` on the thread and returns when it is done.
  void Run(const std::function<void()>& work) {
    // SendMessage returns only after Proc has run `work`, so the pointer stays valid and callers'
    // lambdas may capture their locals by reference.
    SendMessageA(window_, WM_APP, 0, reinterpret_cast<LPARAM>(&work));
  }

private:
  ClipboardThread() {
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The window has to be created on this thread, because a window's messages go to the thread
    // that made it. The thread is detached and runs its message loop until the process ends.
    std::thread([this, ready] {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "quorlin-e2e clipboard";
      RegisterClassA(&wc);
      window_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                wc.hInstance, nullptr);
      SetEvent(ready);
      MSG msg;
      while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    }).detach();
    // Without this wait the first Run could send to a null window_; the event is set only after
    // window_ has been assigned.
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_APP) return DefWindowProcA(hwnd, msg, wp, lp);
    (*reinterpret_cast<const std::function<void()>*>(lp))();
    return 0;
  }

  HWND window_ = nullptr;
};

void OnClipboardThread(const std::function<void()>& work) { ClipboardThread::Get().Run(work); }

// On the clipboard thread.
bool OpenClipboardSoon() {
  // Wine's clipboard manager opens the clipboard for a moment after every change.
  HWND owner = ClipboardThread::Get().window();
  // The window passed here becomes the clipboard's owner at EmptyClipboard. When the wait fails,
  // its last act was another OpenClipboard, so GetLastError still tells why.
  return WaitUntil([&] { return OpenClipboard(owner) != FALSE; }, 2000);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keyboard input

void PressWith(WORD modifier, WORD vk) {
  WaitForEveryMessageLoop();
  // The modifier goes down first and up last, so the key is both pressed and released under it.
  SendInputs({KeyEvent(modifier, false), KeyEvent(vk, false), KeyEvent(vk, true),
              KeyEvent(modifier, true)});
}

// Imitates auto-repeat: a held key sends repeated downs and a single up, so `presses` 3 gives
// three downs and one up. `presses` must not be negative, as it becomes the vector's size.
void HoldKey(WORD vk, int presses) {
  std::vector<INPUT> inputs(presses, KeyEvent(vk, false));
  inputs.push_back(KeyEvent(vk, true));
  SendInputs(inputs);
}

// ---------------------------------------------------------------------------------------------
// Quorlin

void ClickAndAnswerBox(const Quorlin& q, int id, const char* text) {
  ClickControl(q.dialog, id);
  HWND box = WaitForMessageBox(q.process.pid());
  // A failed ASSERT leaves only this function, so a caller that must not go on wraps the call in
  // ASSERT_NO_FATAL_FAILURE, as FindTargets does.
  ASSERT_TRUE(box) << "no box after a click on control " << id;
  // A wrong text is only an EXPECT failure, so that the box is still closed and does not block the
  // steps that follow.
  EXPECT_EQ(ReadMessageBox(box).text, text);
  PressOk(box);
}

void FindTargets(const Quorlin& q, const char* report) {
  ASSERT_NO_FATAL_FAILURE(ClickAndAnswerBox(q, IDC_FIND, report));
  ASSERT_TRUE(WaitUntil([&] { return q.Focus() == q.Control(IDC_INPUT); }))
      << "the focus did not come back to the typing box";
}

// The focus in the typing box stands for the end of the paste. The wait succeeds at once if the
// focus is already there, so it tells something only after the paste has taken the focus away.
void WaitForPasteEnd(const Quorlin& q) {
  EXPECT_TRUE(WaitUntil([&] { return q.Focus() == q.Control(IDC_INPUT); }))
      << "the paste did not end: the caret did not come back to the typing box";
}

void TypeIntoBox(const Quorlin& q, const std::string& text, const std::string& boxText) {
  // Each byte is widened by itself, with no code page decoding, so `text` has to be ASCII.
  // `boxText` is the box's whole content afterwards, including what stood there before.
  TypeUnicode(std::wstring(text.begin(), text.end()));
  EXPECT_TRUE(WaitUntil([&] { return TextOf(q.Control(IDC_INPUT)) == boxText; }))
      << "the typing box shows '" << TextOf(q.Control(IDC_INPUT)) << "', not '" << boxText << "'";
}

DWORD Selection(const Quorlin& q) {
  DWORD_PTR sel = 0;
  // With null pointers EM_GETSEL reports through its result alone, the start in the low word and
  // the end in the high word: a selection from 2 to 5 gives 0x00050002.
  SendMessageTimeoutA(q.Control(IDC_INPUT), EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &sel);
  return static_cast<DWORD>(sel);
}

namespace {

struct FoundMenus {
  DWORD thread;
  std::vector<HWND> menus;
};

BOOL CALLBACK TakeIfMenu(HWND hwnd, LPARAM p) {
  auto* f = reinterpret_cast<FoundMenus*>(p);
  // #32768 is the system's class for popup menus. The thread check keeps out menus that other
  // programs show.
  if (IsWindowVisible(hwnd) && ClassOf(hwnd) == "#32768" &&
      GetWindowThreadProcessId(hwnd, nullptr) == f->thread)
    f->menus.push_back(hwnd);
  return TRUE;
}

}  // namespace

std::vector<HWND> ShownMenus(const Quorlin& q) {
  FoundMenus found = {q.thread, {}};
  EnumWindows(&TakeIfMenu, reinterpret_cast<LPARAM>(&found));
  // EnumWindows lists from the top: the menu opened last comes first.
  std::reverse(found.menus.begin(), found.menus.end());
  return found.menus;
}

void OpenMenu(const Quorlin& q) {
  // The key goes to the active window: Quorlin, once it is active again after a box it showed,
  // and once every program has read the keyboard's state since its last activation (a program
  // that reads it later turns it into key input of its own, in the middle of this key).
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == q.dialog; }))
      << "Quorlin is not the active window";
  WaitForEveryMessageLoop();
  PressKey(VK_APPS);
  ASSERT_TRUE(WaitUntil([&] { return ShownMenus(q).size() == 1; })) << "no menu";
}

// `menus` is the number of menus shown after the key: one more when a submenu opens, 0 when a
// choice closes them all. A key that leaves the number unchanged is not waited for.
void PressInMenu(const Quorlin& q, WORD key, size_t menus) {
  PressKey(key);
  ASSERT_TRUE(WaitUntil([&] { return ShownMenus(q).size() == menus; }))
      << ShownMenus(q).size() << " menus shown, " << menus << " expected";
  // The menu is gone once its choice is made, before Quorlin has acted on it: the choice has
  // been carried out when its thread is back in its message loop.
  if (menus == 0) WaitForMessageLoop(q.dialog);
}

// ---------------------------------------------------------------------------------------------
// The clipboard

namespace {

// Replaces the clipboard's content with one block of each format, in order; the error, or 0.
DWORD PutOnClipboard(const std::vector<std::pair<UINT, std::string>>& blocks) {
  DWORD error = 0;
  OnClipboardThread([&] {
    if (!OpenClipboardSoon()) {
      error = GetLastError();
      return;
    }
    // Emptying makes the clipboard thread's window the owner, which SetClipboardData needs, and
    // removes formats left from before.
    EmptyClipboard();
    for (const auto& [format, block] : blocks) {
      // The clipboard takes movable memory only. After a successful SetClipboardData the block
      // belongs to the system, so it is not freed here.
      if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, block.size())) {
        std::copy(block.begin(), block.end(), static_cast<char*>(GlobalLock(mem)));
        GlobalUnlock(mem);
        if (!SetClipboardData(format, mem)) error = GetLastError();
      }
    }
    CloseClipboard();
  });
  return error;
}

DWORD PutOnClipboard(UINT format, const std::string& block) {
  return PutOnClipboard({{format, block}});
}

}  // namespace

std::pair<UINT, std::string> LocaleBlock(LCID locale) {
  // The length is given explicitly because the value's bytes contain zeros: 0x0412 is stored as 12
  // 04 00 00.
  return {CF_LOCALE, std::string(reinterpret_cast<const char*>(&locale), sizeof locale)};
}

void SetClipboardText(const std::string& block, LCID locale) {
  // PutOnClipboard copies exactly size() bytes, so the terminator that CF_TEXT requires has to be
  // part of the string.
  std::vector<std::pair<UINT, std::string>> blocks = {{CF_TEXT, block + '\0'}};
  if (locale != 0) blocks.push_back(LocaleBlock(locale));
  ASSERT_EQ(PutOnClipboard(blocks), 0u) << "the test cannot set the clipboard";
}

void SetClipboardUnicodeText(const std::wstring& text, LCID locale) {
  // The size counts bytes and includes the terminating zero unit: "ab" gives (2 + 1) * 2 = 6.
  std::string block(reinterpret_cast<const char*>(text.c_str()),
                    (text.size() + 1) * sizeof(wchar_t));
  std::vector<std::pair<UINT, std::string>> blocks = {{CF_UNICODETEXT, block}};
  if (locale != 0) blocks.push_back(LocaleBlock(locale));
  ASSERT_EQ(PutOnClipboard(blocks), 0u) << "the test cannot set the clipboard";
}

void SetClipboardWithoutText() {
  static UINT format = RegisterClipboardFormatA("quorlin-e2e private data");
  ASSERT_EQ(PutOnClipboard(format, "\x01\x02\x03"), 0u) << "the test cannot set the clipboard";
  ASSERT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

void EmptyTheClipboard() {
  bool opened = false;
  OnClipboardThread([&] {
    if (!(opened = OpenClipboardSoon())) return;
    EmptyClipboard();
    CloseClipboard();
  });
  ASSERT_TRUE(opened) << "the test cannot open the clipboard";
  ASSERT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

bool ClipboardIsFree() {
  bool opened = false;
  OnClipboardThread([&] {
    // Tries once without waiting, so a program that has the clipboard open for just a moment makes
    // the answer false.
    if ((opened = OpenClipboard(ClipboardThread::Get().window()) != FALSE)) CloseClipboard();
  });
  return opened;
}

ClipboardHold::ClipboardHold() {
  // The clipboard stays open after the lambda returns, and the destructor closes it on the same
  // thread, as Windows requires. The functions above open it with the same window, so calling one
  // during the hold would end the hold at its CloseClipboard.
  OnClipboardThread([&] { held_ = OpenClipboardSoon(); });
}

ClipboardHold::~ClipboardHold() {
  if (held_) OnClipboardThread([] { CloseClipboard(); });
}

// ---------------------------------------------------------------------------------------------
// Targets and logs

std::vector<Target> InSearchOrder(const std::vector<const Standin*>& standins) {
  // Every frame and view of the stand-ins, from their handles files.
  std::map<HWND, Target> byFrame;
  for (const Standin* s : standins) {
    std::string text = ReadWholeFile(FolderOf(s->logPath) + "\\handles.txt");
    std::map<std::string, HWND> named;
    for (const std::string& line : SplitLines(text)) {
      char tag[32] = {};
      unsigned long value = 0;
      // Each line is a name and a handle in hexadecimal. Window handles have only 32 significant
      // bits, so an unsigned long holds them even in a 64-bit program.
      if (sscanf(line.c_str(), "%31s %lx", tag, &value) == 2)
        named[tag] = reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
    }
    // Only a frame's first view receives. The names frame, v0, f1 and f1v0 give two targets, frame
    // with v0 and f1 with f1v0. The Unicode flag is taken from the receiving window, which may
    // differ from its frame.
    for (const auto& [name, hwnd] : named) {
      if (name == "frame" && named.count("v0"))
        byFrame[hwnd] = {s, hwnd, "v0", "frame", IsWindowUnicode(named["v0"]) != FALSE};
      // A stand-in without views receives in its frame.
      if (name == "frame" && s->views.empty())
        byFrame[hwnd] = {s, hwnd, "frame", "frame", IsWindowUnicode(hwnd) != FALSE};
      if (name[0] == 'f' && name != "frame" && name.find('v') == std::string::npos &&
          named.count(name + "v0"))
        byFrame[hwnd] = {s, hwnd, name + "v0", name, IsWindowUnicode(named[name + "v0"]) != FALSE};
    }
  }
  std::vector<Target> order;
  // With no parent, class or title given, FindWindowEx walks all top-level windows in z-order from
  // the top, which gives the targets their order.
  for (HWND f = FindWindowExA(nullptr, nullptr, nullptr, nullptr); f;
       f = FindWindowExA(nullptr, f, nullptr, nullptr)) {
    auto it = byFrame.find(f);
    if (it != byFrame.end()) order.push_back(it->second);
  }
  EXPECT_EQ(order.size(), byFrame.size()) << "not every frame is on the desktop";
  return order;
}

std::string CharLines(const std::string& view, const std::string& bytes) {
  std::string lines;
  // The unsigned type matters: a signed char 0xB0 would be sign-extended to 0xFFFFFFB0 in the
  // logged wParam.
  for (unsigned char b : bytes) lines += LogLine(view, WM_CHAR, b, kPress);
  return lines;
}

std::string UnitLines(const std::string& view, const std::wstring& units) {
  std::string lines;
  // One line per UTF-16 unit, so a character outside the basic plane gives two.
  for (wchar_t u : units) lines += LogLine(view, WM_CHAR, static_cast<WORD>(u), kPress);
  return lines;
}

std::string KeyLines(const std::string& view, WORD vk) {
  return LogLine(view, WM_KEYDOWN, vk, kPress) + LogLine(view, WM_KEYUP, vk, kRelease);
}

void ExpectedLogs::Chars(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    // A lead byte at the very end has no partner and is taken alone. IsDBCSLeadByte goes by the
    // system's code page, so the split fits the conversion below only where that is 949.
    size_t length = IsDBCSLeadByte(static_cast<BYTE>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
    std::string character = bytes.substr(i, length);
    wchar_t units[2] = {};
    int n = MultiByteToWideChar(949, 0, character.data(), static_cast<int>(length), units, 2);
    // Every target gets a character before the next character starts, which shows when two targets
    // share a log. For "가", the bytes B0 A1, an ANSI view logs two lines and a Unicode view one,
    // with AC00.
    for (const Target& t : targets_)
      logs_[t.standin] += t.unicode ? UnitLines(t.view, std::wstring(units, n > 0 ? n : 0))
                                    : CharLines(t.view, character);
    i += length;
  }
}

void ExpectedLogs::Character(const std::wstring& units, const std::string& ansi) {
  for (const Target& t : targets_)
    logs_[t.standin] += t.unicode ? UnitLines(t.view, units) : CharLines(t.view, ansi);
}

void ExpectedLogs::Key(WORD vk) {
  // All targets get the key down before any gets it up, so two views in one log give down, down,
  // up, up. KeyLines, in contrast, pairs them for a single view.
  for (const Target& t : targets_) logs_[t.standin] += LogLine(t.view, WM_KEYDOWN, vk, kPress);
  for (const Target& t : targets_) logs_[t.standin] += LogLine(t.view, WM_KEYUP, vk, kRelease);
}

void ExpectedLogs::Check() {
  for (const auto& [standin, expected] : logs_) {
    SCOPED_TRACE("the stand-in logging to " + standin->logPath);
    ExpectLog(*standin, expected);
  }
}

size_t LogSize(const Standin& s) { return s.LogSize(); }

void ExpectLog(const Standin& s, const std::string& expected, DWORD quietMs) {
  // The result is not needed, as a log that stayed short fails the comparison. The wait ends once
  // the expected size is reached, so an empty `expected` does not wait for stray messages; a test
  // for silence calls WaitForPostsHandled first.
  s.WaitForLogSize(expected.size(), quietMs);
  ExpectSameLog(s.Log(), expected);
}

void ExpectSameLog(const std::string& actual, const std::string& expected) {
  if (actual == expected) return;
  // For long texts GoogleTest's own message would print both in full and compute a line diff whose
  // cost grows with the product of their line counts, so only the first differing line is
  // reported.
  if (actual.size() + expected.size() < 4000) {
    EXPECT_EQ(actual, expected);
    return;
  }
  std::vector<std::string> a = SplitLines(actual), e = SplitLines(expected);
  size_t i = 0;
  while (i < a.size() && i < e.size() && a[i] == e[i]) ++i;
  ADD_FAILURE() << "the log differs from line " << i + 1 << " on: " << a.size() << " lines, "
                << e.size() << " expected; line " << i + 1 << " is '"
                << (i < a.size() ? a[i] : "(none)") << "', expected '"
                << (i < e.size() ? e[i] : "(none)") << "'";
}

TimedLog ReadTimedLog(const Standin& s) {
  TimedLog log;
  for (const std::string& line : SplitLines(s.Log())) {
    // The tick is the last column: "a b 123\n" becomes the line "a b\n" and the tick 123. A line
    // without a space is skipped in both vectors, so equal indexes keep belonging together.
    size_t space = line.find_last_of(' ');
    if (space == std::string::npos) {
      ADD_FAILURE() << "no tick column in '" << line << "'";
      continue;
    }
    log.lines.push_back(line.substr(0, space) + "\n");
    log.ticks.push_back(static_cast<DWORD>(strtoul(line.c_str() + space + 1, nullptr, 10)));
  }
  return log;
}

// ---------------------------------------------------------------------------------------------
// Message boxes

namespace {

// The pixels of a screen rectangle, top-down, 32 bits each.
std::vector<DWORD> Capture(HDC source, int x, int y, int w, int h) {
  HDC mem = CreateCompatibleDC(source);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  // A negative height makes the rows run from the top down, so pixels[0] is the top left corner.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, source, x, y, SRCCOPY);
  // GDI may batch drawing calls; the flush makes sure the copy has reached `bits` before they are
  // read directly.
  GdiFlush();
  // Rows of 32-bit pixels have no padding, so w * h values cover the bitmap. They are copied out
  // here because DeleteObject frees `bits`.
  std::vector<DWORD> pixels(static_cast<const DWORD*>(bits),
                            static_cast<const DWORD*>(bits) + w * h);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  // The top byte carries no colour and may differ between two captures of the same picture.
  for (DWORD& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// `icon` drawn at its own size on a background of `background`, as the box's icon static draws it.
std::vector<DWORD> Render(HICON icon, int w, int h, DWORD background) {
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and would give a
  // monochrome one.
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  // A captured pixel is 0xRRGGBB while a COLORREF is 0xBBGGRR, so the parts are taken out one by
  // one: 0x112233 becomes RGB(0x11, 0x22, 0x33).
  HBRUSH brush =
      CreateSolidBrush(RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF));
  RECT r = {0, 0, w, h};
  FillRect(mem, &r, brush);
  DeleteObject(brush);
  DrawIconEx(mem, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
  // A bitmap can be selected into only one DC at a time, so it leaves `mem` before `source` takes
  // it.
  SelectObject(mem, old);
  HDC source = CreateCompatibleDC(screen);
  HGDIOBJ old2 = SelectObject(source, bmp);
  std::vector<DWORD> pixels = Capture(source, 0, 0, w, h);
  SelectObject(source, old2);
  DeleteDC(source);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return pixels;
}

}  // namespace

bool BoxShowsSystemIcon(HWND box, LPCSTR id, DWORD timeoutMs) {
  HWND iconStatic = nullptr;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (ClassOf(c) == "Static" && (GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
      iconStatic = c;
  if (!iconStatic || !IsWindowVisible(iconStatic)) return false;
  RECT r = {};
  GetWindowRect(iconStatic, &r);
  int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
  // The comparison covers w by h pixels from the static's top left corner, so a smaller control
  // would bring in pixels from outside it.
  if (r.right - r.left < w || r.bottom - r.top < h) return false;
  HICON icon = LoadIconA(nullptr, id);
  // The box may be visible before it is painted, so the capture is repeated. It reads the screen
  // itself, so the box must stay uncovered and must not move, its rectangle having been read once.
  return WaitUntil(
      [&] {
        HDC screen = GetDC(nullptr);
        std::vector<DWORD> shown = Capture(screen, r.left, r.top, w, h);
        ReleaseDC(nullptr, screen);
        // The icon's corners are transparent: the first pixel is the box's background.
        return shown == Render(icon, w, h, shown[0]);
      },
      timeoutMs);
}

}  // namespace e2e
