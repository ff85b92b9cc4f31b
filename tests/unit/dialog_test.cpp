// The main dialog's resources, start, routing, ends and its one setting, on
// the simulated desktop with the program's own compiled resources.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"
#include "settings/settings.h"
#include "sim_text.h"

namespace {

// The language ID that the dialog, init data and version resources must carry. It comes back in
// the version record, both as the first word of Translation and as the 0412 in the string table's
// key.
constexpr WORD kKorean = 0x0412;
// Resource type number of dialog init data. Such a resource goes under the same ID as the dialog
// template it fills, so both are looked up with IDD_MAIN_DIALOG.
constexpr WORD kDlgInit = 240;
const char kKey[] = "SOFTWARE\\Delcamo\\QUORLIN";
const char kValue[] = "TerminalType";
// 어쩌나, CRT에서밖에 안되는데~!
const std::string kWrongType = Cp("어쩌나, CRT에서밖에 안되는데~!");

// Spells a number as the four bytes a REG_DWORD holds, least significant first, for comparison
// with raw registry data. Bytes(0x01020304) gives 04 03 02 01. The string has a length of 4 even
// when the bytes are zero.
std::string Bytes(DWORD v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// Changes ASCII letters and leaves other bytes alone, which is enough for window class names and
// does not depend on the locale.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Reads a little-endian word. The at() calls throw when the offset lies beyond the data, so a
// resource that is too short fails the test instead of reading stray memory.
WORD Word(const std::vector<BYTE>& d, std::size_t at) {
  return static_cast<WORD>(d.at(at) | d.at(at + 1) << 8);
}
// Puts the low word first: the bytes 28 00 00 00 give 0x28, that is 40. The upper word is widened
// before the shift so that its bits are not lost.
DWORD Dword(const std::vector<BYTE>& d, std::size_t at) {
  return static_cast<DWORD>(Word(d, at)) | static_cast<DWORD>(Word(d, at + 2)) << 16;
}

// ---------------------------------------------------------------------------
// The compiled resources

class Resources : public ::testing::Test {
protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests below may take the
  // resources as loaded.
  void SetUp() override { ASSERT_TRUE(desktop.LoadResFile(QUORLIN_RES_FILE)) << QUORLIN_RES_FILE; }

  // Compares ordinals alone, so a resource named by a string does not match even if its ordinal
  // field happens to agree. Callers must check for null before they use the result.
  const SimResource* Find(WORD type, WORD name) const {
    for (const SimResource& r : desktop.Resources())
      if (r.type.isOrdinal && r.type.ordinal == type && r.name.isOrdinal && r.name.ordinal == name)
        return &r;
    return nullptr;
  }

  SimDesktop desktop;
};

TEST_F(Resources, HoldOnlyTheDialogItsInitDataTheIconTheVersionAndTheManifest) {
  // A multiset keeps duplicates, so a resource that was compiled in twice, say in a second
  // language, would show as a difference.
  std::multiset<std::pair<WORD, WORD>> found;
  for (const SimResource& r : desktop.Resources()) {
    ASSERT_TRUE(r.type.isOrdinal && r.name.isOrdinal);
    // The single images are left out because their number belongs to the icon; the icon test
    // reaches them through the group's directory.
    if (r.type.ordinal != 3) found.insert({r.type.ordinal, r.name.ordinal});  // icon images apart
  }
  // No string table, menu or accelerators of the program's own: the main
  // dialog, the boxes of choosing by title and naming a group.
  const std::multiset<std::pair<WORD, WORD>> expected = {{5, IDD_MAIN_DIALOG},
                                                         {5, IDD_CHOOSE},
                                                         {5, IDD_GROUP_NAME},
                                                         {kDlgInit, IDD_MAIN_DIALOG},
                                                         {14, IDR_MAINFRAME},
                                                         {16, 1},
                                                         {24, 1}};
  EXPECT_EQ(found, expected);
  for (WORD type : {WORD{5}, kDlgInit, WORD{16}}) {
    const SimResource* r = nullptr;
    for (const SimResource& e : desktop.Resources())
      if (e.type.ordinal == type) r = &e;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->language, kKorean) << "type " << type;
  }
}

TEST_F(Resources, Template102IsTheCaptionlessToolWindowInGulim) {
  std::optional<SimDialogTemplate> t = desktop.DialogTemplate(IDD_MAIN_DIALOG);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->extended);
  EXPECT_EQ(t->style, 0x960A00C4u);
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. A result of 0 therefore says that
  // neither is set, where a mere inequality with WS_CAPTION would let one of them through.
  EXPECT_EQ(t->style & WS_CAPTION, 0u);
  EXPECT_EQ(t->exStyle, 0x00040080u);
  EXPECT_EQ(t->helpId, 0u);
  EXPECT_EQ(t->x, 0);
  EXPECT_EQ(t->y, 0);
  // Sizes in a template are dialog units, which scale with the dialog's font. The same numbers
  // with another typeface or point size would give a window of another size in pixels.
  EXPECT_EQ(t->cx, 154);
  EXPECT_EQ(t->cy, 56);
  EXPECT_TRUE(t->menu.IsAbsent());
  EXPECT_TRUE(t->windowClass.IsAbsent());
  EXPECT_EQ(t->title, u"");
  EXPECT_EQ(t->pointSize, 9);
  EXPECT_EQ(t->weight, 400);
  EXPECT_EQ(t->italic, 0);
  EXPECT_EQ(t->charset, 1);  // DEFAULT_CHARSET
  EXPECT_EQ(t->typeface, u"굴림");
}

