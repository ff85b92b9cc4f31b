// The box of choosing the receiving terminals by their titles, and the one
// that names a group or a command.
#pragma once

#include <cstddef>

#include "base/texts.h"
#include "framework.h"
#include "menu/groups.h"
#include "settings/commands.h"

// A frame's title as it read when the box opened, whole, in UTF-16; the
// terminal list keeps the text.
struct FrameTitle {
  const WCHAR* text;
};

// A pattern into room for the longest, cut there.
inline void CopyPattern(WCHAR (&to)[groups::kPatternSize], const WCHAR* from) {
  std::size_t n = 0;
  while (n + 1 < groups::kPatternSize && from[n] != 0) {
    to[n] = from[n];
    ++n;
  }
  to[n] = 0;
}

// While the box is open its owner is disabled, so nothing reaches the owner's
// filter: nothing is relayed, and the box is no target. Both boxes are
// Unicode dialogs, so that a pattern or a name keeps every character typed
// or pasted, whatever the ANSI code page lacks.
class CChooseDlg : public CDialog {
public:
  // `titles`: every found terminal's, in search order; `pattern`: the one
  // the box opens with, selected.
  CChooseDlg(WinSys& sys, CWnd* parent, const CArray<FrameTitle>& titles, const WCHAR* pattern);

  // The pattern as it stood when "확인" closed the box.
  const WCHAR* Pattern() const { return m_pattern; }

  // How many titles to show under the count.
  static constexpr int kTitlesShown = 5;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnPatternChange();
  void OnSaveGroup();

protected:
  const MessageMap* GetMessageMap() const override;

private:
  void ReadPattern();

  const CArray<FrameTitle>& m_titles;
  WCHAR m_pattern[groups::kPatternSize];
};

// What the name box names: its caption and label (null: the template's, a
// group's), how it stores a text under the name, and the refusals that say
// each bound.
struct NameBoxKind {
  const char* caption;
  const char* label;
  named::Saved (*save)(WinSys& sys, const WCHAR* name, const WCHAR* text);
  const char* badName;
  const char* badText;
  const char* tooMany;
  const char* refused;
};
inline constexpr NameBoxKind kGroupNameBox = {nullptr,
                                              nullptr,
                                              groups::Save,
                                              texts::kGroupBadName,
                                              texts::kGroupBadPattern,
                                              texts::kGroupTooMany,
                                              texts::kGroupRefused};
inline constexpr NameBoxKind kCommandNameBox = {
    texts::kCommandNameCaption, texts::kCommandNameLabel, commands::Save,
    texts::kCommandBadName,     texts::kCommandBadText,   texts::kCommandTooMany,
    texts::kCommandRefused};

// Asks for a name and stores the text under it (a group's pattern, a
// command's text); a name or text that cannot be stored is said in a box, and
// the name can be typed again.
class CNameDlg : public CDialog {
public:
  CNameDlg(WinSys& sys, CWnd* parent, const NameBoxKind& kind, const WCHAR* text);

  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  const NameBoxKind& m_kind;
  const WCHAR* m_text;
};
