// The program that holds the clipboard up: its owner's file name, found
// through the owner's window and process, and the line that names it in the
// box of a paste that gave up while its read still had the clipboard open.
#include "paste/clipboard_holder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "paste/clipboard_text.h"
#include "sim_desktop.h"
#include "test_helpers.h"

namespace {

using Events = std::vector<SimEvent>;

const char kOwnerPath[] = "C:\\Program Files\\Tools\\clipboard_owner.exe";

TEST(ClipboardHolder, IsNamedByTheOwnersProgramFile) {
  struct Case {
    const char* name;
    std::function<void(SimDesktop&, HWND owner)> arrange;  // the owner has promised text
    std::size_t size;                                      // of the caller's buffer
    std::optional<std::string> holder;                     // none: no name to be had
  } cases[] = {
      {"the file of the owner's process, without its folders",
       [](SimDesktop& d, HWND o) { d.SetProcessImageName(d.ThreadOf(o), kOwnerPath); }, 64,
       "clipboard_owner.exe"},
      {"a Korean name in a Korean folder",
       [](SimDesktop& d, HWND o) {
         d.SetProcessImageName(d.ThreadOf(o), Cp("C:\\도구\\복사.exe"));
       },
       64, Cp("복사.exe")},
      {"a path with no folder",
       [](SimDesktop& d, HWND o) { d.SetProcessImageName(d.ThreadOf(o), "owner.exe"); }, 64,
       "owner.exe"},
      {"a name that just fits with its zero",
       [](SimDesktop& d, HWND o) { d.SetProcessImageName(d.ThreadOf(o), "C:\\abcd.exe"); }, 9,
       "abcd.exe"},
      {"a name one byte too long for the buffer",
       [](SimDesktop& d, HWND o) { d.SetProcessImageName(d.ThreadOf(o), "C:\\abcd.exe"); }, 8,
       std::nullopt},
      {"a path that ends in a folder",
       [](SimDesktop& d, HWND o) { d.SetProcessImageName(d.ThreadOf(o), "C:\\Tools\\"); }, 64,
       std::nullopt},
      {"a path longer than any the program reads",
       [](SimDesktop& d, HWND o) {
         d.SetProcessImageName(d.ThreadOf(o), "C:\\" + std::string(2000, 'a') + "\\o.exe");
       },
       64, std::nullopt},
      {"a process whose file cannot be read", [](SimDesktop&, HWND) {}, 64, std::nullopt},
      {"a process that cannot be opened",
       [](SimDesktop& d, HWND o) {
         d.SetProcessImageName(d.ThreadOf(o), kOwnerPath);
         d.HideIntegrityLevel(d.ThreadOf(o));
       },
       64, std::nullopt},
      {"an owner that has ended",
       [](SimDesktop& d, HWND o) {
         d.SetProcessImageName(d.ThreadOf(o), kOwnerPath);
         d.Destroy(o);
       },
       64, std::nullopt},
      {"a text put with no owner",
       [](SimDesktop& d, HWND o) {
         d.SetProcessImageName(d.ThreadOf(o), kOwnerPath);
         d.SetClipboardText("a");
       },
       64, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimDesktop desktop;
    HWND owner = desktop.AddWindow("ClipboardOwner");
    desktop.PromiseClipboardUnicodeText(owner, u"ab");
    c.arrange(desktop, owner);
    std::string name(c.size, '\x7F');
    bool got = ClipboardHolderName(desktop, name.data(), c.size);
    EXPECT_EQ(got, c.holder.has_value());
    if (got && c.holder) {
      EXPECT_EQ(std::string(name.c_str()), *c.holder);
    }
    EXPECT_EQ(desktop.OpenProcessHandles(), 0);
  }
}

// GetClipboardData() 실패
const std::string kDataFailed = "GetClipboardData() \xBD\xC7\xC6\xD0";

class PasteHeldUpTest : public AppFixture {
protected:
  // A new dialog that has found two terminals, and an owner that has
  // promised the clipboard's text.
  void Prepare() {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(2));
    owner = desktop.AddWindow("ClipboardOwner");
    desktop.PromiseClipboardUnicodeText(owner, u"ab");
  }

  // "&Paste" clicked and left to give up; the box's text, and whether the
  // clipboard was open for Quorlin's read while the box was shown.
  void PasteAndGiveUp() {
    DWORD start = desktop.Now();
    desktop.OnMessageBox([this, start](const SimEvent&) {
      boxAt = desktop.Now() - start;
      openAtTheBox = desktop.ClipboardOpen();
      return IDOK;
    });
    Click(IDC_PASTE);
    desktop.OnMessageBox(nullptr);
    Events boxes = desktop.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].hwnd, Dialog());
    box = boxes[0].text;
    for (HWND v : views) EXPECT_EQ(desktop.Posted(v).size(), 0u);
  }

  // Once the owner has ended, the read left waiting lets the clipboard and
  // everything else go, and the clipboard is another program's to use.
  void ExpectLetGoOnceTheOwnerEnds() {
    desktop.Destroy(owner);
    desktop.RunOwnThreads();
    EXPECT_FALSE(desktop.ClipboardOpen());
    EXPECT_EQ(desktop.GlobalLocks(), 0);
    EXPECT_EQ(desktop.LocalBlocks(), 0u);
    EXPECT_EQ(desktop.OpenThreadHandles(), 0);
    EXPECT_EQ(desktop.OpenProcessHandles(), 0);
  }

  HWND owner = nullptr;
  std::string box;
  DWORD boxAt = 0;
  bool openAtTheBox = false;
};

// An owner that answers its messages but never gives the text: the read has
// the clipboard open when the paste gives up at 5 s, and stays so until the
// owner ends; the box names the owner's file on a line of its own. Without a
// name to be had the box is the plain one.
TEST_F(PasteHeldUpTest, AnOwnerThatAnswersButNeverRendersIsNamed) {
  struct Case {
    const char* name;
    bool hasName;
    std::string box;
  } cases[] = {
      {"its file known", true,
       kDataFailed + Cp("\n클립보드를 잡고 있는 프로그램: clipboard_owner.exe")},
      {"its file unknown", false, kDataFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Prepare());
    desktop.NeverRenderClipboard();
    if (c.hasName) desktop.SetProcessImageName(desktop.ThreadOf(owner), kOwnerPath);
    ASSERT_NO_FATAL_FAILURE(PasteAndGiveUp());
    EXPECT_EQ(box, c.box);
    EXPECT_EQ(boxAt, ClipboardRead::kGiveUpMs);
    EXPECT_TRUE(openAtTheBox);
    EXPECT_TRUE(desktop.ClipboardOpen());
    ExpectLetGoOnceTheOwnerEnds();
  }
}

// An owner that takes no messages is given up before the clipboard is
// opened, at the same 5 s as the paste itself: nothing is held, so the box
// names nobody, though the owner's file is known.
TEST_F(PasteHeldUpTest, AnOwnerThatDoesNotAnswerIsNotNamed) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  desktop.SetProcessImageName(desktop.ThreadOf(owner), kOwnerPath);
  desktop.MarkHung(desktop.ThreadOf(owner));
  ASSERT_NO_FATAL_FAILURE(PasteAndGiveUp());
  EXPECT_EQ(box, kDataFailed);
  EXPECT_EQ(boxAt, ClipboardRead::kGiveUpMs);
  EXPECT_FALSE(openAtTheBox);
  EXPECT_EQ(desktop.Events({SimEvent::kOpenClipboard}), Events());
  ExpectLetGoOnceTheOwnerEnds();
}

}  // namespace