TEST_F(Resources, Template102HoldsTheElevenControlsInTabOrder) {
  // The fields stand in the order of the table's initialisers, which have no names to go by. A
  // field put in the middle shifts the ones after it.
  struct Control {
    DWORD id;
    const char* cls;
    std::u16string text;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
  };
  // The order of the rows is part of the test: row i is compared with item i of the template, and
  // the order in the template is the tab order. Moving a control in the resource means moving its
  // row here.
  const Control expected[] = {
      {IDC_INPUT, "Edit", u"", 0x50810080, 0, 6, 40, 67, 12},
      {IDC_PASTE, "Button", u"&Paste", 0x50010000, 0x00020000, 78, 39, 25, 13},
      {IDC_FIND, "Button", u"&FIND", 0x50010000, 0x00020000, 102, 39, 25, 13},
      {IDC_VISIBLE_ONLY, "Button", u"보이는 윈도우만", 0x50010003, 0, 6, 22, 63, 10},
      {IDC_ALWAYS_ON_TOP, "Button", u"항상위", 0x50010003, 0, 72, 22, 34, 10},
      {IDC_TERMINAL_TYPE, "ComboBox", u"", 0x40210003, 0, 125, 30, 28, 60},
      {IDC_EXIT, "Button", u"&X", 0x50000000, 0x00020000, 140, 0, 13, 15},
      {IDC_MINIMIZE, "Button", u"&M", 0x50010000, 0x00020000, 125, 0, 13, 15},
      {IDC_TITLE, "Static", u"", 0x50021000, 0, 2, 1, 121, 13},
      {IDC_CLOSE_TARGETS, "Button", u"&Close", 0x50010000, 0x00020000, 127, 39, 25, 13},
      {IDC_HOMEPAGE, "Button", u"홈페이지", 0x50010000, 0x00020000, 115, 20, 35, 15},
  };
  std::optional<SimDialogTemplate> t = desktop.DialogTemplate(IDD_MAIN_DIALOG);
  ASSERT_TRUE(t);
  // Must be fatal, because the loop indexes the template's items by the table's length.
  ASSERT_EQ(t->items.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Control& e = expected[i];
    const SimDialogItem& item = t->items[i];
    SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(e.id));
    EXPECT_EQ(item.id, e.id);
    // Class names compare without case; windres spells the built-in ones in capitals.
    EXPECT_EQ(Upper(item.ClassName()), Upper(e.cls));
    EXPECT_FALSE(item.text.isOrdinal);
    EXPECT_EQ(item.text.name, e.text);
    EXPECT_EQ(item.style, e.style) << std::hex << item.style;
    EXPECT_EQ(item.exStyle, e.exStyle) << std::hex << item.exStyle;
    EXPECT_EQ(item.x, e.x);
    EXPECT_EQ(item.y, e.y);
    EXPECT_EQ(item.cx, e.cx);
    EXPECT_EQ(item.cy, e.cy);
    EXPECT_EQ(item.helpId, 0u);
    EXPECT_TRUE(item.creationData.empty());
    // No default push button, and nothing that is the OK or the cancel command.
    if (std::string(e.cls) == "Button") {
      // The kind of a button is a number in the low bits, not a set of flags, so the masked value
      // is compared whole. The tick boxes' style 0x50010003 gives 3, which shares a bit with
      // BS_DEFPUSHBUTTON, 1, and yet is another kind.
      EXPECT_NE(item.style & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
    }
    EXPECT_NE(item.id, static_cast<DWORD>(IDOK));
    EXPECT_NE(item.id, static_cast<DWORD>(IDCANCEL));
  }
}

TEST_F(Resources, InitDataAddsCrtToTheTerminalTypeList) {
  const SimResource* r = Find(kDlgInit, IDD_MAIN_DIALOG);
  ASSERT_NE(r, nullptr);
  const std::vector<BYTE>& d = r->data;
  // One record and the end mark: control ID 2 bytes, message 2, length 4, data 4 and a closing
  // word of 2 make 14. The offsets below follow from this.
  ASSERT_GE(d.size(), 14u);
  EXPECT_EQ(Word(d, 0), IDC_TERMINAL_TYPE);
  EXPECT_EQ(Word(d, 2), 0x0403);  // CB_ADDSTRING as resource editors store it
  // The length counts the terminating zero, so the three letters of CRT take 4 bytes. The string
  // compared next is built with an explicit length of 4 for the same reason.
  EXPECT_EQ(Dword(d, 4), 4u);
  EXPECT_EQ(std::string(d.begin() + 8, d.begin() + 12), std::string("CRT", 4));
  EXPECT_EQ(Word(d, 12), 0);  // the list's end: one entry only
}

TEST_F(Resources, Icon128HoldsFourImagesOf16And32PixelsIn16And256Colours) {
  const SimResource* group = Find(14, IDR_MAINFRAME);
  ASSERT_NE(group, nullptr);
  const std::vector<BYTE>& d = group->data;
  ASSERT_GE(d.size(), 6u);
  EXPECT_EQ(Word(d, 0), 0);
  EXPECT_EQ(Word(d, 2), 1);  // icons, not cursors
  ASSERT_EQ(Word(d, 4), 4);
  // The directory is a header of 6 bytes followed by 14 bytes for each image, so four images need
  // 62 bytes. Checked before the loop reads any entry.
  ASSERT_GE(d.size(), 6u + 4 * 14);
  std::set<std::pair<int, int>> sizesAndBits;
  for (std::size_t i = 0; i < 4; ++i) {
    // Entry 0 starts at byte 6, entry 1 at 20, entry 2 at 34 and entry 3 at 48. The offsets added
    // to it below are those within one entry.
    std::size_t at = 6 + 14 * i;
    int width = d[at], height = d[at + 1], colours = d[at + 2];
    int bits = Word(d, at + 6);
    DWORD bytes = Dword(d, at + 8);
    WORD id = Word(d, at + 12);
    SCOPED_TRACE("image " + std::to_string(i));
    EXPECT_EQ(width, height);
    EXPECT_EQ(colours, bits == 4 ? 16 : 0);  // 256 colours are written as 0
    sizesAndBits.insert({width, bits});
    // The directory gives the image's resource ID, not its position. The image is a resource of
    // its own, and its size must be the one that the directory promises.
    const SimResource* image = Find(3, id);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->data.size(), bytes);
    // Each image is a bitmap whose header agrees with the directory.
    ASSERT_GE(image->data.size(), 40u);
    EXPECT_EQ(Dword(image->data, 0), 40u);
    EXPECT_EQ(static_cast<int>(Dword(image->data, 4)), width);
    // An icon's bitmap stacks the colour rows and the mask rows, and its header counts both: an
    // image 16 pixels high says 32, one of 32 pixels says 64.
    EXPECT_EQ(static_cast<int>(Dword(image->data, 8)), 2 * height);  // colour and mask
    EXPECT_EQ(Word(image->data, 14), bits);
  }
  // With exactly four entries read, four different pairs can only come about if no combination of
  // size and depth occurs twice.
  const std::set<std::pair<int, int>> expected = {{16, 4}, {16, 8}, {32, 4}, {32, 8}};
  EXPECT_EQ(sizesAndBits, expected);
}

