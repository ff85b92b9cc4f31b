// Choosing terminals by title, groups and a paste's tokens, as steps of their
// own: the title pattern, the paste's per-terminal text, and the groups kept
// in the registry of the simulated desktop.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "menu/groups.h"
#include "menu/title_pattern.h"
#include "paste/paste_tokens.h"
#include "settings/settings.h"
#include "sim_desktop.h"
#include "sim_text.h"
#include "test_helpers.h"
#include "winsys.h"

namespace {

std::string Cp(const std::string& utf8) { return SimCp949FromUtf8(utf8); }

// ---------------------------------------------------------------------------
// The title pattern

struct PatternCase {
  const char* pattern;  // UTF-8
  const char* title;
  bool matches;
};

const PatternCase kPatternCases[] = {
    // Whole title, wildcards.
    {"web01", "web01", true},
    {"web0", "web01", false},
    {"eb01", "web01", false},
    {"web*", "web01", true},
    {"web*", "web", true},
    {"web*", "db01", false},
    {"*01", "web01", true},
    {"*01", "web012", false},
    {"*", "", true},
    {"*", "anything", true},
    {"?", "", false},
    {"web??", "web01", true},
    {"web??", "web1", false},
    {"web??", "web001", false},
    {"w*b*1", "web01", true},
    {"w*b*1", "wb1", true},
    {"w*b*2", "web01", false},
    {"*a*a*a", "aaaa", true},
    {"*a*a*b", "aaaa", false},
    {"**", "x", true},
    {"*?", "", false},
    {"*?", "x", true},
    // ASCII letters without regard to case; nothing else folded.
    {"WEB*", "web01", true},
    {"web*", "WeB01", true},
    {"[A]", "[a]", true},
    {"Ａ", "ａ", false},
    // A double-byte character is one character for `?`, and compared whole.
    {"?서버", "웹서버", true},
    {"??서버", "웹서버", false},
    {"웹?", "웹a", true},
    {"웹?", "웹서", true},
    {"웹*", "웹서버 01", true},
    {"서버", "섭버", false},
    {"*버", "웹서버", true},
    // Alternatives.
    {"web*;db*", "db01", true},
    {"web*;db*", "web02", true},
    {"web*;db*", "sw01", false},
    {"web*; db*", "db01", true},
    {" web01 ", "web01", true},
    {"sw*;;db01", "db01", true},
    {"web*;", "db01", false},
    // Empty: every title.
    {"", "db01", true},
    {"", "", true},
    {";", "web01", true},
    {" ; ", "web01", true},
    // No match.
    {"mail*", "web01", false},
    {"web01", "", false},
};

TEST(TitlePatternTest, MatchesTheTable) {
  for (const PatternCase& c : kPatternCases) {
    std::u16string pattern = U16(c.pattern), title = U16(c.title);
    EXPECT_EQ(pattern::Matches(pattern.c_str(), title.c_str()), c.matches)
        << "pattern \"" << c.pattern << "\", title \"" << c.title << "\"";
  }
}

// A character is never taken apart: one of the code page's extension whose
// trail byte is an ASCII letter's (B0 41), and a surrogate pair, neither
// match that letter nor count as two characters.
TEST(TitlePatternTest, TrailBytesAreNoLetters) {
  std::u16string extension;
  ASSERT_TRUE(SimUtf16FromCp949("\xB0\x41", extension));
  for (const std::u16string& title : {extension, U16("😀")}) {
    EXPECT_FALSE(pattern::Matches(u"?A", title.c_str()));
    EXPECT_FALSE(pattern::Matches(u"*a", title.c_str()));
    EXPECT_TRUE(pattern::Matches(u"?", title.c_str()));
    EXPECT_FALSE(pattern::Matches(u"??", title.c_str()));
  }
}

// ---------------------------------------------------------------------------
// The paste's tokens

std::u16string Expand(const std::u16string& text, int place, const std::u16string& title) {
  std::size_t length = tokens::Expand(text.c_str(), place, title.c_str(), nullptr);
  std::u16string out(length + 1, u'#');
  EXPECT_EQ(tokens::Expand(text.c_str(), place, title.c_str(), &out[0]), length);
  EXPECT_EQ(out[length], 0) << "the zero after the text";
  out.resize(length);
  return out;
}

struct TokenCase {
  std::u16string text;
  int place;
  std::u16string title;
  std::u16string expected;
  bool hasToken;
};

const TokenCase kTokenCases[] = {
    {u"hostname node{n}\r\n", 3, u"web03", u"hostname node3\r\n", true},
    {u"{n}{n}", 12, u"", u"1212", true},
    {u"echo {title}", 1, u"web01", u"echo web01", true},
    {u"{title}", 1, u"", u"", true},
    {u"{{n}", 5, u"x", u"{n}", true},
    {u"{{{n}", 5, u"x", u"{5", true},
    {u"a{{b", 1, u"x", u"a{b", true},
    // Braces that start no token go out as themselves.
    {u"{x} {N} {Title} {ti}", 1, u"t", u"{x} {N} {Title} {ti}", false},
    {u"{n", 1, u"t", u"{n", false},
    {u"{title", 1, u"t", u"{title", false},
    {u"{", 1, u"t", u"{", false},
    {u"}}", 1, u"t", u"}}", false},
    {u"for i in {1..3}; do echo $i; done", 1, u"t", u"for i in {1..3}; do echo $i; done", false},
    {u"", 1, u"t", u"", false},
    // A title with braces or Korean is put in as it reads, not read again.
    {u"[{title}]", 2, u"{n} 웹서버 {{", u"[{n} 웹서버 {{]", true},
    {u"{n}", 1000, u"", u"1000", true},
    {u"{n}😀{title}", 7, u"é", u"7😀é", true},
};

TEST(PasteTokensTest, ExpandsTheTable) {
  for (const TokenCase& c : kTokenCases) {
    SCOPED_TRACE(SimUtf8FromUtf16(c.text));
    EXPECT_EQ(Expand(c.text, c.place, c.title), c.expected);
    EXPECT_EQ(tokens::HasToken(c.text.c_str()), c.hasToken);
  }
}

// ---------------------------------------------------------------------------
// Whole texts of UTF-16 within a limit

struct TextCase {
  std::u16string data;  // with its zero, where it has one
  std::size_t most;
  bool empty;
  bool whole;
};

TEST(GroupTextTest, WholeTextsWithinTheirLimits) {
  const TextCase cases[] = {
      {std::u16string(u"web*\0", 5), 260, true, true},
      {std::u16string(u"web*", 4), 260, true, false},        // no terminating zero
      {std::u16string(u"web*\0x", 6), 260, true, false},     // something after it
      {std::u16string(u"web*\0\0", 6), 260, true, false},    // a second zero
      {std::u16string(u"we\0b*\0", 6), 260, true, false},    // a zero inside
      {std::u16string(u"\0", 1), 260, true, true},           // the empty pattern
      {std::u16string(u"\0", 1), 32, false, false},          // no empty name
      {std::u16string(), 260, true, false},                  // no data at all
      {std::u16string(32, u'a') + u'\0', 32, false, true},   // 32 characters
      {std::u16string(33, u'a') + u'\0', 32, false, false},  // 33
      {std::u16string(u"\U0001F600\0", 3), 1, false, true},  // one surrogate pair, one character
      {std::u16string(u"\xD83D\0", 2), 32, false, false},    // a high surrogate alone
      {std::u16string(u"\xD83D\0\0", 3), 32, false, false},  // its low one a zero
      {std::u16string(u"\xDE00x\0", 3), 32, false, false},   // a low surrogate alone
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(SimUtf8FromUtf16(c.data)));
    EXPECT_EQ(groups::IsWholeText(c.data.data(), c.data.size(), c.most, c.empty), c.whole);
  }
  // 32 Korean characters, or 32 surrogate pairs, are within the name's limit; 33 are not.
  for (const char16_t* one : {u"웹", u"\U0001F600"}) {
    std::u16string chars32, chars33;
    for (int i = 0; i < 32; ++i) chars32 += one;
    chars33 = chars32 + one;
    EXPECT_TRUE(groups::IsWholeText(chars32.c_str(), chars32.size() + 1, 32, false));
    EXPECT_FALSE(groups::IsWholeText(chars33.c_str(), chars33.size() + 1, 32, false));
  }
}

