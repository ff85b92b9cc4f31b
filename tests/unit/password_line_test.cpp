// The password line: until the next Enter or Escape the typing box holds one
// mark for each character relayed and nothing of the password, whatever
// another program asks of it, while every key and character is relayed as
// always; a password can be pasted into it. Outside the line the box's own
// paste shows nothing that no terminal got.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"
#include "base/text.h"
#include "sim_text.h"

namespace {

constexpr LPARAM kPress = 0x00180001;
const LPARAM kRelease = static_cast<LONG>(0xC0180001u);
using Messages = std::vector<SimMessage>;
using Events = std::vector<SimEvent>;

const std::string kMark = SimCp949FromUtf8("●");

std::string Marks(std::size_t n) {
  std::string marks;
  for (std::size_t i = 0; i < n; ++i) marks += kMark;
  return marks;
}

class PasswordLineTest : public AppFixture {
public:
  HWND Box() { return Item(IDC_INPUT); }

  // Opens Quorlin's menu over a button, as the user does, and chooses `id`
  // (0: nothing); returns whether the password item was ticked.
  bool ChooseFromMenu(UINT_PTR id) {
    std::size_t before = desktop.Popups().size();
    desktop.OnPopupMenu([id](const SimPopup&) { return id; });
    desktop.RightClick(Item(IDC_FIND), POINT{2, 2});
    RunQueue();
    std::vector<SimPopup> popups = desktop.Popups();
    EXPECT_EQ(popups.size(), before + 1);
    if (popups.size() != before + 1) return false;
    for (const SimMenuItem& item : popups.back().items)
      if (item.id == ID_PASSWORD_LINE) {
        EXPECT_EQ(item.text, SimCp949FromUtf8("비밀번호 입력(&W)"));
        return item.checked;
      }
    ADD_FAILURE() << "no password item";
    return false;
  }
  void StartLine() { EXPECT_FALSE(ChooseFromMenu(ID_PASSWORD_LINE)); }
  bool Hides() { return ChooseFromMenu(0); }

  void Type(const std::string& letters) {
    for (char c : letters) desktop.PressKey(static_cast<UINT>(c - 'a' + 'A'));
    RunQueue();
  }
  void PressWith(UINT modifier, UINT vk) {
    desktop.KeyDown(modifier);
    desktop.PressKey(vk);
    desktop.KeyUp(modifier);
    RunQueue();
  }

  // Sends `msg` to the box from another program's thread and returns the answer.
  LRESULT SendFromOutside(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    std::size_t ask = desktop.SendFromAnotherProgram(Box(), msg, wParam, lParam, desktop.Now());
    RunQueue();
    EXPECT_TRUE(desktop.AnswerTo(ask).answered);
    return desktop.AnswerTo(ask).result;
  }