// One node of a version record: a key, its value, and the nodes under it.
struct VersionNode {
  std::u16string key;
  WORD type = 0;  // 1: text
  // Raw bytes, whatever the type says. Text() interprets them for the string nodes, and the fixed
  // block and the translation are read with Word() and Dword().
  std::vector<BYTE> value;
  std::vector<VersionNode> children;

  // Looks at the direct children and compares keys exactly, case included. The pointer leads into
  // this node's own vector, so it holds no longer than the node does and only while no child is
  // added.
  const VersionNode* Child(const std::u16string& k) const {
    for (const VersionNode& c : children)
      if (c.key == k) return &c;
    return nullptr;
  }
  // Reads little-endian UTF-16 up to the first zero or the end of the value, so a missing
  // terminator does no harm. Writing the test as i + 1 < size() keeps an empty value from wrapping
  // below zero and drops an odd last byte.
  std::u16string Text() const {
    std::u16string s;
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
      char16_t c = static_cast<char16_t>(value[i] | value[i + 1] << 8);
      if (c == 0) break;
      s += c;
    }
    return s;
  }
};

// Rounds up to a multiple of four and leaves a multiple as it is: 37 becomes 40 and 40 stays 40.
std::size_t Align4(std::size_t at) { return (at + 3) & ~static_cast<std::size_t>(3); }

// Reads the node at an offset and, by calling itself, those beneath it. A node is three words
// (total length, value length, type), a key ending in a zero, the value and the children, with
// padding to four bytes between the parts. Offsets count from the start of the whole record, so
// the padding comes out right at any depth. One node that does not fit makes the whole result
// empty.
std::optional<VersionNode> ParseVersionNode(const std::vector<BYTE>& d, std::size_t at) {
  if (at + 6 > d.size()) return std::nullopt;
  std::size_t end = at + Word(d, at);
  WORD valueLength = Word(d, at + 2);
  VersionNode n;
  n.type = Word(d, at + 4);
  // The length must cover at least the node's own header. This also keeps the loop over the
  // children moving: a child of length 0 would leave the offset where it is, and the loop would
  // not end.
  if (end > d.size() || end < at + 6) return std::nullopt;
  std::size_t p = at + 6;
  for (; p + 1 < end; p += 2) {
    char16_t c = static_cast<char16_t>(Word(d, p));
    if (c == 0) break;
    n.key += c;
  }
  // The key loop stops on the terminating zero, and the 2 steps over it. For the root,
  // VS_VERSION_INFO is 15 characters from offset 6, so the zero is at 36; 38 rounds up to 40,
  // where the value begins.
  p = Align4(p + 2);
  // Text nodes count their value in 16-bit units, the others in bytes. A value length of 8 thus
  // means 16 bytes for type 1 and 8 bytes for type 0.
  std::size_t valueBytes = n.type == 1 ? 2u * valueLength : valueLength;
  if (p + valueBytes > end) return std::nullopt;
  n.value.assign(d.begin() + static_cast<std::ptrdiff_t>(p),
                 d.begin() + static_cast<std::ptrdiff_t>(p + valueBytes));
  p = Align4(p + valueBytes);
  // Fewer than 6 bytes cannot hold another header, so such a rest is taken as padding and not as
  // an error.
  while (p + 6 <= end) {
    std::optional<VersionNode> child = ParseVersionNode(d, p);
    if (!child) return std::nullopt;
    // The child's length is read again from the record because the parsed node does not keep it.
    // It excludes the padding that follows, which Align4 then adds.
    std::size_t childEnd = p + Word(d, p);
    n.children.push_back(std::move(*child));
    p = Align4(childEnd);
  }
  return n;
}

TEST_F(Resources, VersionRecordIs1001InKoreanWithTheUnicodeCodePage) {
  const SimResource* r = Find(16, 1);
  ASSERT_NE(r, nullptr);
  std::optional<VersionNode> root = ParseVersionNode(r->data, 0);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->key, u"VS_VERSION_INFO");
  const std::vector<BYTE>& f = root->value;
  // The fixed block is 13 double words. The size is asserted first so that the offsets below, the
  // last of them 36, lie within it.
  ASSERT_EQ(f.size(), 52u);
  EXPECT_EQ(Dword(f, 0), 0xFEEF04BDu);
  EXPECT_EQ(Dword(f, 8), 0x00010000u);   // file version 1.0
  EXPECT_EQ(Dword(f, 12), 0x00000001u);  //   .0.1
  EXPECT_EQ(Dword(f, 16), 0x00010000u);  // product version 1.0
  EXPECT_EQ(Dword(f, 20), 0x00000001u);  //   .0.1
  EXPECT_EQ(Dword(f, 36), 1u);           // VFT_APP

  const VersionNode* strings = root->Child(u"StringFileInfo");
  ASSERT_NE(strings, nullptr);
  // The key is the language and the code page in hexadecimal: 0412 and 04b0, which is 1200. The
  // pair under Translation further down must say the same, as programs use it to find this table.
  const VersionNode* table = strings->Child(u"041204b0");
  ASSERT_NE(table, nullptr);
  const std::pair<std::u16string, std::u16string> expected[] = {
      {u"FileDescription", u"Quorlin MFC 응용 프로그램"},
      {u"FileVersion", u"1, 0, 0, 1"},
      {u"InternalName", u"Quorlin"},
      {u"OriginalFilename", u"Quorlin.EXE"},
      {u"ProductName", u"Quorlin 응용 프로그램"},
      {u"ProductVersion", u"1, 0, 0, 1"},
  };
  for (const auto& e : expected) {
    const VersionNode* s = table->Child(e.first);
    ASSERT_NE(s, nullptr) << SimUtf8FromUtf16(e.first);
    EXPECT_EQ(s->type, 1);
    // Both sides are turned into UTF-8 so that a mismatch in the Korean strings prints as text.
    EXPECT_EQ(SimUtf8FromUtf16(s->Text()), SimUtf8FromUtf16(e.second));
  }

  const VersionNode* vars = root->Child(u"VarFileInfo");
  ASSERT_NE(vars, nullptr);
  const VersionNode* translation = vars->Child(u"Translation");
  ASSERT_NE(translation, nullptr);
  ASSERT_EQ(translation->value.size(), 4u);
  EXPECT_EQ(Word(translation->value, 0), kKorean);
  EXPECT_EQ(Word(translation->value, 2), 1200);  // UTF-16
}

