// Stored commands and the second look before many lines, on the simulated
// desktop: the values the store reads and refuses, a command sent from the
// menu and with Ctrl+1 to Ctrl+9, the clipboard saved as one and deleted, and
// "여러 줄은 묻고 붙여넣기" asking before a paste of several lines.
#include "settings/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"
#include "settings/settings.h"
#include "sim_text.h"

namespace {

using Strings = std::vector<std::string>;

std::string Utf8(const std::string& cp949) { return SimUtf8FromCp949(cp949); }

// A value's data as RegSetValueExW stores a text: its UTF-16 units and a zero.
std::string Sz(const std::u16string& text) { return SimUtf16Bytes(text + u'\0'); }

// ---------------------------------------------------------------------------
// The store

class CommandsStoreTest : public ::testing::Test {
public:
  void Store(const std::u16string& name, DWORD type, const std::string& data) {
    desktop.SetRegValueW(HKEY_CURRENT_USER, kCommandsKey, name, type, data);
  }
  std::vector<std::u16string> Names() {
    CArray<commands::Command> loaded;
    commands::Load(sys, loaded);
    std::vector<std::u16string> out;
    for (INT_PTR i = 0; i < loaded.GetSize(); ++i) out.push_back(loaded.GetData()[i].name);
    return out;
  }
  // The text that Find gives for the name; "-" when it finds none.
  std::u16string Found(const std::u16string& name) {
    WCHAR text[commands::kTextSize];
    if (!commands::Find(sys, name.c_str(), text)) return u"-";
    return text;
  }

  SimDesktop desktop;
  WinSys& sys = desktop;
};

std::u16string Repeat(const std::u16string& unit, int n) {
  std::u16string out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

// Every value as another program or a hand in the registry editor may have
// stored it: the commands are read whole, in UTF-16, listed by name; what is
// no command of Quorlin's is neither listed nor found.
TEST_F(CommandsStoreTest, TheStoredValuesThatAreCommands) {
  const std::u16string pair = u"\U0001F600";
  struct Case {
    const char* why;
    std::u16string name;
    DWORD type;
    std::string data;
    bool command;
  } cases[] = {
      {"one line", u"uptime", REG_SZ, Sz(u"uptime\r\n"), true},
      {"CR LF inside, and the variables' tokens", u"restart", REG_SZ,
       Sz(u"systemctl restart app\r\nsystemctl status app {n}\r\n"), true},
      {"a name that code page 949 lacks", u"café ✓ \U0001F600", REG_SZ, Sz(u"df -h\r\n"), true},
      {"a name of 32 characters", std::u16string(32, u'n'), REG_SZ, Sz(u"x"), true},
      {"a name of 33", std::u16string(33, u'm'), REG_SZ, Sz(u"x"), false},
      {"a name of 32 surrogate pairs", Repeat(pair, 32), REG_SZ, Sz(u"x"), true},
      {"a name of 33 surrogate pairs", Repeat(pair, 33), REG_SZ, Sz(u"x"), false},
      {"the key's default value", u"", REG_SZ, Sz(u"x"), false},
      {"a text of 4,096 units", u"t4096", REG_SZ, Sz(std::u16string(4096, u'a')), true},
      {"a text of 4,097 units", u"t4097", REG_SZ, Sz(std::u16string(4097, u'a')), false},
      {"4,096 units ending in a pair", u"p4096", REG_SZ, Sz(std::u16string(4094, u'a') + pair),
       true},
      {"4,097 units ending in a pair", u"p4097", REG_SZ, Sz(std::u16string(4095, u'a') + pair),
       false},
      {"a text far longer than its room", u"t9000", REG_SZ, Sz(std::u16string(9000, u'a')), false},
      {"an empty text", u"empty", REG_SZ, Sz(u""), false},
      {"no data at all", u"nodata", REG_SZ, std::string(), false},
      {"no terminating zero", u"nozero", REG_SZ, SimUtf16Bytes(u"uptime"), false},
      {"an odd byte after the zero", u"odd", REG_SZ, Sz(u"uptime") + 'x', false},
      {"a zero inside", u"inner", REG_SZ, Sz(std::u16string(u"up\0time", 7)), false},
      {"half a pair in the text", u"halftext", REG_SZ,
       Sz(std::u16string(u"echo ") + char16_t(0xD83D)), false},
      {"REG_BINARY", u"binary", REG_BINARY, Sz(u"uptime"), false},
      {"REG_DWORD", u"dword", REG_DWORD, std::string("\x01\0\0\0", 4), false},
      {"REG_EXPAND_SZ", u"expand", REG_EXPAND_SZ, Sz(u"uptime"), false},
      {"REG_MULTI_SZ", u"multi", REG_MULTI_SZ, Sz(u"uptime") + std::string(2, '\0'), false},
  };
  std::vector<std::u16string> listed;
  for (const Case& c : cases) {
    Store(c.name, c.type, c.data);
    if (c.command) listed.push_back(c.name);
  }
  std::sort(listed.begin(), listed.end());  // these names differ before any case would tell
  EXPECT_EQ(Names(), listed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::u16string text = u"-";
    if (c.command)
      text =
          std::u16string(reinterpret_cast<const char16_t*>(c.data.data()), c.data.size() / 2 - 1);
    EXPECT_EQ(Found(c.name), text);
  }
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);
}

// Names are told apart as the registry does: ASCII letters without regard to
// case, in the order of the menu too.
TEST_F(CommandsStoreTest, NamesAreFoundAndOrderedWithoutRegardToAsciiCase) {
  Store(u"zebra", REG_SZ, Sz(u"z"));
  Store(u"Uptime", REG_SZ, Sz(u"uptime"));
  Store(u"apple", REG_SZ, Sz(u"a"));
  Store(u"Zoo", REG_SZ, Sz(u"zoo"));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"apple", u"Uptime", u"zebra", u"Zoo"}));
  EXPECT_EQ(Found(u"UPTIME"), u"uptime");
  EXPECT_EQ(Found(u"uptim"), u"-");
}

