// The password line: the typing box shows marks and gives other programs
// nothing until the next Enter or Escape, while every key and character is
// relayed as always; afterwards nothing of the password is left in it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "resource.h"
#include "sim_text.h"

namespace {

constexpr WPARAM kMark = 0x25CF;  // ●

class PasswordLineTest : public AppFixture {
protected:
  HWND Box() { return Item(IDC_INPUT); }

  // What another program reads of the box: WM_GETTEXT, WM_GETTEXTLENGTH and
  // EM_GETLINE sent from its thread, each answered as our thread looks at its
  // queue.
  struct Read {
    std::string text;
    LRESULT textResult = -1;
    LRESULT length = -1;
    std::string line;
  };
  Read ReadFromAnotherProgram() {
    char text[32];
    std::memset(text, 'x', sizeof text);
    char line[32] = {};
    line[0] = sizeof line - 1;  // its room, in the buffer's first word
    DWORD now = desktop.Now();
    std::size_t asks[] = {
        desktop.SendFromAnotherProgram(Box(), WM_GETTEXT, sizeof text,
                                       reinterpret_cast<LPARAM>(text), now),
        desktop.SendFromAnotherProgram(Box(), WM_GETTEXTLENGTH, 0, 0, now),
        desktop.SendFromAnotherProgram(Box(), EM_GETLINE, 0, reinterpret_cast<LPARAM>(line), now)};
    RunQueue();
    Read r;
    for (std::size_t ask : asks) EXPECT_TRUE(desktop.AnswerTo(ask).answered);
    r.textResult = desktop.AnswerTo(asks[0]).result;
    r.text = std::string(text, strnlen(text, sizeof text));
    r.length = desktop.AnswerTo(asks[1]).result;
    r.line = std::string(line, static_cast<std::size_t>(desktop.AnswerTo(asks[2]).result));
    return r;
  }

  WPARAM Mark() { return desktop.PasswordChar(Box()); }

  void Type(const std::string& text) {
    for (char c : text) desktop.PressKey(static_cast<UINT>(c - 'a' + 'A'));
    RunQueue();
  }