TEST_F(Resources, ManifestRunsAsInvokerAndDrawsForEachMonitorsDpi) {
  const SimResource* r = Find(24, 1);
  ASSERT_NE(r, nullptr);
  std::string xml(r->data.begin(), r->data.end());
  std::smatch m;
  ASSERT_TRUE(std::regex_search(xml, m, std::regex("<requestedExecutionLevel\\s+([^>]*)/?>")));
  std::string attributes = m[1];
  EXPECT_TRUE(std::regex_search(attributes, std::regex("\\blevel\\s*=\\s*\"asInvoker\"")));
  EXPECT_TRUE(std::regex_search(attributes, std::regex("\\buiAccess\\s*=\\s*\"false\"")));
  // Per-monitor awareness, each setting in the namespace of the Windows
  // version that reads it, inside <application><windowsSettings>.
  struct Setting {
    const char* name;
    const char* ns;
    const char* value;
  };
  for (const Setting& s :
       {Setting{"dpiAware", "http://schemas.microsoft.com/SMI/2005/WindowsSettings", "true/pm"},
        Setting{"dpiAwareness", "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                "PerMonitorV2, PerMonitor"}}) {
    SCOPED_TRACE(s.name);
    std::regex element(std::string("<application\\b[^>]*>\\s*<windowsSettings>[^]*<") + s.name +
                       "\\s+xmlns\\s*=\\s*\"([^\"]*)\"\\s*>([^<]*)</" + s.name +
                       ">[^]*</windowsSettings>\\s*</application>");
    ASSERT_TRUE(std::regex_search(xml, m, element));
    EXPECT_EQ(m[1].str(), std::string(s.ns));
    EXPECT_EQ(m[2].str(), std::string(s.value));
  }
  // Nothing else: no dependencies (no visual styles, which would change the
  // controls' look) and no compatibility settings.
  std::set<std::string> elements;
  std::regex tag("<([A-Za-z][A-Za-z0-9:]*)");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), tag); it != std::sregex_iterator();
       ++it)
    elements.insert((*it)[1]);
  const std::set<std::string> expected = {"assembly",
                                          "trustInfo",
                                          "security",
                                          "requestedPrivileges",
                                          "requestedExecutionLevel",
                                          "application",
                                          "windowsSettings",
                                          "dpiAware",
                                          "dpiAwareness"};
  EXPECT_EQ(elements, expected);
}

// ---------------------------------------------------------------------------
// Start

class Startup : public AppFixture {
protected:
  // This window is there before the dialog starts. Without it, being first among the top-level
  // windows would prove nothing.
  void Arrange() override { other = desktop.AddWindow("Notepad"); }
  HWND other = nullptr;
};

TEST_F(Startup, ShowsBothBoxesTickedCrtSelectedAndTheFocusInTheTypingBox) {
  EXPECT_EQ(desktop.CheckState(Item(IDC_VISIBLE_ONLY)), BST_CHECKED);
  EXPECT_EQ(desktop.CheckState(Item(IDC_ALWAYS_ON_TOP)), BST_CHECKED);
  EXPECT_EQ(desktop.ComboItems(Item(IDC_TERMINAL_TYPE)),
            (std::vector<std::string>{"CRT", "PuTTY", Cp("콘솔")}));
  EXPECT_EQ(desktop.ComboSelection(Item(IDC_TERMINAL_TYPE)), 0);
  EXPECT_FALSE(desktop.IsVisible(Item(IDC_TERMINAL_TYPE)));
  EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));

  EXPECT_FALSE(dlg->IsEnded());
  // Nothing found yet: the menu says so, the title is plain and stays black.
  EXPECT_EQ(Items().front(), "(아직 찾지 않음)");
  EXPECT_EQ(Title(), "Quorlin V.780");
  desktop.FireTimer(Dialog(), 1);
  std::vector<SimDraw> drawn = desktop.Drawings(Item(IDC_TITLE));
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().textColor, RGB(0, 0, 0));
  // "CRT" is the type in force: the close command finds nothing rather than
  // refusing the type.
  Click(IDC_CLOSE_TARGETS);
  ASSERT_FALSE(desktop.MessageBoxes().empty());
  EXPECT_EQ(desktop.MessageBoxes().back().text, Cp("찾아진 윈도우가 하나도 없고만..."));
}

TEST_F(Startup, IsATopmostWindowAtTheTopLeftWithItsTitleIconsAndTimer) {
  EXPECT_TRUE(desktop.IsVisible(Dialog()));
  EXPECT_TRUE(desktop.IsTopmost(Dialog()));
  ASSERT_FALSE(desktop.TopLevelWindows().empty());
  EXPECT_EQ(desktop.TopLevelWindows().front(), Dialog());  // above the window open before it
  RECT r = desktop.WindowRect(Dialog());
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(desktop.WindowText(Dialog()), "Quorlin V.780");

  EXPECT_EQ(desktop.WindowIcon(Dialog(), true), SimDesktop::IconFor(IDR_MAINFRAME));
  EXPECT_EQ(desktop.WindowIcon(Dialog(), false), SimDesktop::IconFor(IDR_MAINFRAME));

  std::vector<SimTimer> timers = desktop.Timers();
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].hwnd, Dialog());
  EXPECT_EQ(timers[0].id, 1u);
  EXPECT_EQ(timers[0].periodMs, 50u);
  EXPECT_EQ(timers[0].proc, nullptr);

  // The filter below names more kinds of event than occur. The comparison therefore also says that
  // starting shows no message box, posts nothing and makes no call to show the window, and that
  // the timer is set before the window goes topmost.
  const std::vector<SimEvent> expected = {
      SimEvent::SetTimer(Dialog(), 1, 50),
      SimEvent::SetWindowPos(Dialog(), HWND_TOPMOST, SWP_NOMOVE | SWP_NOSIZE),
  };
  EXPECT_EQ(desktop.Events({SimEvent::kSetTimer, SimEvent::kSetWindowPos, SimEvent::kShowWindow,
                            SimEvent::kMessageBox, SimEvent::kPost}),
            expected);
}

TEST_F(Startup, ReadsTheSettingWithoutCreatingOrStoringAnything) {
  // The parent key is the one asked for. If it is missing, the program's own key beneath it cannot
  // have been made either.
  EXPECT_FALSE(desktop.RegKeyExists(HKEY_CURRENT_USER, "SOFTWARE\\Delcamo"));
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);
}