// Of more than a hundred, a hundred are read, and Find finds those alone.
TEST_F(CommandsStoreTest, NoMoreThanAHundredAreRead) {
  for (int i = 0; i < 120; ++i) Store(SimUtf16FromUtf8("c" + std::to_string(i)), REG_SZ, Sz(u"x"));
  EXPECT_EQ(Names().size(), 100u);
  int found = 0;
  for (int i = 0; i < 120; ++i)
    if (Found(SimUtf16FromUtf8("c" + std::to_string(i))) == u"x") ++found;
  EXPECT_EQ(found, 100);
}

// Saving refuses each bound, replaces a command of the same name in any case,
// and stores a REG_SZ that reads back whole.
TEST_F(CommandsStoreTest, SavingKeepsEachBound) {
  using named::Saved;
  const std::u16string pair = u"\U0001F600";
  struct Case {
    const char* why;
    std::u16string name;
    std::u16string text;
    Saved saved;
  } cases[] = {
      {"two lines", u"check", u"uptime\r\ndf -h\r\n", Saved::kSaved},
      {"no name", u"", u"x", Saved::kBadName},
      {"33 characters", std::u16string(33, u'n'), u"x", Saved::kBadName},
      {"32 pairs", Repeat(pair, 32), u"x", Saved::kSaved},
      {"an empty text", u"empty", u"", Saved::kBadText},
      {"4,097 units", u"long", std::u16string(4097, u'a'), Saved::kBadText},
      {"4,095 units and a pair", u"long", std::u16string(4095, u'a') + pair, Saved::kBadText},
      {"4,096 units", u"long", std::u16string(4094, u'a') + pair, Saved::kSaved},
      {"half a pair", u"half", std::u16string(u"echo ") + char16_t(0xD83D), Saved::kBadText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(commands::Save(sys, c.name.c_str(), c.text.c_str()), c.saved);
    if (c.saved == Saved::kSaved) {
      EXPECT_EQ(Found(c.name), c.text);
      std::optional<SimRegValue> stored =
          desktop.RegValueW(HKEY_CURRENT_USER, kCommandsKey, c.name);
      ASSERT_TRUE(stored.has_value());
      EXPECT_EQ(stored->type, static_cast<DWORD>(REG_SZ));
      EXPECT_EQ(stored->data, Sz(c.text));
    }
  }
  EXPECT_EQ(commands::Save(sys, u"CHECK", u"uptime"), Saved::kSaved);
  EXPECT_EQ(Found(u"check"), u"uptime");
  EXPECT_EQ(Names().size(), 3u) << "replaced, not added";

  for (int i = 3; i < 100; ++i)
    ASSERT_EQ(commands::Save(sys, SimUtf16FromUtf8("c" + std::to_string(i)).c_str(), u"x"),
              Saved::kSaved);
  EXPECT_EQ(commands::Save(sys, u"one more", u"x"), Saved::kTooMany);
  EXPECT_EQ(commands::Save(sys, u"C50", u"y"), Saved::kSaved) << "replacing one is no more";
  desktop.DenyRegAccess(HKEY_CURRENT_USER, kCommandsKey);
  EXPECT_EQ(commands::Save(sys, u"c51", u"y"), Saved::kRefused);
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);
}

