// The paste: the clipboard's text relayed to every terminal as characters,
// the clipboard's failures, and queues that fill up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "terminals/terminal_classes.h"
#include "typing/keys.h"

namespace {

// The texts the user reads, in code page 949.
// 클립보드 열기 실패
const std::string kOpenFailed =
    "\xC5\xAC\xB8\xB3\xBA\xB8\xB5\xE5 \xBF\xAD\xB1\xE2 \xBD\xC7\xC6\xD0";

bool IsLead(char c) {
  BYTE b = static_cast<BYTE>(c);
  return b >= 0x81 && b <= 0xFE;
}

// The text's characters of code page 949, each one or two bytes.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = IsLead(text[i]) && i + 1 < text.size() ? 2 : 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// The first `count` characters of the text.
std::string Prefix(const std::string& text, std::size_t count) {
  std::string out;
  std::vector<std::string> chars = Characters(text);
  for (std::size_t i = 0; i < count && i < chars.size(); ++i) out += chars[i];
  return out;
}

class PasteTest : public AppFixture {
protected:
  // n new terminals found by a search; the typing box holds a text of its
  // own, the focus is on "&Paste" as after a click, and the log is empty.
  void Targets(int n) {
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(n));
    sys.SetDlgItemTextA(Dialog(), IDC_INPUT, "keep");
    sys.SetFocus(Item(IDC_PASTE));
    desktop.ClearEvents();
  }

  void ExpectNothingHeld() {
    EXPECT_FALSE(desktop.ClipboardOpen());
    EXPECT_EQ(desktop.GlobalLocks(), 0);
    EXPECT_EQ(desktop.LocalBlocks(), 0u);
    EXPECT_EQ(desktop.OpenThreadHandles(), 0);
    EXPECT_EQ(desktop.WindowText(Item(IDC_INPUT)), "keep");
  }
};

// The clipboard opened, copied and closed before anything is posted; then each
// character to every view in list order as its UTF-16 units, both units of a
// surrogate pair to one view before the next; the focus to the typing box. An
// ANSI view gets each character as the bytes of code page 949, as the system
// converts it, a Unicode view as its units.
TEST_F(PasteTest, TextGoesOutCharacterByCharacterToEveryView) {
  enum Put { kText, kBlock, kUnicodeText, kUnicodeBlock };
  struct Case {
    const char* name;
    Put put;
    std::string block;  // code page 949 for kText and kBlock, else UTF-16LE bytes
    int views;
    std::u16string units;  // what every view is posted, in order
    std::string ansi;      // what an ANSI view then reads
  } cases[] = {
      {"letters", kText, "ab", 3, u"ab", "ab"},
      {"line end and tab", kText, "l\r\n\tx", 2, u"l\r\n\tx", "l\r\n\tx"},
      {"double-byte", kText, "\xC7\xD1\xB1\xDB\x61", 3, u"\uD55C\uAE00a", "\xC7\xD1\xB1\xDB\x61"},
      {"one view", kText, "\xC7\xD1\x62", 1, u"\uD55Cb", "\xC7\xD1\x62"},
      {"up to the first zero", kBlock, std::string("ab\0cd\0", 6), 2, u"ab", "ab"},
      {"block without a zero", kBlock, "abc", 2, u"abc", "abc"},
      {"characters the code page lacks", kUnicodeText, "", 2, u"\u00E9\u2713\U0001F600\u00F1a",
       "e???na"},
      {"Unicode up to the first zero unit", kUnicodeBlock, std::string("a\0\0\0b\0", 6), 2, u"a",
       "a"},
      {"Unicode block without a zero unit", kUnicodeBlock, std::string("\x5C\xD5z\0", 4), 2,
       u"\uD55Cz", "\xC7\xD1z"},
      // Half a unit at the block's end is no unit.
      {"odd-sized Unicode block", kUnicodeBlock, std::string("a\0b", 3), 2, u"a", "a"},
      {"empty text", kText, "", 3, u"", ""},
      {"empty Unicode block", kUnicodeBlock, "", 2, u"", ""},
      {"no targets", kText, "ab", 0, u"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Targets(c.views);
    switch (c.put) {
      case kText: desktop.SetClipboardText(c.block); break;
      case kBlock: desktop.SetClipboardBlock(c.block); break;
      case kUnicodeText: desktop.SetClipboardUnicodeText(c.units); break;
      case kUnicodeBlock: desktop.SetClipboardUnicodeBlock(c.block); break;
    }

    Click(IDC_PASTE);

    Events expected = {SimEvent::OpenClipboard(Dialog()), SimEvent::CloseClipboard()};
    for (std::size_t i = 0; i < c.units.size(); ++i) {
      // A surrogate pair: both units to one view, then to the next.
      std::size_t n = c.units[i] >= 0xD800 && c.units[i] <= 0xDBFF ? 2 : 1;
      for (HWND v : views)
        for (std::size_t k = i; k < i + n; ++k)
          expected.push_back(SimEvent::PostW(v, WM_CHAR, c.units[k], kPress));
      i += n - 1;
    }
    expected.push_back(SimEvent::SetFocus(Item(IDC_INPUT)));
    EXPECT_EQ(desktop.Events(), expected);
    // The posts go out from a thread of the paste's own, none from the dialog's.
    EXPECT_EQ(desktop.PostsBy(SimDesktop::kOurThread), 0u);
    desktop.DrainAll();
    for (HWND v : views) EXPECT_EQ(desktop.Received(v), CharsOf(c.ansi));
    ExpectNothingHeld();
  }
}

// With no thread to be had for the posts, the dialog's thread posts the text
// itself, whole and in the same order.
TEST_F(PasteTest, WithoutAThreadOfItsOwnTheTextStillGoesOutWhole) {
  Targets(2);
  desktop.SetClipboardText("ab\r\n\xC7\xD1");
  desktop.FailCreateThread(true);

  Click(IDC_PASTE);

  Events expected = {SimEvent::OpenClipboard(Dialog()), SimEvent::CloseClipboard()};
  for (char16_t unit : std::u16string(u"ab\r\n\uD55C"))
    for (HWND v : views) expected.push_back(SimEvent::PostW(v, WM_CHAR, unit, kPress));
  expected.push_back(SimEvent::SetFocus(Item(IDC_INPUT)));
  EXPECT_EQ(desktop.Events(), expected);
  EXPECT_EQ(desktop.PostsBy(SimDesktop::kOurThread), 10u);
  EXPECT_EQ(desktop.MessageBoxes(), Events());
  ExpectNothingHeld();
}

// Views of both kinds in one paste, on one thread and on threads of their
// own: each character to every view in list order, whatever its kind; an ANSI
// view reads code page 949 bytes, a Unicode view the units.
TEST_F(PasteTest, AnsiAndUnicodeViewsGetTheSameTextInOneOrder) {
  Targets(0);
  DWORD shared = desktop.NewThread();
  HWND frames[] = {desktop.AddWindow(SimDesktop::kCrtFrame, "", shared),
                   desktop.AddWindow(SimDesktop::kCrtFrame, "", shared)};
  HWND u0 = desktop.AddChild(frames[0], SimDesktop::kView80u);
  HWND a0 = desktop.AddChild(frames[1], SimDesktop::kView42);
  HWND a1 = desktop.AddTerminal(SimDesktop::kCrtFrame, {SimDesktop::kView42}).view();
  HWND u1 = desktop.AddTerminal(SimDesktop::kCrtFrame, {SimDesktop::kView80u}).view();
  ASSERT_EQ(Find(), FoundReport(4));
  desktop.ClearEvents();
  const std::u16string text = u"\uD55Ca\U0001F600\u00E9";  // 한a😀é
  desktop.SetClipboardUnicodeText(text);

  Click(IDC_PASTE);

  std::vector<SimEvent> posts = desktop.Events({SimEvent::kPost});
  std::vector<HWND> order = {u0, a0, a1, u1};
  Events expected;
  for (const std::u16string& ch : {std::u16string(u"\uD55C"), std::u16string(u"a"),
                                   std::u16string(u"\U0001F600"), std::u16string(u"\u00E9")})
    for (HWND v : order)
      for (char16_t unit : ch) expected.push_back(SimEvent::PostW(v, WM_CHAR, unit, kPress));
  EXPECT_EQ(posts, expected);
  desktop.DrainAll();
  Messages units;
  for (char16_t unit : text) units.push_back({WM_CHAR, unit, kPress});
  for (HWND v : {u0, u1}) EXPECT_EQ(desktop.Received(v), units);
  for (HWND v : {a0, a1})
    EXPECT_EQ(desktop.Received(v), CharsOf("\xC7\xD1"
                                           "a??e"));
  ExpectNothingHeld();
}

// An ANSI program's CF_TEXT with a broken double-byte character, a lead byte
// at its end or before a byte that is no trail byte: the CF_UNICODETEXT that
// the system makes of it has one "?" for the lead byte and the byte after it,
// a CR say. The paste converts CF_TEXT itself: the lead byte goes nowhere and
// the byte after it arrives. Every terminal gets the same, no lead byte is
// left held, and what the user types next arrives as typed.
TEST_F(PasteTest, ABrokenDoubleByteCharacterGarblesNoTerminal) {
  struct Case {
    const char* name;
    std::string block;
    bool zeroAdded;
    std::u16string system;  // the system's CF_UNICODETEXT
    std::string relayed;    // then 'z', typed
  } cases[] = {
      {"lead byte at the end", "ab\xC7", true, u"ab?", "ab"},
      {"lead byte at the end of a block without a zero", "ab\xC7", false, u"ab?", "ab"},
      {"before a line end", "\xC7\r\na", true, u"?\na", "\r\na"},
      {"before a digit", "a\xC7\x31", true, u"a?", "a1"},
      // 피, then D1 61
      {"after a double-byte character", "\xC7\xC7\xD1\x61", true, u"\uD53C?", "\xC7\xC7\x61"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Targets(3);
    if (c.zeroAdded)
      desktop.SetClipboardText(c.block);
    else
      desktop.SetClipboardBlock(c.block);
    ASSERT_TRUE(sys.OpenClipboard(nullptr));
    HANDLE made = sys.GetClipboardData(CF_UNICODETEXT);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(sys.GlobalLock(made))), c.system);
    sys.GlobalUnlock(made);
    sys.CloseClipboard();

    Click(IDC_PASTE);
    ExpectNothingHeld();
    EXPECT_EQ(desktop.MessageBoxes(), Events());
    MSG typed = {};
    typed.hwnd = Item(IDC_INPUT);
    typed.message = WM_CHAR;
    typed.wParam = 'z';
    typed.lParam = 0x002C0001;
    dlg->PreTranslateMessage(&typed);
    desktop.DrainAll();
    for (HWND v : views) EXPECT_EQ(desktop.Received(v), CharsOf(c.relayed + "z"));
    EXPECT_EQ(desktop.HeldLeadByte(), 0);
  }
}