// ---------------------------------------------------------------------------
// The routing table: each entry reaches its own handler and no other.

class Routing : public AppFixture {
public:
  // What a message led to, each as one word.
  std::set<std::string> Effects() {
    std::set<std::string> e;
    if (!desktop.MessageBoxes().empty()) e.insert("box");
    if (!desktop.ShellOpens().empty()) e.insert("shell");
    if (!desktop.Events({SimEvent::kOpenClipboard}).empty()) e.insert("clipboard");
    if (!desktop.Drawings(Item(IDC_TITLE)).empty()) e.insert("title");
    if (!desktop.Drawings(Dialog()).empty()) e.insert("frame");
    for (const SimEvent& p : desktop.Events({SimEvent::kPost}))
      if (p.hwnd == Dialog()) e.insert("post");
    for (const SimEvent& f : desktop.Events({SimEvent::kSetFocus}))
      if (f.hwnd == Item(IDC_INPUT)) e.insert("focus");
    if (desktop.ShowState(Dialog()) == SW_SHOWMINIMIZED) e.insert("minimised");
    if (!desktop.IsTopmost(Dialog())) e.insert("not topmost");
    if (dlg->IsEnded()) e.insert("ended");
    // The type in force shows in the close command's refusal.
    if (!dlg->IsEnded()) {
      // The number of boxes beforehand separates the answer to this probe from boxes that the
      // tested action left behind.
      std::size_t boxes = desktop.MessageBoxes().size();
      sys.SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(IDC_CLOSE_TARGETS, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Item(IDC_CLOSE_TARGETS)));
      std::vector<SimEvent> shown = desktop.MessageBoxes();
      if (shown.size() > boxes && shown.back().text == kWrongType) e.insert("type");
    }
    if (result == reinterpret_cast<LRESULT>(SimDesktop::IconFor(IDR_MAINFRAME))) e.insert("icon");
    return e;
  }
  // Sends the notification straight to the dialog, so a test can pair a control with a code that
  // it would not send by itself. The return value is kept for Effects().
  void Command(WORD id, WORD code) {
    result = sys.SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(id, code),
                              reinterpret_cast<LPARAM>(Item(id)));
  }
  LRESULT result = 0;
};

// The set of effects must match exactly, so an entry that reaches a second handler with a visible
// trace fails as surely as one that reaches none.
struct RouteCase {
  const char* name;
  std::function<void(Routing&)> act;
  std::set<std::string> effects;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// RouteCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class RoutingTable : public Routing, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RoutingTable, LeadsToItsHandlerAlone) {
  // The combo box's change needs a selection that differs from the one set.
  sys.SendMessageA(Item(IDC_TERMINAL_TYPE), CB_SETCURSEL, 5, 0);
  // Clearing comes after the start and the change of selection, so that what these recorded is not
  // taken for an effect of the case.
  desktop.ClearEvents();
  desktop.ClearDrawings();
  GetParam().act(*this);
  EXPECT_EQ(Effects(), GetParam().effects);
}

const RouteCase kRoutes[] = {
    {"Paint",
     [](Routing& t) { t.result = t.sys.SendMessageA(t.Dialog(), WM_PAINT, 0, 0); },
     {"frame"}},
    {"QueryDragIcon",
     [](Routing& t) { t.result = t.sys.SendMessageA(t.Dialog(), WM_QUERYDRAGICON, 0, 0); },
     {"icon"}},
    {"Find", [](Routing& t) { t.Click(IDC_FIND); }, {"box", "focus"}},
    {"Paste", [](Routing& t) { t.Click(IDC_PASTE); }, {"clipboard", "box"}},
    {"Timer", [](Routing& t) { t.desktop.FireTimer(t.Dialog(), 1); }, {"title"}},
    {"SelchangeTerminalType",
     [](Routing& t) { t.Command(IDC_TERMINAL_TYPE, CBN_SELCHANGE); },
     {"type"}},
    {"Homepage", [](Routing& t) { t.Click(IDC_HOMEPAGE); }, {"shell"}},
    {"Minimize", [](Routing& t) { t.Click(IDC_MINIMIZE); }, {"minimised", "focus"}},
    {"AlwaysOnTop", [](Routing& t) { t.Click(IDC_ALWAYS_ON_TOP); }, {"not topmost", "focus"}},
    {"VisibleOnly", [](Routing& t) { t.Click(IDC_VISIBLE_ONLY); }, {"focus"}},
    {"Exit", [](Routing& t) { t.Click(IDC_EXIT); }, {"ended"}},
    {"LButtonDown",
     [](Routing& t) {
       // Goes to the dialog itself, with no control in between. The trace expected is a message
       // that the handler posts back to the dialog.
       t.sys.SendMessageA(t.Dialog(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
     },
     {"post"}},
    {"CloseTargets", [](Routing& t) { t.Click(IDC_CLOSE_TARGETS); }, {"box"}},
    // From the dialog base's table.
    {"OkCommandDoesNothing", [](Routing& t) { t.Command(IDOK, BN_CLICKED); }, {}},
    {"CancelCommandEnds", [](Routing& t) { t.Command(IDCANCEL, BN_CLICKED); }, {"ended"}},
    // Entries match the control and the notification both.
    {"SelchangeFromFindIsNotAClick", [](Routing& t) { t.Command(IDC_FIND, CBN_SELCHANGE); }, {}},
    {"ClickOnTheTerminalTypeIsNoChange",
     [](Routing& t) { t.Command(IDC_TERMINAL_TYPE, BN_CLICKED); },
     {}},
    {"ClickFromTheTitleHasNoHandler", [](Routing& t) { t.Command(IDC_TITLE, BN_CLICKED); }, {}},
};

INSTANTIATE_TEST_SUITE_P(Entries, RoutingTable, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<RouteCase>& info) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // table and made of letters, digits and underscores.
                           return std::string(info.param.name);
                         });

TEST_F(Routing, CancelCommandEndsWithIdcancelAndExitWithIdok) {
  Command(IDCANCEL, BN_CLICKED);
  EXPECT_EQ(dlg->ModalResult(), IDCANCEL);
  // Runs the dialog anew, since the first one has ended and holds its result.
  Start();
  Click(IDC_EXIT);
  EXPECT_EQ(dlg->ModalResult(), IDOK);
}

// ---------------------------------------------------------------------------
// The ways the dialog ends, and the ways it does not