// ---------------------------------------------------------------------------
// The commands in the program

class CommandsTest : public AppFixture {
public:
  void Store(const std::u16string& name, const std::u16string& text) {
    desktop.SetRegValueW(HKEY_CURRENT_USER, kCommandsKey, name, REG_SZ, Sz(text));
  }
  void Setting(const char* name, DWORD value) {
    desktop.SetRegDword(HKEY_CURRENT_USER, kSettingKey, name, value);
  }

  // The menu of terminals opened and `id` chosen, each step run in turn
  // while a box the command opens waits (as the choosing test does).
  SimPopup ChooseWithSteps(UINT_PTR id, std::vector<std::function<void(HWND box)>> steps) {
    std::size_t step = 0;
    desktop.OnIdle([&] {
      if (step == steps.size()) return false;
      steps[step++](desktop.Dialog());
      return true;
    });
    SimPopup shown = Choose(id);
    desktop.OnIdle(nullptr);
    EXPECT_EQ(step, steps.size()) << "steps left undone";
    return shown;
  }

  // The item of Quorlin's menu whose text reads `text`.
  SimMenuItem Named(const std::string& text) {
    for (const SimMenuItem& i : Choose(0).items)
      if (Utf8(i.text) == text) return i;
    ADD_FAILURE() << "no item " << text;
    return {};
  }
  std::vector<SimMenuItem> CommandsMenu() { return Named("명령(&O)").submenu; }

  // Ctrl with `key`, and whatever other modifier, pressed in `where`.
  void PressCtrl(UINT key, HWND where, UINT also = 0) {
    desktop.KeyDown(VK_CONTROL, where);
    if (also != 0) desktop.KeyDown(also, where);
    desktop.PressKey(key, where);
    if (also != 0) desktop.KeyUp(also, where);
    desktop.KeyUp(VK_CONTROL, where);
    RunQueue();
  }

  void Type(const std::string& utf8) {
    for (char c : Cp(utf8)) desktop.TypeChar(static_cast<BYTE>(c));
  }

  void Answer(int answer) {
    desktop.OnMessageBox([answer](const SimEvent&) { return answer; });
  }
  void ExpectEveryViewGot(const std::string& bytes) {
    for (std::size_t i = 0; i < views.size(); ++i)
      EXPECT_EQ(desktop.Posted(views[i]), CharsOf(bytes)) << "view " << i;
  }
};

