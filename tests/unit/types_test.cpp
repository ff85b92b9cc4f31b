// Terminal types: the built-in ones and the user's own from the registry, the
// menu's submenu that chooses one and searches at once, the search and the
// relay for frames without views, and "&Close" for such frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"
#include "sim_text.h"

namespace {

constexpr char kTypesKey[] = "SOFTWARE\\Delcamo\\QUORLIN\\TerminalTypes";
constexpr char kSettingKey[] = "SOFTWARE\\Delcamo\\QUORLIN";

// The labels of the type submenu's items, the checked one marked with "*".
std::vector<std::string> TypeItems(const SimPopup& menu) {
  std::vector<std::string> out;
  for (const SimMenuItem& item : menu.items) {
    if (item.text != Cp("터미널 종류(&Y)")) continue;
    for (const SimMenuItem& type : item.submenu) {
      EXPECT_TRUE(type.radio) << type.text;
      out.push_back(type.text + (type.checked ? "*" : ""));
    }
  }
  return out;
}

class TypesTest : public AppFixture {
public:
  // Types of the user's, stored before the dialog is built.
  void Arrange() override {
    for (const auto& v : own)
      desktop.SetRegValue(HKEY_CURRENT_USER, kTypesKey, v.first, REG_SZ,
                          v.second + std::string(1, '\0'));
  }
  std::vector<std::pair<std::string, std::string>> own;

  // The type's item chosen in the menu; the report it showed.
  std::string ChooseType(int index) {
    std::size_t boxes = desktop.MessageBoxes().size();
    Choose(ID_TYPE_FIRST + static_cast<UINT_PTR>(index));
    std::vector<SimEvent> shown = desktop.MessageBoxes();
    EXPECT_EQ(shown.size(), boxes + 1) << "no report";
    return shown.size() > boxes ? shown.back().text : std::string();
  }