struct EndCase {
  const char* name;
  std::function<void(AppFixture&)> act;
  int result;  // 0: the dialog goes on
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndPaths : public AppFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndPaths, EndOnlyThroughExitOrTheSystemsCloseAndStoreThenOnly) {
  GetParam().act(*this);
  // Some cases merely post their input, such as Alt+X, and so have done nothing yet when act
  // returns. The queue must run before the outcome is judged.
  RunQueue();
  if (GetParam().result == 0) {
    EXPECT_FALSE(dlg->IsEnded());
    EXPECT_FALSE(desktop.RegValue(HKEY_CURRENT_USER, kKey, kValue));
  } else {
    EXPECT_TRUE(dlg->IsEnded());
    EXPECT_EQ(dlg->ModalResult(), GetParam().result);
    std::optional<SimRegValue> stored = desktop.RegValue(HKEY_CURRENT_USER, kKey, kValue);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, static_cast<DWORD>(REG_DWORD));
    // Nothing was stored before the start, so the type in force is 0 with CRT selected, and every
    // way of ending writes that same 0.
    EXPECT_EQ(stored->data, Bytes(0));
  }
  // The window stays until the loop that runs it lets go.
  EXPECT_TRUE(desktop.Exists(Dialog()));
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);
}

const EndCase kEnds[] = {
    {"ExitClicked", [](AppFixture& t) { t.Click(IDC_EXIT); }, IDOK},
    {"AltX",
     [](AppFixture& t) { t.sys.PostMessageA(t.Item(IDC_INPUT), WM_SYSCHAR, 'x', 0x20000001); },
     IDOK},
    {"SystemClose", [](AppFixture& t) { t.desktop.SystemClose(t.Dialog()); }, IDCANCEL},
    // Typed without Alt, X presses nothing, also where a click left the focus.
    {"XTypedAfterHomepage",
     [](AppFixture& t) {
       // Unlike Find, this command does not put the focus back into the typing box, so the key
       // that follows does not arrive there as text.
       t.Click(IDC_HOMEPAGE);
       t.desktop.PressKey('X');
     },
     0},
    {"XTypedInTheTypingBox", [](AppFixture& t) { t.desktop.PressKey('X'); }, 0},
    {"Enter", [](AppFixture& t) { t.desktop.PressKey(VK_RETURN); }, 0},
    {"EnterOnTheExitButton",
     [](AppFixture& t) {
       t.sys.SetFocus(t.Item(IDC_EXIT));
       t.desktop.PressKey(VK_RETURN);
     },
     0},
    {"Escape", [](AppFixture& t) { t.desktop.PressKey(VK_ESCAPE); }, 0},
    {"EscapeOnAButton",
     [](AppFixture& t) {
       t.sys.SetFocus(t.Item(IDC_FIND));
       t.desktop.PressKey(VK_ESCAPE);
     },
     0},
    {"OkCommand", [](AppFixture& t) { t.sys.SendMessageA(t.Dialog(), WM_COMMAND, IDOK, 0); }, 0},
};

INSTANTIATE_TEST_SUITE_P(Ends, EndPaths, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                           return std::string(info.param.name);
                         });

// Runs without a parameter, so neither this body nor the fixture may call GetParam().
TEST_F(EndPaths, DestroyingTheDialogWithoutAnEndPathStoresNothing) {
  Start();
  dlg.reset();
  EXPECT_FALSE(desktop.RegKeyExists(HKEY_CURRENT_USER, kKey));
}

// The whole modal run, as the application makes it: the loop ends, the window
// and its timer go, and DoModal gives the end code.
class ModalRun : public AppFixture {
protected:
  // Feeds the loop one step of input each time it runs dry.
  INT_PTR Run(std::vector<std::function<void(HWND)>> steps) {
    app.m_pMainWnd = nullptr;
    dlg.reset();
    // Removing the fixture's dialog leaves events of its own. They are dropped here so that a test
    // can expect exactly one destroyed window.
    desktop.ClearEvents();
    CQuorlinDlg modal(sys, nullptr);
    app.m_pMainWnd = &modal;
    std::size_t next = 0;
    desktop.OnIdle([&]() {
      // With the steps used up, the callback reports that no further input is coming.
      if (next == steps.size()) return false;
      window = desktop.Dialog();
      // The counter moves on before the step runs, so a step that makes the desktop idle again
      // would not be started twice.
      steps[next++](window);
      return true;
    });
    INT_PTR result = modal.DoModal();
    // The callback refers to locals of this function and must be taken off before they go. The
    // main window pointer is cleared next for the same reason, as modal is a local too.
    desktop.OnIdle(nullptr);
    app.m_pMainWnd = nullptr;
    stepsRun = next;
    return result;
  }
  HWND window = nullptr;
  std::size_t stepsRun = 0;
};

TEST_F(ModalRun, EnterAndEscapeGoToTheLoopAndOnlyTheSystemsCloseEndsIt) {
  INT_PTR result = Run({
      [&](HWND) {
        desktop.PressKey(VK_RETURN);
        desktop.PressKey(VK_ESCAPE);
      },
      [&](HWND hwnd) { desktop.SystemClose(hwnd); },
      [&](HWND) { ADD_FAILURE() << "the loop ran on after the close"; },
  });
  EXPECT_EQ(result, IDCANCEL);
  // Two of three steps: the loop went on after Enter and Escape, or the second would not have run,
  // and it stopped at the close, or the third would have.
  EXPECT_EQ(stepsRun, 2u);
  EXPECT_FALSE(desktop.Exists(window));
  EXPECT_TRUE(desktop.Timers().empty());
  EXPECT_EQ(desktop.Events({SimEvent::kDestroyWindow}),
            std::vector<SimEvent>{SimEvent::DestroyWindow(window)});
  std::optional<SimRegValue> stored = desktop.RegValue(HKEY_CURRENT_USER, kKey, kValue);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->data, Bytes(0));
}

TEST_F(ModalRun, ExitEndsWithIdok) {
  INT_PTR result = Run({[&](HWND hwnd) { desktop.ClickDlgItem(hwnd, IDC_EXIT); }});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(stepsRun, 1u);
  EXPECT_FALSE(desktop.Exists(window));
}

// ---------------------------------------------------------------------------
// The setting

struct SettingCase {
  const char* name;
  std::function<void(SimDesktop&)> arrange;
  int read;  // m_terminalType after construction
  // False where the key is denied. Ending the dialog must then leave the registry as it was, and
  // ExpectStored() ignores the value it is given.
  bool storable = true;
};

