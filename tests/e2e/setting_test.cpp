// The setting TerminalType: what Quorlin makes of each stored form, and what it stores when the
// user ends it through "&X" (after reading the controls back) or Alt+F4 (without).
#include "harness.h"
#include "texts.h"

namespace e2e {
namespace {

enum class Stored { NoKey, KeyOnly, Value };
enum class End { ExitButton, AltF4 };

struct SettingCase {
  const char* name;
  Stored stored;
  DWORD type;
  std::string data;
  bool findFirst;  // a search before the end reads the controls back
  End end;
  int selection;   // the hidden list's selection at start: 0 "CRT", -1 none
  DWORD expected;  // stored as REG_DWORD at the end
};

std::string Bytes(std::initializer_list<unsigned char> b) {
  return std::string(b.begin(), b.end());
}

void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class SettingTest : public E2eTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SettingTest, IsReadAtStartAndStoredOnEnding) {
  const SettingCase& c = GetParam();
  if (c.stored != Stored::NoKey) CreateSettingKey();
  if (c.stored == Stored::Value) WriteTerminalType(c.type, c.data);

  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  EXPECT_EQ(SendMessageA(q.Control(IDC_TERMINAL_TYPE), CB_GETCURSEL, 0, 0), c.selection);

  if (c.findFirst) {
    ClickControl(q.dialog, IDC_FIND);
    HWND box = WaitForMessageBox(q.process.pid());
    ASSERT_TRUE(box);
    // Any type but 0 searches nothing.
    EXPECT_EQ(ReadMessageBox(box).text, texts::kFoundNone);
    PressOk(box);
  }
  // Nothing is stored before the end.
  RegValue before = ReadTerminalType();
  EXPECT_EQ(before.data, c.stored == Stored::Value ? c.data : "");

  if (c.end == End::ExitButton) {
    ClickControl(q.dialog, IDC_EXIT);
  } else {
    q.Activate();
    AltF4();
  }
  ASSERT_TRUE(q.process.WaitForExit()) << "Quorlin did not end";

  RegValue after = ReadTerminalType();
  ASSERT_TRUE(after.exists);
  EXPECT_EQ(after.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(after.data, Dword(c.expected));
}

// A list without a selection reads back as -1, so "&X" stores 0xFFFFFFFF for any type but 0.
const SettingCase kCases[] = {
    {"FirstRunByX", Stored::NoKey, 0, "", false, End::ExitButton, 0, 0},
    {"FirstRunByAltF4", Stored::NoKey, 0, "", false, End::AltF4, 0, 0},
    {"KeyWithoutValueByX", Stored::KeyOnly, 0, "", false, End::ExitButton, 0, 0},
    {"KeyWithoutValueByAltF4", Stored::KeyOnly, 0, "", false, End::AltF4, 0, 0},
    {"ZeroByX", Stored::Value, REG_DWORD, Dword(0), false, End::ExitButton, 0, 0},
    {"ThreeByX", Stored::Value, REG_DWORD, Dword(3), false, End::ExitButton, -1, 0xFFFFFFFF},
    {"ThreeByAltF4", Stored::Value, REG_DWORD, Dword(3), false, End::AltF4, -1, 3},
    {"ThreeSearchedThenAltF4", Stored::Value, REG_DWORD, Dword(3), true, End::AltF4, -1,
     0xFFFFFFFF},
    {"MinusOneByAltF4", Stored::Value, REG_DWORD, Dword(0xFFFFFFFF), false, End::AltF4, -1,
     0xFFFFFFFF},
    // 4 bytes of another type are the number, least significant byte first.
    {"BinaryFourBytesByAltF4", Stored::Value, REG_BINARY, Bytes({0x05, 0x01, 0x00, 0x00}), false,
     End::AltF4, -1, 0x105},
    {"TextFourBytesByAltF4", Stored::Value, REG_SZ, Bytes({'a', 'b', 'c', 0}), false, End::AltF4,
     -1, 0x00636261},
    {"BinaryFourBytesByX", Stored::Value, REG_BINARY, Bytes({0x05, 0x01, 0x00, 0x00}), false,
     End::ExitButton, -1, 0xFFFFFFFF},
    // Longer than 4 bytes: the read fails and 0 is in force, then stored as a REG_DWORD.
    {"TextLongerThanFourBytesByAltF4", Stored::Value, REG_SZ, Bytes({'1', '2', '3', '4', 0}), false,
     End::AltF4, 0, 0},
    {"BinaryEightBytesByX", Stored::Value, REG_BINARY, Bytes({3, 0, 0, 0, 0, 0, 0, 0}), false,
     End::ExitButton, 0, 0},
    // Shorter than 4 bytes: the bytes it does not fill are 0.
    {"OneByteByAltF4", Stored::Value, REG_BINARY, Bytes({0x07}), false, End::AltF4, -1, 7},
    {"TwoBytesByAltF4", Stored::Value, REG_BINARY, Bytes({0x01, 0x02}), false, End::AltF4, -1,
     0x0201},
    {"OneZeroByteByX", Stored::Value, REG_BINARY, Bytes({0x00}), false, End::ExitButton, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(TerminalType, SettingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SettingCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace e2e
