// A stand-in for the VanDyke terminal: one top-level frame of a given class with view children as
// told. It shows the characters its views receive, and logs every key and character message and
// every WM_DESTROY and WM_CLOSE sent from outside, in arrival order, one line each. The command
// line is described in README.md.
//
// The classes are ANSI and the loop is GetMessageA/DispatchMessageA, as in the older terminal, so a
// double-byte character of code page 949 arrives as two WM_CHAR messages, lead byte first. Told
// --unicode, the views of class "AfxFrameOrView80u" belong to a Unicode program, as in the newer
// terminal: their class is registered with RegisterClassW and the loop is GetMessageW/
// DispatchMessageW, so such a view gets a double-byte character as one WM_CHAR of its UTF-16 unit.
// The loop does not translate: what the log holds is exactly what the window system delivered.
//
// A frame without views is a terminal such as PuTTY, which takes its input itself: it shows and
// logs what it receives, and told --unicode-frame its class is a Unicode one (RegisterClassW and
// the W loop). Told --ask-on-close, it puts a question before it closes, as PuTTY asks "Are you
// sure you want to close this session?": a WM_CLOSE is logged, then left unanswered for a while
// in a modal wait that goes on handling the thread's messages, and then the frame closes.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
// CommandLineToArgvW
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

enum class Show { Normal, Maximized, Minimized, Hidden };
enum class Stall { None, Destroy, Close, AnySent };

struct View {
  std::string cls;
  bool nested = false;
  HWND hwnd = nullptr;
  std::string text;    // code page 949 bytes, as an ANSI view receives them
  std::wstring wtext;  // UTF-16 units, as a Unicode view receives them
};

struct Options {
  std::string frameClass = "Van Dyke Technologies - CRT";
  std::string title;
  Show show = Show::Normal;
  RECT rect = {200, 150, 680, 390};  // left, top, right, bottom
  std::string logPath;
  std::string handlesPath;
  Stall stall = Stall::None;
  DWORD stallMs = INFINITE;
  bool exitOnClose = false;
  int extraFrames = 0;
  bool logExtraFrames = false;
  bool logTicks = false;
  long freezeAfter = -1;      // key and character messages taken before the thread stops; -1: never
  bool unicode = false;       // views of the Unicode view class are Unicode windows
  bool unicodeFrame = false;  // the frames' class is a Unicode one
  DWORD askOnCloseMs = 0;     // how long the question before closing stays open; 0: none
  int titleUtf8Arg = 0;       // the argument holding --title-utf8's text; 0 for none
};

Options g_opt;
std::vector<View> g_views;
HWND g_frame = nullptr;
HWND g_pane = nullptr;
HANDLE g_log = INVALID_HANDLE_VALUE;
HFONT g_font = nullptr;
bool g_destroyingSelf = false;
long g_keysAndCharsTaken = 0;
bool g_freezeNow = false;
bool g_asking = false;
// What a frame without views has received, as a view keeps it.
std::string g_frameText;
std::wstring g_frameWText;

// The extra frames and their views, by the names they log under when told to ("f1", "f1v0").
struct Named {
  HWND hwnd;
  std::string name;
};
std::vector<Named> g_extraWindows;

const char kPaneClass[] = "StandinPane";
// The view class of the terminal's Unicode builds.
const char kUnicodeViewClass[] = "AfxFrameOrView80u";
// "굴림" (Gulim); the rig maps it to a Hangul font.
const char kFontFace[] = "\xB1\xBC\xB8\xB2";

void Fail(const char* what) {
  char text[256];
  snprintf(text, sizeof text, "standin-terminal: %s (error %lu)\n", what, GetLastError());
  OutputDebugStringA(text);
  fputs(text, stderr);
  ExitProcess(2);
}

const char* MessageName(UINT msg) {
  switch (msg) {
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_CLOSE: return "WM_CLOSE";
    default: return nullptr;
  }
}