void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class Setting : public AppFixture, public ::testing::WithParamInterface<SettingCase> {
protected:
  // Prepares the registry before the dialog is built and reads it, then keeps a copy of the value
  // to compare with later.
  void Arrange() override {
    GetParam().arrange(desktop);
    before = desktop.RegValue(HKEY_CURRENT_USER, kKey, kValue);
  }
  void ExpectStored(DWORD value) {
    EXPECT_EQ(desktop.OpenRegKeys(), 0u);
    std::optional<SimRegValue> stored = desktop.RegValue(HKEY_CURRENT_USER, kKey, kValue);
    if (!GetParam().storable) {
      // Neither opened nor created: what was there stays.
      ASSERT_EQ(stored.has_value(), before.has_value());
      if (stored) {
        EXPECT_EQ(stored->data, before->data);
      }
      return;
    }
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(stored->data, Bytes(value));
  }
  std::optional<SimRegValue> before;
};

// The length of the string is the length of the stored data. Data with zero bytes inside must be
// built with an explicit length, since a plain literal would end at the first of them.
void Value(SimDesktop& d, DWORD type, const std::string& data) {
  d.SetRegValue(HKEY_CURRENT_USER, kKey, kValue, type, data);
}

// The third field is what the dialog makes of the data. The text "12" with two zeros is the bytes
// 31 32 00 00 and reads as 0x3231; the three bytes 01 02 83 read as 0x00830201. Five bytes do not
// fit into a double word, so the default 0 stands.
const SettingCase kSettings[] = {
    {"NoKey", [](SimDesktop&) {}, 0},
    {"KeyWithoutValue", [](SimDesktop& d) { d.CreateRegKey(HKEY_CURRENT_USER, kKey); }, 0},
    {"Zero", [](SimDesktop& d) { d.SetRegDword(HKEY_CURRENT_USER, kKey, kValue, 0); }, 0},
    {"Three", [](SimDesktop& d) { d.SetRegDword(HKEY_CURRENT_USER, kKey, kValue, 3); }, 3},
    {"MinusOne", [](SimDesktop& d) { d.SetRegDword(HKEY_CURRENT_USER, kKey, kValue, 0xFFFFFFFF); },
     -1},
    // Four bytes of any type are the number, least significant byte first.
    {"FourBytesOfBinary",
     [](SimDesktop& d) { Value(d, REG_BINARY, std::string("\x02\x01\0\0", 4)); }, 0x0102},
    {"FourBytesOfText", [](SimDesktop& d) { Value(d, REG_SZ, std::string("12\0\0", 4)); }, 0x3231},
    // Longer data cannot be read: the default.
    {"TextOfFourCharacters", [](SimDesktop& d) { Value(d, REG_SZ, std::string("abcd\0", 5)); }, 0},
    {"EightBytes", [](SimDesktop& d) { Value(d, 11, std::string("\x03\0\0\0\0\0\0\0", 8)); }, 0},
    // Shorter data fills the low bytes; the others are 0.
    {"OneByte", [](SimDesktop& d) { Value(d, REG_BINARY, "\x03"); }, 3},
    {"TwoBytes", [](SimDesktop& d) { Value(d, REG_BINARY, "\x34\x12"); }, 0x1234},
    {"ThreeBytes", [](SimDesktop& d) { Value(d, REG_BINARY, "\x01\x02\x83"); }, 0x830201},
    {"NoBytes", [](SimDesktop& d) { Value(d, REG_BINARY, ""); }, 0},
    {"KeyDenied",
     [](SimDesktop& d) {
       // With 3 stored, a reading of 0 shows that the default was used and not the value. The
       // denial is put on the parent key and holds for the key beneath it.
       d.SetRegDword(HKEY_CURRENT_USER, kKey, kValue, 3);
       d.DenyRegAccess(HKEY_CURRENT_USER, "SOFTWARE\\Delcamo");
     },
     0, false},
};

TEST_P(Setting, IsReadOnceWhenTheDialogIsBuilt) {
  // The type in force is the one read: only "CRT", 0, lets the close command act.
  Click(IDC_CLOSE_TARGETS);
  // One box appears whatever the type is: either the refusal or the message that nothing was
  // found. The text tells the two apart.
  ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
  EXPECT_EQ(desktop.MessageBoxes()[0].text == kWrongType, GetParam().read != 0);
  // Only "CRT", at index 0, can be selected.
  EXPECT_EQ(desktop.ComboSelection(Item(IDC_TERMINAL_TYPE)), GetParam().read == 0 ? 0 : -1);
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);
  std::optional<SimRegValue> now = desktop.RegValue(HKEY_CURRENT_USER, kKey, kValue);
  ASSERT_EQ(now.has_value(), before.has_value());
  if (now) {
    EXPECT_EQ(now->type, before->type);
    EXPECT_EQ(now->data, before->data);
  }
}

TEST_P(Setting, ExitStoresTheReadBackSelection) {
  Click(IDC_EXIT);
  // Exit reads the combo box back before it stores. A setting of 3 could not be selected, so the
  // selection is -1 and 0xFFFFFFFF replaces the 3; for a setting of 0, index 0 is selected and 0
  // is stored.
  ExpectStored(GetParam().read == 0 ? 0u : 0xFFFFFFFFu);
}

TEST_P(Setting, SystemCloseStoresTheValueAsRead) {
  desktop.SystemClose(Dialog());
  RunQueue();
  ASSERT_TRUE(dlg->IsEnded());
  // No read-back takes place here, so a 3 stays 3. The value is written as a full REG_DWORD
  // whatever it was before: a single byte 03 becomes 03 00 00 00, and a stored text turns into a
  // number.
  ExpectStored(static_cast<DWORD>(GetParam().read));
}

INSTANTIATE_TEST_SUITE_P(Stored, Setting, ::testing::ValuesIn(kSettings),
                         [](const ::testing::TestParamInfo<SettingCase>& info) {
                           return std::string(info.param.name);
                         });

// With 3 stored, the system's close stores what the last read-back of the
// controls left: -1 once any handler read them, 3 when none did.
class SettingReadBack : public AppFixture {
protected:
  // With 3 the two outcomes can be told apart: the value as read is 3, a read-back gives -1. With
  // 0 both would be 0.
  void Arrange() override { desktop.SetRegDword(HKEY_CURRENT_USER, kKey, kValue, 3); }
};

