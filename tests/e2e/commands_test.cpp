// The stored commands ("명령") and the second look before many lines ("여러 줄은 묻고 붙여넣기")
// under Wine: commands written under Korean names through a UTF-16 .reg file and regedit, chosen
// in the menu by access letters and sent with Ctrl+1 and Ctrl+2, the clipboard saved as a command
// and deleted again, and a two-line paste asked about, refused and sent; what each stand-in got is
// read from its log.
#include <stdio.h>

#include <string>
#include <vector>

#include "harness.h"
#include "harness_relay.h"
#include "texts.h"

namespace e2e {
namespace {

// 명령으로 저장  (save as a command), the name box's caption
constexpr char kCommandCaption[] = "\xB8\xED\xB7\xC9\xC0\xB8\xB7\xCE \xC0\xFA\xC0\xE5";
// 2줄을 받는 윈도우 3개에 붙여넣을까요? 처음 세 줄:\nuptime\ndf -h
constexpr char kTwoLinesToThree[] =
    "2\xC1\xD9\xC0\xBB \xB9\xDE\xB4\xC2 \xC0\xA9\xB5\xB5\xBF\xEC 3\xB0\xB3\xBF\xA1 "
    "\xBA\xD9\xBF\xA9\xB3\xD6\xC0\xBB\xB1\xEE\xBF\xE4? \xC3\xB3\xC0\xBD \xBC\xBC \xC1\xD9:"
    "\nuptime\ndf -h";

const char kCheck[] = "uptime\r\ndf -h\r\n";

// The commands' values in a .reg file of UTF-16, imported with regedit: `wine reg add` mangles
// names that are not ASCII. Each text goes in as hex(1), a REG_SZ's UTF-16 bytes and its zero, so
// that its line ends go in as they are.
void WriteCommands(const std::vector<std::pair<std::wstring, std::wstring>>& commands) {
  std::wstring reg =
      L"\xFEFFWindows Registry Editor Version 5.00\r\n\r\n"
      L"[HKEY_CURRENT_USER\\SOFTWARE\\Delcamo\\QUORLIN\\Commands]\r\n";
  for (const auto& [name, text] : commands) {
    reg += L"\"" + name + L"\"=hex(1):";
    std::wstring units = text + L'\0';
    for (size_t i = 0; i < units.size(); ++i) {
      wchar_t hex[16];
      swprintf(hex, 16, L"%s%02x,%02x", i == 0 ? L"" : L",", units[i] & 0xFF, units[i] >> 8);
      reg += hex;
    }
    reg += L"\r\n";
  }
  std::string path = NewScratchDir() + "\\commands.reg";
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_TRUE(f != nullptr) << path;
  fwrite(reg.data(), sizeof(wchar_t), reg.size(), f);
  fclose(f);
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  Process regedit = Launch(std::string(windows) + "\\regedit.exe", "/S " + Quote(path));
  ASSERT_TRUE(regedit.WaitForExit()) << "regedit did not end";
  DWORD status = 1;
  GetExitCodeProcess(regedit.handle(), &status);
  ASSERT_EQ(status, 0u) << "regedit could not import " << path;
}

// A command's value as Quorlin stored it, in UTF-16; exists false when there is none.
struct CommandValue {
  bool exists = false;
  DWORD type = REG_NONE;
  std::wstring data;
};
CommandValue ReadCommand(const std::wstring& name) {
  CommandValue v;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Delcamo\\QUORLIN\\Commands", 0, KEY_READ,
                    &key) != ERROR_SUCCESS)
    return v;
  wchar_t data[256] = {};
  DWORD size = sizeof data;
  v.exists = RegQueryValueExW(key, name.c_str(), nullptr, &v.type, reinterpret_cast<BYTE*>(data),
                              &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (v.exists) v.data.assign(data, size / sizeof(wchar_t));
  return v;
}

class CommandsTest : public E2eTest {
protected:
  // Three stand-ins and Quorlin, with the settings and commands stored before it starts.
  void StartThree() {
    for (int i = 0; i < 3; ++i) {
      StandinOptions s;
      s.views = {kView42};
      standins_.push_back(StartStandin(s));
    }
    q_ = StartQuorlin();
    ASSERT_TRUE(q_.dialog);
    ASSERT_NO_FATAL_FAILURE(FindTargets(q_, texts::kFound3));
    std::vector<const Standin*> all;
    for (const Standin& s : standins_) all.push_back(&s);
    targets_ = InSearchOrder(all);
  }

