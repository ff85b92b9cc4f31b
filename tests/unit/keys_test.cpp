// The keystroke relay: what the dialog's filter posts to the terminals for each
// key and character, what it leaves to the dialog, and double-byte characters.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "app_fixture.h"
#include "sim_text.h"

namespace {

// What a keyboard reports: another scan code, the extended-key flag, a repeat
// count of 3, "was down". None of it may reach a terminal.
const LPARAM kTypedLParam = static_cast<LONG>(0x41480003u);

class KeysTest : public AppFixture {
protected:
  void Targets(int n) { FindNewTerminals(n); }

  MSG Message(UINT message, WPARAM wParam, HWND hwnd = nullptr) {
    MSG msg = {};
    msg.hwnd = hwnd != nullptr ? hwnd : Item(IDC_INPUT);
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = kTypedLParam;
    return msg;
  }

  // Every view gets the message, in list order.
  Events ToEveryView(UINT message, WPARAM wParam, LPARAM lParam) const {
    Events out;
    for (HWND v : views) out.push_back(SimEvent::Post(v, message, wParam, lParam));
    return out;
  }

  // Every view gets the character as its UTF-16 unit, in list order.
  Events CharacterToEveryView(char16_t unit) const {
    Events out;
    for (HWND v : views) out.push_back(SimEvent::PostW(v, WM_CHAR, unit, kPress));
    return out;
  }

  // What one message did to the program's side of the desktop.
  struct Outcome {
    BOOL result = FALSE;
    Events posts;
    Events others;     // everything else the log holds
    Events all;        // the whole log, in order
    Messages waiting;  // made for our own windows, not handled yet
    std::string input;
    HWND focus = nullptr;
    bool ended = false;
  };

  // Offers `msg` to the filter, or with `dialogOnly` to the dialog's standard
  // handling alone, starting from the typing box holding "ls" and an empty log.
  Outcome Offer(MSG msg, bool dialogOnly = false) {
    sys.SetDlgItemTextA(Dialog(), IDC_INPUT, "ls");
    desktop.ClearEvents();
    MSG given = msg;
    Outcome o;
    o.result =
        dialogOnly ? dlg->CDialog::PreTranslateMessage(&given) : dlg->PreTranslateMessage(&given);
    EXPECT_EQ(given.hwnd, msg.hwnd);
    EXPECT_EQ(given.message, msg.message);
    EXPECT_EQ(given.wParam, msg.wParam);
    EXPECT_EQ(given.lParam, msg.lParam);
    o.all = desktop.Events();
    for (const SimEvent& e : o.all) (e.kind == SimEvent::kPost ? o.posts : o.others).push_back(e);
    for (HWND w : OurWindows())
      for (const SimMessage& m : desktop.Queued(w)) o.waiting.push_back(m);
    o.input = desktop.WindowText(Item(IDC_INPUT));
    o.focus = desktop.Focus();
    o.ended = dlg->IsEnded();
    Discard();
    return o;
  }

  std::vector<HWND> OurWindows() {
    std::vector<HWND> out = {Dialog()};
    for (int id : {IDC_INPUT, IDC_FIND, IDC_PASTE, IDC_EXIT, IDC_VISIBLE_ONLY, IDC_CLOSE_TARGETS,
                   IDC_TERMINAL_TYPE, IDC_MINIMIZE, IDC_ALWAYS_ON_TOP, IDC_TITLE, IDC_HOMEPAGE})
      out.push_back(Item(id));
    return out;
  }

  // Takes what waits in our thread's queue without handling it.
  void Discard() {
    MSG msg;
    while (sys.GetMessageA(&msg, nullptr, 0, 0) > 0) {
    }
  }