// "명령": the commands by name as their labels show them, the first nine
// with Ctrl+1 to Ctrl+9, then saving the clipboard, then "지우기" with an
// item for each.
TEST_F(CommandsTest, TheSubmenuListsTheCommandsWithTheirKeys) {
  std::vector<SimMenuItem> list = CommandsMenu();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(Utf8(list[0].text), "저장된 명령 없음");
  EXPECT_TRUE(list[0].grayed);
  EXPECT_TRUE(list[1].separator);
  EXPECT_EQ(Utf8(list[2].text), "클립보드를 명령으로 저장(&K)...");
  EXPECT_FALSE(list[2].grayed);
  EXPECT_TRUE(list[3].grayed) << "nothing to delete";

  for (int i = 0; i < 10; ++i) Store(u"c" + SimUtf16FromUtf8(std::to_string(i)), u"x");
  Store(u"df & du", u"df -h");
  list = CommandsMenu();
  ASSERT_EQ(list.size(), 14u);
  Strings labels;
  for (std::size_t i = 0; i < 11; ++i) labels.push_back(Utf8(list[i].text));
  EXPECT_EQ(labels,
            (Strings{"c0\tCtrl+1", "c1\tCtrl+2", "c2\tCtrl+3", "c3\tCtrl+4", "c4\tCtrl+5",
                     "c5\tCtrl+6", "c6\tCtrl+7", "c7\tCtrl+8", "c8\tCtrl+9", "c9", "df && du"}));
  EXPECT_TRUE(list[11].separator);
  EXPECT_EQ(list[12].id, static_cast<UINT_PTR>(ID_COMMAND_SAVE));
  EXPECT_EQ(Utf8(list[13].text), "지우기(&D)");
  ASSERT_EQ(list[13].submenu.size(), 11u);
  EXPECT_EQ(Utf8(list[13].submenu[0].text), "c0");
  EXPECT_EQ(Utf8(list[13].submenu[10].text), "df && du");
}

// A two-line command chosen in the menu types exactly its text into every
// receiver, and nothing into one left out; Ctrl+1 sends the first command,
// Ctrl+2 the second, wherever the focus is.
TEST_F(CommandsTest, ACommandReachesEveryReceiverFromTheMenuAndFromItsKey) {
  Store(u"check", u"uptime\r\ndf -h\r\n");
  Store(u"who", u"w\r\n");
  ASSERT_NO_FATAL_FAILURE(FindNewTerminals(4));
  Flip(3);
  desktop.ClearEvents();
  std::vector<SimMenuItem> list = CommandsMenu();
  Choose(list[0].id);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(desktop.Posted(views[i]), CharsOf("uptime\r\ndf -h\r\n")) << "view " << i;
  EXPECT_EQ(desktop.Posted(views[3]), Messages()) << "left out";
  EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));

  const std::string check = "uptime\r\ndf -h\r\n";
  const std::string who = "w\r\n";
  std::string sent = check;
  for (HWND where : {Item(IDC_INPUT), Item(IDC_FIND)}) {
    PressCtrl('1', where);
    PressCtrl('2', where);
    sent += check + who;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(desktop.Posted(views[i]), CharsOf(sent)) << "view " << i;
    EXPECT_EQ(desktop.Posted(views[3]), Messages()) << "left out";
  }
  EXPECT_EQ(desktop.WindowText(Item(IDC_INPUT)), "") << "nothing typed into the box";
}