  // What another program reads and measures of the box.
  struct Read {
    std::string text;
    LRESULT length = -1;
    std::string line;
    LRESULT lineLength = -1;
    LRESULT selection = -1;  // after selecting everything
    bool lastCharHasPlace = false;
    bool pastTheEndHasPlace = true;
  };
  Read ReadFromOutside(std::size_t marks) {
    Read r;
    char text[64];
    std::memset(text, 'x', sizeof text);
    LRESULT got = SendFromOutside(WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    r.text = std::string(text, static_cast<std::size_t>(got));
    r.length = SendFromOutside(WM_GETTEXTLENGTH);
    char line[64] = {};
    line[0] = sizeof line - 1;  // its room, in the buffer's first word
    got = SendFromOutside(EM_GETLINE, 0, reinterpret_cast<LPARAM>(line));
    r.line = std::string(line, static_cast<std::size_t>(got));
    r.lineLength = SendFromOutside(EM_LINELENGTH);
    SendFromOutside(EM_SETSEL, 0, -1);
    r.selection = SendFromOutside(EM_GETSEL);
    if (marks > 0) r.lastCharHasPlace = SendFromOutside(EM_POSFROMCHAR, marks - 1) != -1;
    r.pastTheEndHasPlace = SendFromOutside(EM_POSFROMCHAR, marks) != -1;
    return r;
  }
  // Everything another program learns is the marks, as many as the screen shows.
  void ExpectOnlyMarks(std::size_t marks) {
    EXPECT_EQ(desktop.WindowText(Box()), Marks(marks));
    EXPECT_EQ(desktop.ShownText(Box()), Marks(marks));
    Read r = ReadFromOutside(marks);
    EXPECT_EQ(r.text, Marks(marks));
    EXPECT_EQ(r.length, static_cast<LRESULT>(Marks(marks).size()));
    EXPECT_EQ(r.line, Marks(marks));
    EXPECT_EQ(r.lineLength, static_cast<LRESULT>(marks));
    EXPECT_EQ(r.selection, static_cast<LRESULT>(MAKELONG(0, marks)));
    EXPECT_EQ(r.lastCharHasPlace, marks > 0);
    EXPECT_FALSE(r.pastTheEndHasPlace);
  }

  static Messages Chars(const std::string& chars) {
    Messages out;
    for (char c : chars) out.push_back({WM_CHAR, static_cast<BYTE>(c), kPress});
    return out;
  }
  static Messages Key(UINT vk) { return {{WM_KEYDOWN, vk, kPress}, {WM_KEYUP, vk, kRelease}}; }
  static Messages Join(std::initializer_list<Messages> parts) {
    Messages all;
    for (const Messages& m : parts) all.insert(all.end(), m.begin(), m.end());
    return all;
  }
};

// Typed characters go out as always and show as marks, a double-byte
// character as one; Backspace takes the last mark as the terminals take the
// last character. Enter or Escape ends the line: the box is empty, nothing
// comes back by undoing, and what is typed next shows as itself.
TEST_F(PasswordLineTest, TheBoxHoldsOneMarkForEachCharacterRelayedAndNothingAfterwards) {
  for (UINT endKey : {UINT{VK_RETURN}, UINT{VK_ESCAPE}}) {
    SCOPED_TRACE(endKey == VK_RETURN ? "Enter" : "Escape");
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
    sys.SetDlgItemTextA(Dialog(), IDC_INPUT, "");
    Type("ls");
    EXPECT_EQ(ReadFromOutside(2).text, "ls");

    StartLine();
    EXPECT_TRUE(Hides());
    EXPECT_EQ(desktop.WindowText(Box()), "");
    EXPECT_EQ(desktop.Focus(), Box());
    Type("pwx");
    desktop.TypeChar(0xC7);  // 한, as the input method gives it: two bytes
    desktop.TypeChar(0xD1);
    desktop.PressKey(VK_BACK);
    desktop.PressKey(VK_TAB);  // keys go on as always, and end nothing
    RunQueue();
    EXPECT_TRUE(Hides());
    ExpectOnlyMarks(3);
    EXPECT_EQ(SendFromOutside(EM_SETPASSWORDCHAR, 0), 0);
    EXPECT_EQ(desktop.ShownText(Box()), Marks(3));

    desktop.PressKey(endKey);
    RunQueue();
    EXPECT_FALSE(Hides());
    EXPECT_EQ(desktop.WindowText(Box()), "");
    EXPECT_EQ(SendFromOutside(EM_CANUNDO), FALSE);
    SendFromOutside(EM_UNDO);
    SendFromOutside(WM_UNDO);
    EXPECT_EQ(desktop.WindowText(Box()), "");
    Type("id");
    EXPECT_EQ(ReadFromOutside(2).text, "id");

    desktop.DrainAll();
    Messages expected = Join({Chars("lspwx\xC7\xD1\b"), Key(VK_TAB), Key(endKey), Chars("id")});
    for (HWND v : views) EXPECT_EQ(desktop.Received(v), expected);
  }
}

// Another program's attacks while the line hides, each on a box holding the
// marks of "pw": none copies anything to the clipboard, changes the box, or
// types anything to the terminals. Keys sent to the box with the key state
// set as if the user held Ctrl or Shift would make the edit copy, cut or
// paste by itself.
TEST_F(PasswordLineTest, NothingAnotherProgramDoesToTheBoxGivesOrChangesAnything) {
  struct Attack {
    const char* name;
    std::function<void(PasswordLineTest&)> run;
  };
  // 0: no modifier.
  auto keyWith = [](UINT modifier, UINT vk) {
    return [modifier, vk](PasswordLineTest& t) {
      t.SendFromOutside(EM_SETSEL, 0, -1);
      if (modifier != 0) t.desktop.SetKeyDown(modifier, true);
      t.SendFromOutside(WM_KEYDOWN, vk, 0x00000001);
      t.SendFromOutside(WM_KEYUP, vk, static_cast<LONG>(0xC0000001u));
      if (modifier != 0) t.desktop.SetKeyDown(modifier, false);
    };
  };
  auto message = [](UINT msg) {
    return [msg](PasswordLineTest& t) {
      t.SendFromOutside(EM_SETSEL, 0, -1);
      t.SendFromOutside(msg);
    };
  };
  const Attack attacks[] = {
      {"Ctrl+Insert", keyWith(VK_CONTROL, VK_INSERT)},
      {"Shift+Delete", keyWith(VK_SHIFT, VK_DELETE)},
      {"Shift+Insert", keyWith(VK_SHIFT, VK_INSERT)},
      {"Delete", keyWith(0, VK_DELETE)},
      {"WM_COPY", message(WM_COPY)},
      {"WM_CUT", message(WM_CUT)},
      {"WM_CLEAR", message(WM_CLEAR)},
      {"WM_PASTE", message(WM_PASTE)},
      {"EM_UNDO", message(EM_UNDO)},
      {"WM_UNDO", message(WM_UNDO)},
      {"EM_SETPASSWORDCHAR 0", [](PasswordLineTest& t) { t.SendFromOutside(EM_SETPASSWORDCHAR); }},
  };
  for (const Attack& attack : attacks) {
    SCOPED_TRACE(attack.name);
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(1));
    StartLine();
    Type("pw");
    desktop.PressKey(VK_BACK);  // something to undo
    Type("w");
    desktop.SetClipboardText("before");
    desktop.DrainAll();
    desktop.ClearEvents();

    attack.run(*this);
    EXPECT_EQ(desktop.ClipboardText(), "before");
    ExpectOnlyMarks(2);
    desktop.DrainAll();
    EXPECT_EQ(desktop.Events({SimEvent::kPost}), Events());
    desktop.PressKey(VK_ESCAPE);
    RunQueue();
  }
}

// Ctrl+V, Shift+Insert, the box's own "붙여넣기" and a middle click each type
// the clipboard's text up to its first line end into every receiving
// terminal, as typed characters go, with a mark for each character in the
// box; the user ends the line with Enter. Nothing of the clipboard, no ^V and
// no Insert, goes out otherwise.
TEST_F(PasswordLineTest, APastedPasswordGoesOutUpToTheFirstLineEndWithAMarkForEachCharacter) {
  struct Way {
    const char* name;
    std::function<void(PasswordLineTest&)> paste;
  };
  const Way ways[] = {
      {"Ctrl+V", [](PasswordLineTest& t) { t.PressWith(VK_CONTROL, 'V'); }},
      {"Shift+Insert", [](PasswordLineTest& t) { t.PressWith(VK_SHIFT, VK_INSERT); }},
      {"the box's menu",
       [](PasswordLineTest& t) {
         int shown = t.desktop.EditMenusShown(t.Box());
         t.desktop.OnEditMenu([](HWND) { return UINT{WM_PASTE}; });
         t.desktop.RightClick(t.Box());
         t.RunQueue();
         t.desktop.OnEditMenu(nullptr);
         EXPECT_EQ(t.desktop.EditMenusShown(t.Box()), shown + 1);
       }},
      {"a middle click",
       [](PasswordLineTest& t) {
         t.desktop.MiddleClick(t.Box());
         t.RunQueue();
       }},
  };
  struct Clipboard {
    const char* name;
    std::function<void(SimDesktop&)> put;
    std::u16string sent;
    std::size_t marks;
  };
  const Clipboard clipboards[] = {
      {"a line and more", [](SimDesktop& d) { d.SetClipboardText("pa ss&1\r\nrm -rf\r\n"); },
       u"pa ss&1", 7},
      {"a line feed alone", [](SimDesktop& d) { d.SetClipboardText("k\ney"); }, u"k", 1},
      {"Hangul from an ANSI program", [](SimDesktop& d) { d.SetClipboardText("\xC7\xD1z"); },
       u"\xD55Cz", 2},
      {"a surrogate pair", [](SimDesktop& d) { d.SetClipboardUnicodeText(u"a\U0001F511b\rc"); },
       u"a\U0001F511b", 3},
      {"a line end at the start", [](SimDesktop& d) { d.SetClipboardText("\r\nsecret"); }, u"", 0},
      {"no text", [](SimDesktop& d) { d.ClearClipboard(); }, u"", 0},
      {"an empty text", [](SimDesktop& d) { d.SetClipboardText(""); }, u"", 0},
  };
  for (const Way& way : ways) {
    for (const Clipboard& clip : clipboards) {
      SCOPED_TRACE(std::string(way.name) + ", " + clip.name);
      ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
      StartLine();
      Type("x");
      clip.put(desktop);
      desktop.ClearEvents();

      way.paste(*this);
      ExpectOnlyMarks(1 + clip.marks);
      EXPECT_FALSE(desktop.ClipboardOpen());
      EXPECT_EQ(desktop.Focus(), Box());
      Events expected;
      for (char16_t unit : clip.sent)
        for (HWND v : views) expected.push_back(SimEvent::PostW(v, WM_CHAR, unit, kPress));
      EXPECT_EQ(desktop.Events({SimEvent::kPost}), expected);

      desktop.PressKey(VK_RETURN);
      RunQueue();
      EXPECT_EQ(desktop.WindowText(Box()), "");
      EXPECT_FALSE(Hides());
    }
  }
}

// A password manager that promised the text and never gives it holds the
// line up for the 5 s the paste waits at most, while the window answers;
// then nothing goes out and no box interrupts the line.
TEST_F(PasswordLineTest, APasteWhoseOwnerNeverGivesTheTextSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
  StartLine();
  Type("x");
  HWND owner = desktop.AddWindow("ClipboardOwner");
  DWORD ownerThread = desktop.ThreadOf(owner);
  desktop.PromiseClipboardUnicodeText(owner, u"secret");
  desktop.MarkHung(ownerThread);
  desktop.ClearEvents();
  DWORD start = desktop.Now();
  char got[16] = {};
  std::size_t asked = desktop.SendFromAnotherProgram(Box(), WM_GETTEXT, sizeof got,
                                                     reinterpret_cast<LPARAM>(got), start + 1000);

  PressWith(VK_CONTROL, 'V');

  EXPECT_GE(desktop.Now() - start, 5000u);
  EXPECT_LE(desktop.Now() - start, 5050u);
  EXPECT_LE(desktop.AnswerTo(asked).answeredAt - start, 1050u);
  EXPECT_EQ(desktop.Events({SimEvent::kPost, SimEvent::kMessageBox}), Events());
  ExpectOnlyMarks(1);
  EXPECT_TRUE(Hides());
  desktop.Destroy(owner);
  desktop.RunOwnThreads();
  EXPECT_FALSE(desktop.ClipboardOpen());
  EXPECT_EQ(desktop.LocalBlocks(), 0u);
  EXPECT_EQ(desktop.OpenThreadHandles(), 0);
}

// A pasted line as the posts give it: each view's units in the order posted.
std::vector<std::u16string> UnitsPostedTo(const std::vector<HWND>& views, const Events& posts) {
  std::vector<std::u16string> units(views.size());
  for (const SimEvent& e : posts)
    for (std::size_t i = 0; i < views.size(); ++i)
      if (e.hwnd == views[i] && e.msg == WM_CHAR) units[i] += static_cast<char16_t>(e.wParam);
  return units;
}

// Each unit of `line` to every view before the next unit, as typed characters go.
Events PostsOf(const std::vector<HWND>& views, const std::u16string& line) {
  Events posts;
  for (char16_t unit : line)
    for (HWND v : views) posts.push_back(SimEvent::PostW(v, WM_CHAR, unit, kPress));
  return posts;
}

std::size_t CharactersIn(const std::u16string& units) {
  std::size_t n = 0;
  for (char16_t u : units)
    if (u < 0xDC00 || u > 0xDFFF) ++n;
  return n;
}

// `n` characters: ASCII, Hangul and a surrogate pair by turns.
std::u16string Mixed(std::size_t n) {
  const std::u16string characters[] = {u"a", u"\uD55C", u"\U0001F511", u"7"};
  std::u16string line;
  for (std::size_t i = 0; i < n; ++i) line += characters[i % 4];
  return line;
}

// The box of the typing line is left with the system's limit, 30,000 bytes:
// room for 15,000 marks of two bytes, less the marks it holds. A first line
// with more characters than that is refused whole with a box that says how
// many would do: nothing goes out and no mark is added. One with exactly that
// many, a surrogate pair among them counting one, goes out whole, a mark each.
TEST_F(PasswordLineTest, AFirstLineLongerThanTheRoomForMarksIsRefusedWhole) {
  struct Case {
    const char* name;
    std::size_t typed;  // marks in the box before the paste
    std::u16string line;
    bool refused;
    int room;  // as the box tells it
  };
  const std::u16string over(15001, u'p');
  std::u16string atRoom = std::u16string(14995, u'p') + u"\U0001F511\uD55C";
  const Case cases[] = {
      {"one over, the box empty", 0, over + u"\r\nls", true, 15000},
      {"one over, the box holding marks", 3, over.substr(3), true, 14997},
      {"exactly the room, a pair and Hangul among it", 3, atRoom, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
    // Past a queue's 10,000 messages.
    for (const SimDesktop::Terminal& t : terminals)
      desktop.SetDrainRate(t.thread, SimDesktop::kDrainAtOnce);
    StartLine();
    Type(std::string("xyz").substr(0, c.typed));
    desktop.SetClipboardUnicodeText(c.line);
    desktop.ClearEvents();

    PressWith(VK_CONTROL, 'V');

    Events posts = desktop.Events({SimEvent::kPost});
    if (c.refused) {
      char says[128];
      std::snprintf(says, sizeof says, "%s%d%s", Cp("붙여넣을 비밀번호가 너무 깁니다: ").c_str(),
                    c.room, Cp("자까지 됩니다").c_str());
      EXPECT_EQ(desktop.MessageBoxes(),
                (Events{SimEvent::MessageBox(Dialog(), says, "Quorlin", MB_OK)}));
      EXPECT_EQ(posts, Events());
      ExpectOnlyMarks(c.typed);
    } else {
      EXPECT_EQ(desktop.MessageBoxes(), Events());
      EXPECT_EQ(posts, PostsOf(views, c.line));
      EXPECT_EQ(desktop.WindowText(Box()), Marks(15000));
    }
    EXPECT_EQ(desktop.Focus(), Box());
    EXPECT_TRUE(Hides());
    EXPECT_EQ(desktop.LocalBlocks(), 0u);
    desktop.PressKey(VK_ESCAPE);
    RunQueue();
  }
}

// A long line goes out at the pace of its posts (here 1 ms each, three views),
// and every 50 ms the window handles what waits: another program is answered
// and sees only the marks that were there before, and Escape, "&X" or the
// system's close stops the line between two characters, a surrogate pair
// whole. Every view then holds the same beginning, nothing goes out after the
// stop, and the box shows a mark for each character that went out; the line
// goes on hiding until Enter or Escape ends it. The stops come at moments one
// look apart, so that they fall at every place of the line's five-unit pattern.
TEST_F(PasswordLineTest, ALongLineLetsTheWindowAnswerAndStopsBetweenTwoCharacters) {
  struct Case {
    const char* name;
    std::function<void(PasswordLineTest&)> stop;  // null: none
    bool ends;                                    // the dialog
  };
  const Case cases[] = {
      {"the whole line", nullptr, false},
      {"Escape", [](PasswordLineTest& t) { t.desktop.PressKey(VK_ESCAPE); }, false},
      {"&X", [](PasswordLineTest& t) { t.Click(IDC_EXIT); }, true},
      {"the system's close", [](PasswordLineTest& t) { t.desktop.SystemClose(t.Dialog()); }, true},
  };
  const std::vector<DWORD> moments = {733, 784, 835, 886, 937};
  const std::u16string line = Mixed(2000);  // 2,500 units, 3 ms each
  for (const Case& c : cases) {
    for (DWORD at : c.stop ? moments : std::vector<DWORD>{0}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at));
      Start();
      ASSERT_NO_FATAL_FAILURE(FindNewTerminals(3));
      for (HWND v : views) desktop.SetPostCost(v, 1);
      StartLine();
      Type("x");
      desktop.SetClipboardUnicodeText(line + u"\nrm");
      desktop.ClearEvents();
      start = desktop.Now();
      char got[16] = {};
      std::size_t asked = desktop.SendFromAnotherProgram(
          Box(), WM_GETTEXT, sizeof got, reinterpret_cast<LPARAM>(got), start + 300);
      DWORD stopped = 0;
      pending.clear();
      if (c.stop)
        At(at, [&] {
          stopped = desktop.Now();
          c.stop(*this);
        });
      ActMeanwhile();

      PressWith(VK_CONTROL, 'V');
      desktop.OnIdle(nullptr);

      SimAnswer answer = desktop.AnswerTo(asked);
      ASSERT_TRUE(answer.answered);
      EXPECT_LE(answer.answeredAt - (start + 300), 50u + 3u * 2u);
      EXPECT_EQ(std::string(got, static_cast<std::size_t>(answer.result)), Marks(1));
      Events posts = desktop.Events({SimEvent::kPost});
      std::u16string sent = UnitsPostedTo(views, posts)[0];
      EXPECT_EQ(posts, PostsOf(views, sent));  // the same units, in order, to every view
      EXPECT_EQ(sent, line.substr(0, sent.size()));
      if (!c.stop) {
        EXPECT_EQ(sent, line);
        EXPECT_EQ(desktop.WindowText(Box()), Marks(1 + 2000));
        EXPECT_TRUE(Hides());
        continue;
      }
      ASSERT_NE(stopped, 0u);
      EXPECT_LE(stopped - start, at + 50u + 3u * 2u);
      for (const SimEvent& e : posts) EXPECT_LE(e.time, stopped);
      EXPECT_GT(sent.size(), 200u);
      EXPECT_LT(sent.size(), line.size() / 2);
      EXPECT_FALSE(text::IsHighSurrogate(sent.back())) << "half of a pair went out";
      EXPECT_EQ(dlg->IsEnded(), c.ends);
      if (c.ends) continue;
      EXPECT_EQ(desktop.WindowText(Box()), Marks(1 + CharactersIn(sent)));
      EXPECT_EQ(desktop.Focus(), Box());
      EXPECT_TRUE(Hides());
    }
  }
}

