// The password line: until the next Enter or Escape the typing box holds one
// mark for each character relayed and nothing of the password, whatever
// another program asks of it, while every key and character is relayed as
// always; a password can be pasted into it. Outside the line the box's own
// paste shows nothing that no terminal got.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"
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