  void ExpectSameOutcome(const Outcome& filtered, const Outcome& plain) {
    EXPECT_EQ(filtered.result, plain.result);
    EXPECT_EQ(filtered.others, plain.others);
    EXPECT_EQ(filtered.waiting, plain.waiting);
    EXPECT_EQ(filtered.input, plain.input);
    EXPECT_EQ(filtered.focus, plain.focus);
    EXPECT_EQ(filtered.ended, plain.ended);
  }
};

constexpr UINT kRelayedKeys[] = {
    VK_TAB,   VK_RETURN, VK_ESCAPE, VK_PRIOR,  VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP,
    VK_RIGHT, VK_DOWN,   VK_INSERT, VK_DELETE, VK_F1,   VK_F2,  VK_F3,   VK_F4,   VK_F5,
    VK_F6,    VK_F7,     VK_F8,     VK_F9,     VK_F10,  VK_F11, VK_F12};

// Each key of the set: its press to every view, then its release to every
// view, and nothing for the dialog, whichever control has the focus.
TEST_F(KeysTest, RelayedKeysGoAsPressThenReleaseAndAreConsumed) {
  Targets(3);
  for (int focusId : {IDC_INPUT, IDC_PASTE, IDC_VISIBLE_ONLY}) {
    for (UINT vk : kRelayedKeys) {
      SCOPED_TRACE(testing::Message() << "focus " << focusId << ", key 0x" << std::hex << vk);
      HWND focus = Item(focusId);
      sys.SetFocus(focus);
      Outcome o = Offer(Message(WM_KEYDOWN, vk, focus));

      EXPECT_TRUE(o.result);
      Events expected = ToEveryView(WM_KEYDOWN, vk, kPress);
      Events releases = ToEveryView(WM_KEYUP, vk, kRelease);
      expected.insert(expected.end(), releases.begin(), releases.end());
      EXPECT_EQ(o.posts, expected);
      // Enter empties the typing box only once both broadcasts are out.
      if (vk == VK_RETURN) expected.push_back(SimEvent::SetDlgItemText(Item(IDC_INPUT), ""));
      EXPECT_EQ(o.all, expected);
      // No character made of Tab, Enter or Escape, no button pressed, no
      // focus moved, the dialog still runs.
      EXPECT_EQ(o.waiting, Messages());
      EXPECT_EQ(o.focus, focus);
      EXPECT_FALSE(o.ended);
      EXPECT_EQ(o.input, vk == VK_RETURN ? "" : "ls");
    }
  }
  for (HWND v : views) EXPECT_EQ(desktop.Posted(v).size(), 2u * 3u * std::size(kRelayedKeys));
}

// Keys outside the set, the user's own releases, system, dead-key and
// input-method messages: nothing goes to any view, and the dialog handles them
// exactly as it would without the filter.
TEST_F(KeysTest, EverythingButKeyPressesOfTheSetAndCharactersPassesUntouched) {
  Targets(2);
  // Alt held: the context code of a system key.
  const LPARAM alt = kTypedLParam | 0x20000000;
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam = kTypedLParam;
  } cases[] = {
      {WM_KEYDOWN, VK_BACK},
      {WM_KEYDOWN, VK_SHIFT},
      {WM_KEYDOWN, VK_CONTROL},
      {WM_KEYDOWN, VK_MENU},
      {WM_KEYDOWN, VK_SPACE},
      {WM_KEYDOWN, 'A'},
      {WM_KEYDOWN, VK_F12 + 1},
      {WM_KEYUP, VK_RETURN},
      {WM_KEYUP, VK_TAB},
      {WM_KEYUP, VK_DOWN},
      {WM_KEYUP, VK_F1},
      {WM_SYSKEYDOWN, VK_TAB},
      {WM_SYSKEYDOWN, 'Q'},
      {WM_SYSKEYUP, VK_RETURN},
      {WM_SYSKEYUP, VK_F10},
      {WM_SYSKEYDOWN, VK_F4, alt},
      {WM_SYSKEYDOWN, VK_F10, alt},
      {WM_SYSKEYDOWN, VK_F1, alt},
      {WM_SYSKEYDOWN, VK_DELETE, alt},
      {WM_SYSCHAR, 'q'},
      {WM_DEADCHAR, '^'},
      {WM_IME_CHAR, 0xD1C7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << c.message << ", 0x" << c.wParam
                                    << ", 0x" << c.lParam);
    MSG msg = Message(c.message, c.wParam);
    msg.lParam = c.lParam;
    Outcome filtered = Offer(msg);
    Outcome plain = Offer(msg, true);
    EXPECT_EQ(filtered.posts, Events());
    ExpectSameOutcome(filtered, plain);
  }
  // The dialog really handled them: Backspace and Space became characters.
  Outcome backspace = Offer(Message(WM_KEYDOWN, VK_BACK));
  EXPECT_EQ(backspace.waiting, (Messages{{WM_CHAR, 0x08, kTypedLParam}}));
  for (HWND v : views) EXPECT_EQ(desktop.Posted(v), Messages());
}