  // Ctrl with a digit, pressed as a user presses it, in Quorlin's active window.
  void PressCtrlDigit(char digit) {
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == q_.dialog; }));
    WaitForEveryMessageLoop();
    PressWith(VK_CONTROL, static_cast<WORD>(digit));
  }

  // The box of Quorlin's with this caption, once it is shown; nullptr when none comes.
  HWND WaitForDialog(const char* caption) {
    HWND found = nullptr;
    WaitUntil([&] {
      found = FindWindowA("#32770", caption);
      return found != nullptr && IsWindowVisible(found);
    });
    return found;
  }

  void ClickCancel(HWND box) {
    HWND cancel = GetDlgItem(box, IDCANCEL);
    ASSERT_TRUE(cancel);
    RECT r;
    GetWindowRect(cancel, &r);
    POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ASSERT_TRUE(WaitUntil([&] { return WindowFromPoint(centre) == cancel; }));
    ClickAt(centre);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == q_.dialog; }));
    WaitForMessageLoop(q_.dialog);
  }

  std::vector<Standin> standins_;
  std::vector<Target> targets_;
  Quorlin q_;
};

// A two-line command chosen in "명령(&O)" reaches every stand-in exactly, and Ctrl+1, the first
// command's key, sends it again from the typing box.
TEST_F(CommandsTest, AStoredTwoLineCommandFromTheMenuAndFromCtrl1) {
  ASSERT_NO_FATAL_FAILURE(WriteCommands({{L"점검", L"uptime\r\ndf -h\r\n"}, {L"호스트", L"w\r"}}));
  ASSERT_NO_FATAL_FAILURE(StartThree());
  ExpectedLogs logs(targets_);
  OpenMenu(q_);
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, 'O', 2));
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, VK_RETURN, 0));  // the first, "점검"
  logs.Chars(kCheck);
  for (const Target& t : targets_) ExpectLog(*t.standin, logs.Of(*t.standin));
  ASSERT_NO_FATAL_FAILURE(PressCtrlDigit('1'));
  logs.Chars(kCheck);
  for (const Target& t : targets_) ExpectLog(*t.standin, logs.Of(*t.standin));
  ASSERT_NO_FATAL_FAILURE(PressCtrlDigit('2'));
  logs.Chars("w\r");
  PressMarker();
  logs.Marker();
  logs.Check();
  EXPECT_EQ(TextOf(q_.Control(IDC_INPUT)), "") << "nothing typed into the box";
}

// With "붙여넣기에 변수 쓰기" on, a command with {n} shows the preview first, then each stand-in
// gets its own number.
TEST_F(CommandsTest, ACommandWithATokenShowsThePreview) {
  ASSERT_NO_FATAL_FAILURE(WriteCommands({{L"이름", L"hostname node{n}\r"}}));
  CreateSettingKey();
  WriteSetting("PasteVariables", REG_DWORD, Dword(1));
  ASSERT_NO_FATAL_FAILURE(StartThree());
  ASSERT_NO_FATAL_FAILURE(PressCtrlDigit('1'));
  HWND preview = WaitForMessageBox(q_.process.pid());
  ASSERT_TRUE(preview) << "no preview";
  std::string shown = ReadMessageBox(preview).text;
  for (size_t i = 0; i < targets_.size(); ++i) {
    std::string line = std::to_string(i + 1) + "  " + TextOf(targets_[i].frame) +
                       ":  hostname node" + std::to_string(i + 1);
    EXPECT_NE(shown.find(line), std::string::npos) << shown;
  }
  ASSERT_NO_FATAL_FAILURE(PressOk(preview));
  for (size_t i = 0; i < targets_.size(); ++i)
    ExpectLog(*targets_[i].standin,
              CharLines(targets_[i].view, "hostname node" + std::to_string(i + 1) + "\r"));
}

