// The clipboard's text as the program reads it: which form is read, the
// copy's locale (CF_LOCALE), the conversion of CF_TEXT, blocks without their
// terminating zero and blocks at odd addresses, on the simulated desktop.
#include "paste/clipboard_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "sim_desktop.h"
#include "sim_text.h"
#include "winsys.h"

namespace {

struct Case {
  const char* name;
  std::function<void(SimDesktop&)> put;
  std::optional<std::u16string> text;  // none: no text to be had
};

const Case kCases[] = {
    {"CF_TEXT of an ANSI program, through code page 949",
     [](SimDesktop& d) { d.SetClipboardText("\xC7\xD1 ab"); }, u"\uD55C ab"},
    {"CF_TEXT with a lead byte that the next byte does not complete: the lead byte goes",
     [](SimDesktop& d) { d.SetClipboardText("a\xC7z"); }, u"az"},
    {"CF_TEXT copied under an English keyboard: CF_LOCALE 0x0409, read in the system's code page",
     [](SimDesktop& d) {
       d.SetClipboardText("\xC7\xD1");
       d.SetClipboardLocale(0x0409);
     },
     u"\uD55C"},
    {"CF_TEXT copied under a Korean keyboard: CF_LOCALE 0x0412",
     [](SimDesktop& d) {
       d.SetClipboardText("\xC7\xD1!");
       d.SetClipboardLocale(0x0412);
     },
     u"\uD55C!"},
    {"CF_UNICODETEXT of a Unicode program, whatever code page 949 lacks",
     [](SimDesktop& d) { d.SetClipboardUnicodeText(u"caf\u00E9 \u2713 \uD55C \U0001F600"); },
     u"caf\u00E9 \u2713 \uD55C \U0001F600"},
    {"CF_UNICODETEXT with CF_LOCALE 0x0409: the CF_TEXT the system makes comes after it",
     [](SimDesktop& d) {
       d.SetClipboardUnicodeText(u"caf\u00E9 \u00F1");
       d.SetClipboardLocale(0x0409);
     },
     u"caf\u00E9 \u00F1"},
    {"both put by the program, CF_TEXT first, CF_UNICODETEXT no conversion of it",
     [](SimDesktop& d) { d.SetClipboardTextAndUnicode("?", u"\u2713"); }, u"\u2713"},
    {"CF_TEXT in a block without its terminating zero",
     [](SimDesktop& d) { d.SetClipboardBlock("ab\xC7\xD1"); }, u"ab\uD55C"},
    {"CF_UNICODETEXT in a block without its terminating zero",
     [](SimDesktop& d) { d.SetClipboardUnicodeBlock(std::string("a\0\x5C\xD5", 4)); }, u"a\uD55C"},
    {"CF_UNICODETEXT in a block of an odd size: the half unit at its end is no text",
     [](SimDesktop& d) { d.SetClipboardUnicodeBlock(std::string("a\0b\0c", 5)); }, u"ab"},
    {"CF_UNICODETEXT up to its first zero unit",
     [](SimDesktop& d) { d.SetClipboardUnicodeBlock(std::string("a\0\0\0b\0", 6)); }, u"a"},
    {"an empty text", [](SimDesktop& d) { d.SetClipboardText(""); }, u""},
    {"no text", [](SimDesktop& d) { d.ClearClipboard(); }, std::nullopt},
};

// Each block of the table, once where the system puts blocks and once at an
// odd address, from which no WCHAR may be read: the text that comes, and
// nothing left locked or allocated.
TEST(ClipboardText, EachBlockGivesTheTextItsProgramPut) {
  for (bool odd : {false, true}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (odd ? ", at an odd address" : ""));
      SimDesktop desktop;
      WinSys& sys = desktop;
      desktop.MisalignClipboardBlocks(odd);
      c.put(desktop);
      ASSERT_TRUE(sys.OpenClipboard(nullptr));

      WCHAR* text = CopyClipboardText(sys);

      sys.CloseClipboard();
      EXPECT_EQ(desktop.GlobalLocks(), 0);
      if (!c.text.has_value()) {
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(desktop.LocalBlocks(), 0u);
        continue;
      }
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(SimUtf8FromUtf16(text), SimUtf8FromUtf16(*c.text));
      sys.LocalFree(text);
      EXPECT_EQ(desktop.LocalBlocks(), 0u);
    }
  }
}

// A block that cannot be locked, or no memory for the copy, gives no text and
// leaves nothing locked or allocated.
TEST(ClipboardText, ABlockThatCannotBeHadGivesNoText) {
  for (bool failLock : {true, false}) {
    SCOPED_TRACE(failLock ? "GlobalLock fails" : "LocalAlloc fails");
    SimDesktop desktop;
    WinSys& sys = desktop;
    desktop.SetClipboardText("ab");
    desktop.FailGlobalLock(failLock);
    desktop.FailLocalAlloc(!failLock);
    ASSERT_TRUE(sys.OpenClipboard(nullptr));

    EXPECT_EQ(CopyClipboardText(sys), nullptr);

    sys.CloseClipboard();
    EXPECT_EQ(desktop.GlobalLocks(), 0);
    EXPECT_EQ(desktop.LocalBlocks(), 0u);
  }
}

}  // namespace
