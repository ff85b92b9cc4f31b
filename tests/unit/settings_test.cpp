// The settings' key opened with no more access than each use needs, on the
// simulated desktop: a key whose security grants reading values and nothing
// else still gives its settings; one that grants setting values and nothing
// else takes them, whether it exists already or is made for them.
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sim_desktop.h"
#include "winsys.h"

namespace {

std::string Dword(DWORD v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}

TEST(Settings, AreReadFromAKeyThatGrantsOnlyReadingValues) {
  SimDesktop desktop;
  WinSys& sys = desktop;
  desktop.SetRegDword(HKEY_CURRENT_USER, kSettingKey, kPasteLinePauseValue, 200);
  desktop.SetRegDword(HKEY_CURRENT_USER, kSettingKey, kTerminalTypeValue, 3);
  desktop.LimitRegAccess(HKEY_CURRENT_USER, kSettingKey, KEY_QUERY_VALUE);

  EXPECT_EQ(settings::LoadPasteLinePause(sys), 200u);
  EXPECT_EQ(settings::LoadTerminalType(sys), 3);
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);
}

TEST(Settings, AreStoredInAKeyThatGrantsOnlySettingValues) {
  for (bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "the key exists" : "the key is made");
    SimDesktop desktop;
    WinSys& sys = desktop;
    if (exists) desktop.SetRegDword(HKEY_CURRENT_USER, kSettingKey, kTerminalTypeValue, 1);
    desktop.LimitRegAccess(HKEY_CURRENT_USER, kSettingKey, KEY_SET_VALUE);

    settings::SavePasteLinePause(sys, 1000);
    settings::SaveTerminalType(sys, 2);

    std::optional<SimRegValue> pause =
        desktop.RegValue(HKEY_CURRENT_USER, kSettingKey, kPasteLinePauseValue);
    std::optional<SimRegValue> type =
        desktop.RegValue(HKEY_CURRENT_USER, kSettingKey, kTerminalTypeValue);
    ASSERT_TRUE(pause.has_value());
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(pause->type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(pause->data, Dword(1000));
    EXPECT_EQ(type->data, Dword(2));
    EXPECT_EQ(desktop.OpenRegKeys(), 0u);
  }
}

}  // namespace