// Ctrl+digit sends nothing but its command: no key and no character of its
// own, none for a place with no command, none with Shift or Alt too, and one
// command for a key held down.
TEST_F(CommandsTest, CtrlWithADigitSendsOnlyItsCommand) {
  Store(u"first", u"uptime");
  ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
  HWND input = Item(IDC_INPUT);
  PressCtrl('2', input);
  PressCtrl('9', input);
  for (HWND v : views) EXPECT_EQ(desktop.Posted(v), Messages()) << "a place with no command";
  PressCtrl('1', input, VK_SHIFT);
  PressCtrl('1', input, VK_MENU);
  for (HWND v : views)
    EXPECT_EQ(BytesOf(desktop.Posted(v)).find("uptime"), std::string::npos) << "with a modifier";
  std::size_t before = desktop.Posted(views[0]).size();
  // A key held down: its press, then a repeat, which the window system marks.
  desktop.SetKeyDown(VK_CONTROL, true);
  MSG press = {input, WM_KEYDOWN, '1', 0x00020001, 0, {}};
  MSG repeat = {input, WM_KEYDOWN, '1', 0x40020001, 0, {}};
  EXPECT_TRUE(dlg->PreTranslateMessage(&press));
  EXPECT_TRUE(dlg->PreTranslateMessage(&repeat)) << "taken, not relayed";
  desktop.SetKeyDown(VK_CONTROL, false);
  for (HWND v : views) {
    Messages got = desktop.Posted(v);
    EXPECT_EQ(Messages(got.begin() + static_cast<std::ptrdiff_t>(before), got.end()),
              CharsOf("uptime"));
  }
}

// A command is typed as "&Paste" types the clipboard: with the variables on
// and a token in it, the preview first, then each receiver its own text.
TEST_F(CommandsTest, ACommandWithATokenShowsThePreview) {
  Setting(kPasteVariablesValue, 1);
  Store(u"name", u"hostname node{n}\r\n");
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
  for (int i = 0; i < 2; ++i)
    sys.SetWindowTextA(terminals[static_cast<std::size_t>(i)].frame,
                       ("web0" + std::to_string(i + 1)).c_str());
  Answer(IDOK);
  PressCtrl('1', Item(IDC_INPUT));
  std::vector<SimEvent> boxes = desktop.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Utf8(boxes[0].text),
            "받는 윈도우 2개에 붙여넣을까요? 처음 세 윈도우가 받는 첫 줄:\n"
            "1  web01:  hostname node1\n2  web02:  hostname node2");
  EXPECT_EQ(desktop.Posted(views[0]), CharsOf("hostname node1\r\n"));
  EXPECT_EQ(desktop.Posted(views[1]), CharsOf("hostname node2\r\n"));
}

// "클립보드를 명령으로 저장" asks for a name in the name box, captioned for a
// command, and stores the clipboard's text under it; "지우기" deletes it. A
// bound refused is said in a box, and the name can be typed again.
TEST_F(CommandsTest, TheClipboardSavedAsACommandThenDeleted) {
  ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
  desktop.SetClipboardUnicodeText(u"ls -l\r\npwd ✓\r\n");
  ChooseWithSteps(ID_COMMAND_SAVE,
                  {[&](HWND box) {
                     EXPECT_NE(box, Dialog());
                     EXPECT_EQ(Utf8(desktop.WindowText(box)), "명령으로 저장");
                     EXPECT_EQ(Utf8(desktop.WindowText(sys.GetDlgItem(box, IDC_NAME_LABEL))),
                               "명령 이름(&N):");
                     EXPECT_EQ(sys.GetFocus(), sys.GetDlgItem(box, IDC_GROUP_NAME));
                     Type("목록");
                   },
                   [&](HWND) { desktop.PressKey(VK_RETURN); }});
  EXPECT_EQ(desktop.Dialog(), Dialog()) << "the box closed";
  std::optional<SimRegValue> stored = desktop.RegValueW(HKEY_CURRENT_USER, kCommandsKey, u"목록");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(stored->data, Sz(u"ls -l\r\npwd ✓\r\n"));
  for (HWND v : views) EXPECT_EQ(desktop.Posted(v), Messages()) << "saving sends nothing";

  std::vector<SimMenuItem> list = CommandsMenu();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(Utf8(list[0].text), "목록\tCtrl+1");
  ASSERT_EQ(list[3].submenu.size(), 1u);
  Choose(list[3].submenu[0].id);
  EXPECT_FALSE(desktop.RegValueW(HKEY_CURRENT_USER, kCommandsKey, u"목록").has_value());
  EXPECT_EQ(Utf8(CommandsMenu()[0].text), "저장된 명령 없음");
  PressCtrl('1', Item(IDC_INPUT));
  for (HWND v : views) EXPECT_EQ(desktop.Posted(v), Messages()) << "nothing left to send";

  // Too long a text, then too long a name: each said, the box kept open.
  desktop.SetClipboardUnicodeText(std::u16string(4097, u'a'));
  ChooseWithSteps(ID_COMMAND_SAVE,
                  {[&](HWND) { Type("long"); }, [&](HWND) { desktop.PressKey(VK_RETURN); },
                   [&](HWND box) {
                     EXPECT_EQ(Utf8(desktop.WindowText(box)), "명령으로 저장");
                     desktop.PressKey(VK_ESCAPE);
                   }});
  desktop.SetClipboardUnicodeText(u"uptime");
  ChooseWithSteps(ID_COMMAND_SAVE, {[&](HWND) { Type(std::string(33, 'n')); },
                                    [&](HWND) { desktop.PressKey(VK_RETURN); },
                                    [&](HWND) { desktop.PressKey(VK_ESCAPE); }});
  std::vector<SimEvent> boxes = desktop.MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(
      Utf8(boxes[0].text),
      "명령의 글은 1자에서 4096자까지 쓸 수 있습니다(그림 문자처럼 두 부분으로 된 글자는 2자)");
  EXPECT_EQ(Utf8(boxes[1].text), "명령 이름은 1자에서 32자까지 쓸 수 있습니다");
  EXPECT_EQ(CommandsMenu().size(), 4u) << "nothing stored";
}