// ---------------------------------------------------------------------------
// Groups in the registry

class GroupsTest : public ::testing::Test {
public:
  std::vector<std::string> Loaded() {
    CArray<groups::Group> loaded;
    groups::Load(sys, loaded);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < loaded.GetSize(); ++i)
      out.push_back(SimUtf8FromUtf16(loaded[i].name) + "=" + SimUtf8FromUtf16(loaded[i].pattern));
    return out;
  }
  void Store(const std::string& name, DWORD type, const std::string& data) {
    desktop.SetRegValue(HKEY_CURRENT_USER, kGroupsKey, name, type, data);
  }

  SimDesktop desktop;
  WinSys& sys = desktop;
};

using Names = std::vector<std::string>;

TEST_F(GroupsTest, SavedGroupsAreListedInTheOrderOfTheirNames) {
  EXPECT_EQ(Loaded(), Names{}) << "no key yet";
  EXPECT_EQ(groups::Save(sys, u"web", u"web*"), groups::Saved::kSaved);
  EXPECT_EQ(groups::Save(sys, u"데이터베이스", u"db*"), groups::Saved::kSaved);
  EXPECT_EQ(groups::Save(sys, u"All", u""), groups::Saved::kSaved);
  EXPECT_EQ(groups::Save(sys, u"switches", u"sw*;스위치?"), groups::Saved::kSaved);
  EXPECT_EQ(Loaded(), (Names{"All=", "switches=sw*;스위치?", "web=web*", "데이터베이스=db*"}));

  std::optional<SimRegValue> stored = desktop.RegValue(HKEY_CURRENT_USER, kGroupsKey, "web");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(stored->data, std::string("web*\0", 5));

  // The same name, in any case of its letters, replaces the group.
  EXPECT_EQ(groups::Save(sys, u"WEB", u"web0?"), groups::Saved::kSaved);
  EXPECT_EQ(Loaded(), (Names{"All=", "switches=sw*;스위치?", "web=web0?", "데이터베이스=db*"}));

  EXPECT_TRUE(groups::Delete(sys, u"switches"));
  EXPECT_FALSE(groups::Delete(sys, u"switches")) << "gone already";
  EXPECT_EQ(Loaded(), (Names{"All=", "web=web0?", "데이터베이스=db*"}));
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);
}