// Every ASCII character: posted as its unit with the fixed lParam to every
// view, then handled by the dialog as without the filter.
TEST_F(KeysTest, SingleByteCharactersAreRelayedThenPassedOn) {
  Targets(3);
  Messages everyView;
  for (WPARAM c = 0x01; c <= 0x7F; ++c) {
    SCOPED_TRACE(testing::Message() << "character 0x" << std::hex << c);
    MSG msg = Message(WM_CHAR, c);
    Outcome filtered = Offer(msg);
    Outcome plain = Offer(msg, true);
    EXPECT_EQ(filtered.posts, CharacterToEveryView(static_cast<char16_t>(c)));
    ExpectSameOutcome(filtered, plain);
    everyView.push_back({WM_CHAR, c, kPress});
  }
  desktop.DrainAll();
  for (HWND v : views) EXPECT_EQ(desktop.Received(v), everyView);
  // A letter typed into the box shows there.
  Outcome a = Offer(Message(WM_CHAR, 'a'));
  EXPECT_EQ(a.input, "lsa");
}

// F10 without Ctrl comes as a system key: it is relayed like the others and
// consumed, so that it starts nothing in the dialog. Shift+F10, whichever way
// it comes, is not relayed: it is Quorlin's own menu key.
TEST_F(KeysTest, F10IsRelayedAsASystemKeyButShiftF10IsNot) {
  Targets(3);
  Events f10 = ToEveryView(WM_KEYDOWN, VK_F10, kPress);
  Events releases = ToEveryView(WM_KEYUP, VK_F10, kRelease);
  f10.insert(f10.end(), releases.begin(), releases.end());

  Outcome plain = Offer(Message(WM_SYSKEYDOWN, VK_F10));
  EXPECT_TRUE(plain.result);
  EXPECT_EQ(plain.all, f10);
  EXPECT_EQ(plain.waiting, Messages());
  EXPECT_EQ(plain.input, "ls");

  // Shift+F10 opens the menu (its own tests); with Ctrl too it comes as a
  // plain key and passes on untouched.
  desktop.SetKeyDown(VK_SHIFT, true);
  EXPECT_EQ(Offer(Message(WM_SYSKEYDOWN, VK_F10)).posts, Events());
  Outcome filtered = Offer(Message(WM_KEYDOWN, VK_F10));
  Outcome dialog = Offer(Message(WM_KEYDOWN, VK_F10), true);
  EXPECT_EQ(filtered.posts, Events());
  ExpectSameOutcome(filtered, dialog);
  desktop.SetKeyDown(VK_SHIFT, false);

  // As a user types them: the key state follows the keys the loop has taken.
  auto f10Key = [&] {
    desktop.SysKeyDown(VK_F10);
    desktop.SysKeyUp(VK_F10);
  };
  f10Key();
  desktop.KeyDown(VK_SHIFT);
  f10Key();
  desktop.KeyUp(VK_SHIFT);
  f10Key();
  RunQueue();
  Events twice = f10;
  twice.insert(twice.end(), f10.begin(), f10.end());
  EXPECT_EQ(desktop.Events({SimEvent::kPost}), twice);
  EXPECT_FALSE(dlg->IsEnded());
}

TEST_F(KeysTest, WithNoTargetsNothingIsPostedAndTheDialogBehavesTheSame) {
  Targets(0);
  for (UINT vk : kRelayedKeys) {
    Outcome o = Offer(Message(WM_KEYDOWN, vk));
    EXPECT_TRUE(o.result);
    EXPECT_EQ(o.posts, Events());
    EXPECT_EQ(o.waiting, Messages());
    EXPECT_EQ(o.input, vk == VK_RETURN ? "" : "ls");
    EXPECT_EQ(o.focus, Item(IDC_INPUT));
    EXPECT_FALSE(o.ended);
  }
  for (WPARAM c : {WPARAM{'a'}, WPARAM{0x80}, WPARAM{0xFF}}) {
    Outcome o = Offer(Message(WM_CHAR, c));
    EXPECT_EQ(o.posts, Events());
    EXPECT_EQ(o.input, std::string("ls") + static_cast<char>(c));
  }
}