// ---------------------------------------------------------------------------
// The second look

// The item is ticked while on, stored as PasteConfirm at each change and
// read back at the next start; only a REG_DWORD of 1 is on.
TEST_F(CommandsTest, PasteConfirmIsTickedAndKept) {
  auto ticked = [&] { return Named("여러 줄은 묻고 붙여넣기(&Q)").checked; };
  EXPECT_FALSE(ticked());
  Choose(ID_PASTE_CONFIRM);
  EXPECT_TRUE(ticked());
  std::optional<SimRegValue> stored =
      desktop.RegValue(HKEY_CURRENT_USER, kSettingKey, kPasteConfirmValue);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(stored->data, std::string("\x01\0\0\0", 4));
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(ticked()) << "kept across a restart";
  Choose(ID_PASTE_CONFIRM);
  EXPECT_FALSE(ticked());
  EXPECT_EQ(desktop.RegValue(HKEY_CURRENT_USER, kSettingKey, kPasteConfirmValue)->data,
            std::string("\0\0\0\0", 4));

  struct Stored {
    DWORD type;
    std::string data;
    bool on;
  } forms[] = {
      {REG_DWORD, std::string("\x01\0\0\0", 4), true},
      {REG_DWORD, std::string("\x02\0\0\0", 4), false},
      {REG_BINARY, std::string("\x01\0\0\0", 4), false},
      {REG_DWORD, std::string("\x01", 1), false},
  };
  for (const Stored& f : forms) {
    SCOPED_TRACE(testing::PrintToString(f.data));
    desktop.SetRegValue(HKEY_CURRENT_USER, kSettingKey, kPasteConfirmValue, f.type, f.data);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(ticked(), f.on);
  }
}