TEST_F(GroupsTest, SavingRefusesWhatCouldNotBeReadBack) {
  EXPECT_EQ(groups::Save(sys, u"", u"web*"), groups::Saved::kBadName);
  EXPECT_EQ(groups::Save(sys, std::u16string(33, u'n').c_str(), u"web*"), groups::Saved::kBadName);
  EXPECT_EQ(groups::Save(sys, std::u16string(32, u'n').c_str(), u"web*"), groups::Saved::kSaved);
  EXPECT_EQ(groups::Save(sys, u"long", std::u16string(261, u'?').c_str()), groups::Saved::kBadText);
  EXPECT_EQ(groups::Save(sys, u"long", std::u16string(260, u'?').c_str()), groups::Saved::kSaved);
  EXPECT_EQ(groups::Save(sys, u"half", u"web\xD83D"), groups::Saved::kBadText);
  EXPECT_EQ(Loaded().size(), 2u);

  for (int i = 2; i < 50; ++i)
    ASSERT_EQ(groups::Save(sys, SimUtf16FromUtf8("g" + std::to_string(i)).c_str(), u"x"),
              groups::Saved::kSaved);
  EXPECT_EQ(groups::Save(sys, u"one more", u"x"), groups::Saved::kTooMany);
  EXPECT_EQ(groups::Save(sys, u"G2", u"y"), groups::Saved::kSaved) << "replacing one is no more";
  EXPECT_EQ(Loaded().size(), 50u);

  desktop.DenyRegAccess(HKEY_CURRENT_USER, kGroupsKey);
  EXPECT_EQ(groups::Save(sys, u"G3", u"y"), groups::Saved::kRefused);
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);
}

// What another program or a hand in the registry editor may have stored: the
// values that are no group of Quorlin's are passed over, the others listed.
TEST_F(GroupsTest, StoredValuesThatAreNoGroupArePassedOver) {
  Store("web", REG_SZ, std::string("web*\0", 5));
  Store("binary", REG_BINARY, std::string("web*\0", 5));
  Store("dword", REG_DWORD, std::string("\x01\0\0\0", 4));
  Store("expand", 2 /* REG_EXPAND_SZ */, std::string("web*\0", 5));
  Store("odd", REG_SZ, std::string("web*\0\x77", 6));  // a stray byte after the text
  Store("nozero", REG_SZ, std::string("web*", 4));
  Store("empty data", REG_SZ, std::string());
  Store("inner zero", REG_SZ, std::string("we\0b*\0", 6));
  desktop.SetRegValueW(HKEY_CURRENT_USER, kGroupsKey, u"half", REG_SZ,
                       SimUtf16Bytes(std::u16string(u"web\xD83D\0", 5)));  // half a pair
  Store(std::string(33, 'n'), REG_SZ, std::string("x\0", 2));              // name too long
  Store(std::string(64, 'n'), REG_SZ, std::string("x\0", 2));  // and longer than its room
  Store("long", REG_SZ, std::string(261, '?') + '\0');         // pattern too long
  Store("longer", REG_SZ, std::string(600, '?') + '\0');       // and longer than its room
  Store("longest", REG_SZ, std::string(260, '?') + '\0');
  Store("", REG_SZ, std::string("x\0", 2));  // the key's default value
  Store(Cp("디비"), REG_SZ, Cp("db*") + '\0');
  EXPECT_EQ(Loaded(), (Names{"longest=" + std::string(260, '?'), "web=web*", "디비=db*"}));
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);
}

TEST_F(GroupsTest, NoMoreThanFiftyAreListed) {
  for (int i = 0; i < 60; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "g%02d", i);
    Store(name, REG_SZ, std::string("x\0", 2));
  }
  Store("a bad one", REG_BINARY, "x");
  std::vector<std::string> loaded = Loaded();
  ASSERT_EQ(loaded.size(), 50u);
  EXPECT_EQ(loaded.front(), "g00=x");
  EXPECT_EQ(loaded.back(), "g49=x");
}

}  // namespace