// A view gone since the search, and one of a program that refuses our
// messages: their posts fail, the views after them still get theirs, and from
// then on the two are closed and refused and get nothing more.
TEST_F(KeysTest, AFailedPostDoesNotStopTheOthers) {
  Targets(4);
  desktop.Destroy(terminals[1].frame);
  desktop.RefuseOurMessages(terminals[2].frame);

  MSG key = Message(WM_KEYDOWN, VK_UP);
  EXPECT_TRUE(dlg->PreTranslateMessage(&key));
  MSG typed = Message(WM_CHAR, 'z');
  dlg->PreTranslateMessage(&typed);

  Events expected;
  for (auto [message, wParam, lParam] :
       {std::tuple<UINT, WPARAM, LPARAM>{WM_KEYDOWN, VK_UP, kPress},
        {WM_KEYUP, VK_UP, kRelease},
        {WM_CHAR, 'z', kPress}}) {
    auto post = message == WM_CHAR ? SimEvent::PostW : SimEvent::Post;
    expected.push_back(post(views[0], message, wParam, lParam, 0));
    if (message == WM_KEYDOWN) {
      expected.push_back(post(views[1], message, wParam, lParam, ERROR_INVALID_WINDOW_HANDLE));
      expected.push_back(post(views[2], message, wParam, lParam, ERROR_ACCESS_DENIED));
    }
    expected.push_back(post(views[3], message, wParam, lParam, 0));
  }
  EXPECT_EQ(desktop.Events({SimEvent::kPost}), expected);
  EXPECT_EQ(Title(), "Quorlin V.780 2/4");
  desktop.DrainAll();
  Messages whole = {
      {WM_KEYDOWN, VK_UP, kPress}, {WM_KEYUP, VK_UP, kRelease}, {WM_CHAR, 'z', kPress}};
  EXPECT_EQ(desktop.Received(views[0]), whole);
  EXPECT_EQ(desktop.Received(views[2]), Messages());
  EXPECT_EQ(desktop.Received(views[3]), whole);
}

// "한글a" in code page 949.
const BYTE kHangulA[] = {0xC7, 0xD1, 0xB1, 0xDB, 0x61};

Messages CharsOfBytes(const std::vector<BYTE>& bytes) {
  Messages out;
  for (BYTE b : bytes) out.push_back({WM_CHAR, b, kPress});
  return out;
}

// The window system joins a posted lead byte with the thread's next WM_CHAR,
// whatever window that goes to: each byte posted to every view in turn
// mixes the views' lead bytes and leaves the first view with nothing of them.
TEST_F(KeysTest, BroadcastingEachByteInTurnGarblesDoubleByteCharacters) {
  Targets(2);
  for (BYTE b : kHangulA)
    for (HWND v : views) sys.PostMessageA(v, WM_CHAR, b, kPress);
  desktop.DrainAll();
  EXPECT_EQ(desktop.Received(views[0]), CharsOfBytes({0x61}));
  EXPECT_EQ(desktop.Received(views[1]),
            CharsOfBytes({0xC7, 0xC7, 0xD1, 0xD1, 0xB1, 0xB1, 0xDB, 0xDB, 0x61}));
}

// Typed, the same text reaches each view whole: the filter keeps a lead byte
// until its trail byte comes and then gives each view the character's UTF-16
// unit, which an ANSI view reads as the two bytes and a Unicode view as it is.
TEST_F(KeysTest, TypedDoubleByteCharactersReachEveryViewWhole) {
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << n << " views");
    Targets(n);
    // The last view of a Unicode build.
    desktop.SetUnicode(views.back());
    sys.SetDlgItemTextA(Dialog(), IDC_INPUT, "");

    // The lead byte goes on to the typing box at once; nothing is posted yet.
    MSG lead = Message(WM_CHAR, 0xC7);
    EXPECT_TRUE(dlg->PreTranslateMessage(&lead));
    EXPECT_EQ(desktop.Events({SimEvent::kPost}), Events());
    EXPECT_EQ(desktop.WindowText(Item(IDC_INPUT)), "\xC7");
    for (std::size_t i = 1; i < std::size(kHangulA); ++i) {
      MSG msg = Message(WM_CHAR, kHangulA[i]);
      EXPECT_TRUE(dlg->PreTranslateMessage(&msg));
    }

    Events expected;
    for (char16_t unit : {u'\uD55C', u'\uAE00', u'a'}) {
      Events each = CharacterToEveryView(unit);
      expected.insert(expected.end(), each.begin(), each.end());
    }
    EXPECT_EQ(desktop.Events({SimEvent::kPost}), expected);
    EXPECT_EQ(desktop.HeldLeadByte(), 0);
    desktop.DrainAll();
    for (HWND v : views)
      EXPECT_EQ(desktop.Received(v), v == views.back()
                                         ? (Messages{{WM_CHAR, 0xD55C, kPress},
                                                     {WM_CHAR, 0xAE00, kPress},
                                                     {WM_CHAR, 'a', kPress}})
                                         : CharsOfBytes({0xC7, 0xD1, 0xB1, 0xDB, 0x61}));
    EXPECT_EQ(desktop.WindowText(Item(IDC_INPUT)), "\xC7\xD1\xB1\xDB\x61");
  }
}