// With the setting on, a text of more than one line asks in one box how many
// lines go to how many receivers, with its first three lines, each cut at 60
// units; a text of one line, or a line end alone at its end, never asks.
TEST_F(CommandsTest, ASecondLookAtATextOfSeveralLines) {
  const std::string head = "줄을 받는 윈도우 3개에 붙여넣을까요? 처음 세 줄:";
  const std::u16string pair = u"\U0001F600";
  struct Case {
    const char* why;
    bool on;
    std::u16string text;
    std::string box;  // empty: none
  } cases[] = {
      {"two lines", true, u"uptime\r\ndf -h\r\n", "2" + head + "\nuptime\ndf -h"},
      {"the second without a line end", true, u"uptime\r\ndf -h", "2" + head + "\nuptime\ndf -h"},
      {"CR, LF and CR LF each end one", true, u"a\rb\nc\r\nd", "4" + head + "\na\nb\nc"},
      {"an empty second line", true, u"a\r\n\r\n", "2" + head + "\na\n"},
      {"a long line cut", true, std::u16string(61, u'x') + u"\r\ny",
       "2" + head + "\n" + std::string(60, 'x') + "…\ny"},
      {"not inside a pair", true, std::u16string(59, u'x') + pair + u"\ny",
       "2" + head + "\n" + std::string(59, 'x') + "…\ny"},
      {"one line and its end", true, u"uptime\r\n", ""},
      {"one line", true, u"uptime", ""},
      {"the setting off", false, u"uptime\r\ndf -h\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Setting(kPasteConfirmValue, c.on ? 1 : 0);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(3));
    Answer(IDOK);
    desktop.SetClipboardUnicodeText(c.text);
    Click(IDC_PASTE);
    std::vector<SimEvent> boxes = desktop.MessageBoxes();
    if (c.box.empty()) {
      EXPECT_EQ(boxes.size(), 0u);
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(Utf8(boxes[0].text), c.box);
      EXPECT_EQ(boxes[0].value, static_cast<DWORD>(MB_OKCANCEL | MB_ICONQUESTION));
      EXPECT_EQ(boxes[0].hwnd, Dialog());
    }
    // What a view of code page 949 gets of a surrogate pair is the relay's own test.
    if (std::all_of(c.text.begin(), c.text.end(), [](char16_t u) { return u < 0x80; }))
      ExpectEveryViewGot(SimUtf8FromUtf16(c.text));
  }
}

// "취소" sends nothing, to any receiver; "확인" sends it all; a command asks
// as a paste does.
TEST_F(CommandsTest, CancelInTheSecondLookSendsNothing) {
  Setting(kPasteConfirmValue, 1);
  Store(u"check", u"uptime\r\ndf -h\r\n");
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(FindNewTerminals(3));
  Answer(IDCANCEL);
  desktop.SetClipboardText("reboot\r\nreboot\r\n");
  Click(IDC_PASTE);
  PressCtrl('1', Item(IDC_INPUT));
  EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
  EXPECT_EQ(desktop.Events({SimEvent::kPost}), std::vector<SimEvent>());
  EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
  Answer(IDOK);
  PressCtrl('1', Item(IDC_INPUT));
  EXPECT_EQ(desktop.MessageBoxes().size(), 3u);
  ExpectEveryViewGot("uptime\r\ndf -h\r\n");
}

// With the variables on and a token in the text, the preview says how many
// lines too: one box, not two.
TEST_F(CommandsTest, WithVariablesThePreviewIsTheSecondLook) {
  Setting(kPasteConfirmValue, 1);
  Setting(kPasteVariablesValue, 1);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
  for (int i = 0; i < 2; ++i)
    sys.SetWindowTextA(terminals[static_cast<std::size_t>(i)].frame,
                       ("db" + std::to_string(i + 1)).c_str());
  Answer(IDOK);
  desktop.SetClipboardText("echo {n}\r\nuptime\r\n");
  Click(IDC_PASTE);
  std::vector<SimEvent> boxes = desktop.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Utf8(boxes[0].text),
            "2줄을 받는 윈도우 2개에 붙여넣을까요? 처음 세 윈도우가 받는 첫 줄:\n"
            "1  db1:  echo 1\n2  db2:  echo 2");
  EXPECT_EQ(desktop.Posted(views[0]), CharsOf("echo 1\r\nuptime\r\n"));
  EXPECT_EQ(desktop.Posted(views[1]), CharsOf("echo 2\r\nuptime\r\n"));
}

}  // namespace