// Outside the password line Ctrl+V is relayed as the character ^V, as a
// terminal program may want it, and the box's own paste, by any way, shows
// nothing: the user pastes with "&Paste".
TEST_F(PasswordLineTest, OutsideTheLineTheBoxsOwnPasteShowsNothing) {
  ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
  sys.SetDlgItemTextA(Dialog(), IDC_INPUT, "");
  Type("ls");
  desktop.SetClipboardText("secret");
  desktop.ClearEvents();

  PressWith(VK_CONTROL, 'V');
  desktop.OnEditMenu([](HWND) { return UINT{WM_PASTE}; });
  desktop.RightClick(Box());
  desktop.MiddleClick(Box());
  RunQueue();
  EXPECT_EQ(desktop.EditMenusShown(Box()), 1);
  // Sent by another program, Shift+Insert would make the edit paste by itself.
  desktop.SetKeyDown(VK_SHIFT, true);
  SendFromOutside(WM_KEYDOWN, VK_INSERT, 0x00000001);
  desktop.SetKeyDown(VK_SHIFT, false);
  SendFromOutside(WM_PASTE);

  EXPECT_EQ(desktop.WindowText(Box()), "ls");
  Events expected;
  for (HWND v : views) expected.push_back(SimEvent::PostW(v, WM_CHAR, 0x16, kPress));
  EXPECT_EQ(desktop.Events({SimEvent::kPost}), expected);
  EXPECT_FALSE(Hides());
}

// "비밀번호 입력" starts the line wherever the focus was; a second choice while
// it hides changes nothing; the dialog may end while it hides.
TEST_F(PasswordLineTest, TheMenuItemStartsItOnceAndIsTickedWhileItHides) {
  ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
  sys.SetFocus(Item(IDC_FIND));
  EXPECT_FALSE(Hides());
  StartLine();
  EXPECT_EQ(desktop.Focus(), Box());
  Type("pw");
  EXPECT_TRUE(ChooseFromMenu(ID_PASSWORD_LINE));
  EXPECT_TRUE(Hides());
  ExpectOnlyMarks(2);
  desktop.PressKey(VK_RETURN);
  RunQueue();
  EXPECT_FALSE(Hides());
  desktop.DrainAll();
  for (HWND v : views) EXPECT_EQ(desktop.Received(v), Join({Chars("pw"), Key(VK_RETURN)}));

  StartLine();
  HWND box = Box();
  dlg.reset();
  EXPECT_FALSE(desktop.Exists(box));
}

}  // namespace