// Keys and other messages between a lead byte and its trail byte go out as
// usual; the lead byte keeps waiting for its trail.
TEST_F(KeysTest, ALeadByteWaitsThroughMessagesThatAreNoCharacters) {
  Targets(2);
  MSG messages[] = {Message(WM_CHAR, 0xB1),        Message(WM_KEYUP, 'R'),
                    Message(WM_KEYDOWN, VK_LEFT),  Message(WM_KEYDOWN, VK_SHIFT),
                    Message(WM_SYSKEYDOWN, VK_F1), Message(WM_CHAR, 0xDB)};
  for (MSG& msg : messages) dlg->PreTranslateMessage(&msg);
  desktop.DrainAll();
  Messages expected = {{WM_KEYDOWN, VK_LEFT, kPress}, {WM_KEYUP, VK_LEFT, kRelease}};
  for (const SimMessage& m : CharsOfBytes({0xB1, 0xDB})) expected.push_back(m);
  for (HWND v : views) EXPECT_EQ(desktop.Received(v), expected);
}

// A typed lead byte that the next character does not complete is dropped:
// posted with it, the window system would make "?" of both. That character
// goes out as itself, or, a lead byte itself, waits for its own trail byte.
TEST_F(KeysTest, ALeadByteTheNextCharacterDoesNotCompleteIsDropped) {
  struct Case {
    const char* name;
    std::vector<WPARAM> typed;
    std::vector<BYTE> relayed;
  } cases[] = {
      {"a digit after it", {0xC7, '1', 'a'}, {'1', 'a'}},
      {"a carriage return after it", {0xC7, '\r'}, {'\r'}},
      {"a space, then a double-byte character", {0xC7, 0x20, 0xB1, 0xDB}, {0x20, 0xB1, 0xDB}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Targets(2);
    for (WPARAM code : c.typed) {
      MSG msg = Message(WM_CHAR, code);
      dlg->PreTranslateMessage(&msg);
    }
    desktop.DrainAll();
    for (HWND v : views) EXPECT_EQ(desktop.Received(v), CharsOfBytes(c.relayed));
    for (const SimEvent& e : desktop.Events({SimEvent::kPost})) EXPECT_EQ(e.error, 0u);
  }
}

// Where the focus is when the user types: on the button a click left it on
// ("홈페이지", "&Close", "&Paste" whose paste failed), in the typing box after a
// check box, or on any control or the dialog itself, as a press that slid off
// a control leaves it.
struct FocusCase {
  const char* name;
  std::function<void(AppFixture&)> arrange;
  int focused;  // the control with the focus then; 0: the dialog itself
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

void Focus(AppFixture& t, int id) { t.sys.SetFocus(id != 0 ? t.Item(id) : t.Dialog()); }

const FocusCase kFocusCases[] = {
    {"AfterHomepage", [](AppFixture& t) { t.Click(IDC_HOMEPAGE); }, IDC_HOMEPAGE},
    {"AfterClose", [](AppFixture& t) { t.Click(IDC_CLOSE_TARGETS); }, IDC_CLOSE_TARGETS},
    {"AfterVisibleOnly", [](AppFixture& t) { t.Click(IDC_VISIBLE_ONLY); }, IDC_INPUT},
    {"AfterAlwaysOnTop", [](AppFixture& t) { t.Click(IDC_ALWAYS_ON_TOP); }, IDC_INPUT},
    {"AfterAPasteWithTheClipboardHeld",
     [](AppFixture& t) {
       t.desktop.HoldClipboard();
       t.Click(IDC_PASTE);
     },
     IDC_PASTE},
    {"AfterAPasteWithoutText",
     [](AppFixture& t) {
       t.desktop.ClearClipboard();
       t.Click(IDC_PASTE);
     },
     IDC_PASTE},
    {"OnFind", [](AppFixture& t) { Focus(t, IDC_FIND); }, IDC_FIND},
    {"OnExit", [](AppFixture& t) { Focus(t, IDC_EXIT); }, IDC_EXIT},
    {"OnMinimize", [](AppFixture& t) { Focus(t, IDC_MINIMIZE); }, IDC_MINIMIZE},
    {"OnVisibleOnly", [](AppFixture& t) { Focus(t, IDC_VISIBLE_ONLY); }, IDC_VISIBLE_ONLY},
    {"OnAlwaysOnTop", [](AppFixture& t) { Focus(t, IDC_ALWAYS_ON_TOP); }, IDC_ALWAYS_ON_TOP},
    {"OnTheDialog", [](AppFixture& t) { Focus(t, 0); }, 0},
};

class TypedWhereverTheFocusIs : public KeysTest, public ::testing::WithParamInterface<FocusCase> {};

// Space, P, F, X, M, C and Enter, typed as a user types them, reach the
// terminals and the typing box and press, toggle or end nothing: no box, no
// homepage, no close, no paste, no minimising, the check boxes as they were.
TEST_P(TypedWhereverTheFocusIs, TypingReachesTheTerminalsAndPressesNothing) {
  const FocusCase& c = GetParam();
  Targets(2);
  sys.SetDlgItemTextA(Dialog(), IDC_INPUT, "ls");
  desktop.SetClipboardText("pasted");
  c.arrange(*this);
  ASSERT_EQ(desktop.Focus(), c.focused != 0 ? Item(c.focused) : Dialog());
  int visibleOnly = desktop.CheckState(Item(IDC_VISIBLE_ONLY));
  int alwaysOnTop = desktop.CheckState(Item(IDC_ALWAYS_ON_TOP));
  desktop.ClearEvents();
  // A key that makes no character leaves the focus where it is.
  desktop.PressKey(VK_SHIFT);
  RunQueue();
  EXPECT_EQ(desktop.Focus(), c.focused != 0 ? Item(c.focused) : Dialog());

  for (UINT vk : {UINT{VK_SPACE}, UINT{'P'}, UINT{'F'}, UINT{'X'}, UINT{'M'}, UINT{'C'}})
    desktop.PressKey(vk);
  RunQueue();
  EXPECT_EQ(desktop.WindowText(Item(IDC_INPUT)), "ls pfxmc");
  desktop.PressKey(VK_RETURN);
  RunQueue();
  EXPECT_EQ(desktop.WindowText(Item(IDC_INPUT)), "");

  Events expected;
  for (char ch : std::string(" pfxmc")) {
    Events each = CharacterToEveryView(static_cast<char16_t>(ch));
    expected.insert(expected.end(), each.begin(), each.end());
  }
  for (auto [message, lParam] : {std::pair{WM_KEYDOWN, kPress}, std::pair{WM_KEYUP, kRelease}}) {
    Events each = ToEveryView(message, VK_RETURN, lParam);
    expected.insert(expected.end(), each.begin(), each.end());
  }
  EXPECT_EQ(desktop.Events({SimEvent::kPost}), expected);
  EXPECT_EQ(desktop.Events({SimEvent::kMessageBox, SimEvent::kShellExecute, SimEvent::kSend,
                            SimEvent::kOpenClipboard, SimEvent::kShowWindow,
                            SimEvent::kSetWindowPos, SimEvent::kDestroyWindow}),
            Events());
  EXPECT_FALSE(dlg->IsEnded());
  EXPECT_EQ(desktop.CheckState(Item(IDC_VISIBLE_ONLY)), visibleOnly);
  EXPECT_EQ(desktop.CheckState(Item(IDC_ALWAYS_ON_TOP)), alwaysOnTop);
  EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
}

INSTANTIATE_TEST_SUITE_P(Focus, TypedWhereverTheFocusIs, ::testing::ValuesIn(kFocusCases),
                         [](const ::testing::TestParamInfo<FocusCase>& info) {
                           return std::string(info.param.name);
                         });

// Alt with a letter is the user's own choice of a button: it still presses it,
// from the typing box or from a button.
TEST_F(KeysTest, AltWithALetterStillPressesItsButton) {
  Targets(2);
  for (int focused : {IDC_INPUT, IDC_HOMEPAGE}) {
    SCOPED_TRACE(testing::Message() << "focus on " << focused);
    sys.SetFocus(Item(focused));
    sys.PostMessageA(Item(focused), WM_SYSCHAR, 'f', 0x20000001);
    desktop.ClearEvents();
    RunQueue();
    std::vector<SimEvent> boxes = desktop.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "no search";
    EXPECT_EQ(boxes[0].text, SimCp949FromUtf8("찾은 윈도우 2개"));
    EXPECT_EQ(desktop.Events({SimEvent::kPost}), Events());
  }
}

// The dialog's own modal loop on the desktop, with keys as a user types them:
// Enter, Escape and Tab neither end the dialog nor move the focus nor press a
// button; a letter with a button focused goes to the terminals and the typing
// box, and only Alt+X ends the dialog through "&X".
TEST_F(KeysTest, TheModalLoopRelaysKeysAndKeepsTheDialogRunning) {
  views = {desktop.AddTerminal().view(), desktop.AddTerminal().view()};
  dlg.reset();
  CQuorlinDlg modal(sys);
  app.m_pMainWnd = &modal;

  HWND input = nullptr, paste = nullptr;
  std::vector<std::function<void()>> steps = {
      [&] {
        input = desktop.GetDlgItem(desktop.Dialog(), IDC_INPUT);
        paste = desktop.GetDlgItem(desktop.Dialog(), IDC_PASTE);
        ASSERT_TRUE(desktop.ClickDlgItem(desktop.Dialog(), IDC_FIND));
        EXPECT_EQ(desktop.Focus(), input);
        desktop.ClearEvents();
        desktop.PressKey('A');
        desktop.TypeChar(0xC7);
        desktop.TypeChar(0xD1);
        desktop.PressKey(VK_RETURN);
        desktop.PressKey('B');
        desktop.PressKey(VK_ESCAPE);
        desktop.PressKey(VK_TAB);
        desktop.PressKey(VK_HOME);
      },
      [&] {
        EXPECT_FALSE(modal.IsEnded());
        EXPECT_EQ(desktop.Focus(), input);
        EXPECT_EQ(desktop.WindowText(input), "b");
        sys.SetFocus(paste);
        desktop.PressKey(VK_RETURN);
        desktop.PressKey(VK_TAB);
        desktop.PressKey(VK_ESCAPE);
      },
      [&] {
        EXPECT_FALSE(modal.IsEnded());
        EXPECT_EQ(desktop.Focus(), paste);
        desktop.PressKey('X');
      },
      [&] {
        EXPECT_FALSE(modal.IsEnded());
        EXPECT_EQ(desktop.Focus(), input);
        EXPECT_EQ(desktop.WindowText(input), "x");
        sys.PostMessageA(input, WM_SYSCHAR, 'x', 0x20000001);
      },
  };
  std::size_t next = 0;
  desktop.OnIdle([&] {
    if (next == steps.size()) return false;
    steps[next++]();
    return true;
  });

  EXPECT_EQ(modal.DoModal(), IDOK);
  EXPECT_EQ(next, steps.size());
  app.m_pMainWnd = nullptr;

  // Neither Enter pressed "&Paste": the clipboard was never opened.
  EXPECT_EQ(desktop.Events({SimEvent::kOpenClipboard}), Events());
  auto pair = [](UINT vk) { return Messages{{WM_KEYDOWN, vk, kPress}, {WM_KEYUP, vk, kRelease}}; };
  Messages expected = CharsOfBytes({'a', 0xC7, 0xD1});
  for (const Messages& m :
       {pair(VK_RETURN), CharsOfBytes({'b'}), pair(VK_ESCAPE), pair(VK_TAB), pair(VK_HOME),
        pair(VK_RETURN), pair(VK_TAB), pair(VK_ESCAPE), CharsOfBytes({'x'})})
    expected.insert(expected.end(), m.begin(), m.end());
  desktop.DrainAll();
  for (HWND v : views) EXPECT_EQ(desktop.Received(v), expected);
}

}  // namespace
