// The program that holds the clipboard up: a clipboard owner that answers its messages but never
// gives the text it promised (clipboard-owner.exe --answers) keeps Quorlin's read of the
// clipboard waiting with the clipboard open, so that no other program can open it; the box of the
// paste that gave up names that program, and once it ends the clipboard is free again.
#include <string>

#include "harness.h"
#include "harness_relay.h"
#include "texts.h"

namespace e2e {
namespace {

// Whether a program (this test) can open the clipboard now.
bool ClipboardCanBeOpened() {
  if (!OpenClipboard(nullptr)) return false;
  CloseClipboard();
  return true;
}

TEST_F(E2eTest, PasteGivingUpNamesTheProgramThatHoldsTheClipboard) {
  StandinOptions terminal;
  terminal.views = {kView42};
  Standin standin = StartStandin(terminal);
  ASSERT_TRUE(standin.frame);
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound1));
  std::string ready = NewScratchDir() + "\\ready.txt";
  Process owner = Launch(BinDir() + "\\clipboard-owner.exe", "--answers " + Quote(ready));
  bool found = false;
  ASSERT_TRUE(WaitUntil([&] {
    ReadWholeFile(ready, &found);
    return found;
  })) << "the clipboard owner did not put its promise";
  ASSERT_TRUE(ClipboardCanBeOpened());

  ClickControl(q.dialog, IDC_PASTE);
  HWND box = WaitForMessageBox(q.process.pid());
  ASSERT_TRUE(box);
  EXPECT_EQ(ReadMessageBox(box).text, std::string(texts::kClipboardDataFailed) +
                                          texts::kClipboardHolderLine + "clipboard-owner.exe");
  EXPECT_FALSE(ClipboardCanBeOpened()) << "nothing held the clipboard";

  // Its owner ended, the read lets the clipboard go, the box still shown.
  owner.Kill();
  ASSERT_TRUE(owner.WaitForExit());
  EXPECT_TRUE(WaitUntil(ClipboardCanBeOpened)) << "the clipboard stayed held";
  PressOk(box);
  // Nothing of a paste reached the stand-in before the marker.
  ExpectedLogs logs(InSearchOrder({&standin}));
  logs.Marker();
  PressMarker();
  logs.Check();
  EXPECT_EQ(OpenMessageBox(q), nullptr);
}

}  // namespace
}  // namespace e2e