// One line per message, written straight through so that a reader sees it at once.
void Log(const char* who, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_log == INVALID_HANDLE_VALUE) return;
  char line[112];
  int n = snprintf(line, sizeof line, "%s %s %08lX %08lX", who, MessageName(msg),
                   static_cast<unsigned long>(wp), static_cast<unsigned long>(lp));
  if (g_opt.logTicks) n += snprintf(line + n, sizeof line - n, " %lu", GetTickCount());
  n += snprintf(line + n, sizeof line - n, "\n");
  DWORD written = 0;
  WriteFile(g_log, line, static_cast<DWORD>(n), &written, nullptr);
}

void StallIfTold(UINT msg) {
  if (!InSendMessage()) return;
  bool stall = g_opt.stall == Stall::AnySent ||
               (g_opt.stall == Stall::Destroy && msg == WM_DESTROY) ||
               (g_opt.stall == Stall::Close && msg == WM_CLOSE);
  if (stall) Sleep(g_opt.stallMs);
}

// A terminal that stops taking its messages, posted ones too, part way through a stream of them.
// The loop does the waiting, once the handler has returned: the thread is busy, not stuck in a
// message.
void FreezeIfTold() {
  if (g_opt.freezeAfter >= 0 && ++g_keysAndCharsTaken == g_opt.freezeAfter) g_freezeNow = true;
}

std::string ClassName(HWND hwnd) {
  char name[256] = {};
  int n = GetClassNameA(hwnd, name, sizeof name);
  return std::string(name, n > 0 ? n : 0);
}

const char* ExtraName(HWND hwnd) {
  for (const Named& n : g_extraWindows)
    if (n.hwnd == hwnd) return n.name.c_str();
  return nullptr;
}

bool IsKeyOrChar(UINT msg) { return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR; }

View* ViewOf(HWND hwnd) {
  for (View& v : g_views)
    if (v.hwnd == hwnd) return &v;
  return nullptr;
}

std::string ViewTag(const View& v) { return "v" + std::to_string(&v - g_views.data()); }

bool IsUnicodeClass(const std::string& cls) { return g_opt.unicode && cls == kUnicodeViewClass; }

// The thread takes its messages as a Unicode program once one of its windows is Unicode.
bool UnicodeLoop() { return g_opt.unicode || g_opt.unicodeFrame; }

bool TakeMessage(MSG* msg, bool wait) {
  if (wait)
    return (UnicodeLoop() ? GetMessageW(msg, nullptr, 0, 0) : GetMessageA(msg, nullptr, 0, 0)) > 0;
  return UnicodeLoop() ? PeekMessageW(msg, nullptr, 0, 0, PM_REMOVE)
                       : PeekMessageA(msg, nullptr, 0, 0, PM_REMOVE);
}

void Dispatch(const MSG& msg) {
  if (UnicodeLoop())
    DispatchMessageW(&msg);
  else
    DispatchMessageA(&msg);
}

// What a terminal would show: printable characters, a new line for Enter, Backspace taking one
// back; bytes in an ANSI view, UTF-16 units in a Unicode one.
template <class Text>
bool Append(Text& text, UINT msg, WPARAM wp) {
  using Unit = typename Text::value_type;
  if (msg == WM_CHAR) {
    if (wp == '\r')
      text += Unit('\n');
    else if (wp == '\b') {
      if (!text.empty()) text.pop_back();
    } else if (wp >= 0x20 || wp == '\t' || wp == '\n')
      text += static_cast<Unit>(wp);
  } else if (msg == WM_KEYDOWN && wp == VK_RETURN) {
    text += Unit('\n');
  } else {
    return false;
  }
  if (text.size() > 4000) text.erase(0, text.size() - 4000);
  return true;
}

void Receive(View& v, UINT msg, WPARAM wp) {
  bool changed = IsWindowUnicode(v.hwnd) ? Append(v.wtext, msg, wp) : Append(v.text, msg, wp);
  if (changed) InvalidateRect(v.hwnd, nullptr, TRUE);
}

void ReceiveInFrame(HWND hwnd, UINT msg, WPARAM wp) {
  bool changed =
      IsWindowUnicode(hwnd) ? Append(g_frameWText, msg, wp) : Append(g_frameText, msg, wp);
  if (changed) InvalidateRect(hwnd, nullptr, TRUE);
}