  // Every message posted to the window since the log was cleared.
  std::vector<UINT> MessagesOf(HWND hwnd) {
    std::vector<UINT> out;
    for (const SimEvent& e : desktop.Events({SimEvent::kPost}))
      if (e.hwnd == hwnd) out.push_back(e.msg);
    return out;
  }
};

TEST_F(TypesTest, TheBuiltInTypesAreListedAndCrtIsInForce) {
  EXPECT_EQ(desktop.ComboItems(Item(IDC_TERMINAL_TYPE)),
            (std::vector<std::string>{"CRT", "PuTTY", Cp("콘솔")}));
  EXPECT_EQ(TypeItems(RightClick(Dialog())),
            (std::vector<std::string>{"CRT*", "PuTTY", Cp("콘솔")}));
}

// Two PuTTY frames and one of the design's terminals: the PuTTY type finds
// the two frames, in z-order, and every typed character and key reaches them
// and nothing else; choosing it searched at once.
TEST_F(TypesTest, ChoosingAFramesOnlyTypeSearchesAndRelaysToTheFrames) {
  HWND putty = desktop.AddWindow("PuTTY", "web01");
  SimDesktop::Terminal crt = desktop.AddTerminal();
  HWND kitty = desktop.AddWindow("KiTTY", "web02");
  HWND other = desktop.AddWindow("PuTTYConfigBox");

  EXPECT_EQ(ChooseType(1), FoundReport(2));
  EXPECT_EQ(desktop.ComboSelection(Item(IDC_TERMINAL_TYPE)), 1);
  EXPECT_EQ(TypeItems(RightClick(Dialog())),
            (std::vector<std::string>{"CRT", "PuTTY*", Cp("콘솔")}));
  EXPECT_EQ(Receivers(), (std::vector<HWND>{putty, kitty}));

  desktop.ClearEvents();
  MSG ch = {Item(IDC_INPUT), WM_CHAR, 'l', 0, 0, {}};
  dlg->PreTranslateMessage(&ch);
  MSG enter = {Item(IDC_INPUT), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  dlg->PreTranslateMessage(&enter);
  for (HWND frame : {putty, kitty})
    EXPECT_EQ(MessagesOf(frame), (std::vector<UINT>{WM_CHAR, WM_KEYDOWN, WM_KEYUP}));
  EXPECT_TRUE(MessagesOf(crt.view()).empty());
  EXPECT_TRUE(MessagesOf(crt.frame).empty());
  EXPECT_TRUE(MessagesOf(other).empty());

  // Back to the design's terminal: the CRT view alone.
  EXPECT_EQ(ChooseType(0), FoundReport(1));
  EXPECT_EQ(Receivers(), (std::vector<HWND>{crt.view()}));
}

TEST_F(TypesTest, TheConsoleTypeFindsConsoleWindows) {
  HWND console = desktop.AddWindow("ConsoleWindowClass", "cmd");
  desktop.AddWindow("CASCADIA_HOSTING_WINDOW_CLASS", "Windows Terminal");
  EXPECT_EQ(ChooseType(2), FoundReport(1));
  EXPECT_EQ(Receivers(), (std::vector<HWND>{console}));
}

// The type is stored as the dialog ends, as the hidden list's selection is.
TEST_F(TypesTest, TheChosenTypeIsStoredWhenQuorlinEnds) {
  desktop.AddWindow("PuTTY");
  ChooseType(1);
  Click(IDC_EXIT);
  std::optional<SimRegValue> stored =
      desktop.RegValue(HKEY_CURRENT_USER, kSettingKey, "TerminalType");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->data, std::string("\x01\0\0\0", 4));
}

// PuTTY asks before it closes: each receiving frame is asked, in list order,
// by a post, and Quorlin waits for none of them.
TEST_F(TypesTest, CloseAsksEveryReceivingFrameWithoutWaiting) {
  HWND a = desktop.AddWindow("PuTTY");
  desktop.AddWindow("PuTTY");  // b, left out below
  HWND c = desktop.AddWindow("PuTTY");
  ChooseType(1);
  Flip(1);  // b left out
  desktop.ClearEvents();
  DWORD before = desktop.Now();
  Click(IDC_CLOSE_TARGETS);
  EXPECT_EQ(desktop.Now(), before);
  std::vector<HWND> asked;
  for (const SimEvent& e : desktop.Events()) {
    EXPECT_NE(e.kind, SimEvent::kSend);
    EXPECT_NE(e.kind, SimEvent::kSleep);
    if (e.kind == SimEvent::kPost && e.msg == WM_CLOSE) asked.push_back(e.hwnd);
  }
  EXPECT_EQ(asked, (std::vector<HWND>{a, c}));
  EXPECT_TRUE(desktop.MessageBoxes().empty());
}

class OwnTypesTest : public TypesTest {
public:
  void Arrange() override {
    own = {{"mintty", "mintty"},
           {"Tera Term", " VTWin32 "},
           {"Mine", "MyFrame, MyOtherFrame; NoSuchView, MyView"},
           {"empty", ""},
           {"no frame", ";MyView"},
           {"two semicolons", "A;B;C"},
           {"long", std::string(300, 'x')},
           {"empty name", "A,,B"}};
    TypesTest::Arrange();
    desktop.SetRegValue(HKEY_CURRENT_USER, kTypesKey, "binary", REG_BINARY, "mintty");
    desktop.SetRegDword(HKEY_CURRENT_USER, kTypesKey, "number", 7);
  }
};

// Sorted by label after the built-in ones, ASCII letters without regard to
// case; every odd value passed over.
TEST_F(OwnTypesTest, AreListedByLabelAfterTheBuiltInOnesAndOddOnesPassedOver) {
  EXPECT_EQ(desktop.ComboItems(Item(IDC_TERMINAL_TYPE)),
            (std::vector<std::string>{"CRT", "PuTTY", Cp("콘솔"), "Mine", "mintty", "Tera Term"}));
}

TEST_F(OwnTypesTest, FindTheirFramesAndViews) {
  HWND mintty = desktop.AddWindow("mintty");
  HWND tera = desktop.AddWindow("VTWin32");
  SimDesktop::Terminal mine = desktop.AddTerminal("MyOtherFrame", {"Other", "MyView"});
  desktop.AddWindow("MyFrame");  // no view: no terminal of a type with views
  EXPECT_EQ(ChooseType(4), FoundReport(1));
  EXPECT_EQ(Receivers(), (std::vector<HWND>{mintty}));
  EXPECT_EQ(ChooseType(5), FoundReport(1));
  EXPECT_EQ(Receivers(), (std::vector<HWND>{tera}));
  EXPECT_EQ(ChooseType(3), FoundReport(1));
  EXPECT_EQ(Receivers(), (std::vector<HWND>{mine.views.at(1)}));
}

class ManyTypesTest : public TypesTest {
public:
  void Arrange() override {
    for (int i = 0; i < 25; ++i) {
      char label[8];
      std::snprintf(label, sizeof label, "t%02d", i);
      own.push_back({label, "Frame" + std::to_string(i)});
    }
    TypesTest::Arrange();
  }
};

// At most twenty of the user's are read, the first the registry lists.
TEST_F(ManyTypesTest, TwentyAreRead) {
  std::vector<std::string> items = desktop.ComboItems(Item(IDC_TERMINAL_TYPE));
  ASSERT_EQ(items.size(), 23u);
  EXPECT_EQ(items[3], "t00");
  EXPECT_EQ(items[22], "t19");
}

// A stored type that names none finds nothing, and "&Close" refuses it.
class UnknownTypeTest : public TypesTest {
public:
  void Arrange() override {
    desktop.SetRegDword(HKEY_CURRENT_USER, kSettingKey, "TerminalType", 5);
  }
};

TEST_F(UnknownTypeTest, FindsNothing) {
  desktop.AddWindow("PuTTY");
  desktop.AddTerminal();
  EXPECT_EQ(Find(), Cp("하나도 없는데?"));
  Click(IDC_CLOSE_TARGETS);
  EXPECT_EQ(desktop.MessageBoxes().back().text, Cp("어쩌나, CRT에서밖에 안되는데~!"));
  EXPECT_EQ(TypeItems(RightClick(Dialog())),
            (std::vector<std::string>{"CRT", "PuTTY", Cp("콘솔")}));
}

}  // namespace
