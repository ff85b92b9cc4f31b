// The box of choosing the receiving terminals by their titles, and the one
// that names a group.
#pragma once

#include <cstddef>

#include "framework.h"
#include "menu/groups.h"

// A frame's title as it read when the box opened, whole, in UTF-16; the
// terminal list keeps the text.
struct FrameTitle {
  const WCHAR* text;
};

// A pattern of the ANSI code page in UTF-16, as titles are matched.
inline void WidenPattern(WinSys& sys, const char* pattern, WCHAR (&wide)[groups::kPatternSize]) {
  int units =
      sys.MultiByteToWideChar(CP_ACP, 0, pattern, -1, wide, static_cast<int>(groups::kPatternSize));
  if (units <= 0) wide[0] = 0;
  wide[groups::kPatternSize - 1] = 0;
}

// A pattern into room for the longest, cut there.
inline void CopyPattern(char (&to)[groups::kPatternSize], const char* from) {
  std::size_t n = 0;
  while (n + 1 < sizeof to && from[n] != 0) {
    to[n] = from[n];
    ++n;
  }
  to[n] = 0;
}

// While the box is open its owner is disabled, so nothing reaches the owner's
// filter: nothing is relayed, and the box is no target.
class CChooseDlg : public CDialog {
public:
  // `titles`: every found terminal's, in search order; `pattern`: the one
  // the box opens with, selected.
  CChooseDlg(WinSys& sys, CWnd* parent, const CArray<FrameTitle>& titles, const char* pattern);

  // The pattern as it stood when "확인" closed the box.
  const char* Pattern() const { return m_pattern; }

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
  char m_pattern[groups::kPatternSize];
};

// Asks for a group's name and stores the pattern under it; a name or pattern
// that cannot be stored is said in a box, and the name can be typed again.
class CGroupNameDlg : public CDialog {
public:
  CGroupNameDlg(WinSys& sys, CWnd* parent, const char* pattern);

  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  const char* m_pattern;
};