  static Messages Chars(const std::string& chars) {
    Messages out;
    for (char c : chars) out.push_back({WM_CHAR, static_cast<BYTE>(c), kPress});
    return out;
  }
  static Messages Key(UINT vk) { return {{WM_KEYDOWN, vk, kPress}, {WM_KEYUP, vk, kRelease}}; }
};

// Before the password line another program reads the box, as the edit
// control gives its text to anyone; while it hides, the box shows the mark
// for each character and gives nothing; Enter or Escape relays as always,
// empties the box and shows text again.
TEST_F(PasswordLineTest, TheBoxHidesUntilEnterOrEscapeAndKeepsNothing) {
  for (UINT endKey : {UINT{VK_RETURN}, UINT{VK_ESCAPE}}) {
    SCOPED_TRACE(endKey == VK_RETURN ? "Enter" : "Escape");
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
    sys.SetDlgItemTextA(Dialog(), IDC_INPUT, "");
    Type("ls");
    EXPECT_EQ(ReadFromAnotherProgram().text, "ls");

    Choose(ID_PASSWORD_LINE);
    EXPECT_EQ(desktop.WindowText(Box()), "");
    EXPECT_EQ(Mark(), kMark);
    EXPECT_EQ(desktop.Focus(), Box());
    Type("pw");
    desktop.PressKey(VK_TAB);  // keys go on as always, and end nothing
    RunQueue();
    EXPECT_EQ(Mark(), kMark);
    EXPECT_EQ(desktop.WindowText(Box()), "pw");
    Read hidden = ReadFromAnotherProgram();
    EXPECT_EQ(hidden.textResult, 0);
    EXPECT_EQ(hidden.text, "");
    EXPECT_EQ(hidden.length, 0);
    EXPECT_EQ(hidden.line, "");
    // Our own thread still reads it: the box works as before.
    char own[8] = {};
    EXPECT_EQ(sys.SendMessageA(Box(), WM_GETTEXT, sizeof own, reinterpret_cast<LPARAM>(own)), 2);
    EXPECT_STREQ(own, "pw");

    desktop.PressKey(endKey);
    RunQueue();
    EXPECT_EQ(desktop.WindowText(Box()), "");
    EXPECT_EQ(Mark(), 0u);
    Type("id");
    EXPECT_EQ(ReadFromAnotherProgram().text, "id");

    desktop.DrainAll();
    Messages expected;
    for (const Messages& m : {Chars("lspw"), Key(VK_TAB), Key(endKey), Chars("id")})
      expected.insert(expected.end(), m.begin(), m.end());
    for (HWND v : views) EXPECT_EQ(desktop.Received(v), expected);
  }
}

// "비밀번호 입력" in the menu starts it, wherever the focus was, and is ticked
// while the box hides.
TEST_F(PasswordLineTest, TheMenuItemStartsItAndIsTickedWhileItHides) {
  ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
  auto choose = [&](UINT_PTR id) {
    std::size_t before = desktop.Popups().size();
    desktop.OnPopupMenu([id](const SimPopup&) { return id; });
    desktop.RightClick(Item(IDC_FIND), POINT{2, 2});
    RunQueue();
    std::vector<SimPopup> popups = desktop.Popups();
    EXPECT_EQ(popups.size(), before + 1);
    for (const SimMenuItem& item : popups.back().items)
      if (item.id == ID_PASSWORD_LINE) {
        EXPECT_EQ(item.text, SimCp949FromUtf8("비밀번호 입력(&W)"));
        return item.checked;
      }
    ADD_FAILURE() << "no password item";
    return false;
  };
  sys.SetFocus(Item(IDC_FIND));
  EXPECT_FALSE(choose(ID_PASSWORD_LINE));
  EXPECT_EQ(Mark(), kMark);
  EXPECT_EQ(desktop.Focus(), Box());
  Type("pw");
  EXPECT_TRUE(choose(0));
  EXPECT_EQ(ReadFromAnotherProgram().text, "");
  desktop.PressKey(VK_RETURN);
  RunQueue();
  EXPECT_FALSE(choose(0));
  desktop.DrainAll();
  Messages expected = Chars("pw");
  for (const SimMessage& m : Key(VK_RETURN)) expected.push_back(m);
  for (HWND v : views) EXPECT_EQ(desktop.Received(v), expected);
}

// A second choice while it hides changes nothing, and a paste going out keeps
// it from starting. The dialog may end while it hides.
TEST_F(PasswordLineTest, ItStartsOnceAndNotDuringAPaste) {
  ASSERT_NO_FATAL_FAILURE(FindNewTerminals(1));
  Choose(ID_PASSWORD_LINE);
  Type("pw");
  Choose(ID_PASSWORD_LINE);
  EXPECT_EQ(desktop.WindowText(Box()), "pw");
  EXPECT_EQ(ReadFromAnotherProgram().text, "");
  desktop.PressKey(VK_RETURN);
  RunQueue();

  // A paste of about 1.5 s that handles the window's messages from 200 ms on:
  // the item chosen at 400 ms.
  desktop.SetPostQuota(10);
  desktop.SetDrainRate(terminals[0].thread, 1.0);
  desktop.SetClipboardText(std::string(1500, 'x'));
  DWORD start = desktop.Now();
  bool chosen = false;
  desktop.OnPopupMenu([](const SimPopup&) { return ID_PASSWORD_LINE; });
  desktop.OnIdle([&] {
    if (chosen || desktop.Now() - start < 400) return false;
    chosen = true;
    desktop.RightClick(Dialog());
    return true;
  });
  Click(IDC_PASTE);
  desktop.OnIdle(nullptr);
  EXPECT_TRUE(chosen);
  EXPECT_GT(desktop.Now() - start, 1000u);
  EXPECT_EQ(Mark(), 0u);
  EXPECT_EQ(ReadFromAnotherProgram().text, "");

  Choose(ID_PASSWORD_LINE);
  EXPECT_EQ(Mark(), kMark);
  HWND box = Box();
  dlg.reset();
  EXPECT_FALSE(desktop.Exists(box));
}

}  // namespace