// A receiver's name and class on top, what it received below.
void PaintReceiver(HWND hwnd, const std::string& head, const std::string& text,
                   const std::wstring& wtext) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old = SelectObject(dc, g_font ? g_font : GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc, RGB(255, 200, 0));
  DrawTextA(dc, head.c_str(), -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  r.top += 18;
  SetTextColor(dc, RGB(200, 255, 200));
  const UINT format = DT_NOPREFIX | DT_WORDBREAK | DT_EXPANDTABS | DT_BOTTOM;
  if (IsWindowUnicode(hwnd))
    DrawTextW(dc, wtext.c_str(), -1, &r, format);
  else
    DrawTextA(dc, text.c_str(), -1, &r, format);
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK ViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  View* v = ViewOf(hwnd);
  if (v && IsKeyOrChar(msg)) {
    Log(ViewTag(*v).c_str(), msg, wp, lp);
    StallIfTold(msg);
    Receive(*v, msg, wp);
    FreezeIfTold();
    return 0;
  }
  if (const char* extra = ExtraName(hwnd); extra && IsKeyOrChar(msg)) {
    Log(extra, msg, wp, lp);
    StallIfTold(msg);
    FreezeIfTold();
    return 0;
  }
  if (msg == WM_PAINT && v) {
    PaintReceiver(hwnd, ViewTag(*v) + " " + v->cls, v->text, v->wtext);
    return 0;
  }
  if (InSendMessage() && msg != WM_PAINT) StallIfTold(msg);
  return IsWindowUnicode(hwnd) ? DefWindowProcW(hwnd, msg, wp, lp)
                               : DefWindowProcA(hwnd, msg, wp, lp);
}

// Views side by side across the frame's client area; the nested one fills the pane.
void Layout() {
  RECT r;
  GetClientRect(g_frame, &r);
  int direct = 0;
  for (const View& v : g_views) direct += v.nested ? 0 : 1;
  int slots = direct + (g_pane ? 1 : 0);
  if (slots == 0) return;
  int w = (r.right - r.left) / slots, x = 0;
  for (const View& v : g_views) {
    if (v.nested) continue;
    MoveWindow(v.hwnd, x + 1, 1, w - 2, r.bottom - 2, TRUE);
    x += w;
  }
  if (g_pane) {
    MoveWindow(g_pane, x + 1, 1, w - 2, r.bottom - 2, TRUE);
    for (const View& v : g_views)
      if (v.nested) MoveWindow(v.hwnd, 4, 4, w - 10, r.bottom - 10, TRUE);
  }
}

// The question before closing, left unanswered for its time: a modal wait, as a message box's,
// in which the thread goes on taking its messages, sent and posted ones alike. The wait wakes for
// messages already waiting too (MWMO_INPUTAVAILABLE): one posted while the close was being
// handled would otherwise wait out the whole question.
void AskBeforeClosing() {
  g_asking = true;
  const DWORD start = GetTickCount();
  for (DWORD waited = 0; waited < g_opt.askOnCloseMs; waited = GetTickCount() - start) {
    MsgWaitForMultipleObjectsEx(0, nullptr, g_opt.askOnCloseMs - waited, QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    MSG msg;
    while (TakeMessage(&msg, false)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        g_asking = false;
        return;
      }
      Dispatch(msg);
    }
  }
  g_asking = false;
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const char* extra = ExtraName(hwnd);
  const char* who = extra ? extra : "frame";
  switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      Log(who, msg, wp, lp);
      if (!extra && g_views.empty()) ReceiveInFrame(hwnd, msg, wp);
      return 0;
    case WM_PAINT:
      if (extra || !g_views.empty()) break;
      PaintReceiver(hwnd, "frame " + g_opt.frameClass, g_frameText, g_frameWText);
      return 0;
    case WM_SIZE:
      if (!extra) Layout();
      return 0;
    case WM_CLOSE:
      Log(who, msg, wp, lp);
      StallIfTold(msg);
      // A close asked for while the question is open changes nothing.
      if (g_asking) return 0;
      if (g_opt.askOnCloseMs > 0) AskBeforeClosing();
      if (g_opt.exitOnClose || g_opt.askOnCloseMs > 0) {
        g_destroyingSelf = true;
        DestroyWindow(hwnd);
      }
      return 0;
    case WM_DESTROY:
      if (g_destroyingSelf) {
        PostQuitMessage(0);
        return 0;
      }
      Log(who, msg, wp, lp);
      StallIfTold(msg);
      return 0;
    default: break;
  }
  if (InSendMessage()) StallIfTold(msg);
  return IsWindowUnicode(hwnd) ? DefWindowProcW(hwnd, msg, wp, lp)
                               : DefWindowProcA(hwnd, msg, wp, lp);
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