TEST_F(SettingReadBack, SystemCloseStoresWhatTheLastReadBackLeft) {
  struct Case {
    const char* name;
    std::function<void()> act;
    // The value to be stored and the type in force are separate things. After Find the former is
    // -1 while the latter is still 3; the change of selection moves both to -1.
    DWORD stored;
    int active;  // the terminal type in force: only a change of selection moves it
  } cases[] = {
      {"nothing", [] {}, 3, 3},
      {"find", [&] { Click(IDC_FIND); }, 0xFFFFFFFF, 3},
      {"always on top", [&] { Click(IDC_ALWAYS_ON_TOP); }, 0xFFFFFFFF, 3},
      {"terminal type change",
       [&] {
         sys.SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(IDC_TERMINAL_TYPE, CBN_SELCHANGE), 0);
       },
       0xFFFFFFFF, -1},
      {"visible only", [&] { Click(IDC_VISIBLE_ONLY); }, 3, 3},
      {"minimise", [&] { Click(IDC_MINIMIZE); }, 3, 3},
      {"homepage", [&] { Click(IDC_HOMEPAGE); }, 3, 3},
      {"paste", [&] { Click(IDC_PASTE); }, 3, 3},
      {"close", [&] { Click(IDC_CLOSE_TARGETS); }, 3, 3},
      {"timer", [&] { desktop.FireTimer(Dialog(), 1, 3); }, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous round has stored its own result, so 3 must be set again before the dialog
    // starts and reads it.
    desktop.SetRegDword(HKEY_CURRENT_USER, kKey, kValue, 3);
    Start();
    c.act();
    // The type in force, 3 or -1, is no "CRT": the close command refuses it.
    std::size_t boxes = desktop.MessageBoxes().size();
    // This probe does not disturb the value under test, since the close command does not read the
    // controls back, as its own case in the table shows. Boxes are counted from before it because
    // Find and Paste leave some.
    Click(IDC_CLOSE_TARGETS);
    ASSERT_EQ(desktop.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(desktop.MessageBoxes().back().text == kWrongType, c.active != 0);
    desktop.SystemClose(Dialog());
    RunQueue();
    ASSERT_TRUE(dlg->IsEnded());
    std::optional<SimRegValue> stored = desktop.RegValue(HKEY_CURRENT_USER, kKey, kValue);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->data, Bytes(c.stored));
  }
}

TEST_F(AppFixture, EndingCreatesTheKeyWithEveryKeyOnItsPath) {
  // Asserted first, because finding the keys afterwards proves that they were created only if they
  // were missing before.
  ASSERT_FALSE(desktop.RegKeyExists(HKEY_CURRENT_USER, "SOFTWARE\\Delcamo"));
  Click(IDC_EXIT);
  EXPECT_TRUE(desktop.RegKeyExists(HKEY_CURRENT_USER, "SOFTWARE\\Delcamo"));
  EXPECT_TRUE(desktop.RegKeyExists(HKEY_CURRENT_USER, kKey));
  std::optional<SimRegValue> stored = desktop.RegValue(HKEY_CURRENT_USER, kKey, kValue);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(stored->data, Bytes(0));
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);
}

// The two registry functions on their own: results, the default, every key closed.
TEST(RegistryFunctions, ReadGivesTheDefaultOnEveryFailure) {
  struct Case {
    const char* name;
    std::function<void(SimDesktop&)> arrange;
    bool read;
    DWORD value;
  } cases[] = {
      {"no key", [](SimDesktop&) {}, false, 77},
      {"no value", [](SimDesktop& d) { d.CreateRegKey(HKEY_CURRENT_USER, kKey); }, false, 77},
      {"dword", [](SimDesktop& d) { d.SetRegDword(HKEY_CURRENT_USER, kKey, kValue, 0xA1B2C3D4); },
       true, 0xA1B2C3D4},
      {"five bytes", [](SimDesktop& d) { Value(d, REG_BINARY, "\x01\x02\x03\x04\x05"); }, false,
       77},
      {"two bytes", [](SimDesktop& d) { Value(d, REG_BINARY, "\xFF\xFE"); }, true, 0xFEFF},
      {"denied",
       [](SimDesktop& d) {
         d.SetRegDword(HKEY_CURRENT_USER, kKey, kValue, 5);
         d.DenyRegAccess(HKEY_CURRENT_USER, kKey);
       },
       false, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new desktop for each case, so that no key, value or denial carries over.
    SimDesktop desktop;
    WinSys& sys = desktop;
    c.arrange(desktop);
    // Differs from the default 77 and from every expected result, so a failing read that left the
    // variable untouched would show.
    DWORD value = 12345;
    EXPECT_EQ(ReadRegistryDword(sys, HKEY_CURRENT_USER, kKey, kValue, value, 77), c.read);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(desktop.OpenRegKeys(), 0u);
  }
}

TEST(RegistryFunctions, WriteCreatesTheKeyAndReplacesAValueOfAnyType) {
  SimDesktop desktop;
  WinSys& sys = desktop;
  EXPECT_TRUE(WriteRegistryDword(sys, HKEY_CURRENT_USER, kKey, kValue, 0x01020304));
  std::optional<SimRegValue> v = desktop.RegValue(HKEY_CURRENT_USER, kKey, kValue);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(v->data, Bytes(0x01020304));

  // Twelve bytes of text, the terminating zero included. The write that follows must replace both
  // type and length, leaving a REG_DWORD of 4 bytes with nothing of the old text behind.
  Value(desktop, REG_SZ, std::string("a long text\0", 12));
  EXPECT_TRUE(WriteRegistryDword(sys, HKEY_CURRENT_USER, kKey, kValue, 7));
  v = desktop.RegValue(HKEY_CURRENT_USER, kKey, kValue);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(v->data, Bytes(7));
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);

  // A failed write must report false, create no key and leave none open. It uses another branch of
  // the registry, so the denial does not touch the key written above.
  desktop.DenyRegAccess(HKEY_CURRENT_USER, "SOFTWARE\\Other");
  EXPECT_FALSE(WriteRegistryDword(sys, HKEY_CURRENT_USER, "SOFTWARE\\Other\\Key", kValue, 1));
  EXPECT_FALSE(desktop.RegKeyExists(HKEY_CURRENT_USER, "SOFTWARE\\Other\\Key"));
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);
}

}  // namespace