// Which form of the text is read: the CF_UNICODETEXT a Unicode program puts,
// or, when the program put CF_TEXT first and CF_UNICODETEXT is no more than
// what the system makes of it, CF_TEXT; a richer CF_UNICODETEXT put beside
// it wins.
TEST_F(PasteTest, TheTextIsReadInTheFormItsProgramPutIt) {
  Targets(2);
  desktop.SetUnicode(views[1]);
  struct Case {
    const char* name;
    std::function<void()> put;
    std::u16string units;  // what every view is posted
  } cases[] = {
      {"CF_TEXT only", [&] { desktop.SetClipboardText("\xC7\xD1\r\n"); }, u"\uD55C\r\n"},
      {"CF_UNICODETEXT only", [&] { desktop.SetClipboardUnicodeText(u"\u2713\uD55C"); },
       u"\u2713\uD55C"},
      {"CF_TEXT first, the same text beside it",
       [&] { desktop.SetClipboardTextAndUnicode("\xC7\xD1", u"\uD55C"); }, u"\uD55C"},
      {"CF_TEXT first, a richer text beside it",
       [&] { desktop.SetClipboardTextAndUnicode("a?", u"a\u2713"); }, u"a\u2713"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (HWND v : views) desktop.Drain(desktop.ThreadOf(v));
    desktop.ClearEvents();
    c.put();
    Click(IDC_PASTE);
    Events expected;
    for (char16_t unit : c.units)
      for (HWND v : views) expected.push_back(SimEvent::PostW(v, WM_CHAR, unit, kPress));
    EXPECT_EQ(desktop.Events({SimEvent::kPost}), expected);
    ExpectNothingHeld();
  }
}

// A post that fails for any reason but a full queue gives the view up for the
// rest of the paste at once: it keeps the text's beginning, never the text
// with a character missing in its middle, and the box counts it. The views
// before and after it get everything.
TEST_F(PasteTest, APostThatFailsGivesTheViewUpForTheRestOfThePaste) {
  const std::string text =
      "ab\xC7\xD1"
      "cd";  // ab한cd
  struct Case {
    const char* name;
    std::size_t postsTaken;  // by the view before its post fails
    std::string kept;
  } cases[] = {
      {"at the first character", 0, ""},
      {"after two characters", 2, "ab"},
      // A double-byte character is one post.
      {"at the character after a double-byte one", 3, "ab\xC7\xD1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Targets(3);
    desktop.SetDrainRate(terminals[1].thread, SimDesktop::kDrainAtOnce);
    desktop.FailOnePost(views[1], c.postsTaken, ERROR_NOT_ENOUGH_MEMORY);
    desktop.SetClipboardText(text);
    DWORD start = desktop.Now();

    Click(IDC_PASTE);

    desktop.DrainAll();
    EXPECT_EQ(desktop.Received(views[1]), CharsOf(c.kept));
    for (HWND v : {views[0], views[2]}) EXPECT_EQ(desktop.Received(v), CharsOf(text));
    EXPECT_EQ(desktop.Now(), start);  // nothing waited for
    EXPECT_EQ(desktop.MessageBoxes(),
              (Events{SimEvent::MessageBox(Dialog(), Incomplete(1), "Quorlin", MB_OK)}));
    ExpectNothingHeld();
  }
}

// The box is shown with the clipboard closed, so that other programs can use
// it while the user reads.
TEST_F(PasteTest, ClipboardFailuresAreToldAndPostNothing) {
  Targets(2);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::vector<SimEvent::Kind> order;  // the message box among the clipboard calls
    DWORD openError;
    std::string text;
  } cases[] = {
      {"held by another program",
       [&] { desktop.HoldClipboard(); },
       {SimEvent::kOpenClipboard, SimEvent::kMessageBox},
       ERROR_ACCESS_DENIED,
       kOpenFailed},
      {"no text",
       [&] { desktop.ClearClipboard(); },
       {SimEvent::kOpenClipboard, SimEvent::kCloseClipboard, SimEvent::kMessageBox},
       0,
       kDataFailed},
      {"cannot be locked",
       [&] {
         desktop.SetClipboardText("abc");
         desktop.FailGlobalLock();
       },
       {SimEvent::kOpenClipboard, SimEvent::kCloseClipboard, SimEvent::kMessageBox},
       0,
       kDataFailed},
      {"no memory for the copy",
       [&] {
         desktop.SetClipboardText("abc");
         desktop.FailLocalAlloc();
       },
       {SimEvent::kOpenClipboard, SimEvent::kCloseClipboard, SimEvent::kMessageBox},
       0,
       kDataFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop.SetClipboardText("abc");
    c.arrange();
    desktop.ClearEvents();
    bool openWhileShown = true;  // until the box is shown
    desktop.OnMessageBox([&](const SimEvent&) {
      openWhileShown = desktop.ClipboardOpen();
      return IDOK;
    });

    Click(IDC_PASTE);

    Events expected;
    for (SimEvent::Kind k : c.order) {
      switch (k) {
        case SimEvent::kOpenClipboard:
          expected.push_back(SimEvent::OpenClipboard(Dialog(), c.openError));
          break;
        case SimEvent::kCloseClipboard: expected.push_back(SimEvent::CloseClipboard()); break;
        default: expected.push_back(SimEvent::MessageBox(Dialog(), c.text, "Quorlin", MB_OK));
      }
    }
    // Nothing posted, the focus left where it was.
    EXPECT_EQ(desktop.Events(), expected);
    EXPECT_FALSE(openWhileShown);
    EXPECT_EQ(desktop.Focus(), Item(IDC_PASTE));
    for (HWND v : views) EXPECT_EQ(desktop.Posted(v), Messages());
    ExpectNothingHeld();
    desktop.HoldClipboard(false);
    desktop.FailGlobalLock(false);
    desktop.FailLocalAlloc(false);
  }
}

// "한a글b" repeated: the n-th character alternates between one and two bytes.
std::string Mixed(std::size_t characters) {
  const std::string unit = "\xC7\xD1\x61\xB1\xDB\x62";  // 한a글b
  std::string text;
  for (std::size_t i = 0; i < characters; i += 4) text += unit;
  return Prefix(text, characters);
}

// As many characters as the queues hold: all posted in one burst, no pause.
TEST_F(PasteTest, TextThatFitsTheQueuesGoesOutWithoutAPause) {
  Targets(3);
  for (const SimDesktop::Terminal& t : terminals) desktop.Stall(t.thread);
  std::string text = Mixed(SimDesktop::kDefaultPostQuota);
  desktop.SetClipboardText(text);
  desktop.SetLogPosts(false);

  Click(IDC_PASTE);

  EXPECT_EQ(desktop.Events({SimEvent::kSleep, SimEvent::kMessageBox}), Events());
  for (HWND v : views) EXPECT_EQ(desktop.Posted(v), CharsOf(text));
  ExpectNothingHeld();
}

// A view whose queue is full: the post is tried again after a pause of 1 ms
// until the queue takes it;
// a view that has taken nothing for about 2 s is given up for the rest of the
// paste, and one message box counts it.
TEST_F(PasteTest, AFullQueueIsWaitedForThenGivenUp) {
  constexpr std::size_t kQuota = 4;
  constexpr double kStalled = 0;
  struct Case {
    const char* name;
    double perMs;     // how fast the view's thread takes its messages
    DWORD startTick;  // GetTickCount when the paste begins
    bool givenUp;
  } cases[] = {
      {"stalled", kStalled, 1000000, true},
      {"stalled across the tick count's wrap", kStalled, 0xFFFFFFFFu - 700, true},
      {"one message in 1.5 s", 1 / 1500.0, 1000000, false},
      {"one message in 2.5 s", 1 / 2500.0, 1000000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The view under test between one that takes everything at once and one
    // that takes a message every 100 ms, so that time goes on after a give-up.
    Targets(3);
    HWND view = views[1];
    desktop.SetDrainRate(terminals[0].thread, SimDesktop::kDrainAtOnce);
    desktop.SetDrainRate(terminals[2].thread, 0.01);
    if (c.perMs == kStalled)
      desktop.Stall(terminals[1].thread);
    else
      desktop.SetDrainRate(terminals[1].thread, c.perMs);
    desktop.SetPostQuota(kQuota);
    desktop.SetTickCount(c.startTick);
    std::string text = Mixed(20);
    desktop.SetClipboardText(text);

    Click(IDC_PASTE);

    std::vector<SimEvent> posts;
    for (const SimEvent& e : desktop.Events({SimEvent::kPost}))
      if (e.hwnd == view) posts.push_back(e);
    // The fifth character, "한", does not fit, and goes again after the pause.
    ASSERT_GE(posts.size(), 6u);
    EXPECT_EQ(posts[4], SimEvent::PostW(view, WM_CHAR, 0xD55C, kPress, ERROR_NOT_ENOUGH_QUOTA));
    EXPECT_EQ(posts[5], SimEvent::PostW(view, WM_CHAR, 0xD55C, kPress, ERROR_NOT_ENOUGH_QUOTA));
    for (const SimEvent& s : desktop.Events({SimEvent::kSleep})) EXPECT_EQ(s.value, 1u);

    desktop.Advance(100000);
    if (c.givenUp) {
      EXPECT_EQ(desktop.Posted(view), CharsOf(Prefix(text, kQuota)));
      // Given up once it had waited about 2 s, and not posted to again,
      // although its queue had room before the paste ended.
      DWORD waited = posts.back().time - posts[4].time;
      EXPECT_GE(waited, 1900u);
      EXPECT_LE(waited, 2100u);
      EXPECT_EQ(posts.back().error, static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
      EXPECT_EQ(desktop.MessageBoxes(),
                (Events{SimEvent::MessageBox(Dialog(), Incomplete(1, 0, 0, 1), "Quorlin", MB_OK)}));
    } else {
      EXPECT_EQ(desktop.Posted(view), CharsOf(text));
      EXPECT_EQ(desktop.MessageBoxes(), Events());
    }
    for (HWND v : {views[0], views[2]}) EXPECT_EQ(desktop.Received(v), CharsOf(text));
    EXPECT_EQ(desktop.Events().back(), SimEvent::SetFocus(Item(IDC_INPUT)));
    ExpectNothingHeld();
    desktop.SetPostQuota(SimDesktop::kDefaultPostQuota);
  }
}

// Views of one thread share its queue and its quota. When it takes nothing
// for the bound, every view of that thread is given up together: a stalled
// program costs the bound once, however many windows it has, and the views
// of other threads get the whole text.
TEST_F(PasteTest, AStalledThreadCostsTheBoundOnceForAllItsViews) {
  constexpr std::size_t kQuota = 40;
  struct Case {
    const char* name;
    std::vector<int> threadOfView;  // in search order: 0 stalls, 1 takes everything at once
  } cases[] = {
      {"ten views on one thread", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"two threads, the first stalls", {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
      {"two threads, the second stalls", {1, 1, 1, 1, 1, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const SimDesktop::Terminal& t : terminals) desktop.Destroy(t.frame);
    terminals.clear();
    DWORD threads[] = {desktop.NewThread(), desktop.NewThread()};
    std::vector<HWND> stalled, taking;
    for (int which : c.threadOfView) {
      HWND frame = desktop.AddWindow(SimDesktop::kCrtFrame, "", threads[which]);
      HWND view = desktop.AddChild(frame, SimDesktop::kView42);
      terminals.push_back({frame, {view}, threads[which]});
      (which == 0 ? stalled : taking).push_back(view);
    }
    ASSERT_EQ(Find(), FoundReport(static_cast<int>(c.threadOfView.size())));
    sys.SetDlgItemTextA(Dialog(), IDC_INPUT, "keep");
    desktop.Stall(threads[0]);
    desktop.SetDrainRate(threads[1], SimDesktop::kDrainAtOnce);
    desktop.SetPostQuota(kQuota);
    const std::string text = Mixed(100);
    desktop.SetClipboardText(text);
    desktop.ClearEvents();
    DWORD start = desktop.Now();

    Click(IDC_PASTE);

    DWORD elapsed = desktop.Now() - start;
    EXPECT_GE(elapsed, 2000u);
    EXPECT_LE(elapsed, 2100u);
    // The stalled thread's queue took the first characters for its views in
    // turn; each view keeps a beginning of the text.
    for (HWND v : stalled) {
      std::vector<SimMessage> got = desktop.Queued(v);
      std::string bytes;
      for (const SimMessage& m : got) bytes += static_cast<char>(m.wParam);
      EXPECT_EQ(text.compare(0, bytes.size(), bytes), 0);
    }
    EXPECT_EQ(desktop.QueueLength(threads[0]), kQuota);
    for (HWND v : taking) EXPECT_EQ(desktop.Received(v), CharsOf(text));
    EXPECT_EQ(desktop.MessageBoxes(),
              (Events{SimEvent::MessageBox(Dialog(),
                                           Incomplete(static_cast<int>(stalled.size()), 0, 0,
                                                      static_cast<int>(stalled.size())),
                                           "Quorlin", MB_OK)}));
    ExpectNothingHeld();
    desktop.Stall(threads[0], false);
    desktop.SetPostQuota(SimDesktop::kDefaultPostQuota);
  }
}

// A 1 MiB text to five terminals: one that keeps up only at its own pace, one
// gone since the search, one that refuses our messages, one stalled, one that
// takes everything at once.
TEST_F(PasteTest, AMebibyteReachesEveryTerminalThatCanTakeIt) {
  Targets(5);
  HWND paced = views[0], gone = views[1], refusing = views[2], stalled = views[3], quick = views[4];
  constexpr double kPacedPerMs = 50;
  desktop.SetDrainRate(terminals[0].thread, kPacedPerMs);
  desktop.Destroy(terminals[1].frame);
  desktop.RefuseOurMessages(terminals[2].frame);
  desktop.Stall(terminals[3].thread);
  desktop.SetDrainRate(terminals[4].thread, SimDesktop::kDrainAtOnce);
  const std::string unit = "\xC7\xD1\xB1\xDB\x61\x62\r\n";  // 한글ab, a line end
  std::string text;
  while (text.size() < (1u << 20)) text += unit;
  const std::size_t characters = Characters(text).size();
  desktop.SetClipboardText(text);
  desktop.SetLogPosts(false);
  DWORD start = desktop.Now();

  Click(IDC_PASTE);

  // The paste goes at the paced terminal's speed, plus one wait for the
  // stalled one; the quick one costs nothing.
  DWORD elapsed = desktop.Now() - start;
  EXPECT_GE(elapsed, 2000u);
  EXPECT_LE(elapsed, 2100 + characters / kPacedPerMs);

  desktop.DrainAll();
  EXPECT_EQ(desktop.Received(paced), CharsOf(text));
  EXPECT_EQ(desktop.Received(quick), CharsOf(text));
  EXPECT_EQ(desktop.Queued(stalled), CharsOf(Prefix(text, SimDesktop::kDefaultPostQuota)));
  EXPECT_EQ(desktop.Received(refusing), Messages());
  EXPECT_EQ(desktop.Received(gone), Messages());
  // The stalled and the refusing terminal missed bytes, each for its reason;
  // the gone one was no receiver.
  EXPECT_EQ(desktop.MessageBoxes(),
            (Events{SimEvent::MessageBox(Dialog(), Incomplete(2, 0, 1, 1), "Quorlin", MB_OK)}));
  EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
  ExpectNothingHeld();
}

// ---------------------------------------------------------------------------
// A long paste

// The bar of a long paste: over the bottom edge of the etched frame
// (2, 23)-(229, 82) of the dialog as built, 2 pixels high.
const RECT kBar = {2, 80, 229, 82};

class LongPasteTest : public PasteTest {
protected:
  // The views' threads take one message a millisecond and their queues hold
  // `quota`: once they are full each character waits about 1 ms for them, so
  // that a text of n characters takes n - quota ms, as on a busy desktop.
  void Paced(int views, std::size_t quota) {
    ASSERT_NO_FATAL_FAILURE(Targets(views));
    desktop.SetPostQuota(quota);
    for (const SimDesktop::Terminal& t : terminals) desktop.SetDrainRate(t.thread, 1.0);
    desktop.ClearDrawings();
    start = desktop.Now();
  }

  // What every view holds, whole, once its queue has been taken.
  std::string Holds(HWND view) {
    std::string bytes;
    for (const SimMessage& m : desktop.Posted(view)) {
      EXPECT_EQ(m.msg, static_cast<UINT>(WM_CHAR));
      bytes += static_cast<char>(m.wParam);
    }
    return bytes;
  }

  // How many of the bar's pixels show the highlight after the dialog's paints so far, each
  // drawing reaching only what its paint covers: a fill leaves its brush, the etched frame's
  // edge its own colours over its 2-pixel border. Erasing is left out, so a pixel that a paint
  // does not draw keeps what it showed.
  int HighlightedBarPixels() {
    auto in = [](const RECT& r, LONG x, LONG y) {
      return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    HBRUSH highlight = SimDesktop::SysColorBrush(COLOR_HIGHLIGHT);
    std::vector<bool> lit(static_cast<std::size_t>((kBar.right - kBar.left) * 2), false);
    for (const SimDraw& d : desktop.Drawings(Dialog())) {
      if (!d.painting || (d.kind != SimDraw::kFillRect && d.kind != SimDraw::kDrawEdge)) continue;
      RECT inner = {d.rect.left + 2, d.rect.top + 2, d.rect.right - 2, d.rect.bottom - 2};
      for (LONG y = kBar.top; y < kBar.bottom; ++y)
        for (LONG x = kBar.left; x < kBar.right; ++x) {
          if (!in(d.clip, x, y) || !in(d.rect, x, y)) continue;
          std::size_t at =
              static_cast<std::size_t>((y - kBar.top) * (kBar.right - kBar.left) + (x - kBar.left));
          if (d.kind == SimDraw::kFillRect)
            lit[at] = d.brush == highlight;
          else if (!in(inner, x, y))
            lit[at] = false;
        }
    }
    return static_cast<int>(std::count(lit.begin(), lit.end(), true));
  }

  std::vector<RECT> BarFills() {
    std::vector<RECT> out;
    for (const SimDraw& d : desktop.Drawings(Dialog())) {
      if (d.kind != SimDraw::kFillRect) continue;
      EXPECT_TRUE(d.painting);
      EXPECT_EQ(d.brush, SimDesktop::SysColorBrush(COLOR_HIGHLIGHT));
      out.push_back(d.rect);
    }
    return out;
  }
};

// A paste that is over within 200 ms handles nothing in between: another
// program's send waits for it, and a key typed before it is relayed after the
// text. One that goes on longer answers at 200 ms, and the typed key, which
// would land in the middle of the text, is dropped.
TEST_F(LongPasteTest, OnlyAPastePastAMomentHandlesMessagesInBetween) {
  struct Case {
    const char* name;
    std::size_t characters;  // 10 go at once, each one after them takes 1 ms
    bool longPaste;
  } cases[] = {{"190 ms", 200, false}, {"230 ms", 240, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Paced(2, 10));
    std::string text = Mixed(c.characters);
    desktop.SetClipboardText(text);
    char got[16] = {};
    std::size_t send = desktop.SendFromAnotherProgram(Item(IDC_INPUT), WM_GETTEXT, sizeof got,
                                                      reinterpret_cast<LPARAM>(got), start + 1);
    desktop.TypeChar('q');

    Click(IDC_PASTE);

    DWORD took = desktop.Now() - start;
    EXPECT_EQ(took, c.characters - 10);
    SimAnswer answer = desktop.AnswerTo(send);
    EXPECT_EQ(answer.answered, c.longPaste);
    if (c.longPaste) {
      EXPECT_EQ(answer.answeredAt, start + 200u);
      EXPECT_STREQ(got, "keep");
      EXPECT_FALSE(BarFills().empty());
    } else {
      EXPECT_TRUE(BarFills().empty());
      EXPECT_FALSE(desktop.UpdateRegion(Dialog()).has_value());
      for (const SimEvent& e : desktop.Events())
        EXPECT_TRUE(e.kind == SimEvent::kPost || e.kind == SimEvent::kSleep ||
                    e.kind == SimEvent::kOpenClipboard || e.kind == SimEvent::kCloseClipboard ||
                    e.kind == SimEvent::kSetFocus)
            << e;
    }
    desktop.SetDrainRate(terminals[0].thread, SimDesktop::kDrainAtOnce);
    desktop.SetDrainRate(terminals[1].thread, SimDesktop::kDrainAtOnce);
    RunQueue();
    EXPECT_TRUE(desktop.AnswerTo(send).answered);
    for (HWND v : views) EXPECT_EQ(Holds(v), c.longPaste ? text : text + "q");
    EXPECT_EQ(desktop.WindowText(Item(IDC_INPUT)), c.longPaste ? "keep" : "keepq");
    EXPECT_EQ(desktop.MessageBoxes(), Events());
    EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
    EXPECT_FALSE(desktop.ClipboardOpen());
    EXPECT_EQ(desktop.LocalBlocks(), 0u);
  }
}

// While a long paste goes out, other programs are answered within 50 ms, the
// title's timer goes on, and the bar along the frame's
// bottom grows with the share of the text gone out; once it is over the bar
// is erased, and every view has the whole text.
TEST_F(LongPasteTest, ALongPasteAnswersPaintsAndTicksAsItGoes) {
  ASSERT_NO_FATAL_FAILURE(Paced(3, 10));
  std::string text = Mixed(2010);  // about 2 s
  desktop.SetClipboardText(text);
  struct Asked {
    std::size_t send;
    char text[16];
  };
  std::vector<Asked> texts(18);
  std::vector<std::size_t> counts;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    DWORD at = start + 250 + 97 * static_cast<DWORD>(i);
    texts[i].send = desktop.SendFromAnotherProgram(Item(IDC_INPUT), WM_GETTEXT, 16,
                                                   reinterpret_cast<LPARAM>(texts[i].text), at);
    counts.push_back(
        desktop.SendFromAnotherProgram(Item(IDC_TERMINAL_TYPE), CB_GETCOUNT, 0, 0, at + 13));
  }

  Click(IDC_PASTE);

  DWORD took = desktop.Now() - start;
  EXPECT_EQ(took, 2000u);
  for (const Asked& a : texts) {
    SimAnswer answer = desktop.AnswerTo(a.send);
    ASSERT_TRUE(answer.answered);
    EXPECT_LE(answer.answeredAt - answer.sentAt, 51u);
    EXPECT_STREQ(a.text, "keep");
  }
  for (std::size_t c : counts) {
    SimAnswer answer = desktop.AnswerTo(c);
    ASSERT_TRUE(answer.answered);
    EXPECT_LE(answer.answeredAt - answer.sentAt, 51u);
    EXPECT_EQ(answer.result, 3);  // the built-in terminal types
  }

  // From 200 ms on, one tick of the title every 50 ms.
  int ticks = 0;
  for (const SimDraw& d : desktop.Drawings(Item(IDC_TITLE)))
    if (d.kind == SimDraw::kDrawText) ++ticks;
  EXPECT_NEAR(ticks, (took - 200u) / 50, 1);

  // Painted as it grew, every 50 ms from its first at 200 ms of 2000.
  std::vector<RECT> fills = BarFills();
  EXPECT_NEAR(static_cast<double>(fills.size()), (took - 200u) / 50.0, 1);
  LONG width = kBar.right - kBar.left;
  LONG last = kBar.left;
  for (const RECT& r : fills) {
    EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.bottom}),
              std::vector<LONG>({kBar.left, kBar.top, kBar.bottom}));
    EXPECT_GT(r.right, last);
    last = r.right;
  }
  EXPECT_NEAR(fills.front().right - kBar.left, width / 10, 2);
  EXPECT_GE(last - kBar.left, width * 95 / 100);  // at its last look, 50 ms before the end
  // The bar lies below every control.
  for (int id : {IDC_INPUT, IDC_PASTE, IDC_FIND, IDC_CLOSE_TARGETS, IDC_VISIBLE_ONLY,
                 IDC_ALWAYS_ON_TOP, IDC_HOMEPAGE})
    EXPECT_LE(desktop.WindowRect(Item(id)).bottom, kBar.top) << "control " << id;

  // At its last look the bar showed nearly all of it; the paint after the paste leaves none.
  EXPECT_GE(HighlightedBarPixels(), 2 * width * 95 / 100);
  std::size_t paintedDuringThePaste = BarFills().size();
  RunQueue();
  EXPECT_EQ(BarFills().size(), paintedDuringThePaste);
  EXPECT_EQ(HighlightedBarPixels(), 0);
  EXPECT_FALSE(desktop.UpdateRegion(Dialog()).has_value());

  for (const SimDesktop::Terminal& t : terminals)
    desktop.SetDrainRate(t.thread, SimDesktop::kDrainAtOnce);
  for (HWND v : views) EXPECT_EQ(Holds(v), text);
  EXPECT_EQ(desktop.MessageBoxes(), Events());
  EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
  ExpectNothingHeld();
}

// Escape stops the paste between two characters: nothing is posted after it,
// no view gets the Escape, every view holds the same characters, whole, and
// the box counts the views that did not get the whole text, but for one that
// has gone.
TEST_F(LongPasteTest, EscapeStopsItWithEveryViewHoldingTheSameBeginning) {
  struct Case {
    const char* name;
    bool oneGone;
    int counted;
  } cases[] = {{"three views", false, 3}, {"one of them gone", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Paced(3, 10));
    if (c.oneGone) desktop.Destroy(terminals[1].frame);
    std::string text = Mixed(5000);
    desktop.SetClipboardText(text);
    DWORD stopped = 0;
    pending.clear();
    At(733, [&] {
      stopped = desktop.Now();
      desktop.PressKey(VK_ESCAPE);
    });
    ActMeanwhile();

    Click(IDC_PASTE);
    desktop.OnIdle(nullptr);

    ASSERT_NE(stopped, 0u);
    EXPECT_LE(stopped - start, 733u + 50u);
    EXPECT_EQ(desktop.Now(), stopped);
    for (const SimEvent& e : desktop.Events({SimEvent::kPost})) EXPECT_LE(e.time, stopped);
    for (const SimDesktop::Terminal& t : terminals)
      desktop.SetDrainRate(t.thread, SimDesktop::kDrainAtOnce);
    std::string held = Holds(views[0]);
    EXPECT_GT(held.size(), 700u);
    EXPECT_LT(held.size(), text.size() / 2);
    EXPECT_EQ(held, Prefix(text, Characters(held).size()));
    for (HWND v : views) {
      if (desktop.Exists(v)) {
        EXPECT_EQ(Holds(v), held);
      }
    }
    EXPECT_EQ(desktop.HeldLeadByte(), 0);
    EXPECT_EQ(desktop.MessageBoxes(),
              (Events{SimEvent::MessageBox(Dialog(), Incomplete(c.counted), "Quorlin", MB_OK)}));
    EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
    EXPECT_FALSE(dlg->IsEnded());
    ExpectNothingHeld();

    // Once it is over, Escape is relayed again.
    desktop.PressKey(VK_ESCAPE);
    RunQueue();
    Messages escape = {{WM_KEYDOWN, VK_ESCAPE, kPress},
                       {WM_KEYUP, VK_ESCAPE, keys::kReleaseLParam}};
    for (HWND v : {views[0], views[2]}) {
      Messages got = desktop.Received(v);
      ASSERT_GE(got.size(), 2u);
      EXPECT_EQ(Messages(got.end() - 2, got.end()), escape);
    }
  }
}

// Posts whose cost differs from view to view move the clock between the views
// of one character, so Escape comes there as often as between two characters.
// A stop still takes effect between two characters only: with no full queue
// holding a character up, all views end with the same whole characters,
// whatever the moment of Escape.
TEST_F(LongPasteTest, EscapeStopsBetweenCharactersWhenPostsTakeTime) {
  const DWORD costs[] = {1, 2, 3};  // ms a post to each view takes
  for (DWORD at : {230u, 333u, 479u, 612u, 777u}) {
    SCOPED_TRACE(at);
    ASSERT_NO_FATAL_FAILURE(Targets(3));
    for (const SimDesktop::Terminal& t : terminals)
      desktop.SetDrainRate(t.thread, SimDesktop::kDrainAtOnce);
    for (std::size_t i = 0; i < views.size(); ++i) desktop.SetPostCost(views[i], costs[i]);
    std::string text = Mixed(400);  // 6 ms a character
    desktop.SetClipboardText(text);
    start = desktop.Now();
    DWORD stopped = 0;
    pending.clear();
    At(at, [&] {
      stopped = desktop.Now();
      desktop.PressKey(VK_ESCAPE);
    });
    ActMeanwhile();

    Click(IDC_PASTE);
    desktop.OnIdle(nullptr);

    ASSERT_NE(stopped, 0u);
    EXPECT_LE(stopped - start, at + 6);
    // The character going out when Escape came is finished, the next not begun: at most the
    // posts of one character after it, 6 ms in all.
    EXPECT_LT(desktop.Now() - stopped, 6u);
    std::string held = Holds(views[0]);
    EXPECT_GE(Characters(held).size(), (stopped - start) / 6);
    EXPECT_EQ(held, Prefix(text, Characters(held).size()));
    for (HWND v : views) EXPECT_EQ(Holds(v), held);
    EXPECT_EQ(desktop.HeldLeadByte(), 0);
    EXPECT_EQ(desktop.MessageBoxes(),
              (Events{SimEvent::MessageBox(Dialog(), Incomplete(3), "Quorlin", MB_OK)}));
    ExpectNothingHeld();
  }
}

// A look peeks only while something waits for the window: under Wine a peek
// that finds nothing gives the processor away, and on a busy machine the
// paste then waits for its next turn at every look. Here the posts set the
// pace (1 ms each), a look that finds nothing would cost 10 ms, and the title's
// ticks and the bar's paints are what the looks find.
TEST_F(LongPasteTest, ALookPeeksOnlyWhileSomethingWaits) {
  ASSERT_NO_FATAL_FAILURE(Targets(3));
  for (const SimDesktop::Terminal& t : terminals)
    desktop.SetDrainRate(t.thread, SimDesktop::kDrainAtOnce);
  for (HWND v : views) desktop.SetPostCost(v, 1);
  desktop.SetLostTurn(10);
  std::string text = Mixed(1000);  // 3 ms a character
  desktop.SetClipboardText(text);
  desktop.ClearDrawings();
  start = desktop.Now();

  Click(IDC_PASTE);

  EXPECT_EQ(desktop.Now() - start, 3000u);
  int ticks = 0;
  for (const SimDraw& d : desktop.Drawings(Item(IDC_TITLE)))
    if (d.kind == SimDraw::kDrawText) ++ticks;
  EXPECT_NEAR(ticks, (3000 - 200u) / 50, 1);
  EXPECT_NEAR(static_cast<double>(BarFills().size()), (3000 - 200u) / 50.0, 1);
  for (HWND v : views) EXPECT_EQ(Holds(v), text);
  desktop.SetLostTurn(0);
}

// Clicks and typed input while a paste goes out start nothing: no second
// paste, no search, no close, no minimising, no homepage, the check boxes as
// they were, nothing typed relayed or shown in the typing box. Afterwards
// everything works again.
TEST_F(LongPasteTest, NothingElseStartsWhileItGoesOut) {
  ASSERT_NO_FATAL_FAILURE(Paced(2, 10));
  std::string text = Mixed(1500);
  desktop.SetClipboardText(text);
  At(400, [&] {
    for (int id : {IDC_PASTE, IDC_FIND, IDC_CLOSE_TARGETS, IDC_MINIMIZE, IDC_HOMEPAGE,
                   IDC_VISIBLE_ONLY, IDC_ALWAYS_ON_TOP})
      Click(id);
    sys.SetFocus(Item(IDC_INPUT));
    for (char ch : {'x', 'P', ' '}) desktop.TypeChar(static_cast<WPARAM>(ch));
    for (UINT vk : {UINT('F'), UINT(VK_RETURN), UINT(VK_TAB), UINT(VK_SPACE), UINT(VK_DELETE)})
      desktop.PressKey(vk);
    desktop.SysKeyDown(VK_F10);
    desktop.SysKeyUp(VK_F10);
  });
  ActMeanwhile();

  Click(IDC_PASTE);
  desktop.OnIdle(nullptr);

  EXPECT_EQ(desktop.Now() - start, 1490u);
  EXPECT_EQ(desktop.Events({SimEvent::kMessageBox, SimEvent::kSend, SimEvent::kShowWindow,
                            SimEvent::kShellExecute, SimEvent::kSetWindowPos,
                            SimEvent::kSetDlgItemText, SimEvent::kOpenClipboard}),
            (Events{SimEvent::OpenClipboard(Dialog())}));
  EXPECT_EQ(desktop.CheckState(Item(IDC_VISIBLE_ONLY)), BST_CHECKED);
  EXPECT_EQ(desktop.CheckState(Item(IDC_ALWAYS_ON_TOP)), BST_CHECKED);
  // No search ran: the 'y' typed below still reaches both views.
  for (const SimDesktop::Terminal& t : terminals)
    desktop.SetDrainRate(t.thread, SimDesktop::kDrainAtOnce);
  for (HWND v : views) EXPECT_EQ(Holds(v), text);
  EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
  ExpectNothingHeld();

  desktop.TypeChar('y');
  RunQueue();
  for (HWND v : views) EXPECT_EQ(Holds(v), text + "y");
  EXPECT_EQ(desktop.WindowText(Item(IDC_INPUT)), "keepy");
  Click(IDC_ALWAYS_ON_TOP);
  EXPECT_EQ(desktop.CheckState(Item(IDC_ALWAYS_ON_TOP)), BST_UNCHECKED);
}

// A terminal that takes nothing, its queue full, holds the paste for the bound
// before it is given up; the window's messages are still handled meanwhile:
// another program is answered within 50 ms, and Escape stops the paste there,
// inside the character that waits, so the views before the full queue have
// that character and the others end one character earlier.
TEST_F(LongPasteTest, AFullQueueDoesNotHoldTheWindow) {
  struct Case {
    const char* name;
    bool escape;  // at 600 ms, while the full queue waits
    int counted;
    int notResponding;
  } cases[] = {{"waited out", false, 1, 1}, {"stopped by Escape", true, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Targets(3));
    HWND full = views[1];
    DWORD fullThread = 0;
    for (const SimDesktop::Terminal& t : terminals) {
      bool stalls = t.views[0] == full;
      if (stalls) fullThread = t.thread;
      if (stalls)
        desktop.Stall(t.thread);
      else
        desktop.SetDrainRate(t.thread, SimDesktop::kDrainAtOnce);
    }
    desktop.SetPostQuota(10);
    std::string text = Mixed(400);
    desktop.SetClipboardText(text);
    start = desktop.Now();
    char got[16] = {};
    std::size_t send = desktop.SendFromAnotherProgram(Item(IDC_INPUT), WM_GETTEXT, sizeof got,
                                                      reinterpret_cast<LPARAM>(got), start + 300);
    DWORD escaped = 0;
    pending.clear();
    if (c.escape)
      At(600, [&] {
        escaped = desktop.Now();
        desktop.PressKey(VK_ESCAPE);
      });
    ActMeanwhile();

    Click(IDC_PASTE);
    desktop.OnIdle(nullptr);

    SimAnswer answer = desktop.AnswerTo(send);
    ASSERT_TRUE(answer.answered);
    EXPECT_LE(answer.answeredAt - answer.sentAt, 50u + 1);
    EXPECT_STREQ(got, "keep");
    DWORD took = desktop.Now() - start;
    if (c.escape) {
      ASSERT_NE(escaped, 0u);
      EXPECT_LE(took, 600u + 50u + 1);
      for (const SimEvent& e : desktop.Events({SimEvent::kPost})) EXPECT_LE(e.time, escaped);
    } else {
      EXPECT_GE(took, 2000u);
      EXPECT_LE(took, 2000u + 100);
    }
    std::string waiting = Holds(full);
    std::size_t held = Characters(waiting).size();
    EXPECT_GT(held, 0u);
    EXPECT_EQ(waiting, Prefix(text, held));
    desktop.Stall(fullThread, false);
    desktop.SetDrainRate(fullThread, SimDesktop::kDrainAtOnce);
    if (c.escape) {
      EXPECT_EQ(Holds(views[0]), Prefix(text, held + 1));
      EXPECT_EQ(Holds(views[2]), Prefix(text, held));
    } else {
      EXPECT_EQ(Holds(views[0]), text);
      EXPECT_EQ(Holds(views[2]), text);
    }
    EXPECT_EQ(desktop.MessageBoxes(),
              (Events{SimEvent::MessageBox(Dialog(), Incomplete(c.counted, 0, 0, c.notResponding),
                                           "Quorlin", MB_OK)}));
    EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
    ExpectNothingHeld();
    desktop.SetPostQuota(SimDesktop::kDefaultPostQuota);
  }
}

// A character beyond the first 65,536 is two units, a surrogate pair, that go
// to one view one after the other: a full queue between them holds up the
// second alone, a stop while it waits takes effect after it, and a view given
// up before its first unit holds nothing of the pair. No terminal is left with
// half a character, and the other views get both units in a row.
TEST_F(LongPasteTest, ASurrogatePairIsNeverSplit) {
  const std::u16string text = u"abc\U0001F600d";  // abc😀d: 😀 is D83D DE00
  const std::u16string whole = u"abc\U0001F600";
  struct Case {
    const char* name;
    double perMs;  // how fast the middle view's thread takes its messages once full
    std::size_t quota;
    bool escape;            // at 300 ms, while the second unit waits
    std::u16string middle;  // what the middle view then holds
    std::u16string after;   // and the view after it
    std::u16string first;   // and the first view
    int counted;
    int notResponding;
  } cases[] = {
      // a b c D83D fill its queue; DE00 waits for it, then goes alone.
      {"a full queue before the second unit", 1 / 500.0, 4, false, text, text, text, 0, 0},
      // The stop takes effect once the pair is whole, before d.
      {"stopped while the second unit waits", 1 / 500.0, 4, true, whole, whole, whole, 3, 0},
      // a b c fill it; D83D waits, the thread takes nothing, the view is given up.
      {"given up before the first unit", 0, 3, false, u"abc", text, text, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Targets(3));
    HWND middle = views[1];
    for (HWND v : views) desktop.SetUnicode(v);  // they read the units as posted
    desktop.SetDrainRate(terminals[0].thread, SimDesktop::kDrainAtOnce);
    desktop.SetDrainRate(terminals[2].thread, SimDesktop::kDrainAtOnce);
    desktop.SetDrainRate(terminals[1].thread, c.perMs);
    desktop.SetPostQuota(c.quota);
    desktop.SetClipboardUnicodeText(text);
    start = desktop.Now();
    pending.clear();
    if (c.escape) At(300, [&] { desktop.PressKey(VK_ESCAPE); });
    ActMeanwhile();

    Click(IDC_PASTE);
    desktop.OnIdle(nullptr);

    // Whatever a view was posted, the two units of the pair follow each other.
    std::vector<SimEvent> taken;
    for (const SimEvent& e : desktop.Events({SimEvent::kPost}))
      if (e.error == 0) taken.push_back(e);
    for (std::size_t i = 0; i < taken.size(); ++i) {
      if (taken[i].wParam != 0xD83D) continue;
      ASSERT_LT(i + 1, taken.size());
      EXPECT_EQ(taken[i + 1], SimEvent::PostW(taken[i].hwnd, WM_CHAR, 0xDE00, kPress));
    }
    desktop.SetDrainRate(terminals[1].thread, SimDesktop::kDrainAtOnce);
    auto holds = [&](HWND v) {
      std::u16string units;
      for (const SimMessage& m : desktop.Received(v)) units += static_cast<char16_t>(m.wParam);
      return units;
    };
    EXPECT_EQ(holds(middle), c.middle);
    EXPECT_EQ(holds(views[2]), c.after);
    EXPECT_EQ(holds(views[0]), c.first);
    ASSERT_EQ(desktop.MessageBoxes().size(), c.counted != 0 ? 1u : 0u);
    if (c.counted != 0) {
      EXPECT_EQ(desktop.MessageBoxes()[0],
                SimEvent::MessageBox(Dialog(), Incomplete(c.counted, 0, 0, c.notResponding),
                                     "Quorlin", MB_OK));
    }
    ExpectNothingHeld();
    desktop.SetPostQuota(SimDesktop::kDefaultPostQuota);
  }
}

// "&X" and the system's close stop the paste first, as Escape does, then end
// the dialog as they always do, the setting stored; no box is shown.
TEST_F(LongPasteTest, ExitAndTheSystemsCloseStopItThenEnd) {
  struct Case {
    const char* name;
    std::function<void(LongPasteTest&)> end;
    int result;
  } cases[] = {
      {"&X", [](LongPasteTest& t) { t.Click(IDC_EXIT); }, IDOK},
      {"system close", [](LongPasteTest& t) { t.desktop.SystemClose(t.Dialog()); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Paced(2, 10));
    desktop.SetRegDword(HKEY_CURRENT_USER, "SOFTWARE\\Delcamo\\QUORLIN", "TerminalType", 7);
    std::string text = Mixed(3000);
    desktop.SetClipboardText(text);
    DWORD ended = 0;
    pending.clear();
    At(500, [&] {
      ended = desktop.Now();
      c.end(*this);
    });
    ActMeanwhile();

    Click(IDC_PASTE);
    desktop.OnIdle(nullptr);

    ASSERT_NE(ended, 0u);
    EXPECT_TRUE(dlg->IsEnded());
    EXPECT_EQ(dlg->ModalResult(), c.result);
    for (const SimEvent& e : desktop.Events({SimEvent::kPost})) EXPECT_LE(e.time, ended);
    std::optional<SimRegValue> stored =
        desktop.RegValue(HKEY_CURRENT_USER, "SOFTWARE\\Delcamo\\QUORLIN", "TerminalType");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->data, std::string(4, '\0'));
    EXPECT_EQ(desktop.MessageBoxes(), Events());
    for (const SimDesktop::Terminal& t : terminals)
      desktop.SetDrainRate(t.thread, SimDesktop::kDrainAtOnce);
    std::string held = Holds(views[0]);
    EXPECT_GT(held.size(), 400u);
    EXPECT_LT(held.size(), text.size() / 2);
    EXPECT_EQ(held, Prefix(text, Characters(held).size()));
    EXPECT_EQ(Holds(views[1]), held);
  }
}

}  // namespace