void Register(const char* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  if (!RegisterClassA(&wc)) Fail("RegisterClassA");
}

// A class of a Unicode program: its windows get what they receive as UTF-16 units.
void RegisterUnicode(const std::string& cls, WNDPROC proc, HBRUSH background) {
  std::wstring name = Wide(cls);
  WNDCLASSW wc = {};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name.c_str();
  if (!RegisterClassW(&wc)) Fail("RegisterClassW");
}

// A view class: Unicode when told so, otherwise ANSI.
void RegisterView(const std::string& cls) {
  HINSTANCE inst = GetModuleHandleA(nullptr);
  WNDCLASSA existing;
  if (GetClassInfoA(inst, cls.c_str(), &existing)) return;
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  if (IsUnicodeClass(cls))
    RegisterUnicode(cls, ViewProc, black);
  else
    Register(cls.c_str(), ViewProc, black);
}

void RegisterFrame() {
  auto background = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  if (g_opt.unicodeFrame)
    RegisterUnicode(g_opt.frameClass, FrameProc, background);
  else
    Register(g_opt.frameClass.c_str(), FrameProc, background);
}

HWND CreateView(const std::string& cls, HWND parent) {
  HINSTANCE inst = GetModuleHandleA(nullptr);
  if (IsUnicodeClass(cls))
    return CreateWindowExW(0, Wide(cls).c_str(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                           nullptr, inst, nullptr);
  return CreateWindowExA(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                         inst, nullptr);
}

bool ParseRect(const char* s, RECT* r) {
  long x, y, w, h;
  if (sscanf(s, "%ld,%ld,%ld,%ld", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0) return false;
  *r = {x, y, x + w, y + h};
  return true;
}

void Usage(const char* bad) {
  char text[512];
  snprintf(text, sizeof text, "standin-terminal: bad argument '%s'; see README.md\n", bad);
  fputs(text, stderr);
  ExitProcess(64);
}

void ParseArgs(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    auto value = [&]() -> std::string {
      if (!next) Usage(a.c_str());
      ++i;
      return next;
    };
    if (a == "--class")
      g_opt.frameClass = value();
    else if (a == "--title")
      g_opt.title = value();
    else if (a == "--title-utf8") {
      value();
      g_opt.titleUtf8Arg = i;
    } else if (a == "--view")
      g_views.push_back({value(), false, nullptr, {}, {}});
    else if (a == "--nested")
      g_views.push_back({value(), true, nullptr, {}, {}});
    else if (a == "--log")
      g_opt.logPath = value();
    else if (a == "--handles")
      g_opt.handlesPath = value();
    else if (a == "--exit-on-close")
      g_opt.exitOnClose = true;
    else if (a == "--log-extra-frames")
      g_opt.logExtraFrames = true;
    else if (a == "--log-ticks")
      g_opt.logTicks = true;
    else if (a == "--unicode")
      g_opt.unicode = true;
    else if (a == "--unicode-frame")
      g_opt.unicodeFrame = true;
    else if (a == "--ask-on-close") {
      char* end = nullptr;
      std::string n = value();
      g_opt.askOnCloseMs = static_cast<DWORD>(strtoul(n.c_str(), &end, 10));
      if (*end != '\0' || g_opt.askOnCloseMs == 0) Usage(n.c_str());
    } else if (a == "--freeze-after") {
      char* end = nullptr;
      std::string n = value();
      g_opt.freezeAfter = strtol(n.c_str(), &end, 10);
      if (*end != '\0' || g_opt.freezeAfter < 1) Usage(n.c_str());
    } else if (a == "--extra-frames")
      g_opt.extraFrames = atoi(value().c_str());
    else if (a == "--pos") {
      if (!ParseRect(value().c_str(), &g_opt.rect)) Usage(next);
    } else if (a == "--show") {
      std::string s = value();
      if (s == "normal")
        g_opt.show = Show::Normal;
      else if (s == "max")
        g_opt.show = Show::Maximized;
      else if (s == "min")
        g_opt.show = Show::Minimized;
      else if (s == "hidden")
        g_opt.show = Show::Hidden;
      else
        Usage(s.c_str());
    } else if (a == "--stall") {
      std::string s = value();
      if (s == "destroy")
        g_opt.stall = Stall::Destroy;
      else if (s == "close")
        g_opt.stall = Stall::Close;
      else if (s == "sent")
        g_opt.stall = Stall::AnySent;
      else
        Usage(s.c_str());
    } else if (a == "--stall-ms") {
      g_opt.stallMs = static_cast<DWORD>(strtoul(value().c_str(), nullptr, 10));
    } else {
      Usage(a.c_str());
    }
  }
  if (g_opt.title.empty()) g_opt.title = "stand-in: " + g_opt.frameClass;
}

// --title-utf8's text in UTF-16: the argument whole, from the wide command line, its %XX bytes of
// UTF-8 decoded, so that a starter whose command line is ANSI can give any character.
std::wstring TitleUtf16() {
  int n = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!args || g_opt.titleUtf8Arg >= n) Fail("CommandLineToArgvW");
  std::wstring arg = args[g_opt.titleUtf8Arg];
  LocalFree(args);
  std::string utf8(arg.size() * 3 + 1, '\0');
  utf8.resize(WideCharToMultiByte(CP_UTF8, 0, arg.c_str(), static_cast<int>(arg.size()), &utf8[0],
                                  static_cast<int>(utf8.size()), nullptr, nullptr));
  std::string bytes;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned hex = 0;
    if (utf8[i] == '%' && i + 2 < utf8.size() && sscanf(utf8.c_str() + i + 1, "%2x", &hex) == 1) {
      bytes += static_cast<char>(hex);
      i += 2;
    } else {
      bytes += utf8[i];
    }
  }
  std::wstring title(bytes.size() + 1, L'\0');
  title.resize(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                   &title[0], static_cast<int>(title.size())));
  return title;
}

