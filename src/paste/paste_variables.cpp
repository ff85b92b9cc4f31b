// The paste with variables: each receiving terminal its own text, shown
// before it goes out.
#include <cstdio>

#include "base/text.h"
#include "base/texts.h"
#include "paste/paste.h"
#include "paste/paste_tokens.h"

namespace {

// Of a text's first line, at most this many UTF-16 units show in the preview.
constexpr std::size_t kPreviewUnits = 60;
// How many receiving terminals the preview shows.
constexpr INT_PTR kPreviewTerminals = 3;

}  // namespace

// `{n}` is the terminal's place among the taken receivers, in the menu's
// order; `{title}` its frame's title as it reads now, kept for the preview.
// False when the memory for a text cannot be had: `texts` holds those made,
// and nothing goes out.
bool Paste::MakeOwnTexts(const WCHAR* text, const CArray<TerminalId>& taken,
                         CArray<const WCHAR*>& texts, CArray<Title>& titles) {
  WinSys& sys = m_dialog.Sys();
  for (INT_PTR k = 0; k < taken.GetSize(); ++k) {
    Title title;
    m_terminals.TitleOf(m_terminals.Find(taken[k]), title.text, sizeof title.text);
    if (titles.Add(title) < 0) return false;
    WCHAR wide[256];
    int units = sys.MultiByteToWideChar(CP_ACP, 0, title.text, -1, wide, 256);
    if (units <= 0) wide[0] = 0;
    int place = static_cast<int>(k + 1);
    std::size_t length = tokens::Expand(text, place, wide, nullptr);
    auto* own = static_cast<WCHAR*>(sys.LocalAlloc(LMEM_FIXED, (length + 1) * sizeof(WCHAR)));
    if (own == nullptr) return false;
    if (texts.Add(own) < 0) {
      sys.LocalFree(own);
      return false;
    }
    tokens::Expand(text, place, wide, own);
  }
  return true;
}

// What the first receivers will get, the first line of each with its place
// and title; the paste goes out on "확인" alone.
bool Paste::ConfirmOwnTexts(const CArray<const WCHAR*>& texts, const CArray<Title>& titles) {
  WinSys& sys = m_dialog.Sys();
  char box[2048];
  int used =
      std::snprintf(box, sizeof box, texts::kPreviewFormat, static_cast<int>(texts.GetSize()));
  for (INT_PTR i = 0; i < texts.GetSize() && i < kPreviewTerminals && used > 0; ++i) {
    const WCHAR* own = texts[i];
    std::size_t units = 0;
    while (own[units] != 0 && own[units] != '\r' && own[units] != '\n' && units < kPreviewUnits)
      ++units;
    bool cut = own[units] != 0 && own[units] != '\r' && own[units] != '\n';
    // Not between the two halves of a surrogate pair.
    if (cut && units > 0 && text::IsHighSurrogate(own[units - 1])) --units;
    char line[2 * kPreviewUnits + 1];
    int bytes = units == 0 ? 0
                           : sys.WideCharToMultiByte(CP_ACP, 0, own, static_cast<int>(units), line,
                                                     sizeof line - 1, nullptr, nullptr);
    line[bytes > 0 ? bytes : 0] = 0;
    int n = std::snprintf(box + used, sizeof box - static_cast<std::size_t>(used),
                          "\n%d  %s:  %s%s", static_cast<int>(i + 1), titles.GetData()[i].text,
                          line, cut ? texts::kMenuEllipsis : "");
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof box - static_cast<std::size_t>(used)) break;
    used += n;
  }
  return m_dialog.MessageBox(box, nullptr, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}