// "클립보드를 명령으로 저장(&K)..." keeps the clipboard's two lines under the name typed into the
// name box; Ctrl+1 sends them; "지우기" deletes the command, and Ctrl+1 then sends nothing.
TEST_F(CommandsTest, TheClipboardSavedAsACommandThenDeleted) {
  ASSERT_NO_FATAL_FAILURE(StartThree());
  ASSERT_NO_FATAL_FAILURE(SetClipboardText("ls -l\r\npwd\r\n"));
  OpenMenu(q_);
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, 'O', 2));
  PressKey('K');
  HWND nameBox = WaitForDialog(kCommandCaption);
  ASSERT_TRUE(nameBox) << "no box for the command's name";
  ASSERT_TRUE(WaitUntil([&] { return q_.Focus() == GetDlgItem(nameBox, IDC_GROUP_NAME); }));
  WaitForMessageLoop(nameBox);
  TypeUnicode(L"목록");
  ASSERT_TRUE(WaitUntil([&] { return !TextOf(GetDlgItem(nameBox, IDC_GROUP_NAME)).empty(); }));
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(nameBox); })) << "the box stayed open";
  CommandValue stored = ReadCommand(L"목록");
  ASSERT_TRUE(stored.exists);
  EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ));
  EXPECT_TRUE(stored.data == std::wstring(L"ls -l\r\npwd\r\n", 13)) << "the text and its zero";

  ExpectedLogs logs(targets_);
  ASSERT_NO_FATAL_FAILURE(PressCtrlDigit('1'));
  logs.Chars("ls -l\r\npwd\r\n");
  for (const Target& t : targets_) ExpectLog(*t.standin, logs.Of(*t.standin));

  OpenMenu(q_);
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, 'O', 2));
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, 'D', 3));
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, VK_RETURN, 0));
  EXPECT_FALSE(ReadCommand(L"목록").exists) << "deleted";
  ASSERT_NO_FATAL_FAILURE(PressCtrlDigit('1'));
  PressMarker();
  logs.Marker();
  logs.Check();
}

// With "여러 줄은 묻고 붙여넣기(&Q)" on (stored as PasteConfirm 1), a two-line paste asks how many
// lines go to how many stand-ins; "취소" sends nothing, "확인" sends it all; one line never asks.
TEST_F(CommandsTest, ATwoLinePasteAsksFirst) {
  ASSERT_NO_FATAL_FAILURE(StartThree());
  OpenMenu(q_);
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, 'Q', 0));
  RegValue setting = ReadSetting("PasteConfirm");
  EXPECT_TRUE(setting.exists);
  EXPECT_EQ(setting.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(setting.data, Dword(1));

  ASSERT_NO_FATAL_FAILURE(SetClipboardText(kCheck));
  ClickControl(q_.dialog, IDC_PASTE);
  HWND box = WaitForMessageBox(q_.process.pid());
  ASSERT_TRUE(box) << "no question";
  MessageBoxInfo info = ReadMessageBox(box);
  EXPECT_EQ(info.text, kTwoLinesToThree);
  EXPECT_EQ(info.caption, "Quorlin");
  ASSERT_NO_FATAL_FAILURE(ClickCancel(box));
  ExpectedLogs logs(targets_);
  PressMarker();
  logs.Marker();
  logs.Check();

  ClickControl(q_.dialog, IDC_PASTE);
  box = WaitForMessageBox(q_.process.pid());
  ASSERT_TRUE(box) << "no question";
  ASSERT_NO_FATAL_FAILURE(PressOk(box));
  logs.Chars(kCheck);
  for (const Target& t : targets_) ExpectLog(*t.standin, logs.Of(*t.standin));

  ASSERT_NO_FATAL_FAILURE(SetClipboardText("uptime\r\n"));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == q_.dialog; }));
  WaitForMessageLoop(q_.dialog);
  ClickControl(q_.dialog, IDC_PASTE);
  logs.Chars("uptime\r\n");
  for (const Target& t : targets_) ExpectLog(*t.standin, logs.Of(*t.standin));
  EXPECT_EQ(OpenMessageBox(q_), nullptr) << "one line asked";
}

}  // namespace
}  // namespace e2e