void CreateWindows() {
  HINSTANCE inst = GetModuleHandleA(nullptr);
  const RECT& r = g_opt.rect;
  if (g_opt.titleUtf8Arg != 0) {
    // A Unicode frame, as a Unicode terminal's: its caption set with SetWindowTextW, whole.
    std::wstring cls = Wide(g_opt.frameClass);
    RegisterUnicode(g_opt.frameClass, FrameProc, reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
    g_frame = CreateWindowExW(0, cls.c_str(), L"", WS_OVERLAPPEDWINDOW, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, nullptr, nullptr, inst, nullptr);
    if (!g_frame || !SetWindowTextW(g_frame, TitleUtf16().c_str())) Fail("CreateWindowExW (frame)");
  } else {
    RegisterFrame();
    g_frame = CreateWindowExA(0, g_opt.frameClass.c_str(), g_opt.title.c_str(), WS_OVERLAPPEDWINDOW,
                              r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                              inst, nullptr);
    if (!g_frame) Fail("CreateWindowExA (frame)");
  }
  for (const View& v : g_views) RegisterView(v.cls);
  for (View& v : g_views) {
    if (!v.nested) continue;
    if (!g_pane) {
      Register(kPaneClass, DefWindowProcA, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
      g_pane = CreateWindowExA(0, kPaneClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, g_frame,
                               nullptr, inst, nullptr);
      if (!g_pane) Fail("CreateWindowExA (pane)");
    }
  }
  for (View& v : g_views) {
    v.hwnd = CreateView(v.cls, v.nested ? g_pane : g_frame);
    if (!v.hwnd) Fail("CreateWindowEx (view)");
  }
  // The children's z-order is the order given: each goes to the bottom in turn.
  for (const View& v : g_views)
    SetWindowPos(v.hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (g_pane)
    SetWindowPos(g_pane, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Layout();
}

void ShowFrame() {
  // Never take the activation from the program under test, except that maximising always does.
  switch (g_opt.show) {
    case Show::Normal: ShowWindow(g_frame, SW_SHOWNOACTIVATE); break;
    case Show::Maximized: ShowWindow(g_frame, SW_SHOWMAXIMIZED); break;
    case Show::Minimized: ShowWindow(g_frame, SW_SHOWMINNOACTIVE); break;
    case Show::Hidden: break;
  }
  UpdateWindow(g_frame);
}

// Frames beyond the first, of the same class, each with one view of the first view's class,
// shown like the first; they show no text, and log only when told to. They make crowded desktops
// for the benchmarks in one process, and several terminals on one thread for the tests.
void CreateExtraFrames() {
  HINSTANCE inst = GetModuleHandleA(nullptr);
  const RECT& r = g_opt.rect;
  for (int i = 0; i < g_opt.extraFrames; ++i) {
    HWND frame = CreateWindowExA(0, g_opt.frameClass.c_str(), g_opt.title.c_str(),
                                 WS_OVERLAPPEDWINDOW, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, nullptr, nullptr, inst, nullptr);
    if (!frame) Fail("CreateWindowExA (extra frame)");
    std::string name = "f" + std::to_string(i + 1);
    if (g_opt.logExtraFrames) g_extraWindows.push_back({frame, name});
    if (!g_views.empty()) {
      HWND view = CreateView(g_views[0].cls, frame);
      if (!view) Fail("CreateWindowEx (extra view)");
      if (g_opt.logExtraFrames) g_extraWindows.push_back({view, name + "v0"});
    }
    if (g_opt.show == Show::Normal) ShowWindow(frame, SW_SHOWNOACTIVATE);
    if (g_opt.show == Show::Minimized) ShowWindow(frame, SW_SHOWMINNOACTIVE);
  }
}

// The handles, written once the windows are shown: a test waits for this file to know the
// stand-in is ready. Written under another name and renamed, so that it is never read half-done.
void WriteHandles() {
  if (g_opt.handlesPath.empty()) return;
  std::string text = "pid " + std::to_string(GetCurrentProcessId()) + "\n";
  char line[160];
  snprintf(line, sizeof line, "frame %08lX %s\n",
           static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(g_frame)),
           g_opt.frameClass.c_str());
  text += line;
  for (const View& v : g_views) {
    snprintf(line, sizeof line, "%s %08lX %s\n", ViewTag(v).c_str(),
             static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(v.hwnd)), v.cls.c_str());
    text += line;
  }
  for (const Named& n : g_extraWindows) {
    snprintf(line, sizeof line, "%s %08lX %s\n", n.name.c_str(),
             static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(n.hwnd)),
             ClassName(n.hwnd).c_str());
    text += line;
  }
  std::string tmp = g_opt.handlesPath + ".tmp";
  HANDLE f = CreateFileA(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) Fail("CreateFileA (handles)");
  DWORD written = 0;
  WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(f);
  if (!MoveFileExA(tmp.c_str(), g_opt.handlesPath.c_str(), MOVEFILE_REPLACE_EXISTING))
    Fail("MoveFileExA (handles)");
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ParseArgs(__argc, __argv);
  if (!g_opt.logPath.empty()) {
    g_log = CreateFileA(g_opt.logPath.c_str(), FILE_APPEND_DATA,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (g_log == INVALID_HANDLE_VALUE) Fail("CreateFileA (log)");
  }
  g_font =
      CreateFontA(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, HANGUL_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, kFontFace);
  CreateWindows();
  ShowFrame();
  CreateExtraFrames();
  WriteHandles();
  MSG msg;
  while (TakeMessage(&msg, true)) {
    Dispatch(msg);
    if (g_freezeNow) {
      g_freezeNow = false;
      Sleep(g_opt.stallMs);
    }
  }
  return 0;
}
