// The paste with variables: each receiving terminal its own text, shown
// before it goes out; and the second look before a paste of many lines.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "base/texts.h"
#include "paste/paste.h"
#include "paste/paste_tokens.h"

namespace {

// Of a text's first line, at most this many UTF-16 units show in the preview.
constexpr std::size_t kPreviewUnits = 60;
// How many receiving terminals the preview shows, and how many lines the
// second look.
constexpr INT_PTR kPreviewTerminals = 3;
constexpr int kShownLines = 3;

}  // namespace

// `{n}` is the terminal's place among the taken receivers, in the menu's
// order; `{title}` its frame's title as it reads now, kept for the preview.
// False when the memory for a text cannot be had: `texts` holds those made,
// and nothing goes out.
bool Paste::MakeOwnTexts(const WCHAR* text, const CArray<TerminalId>& taken,
                         CArray<const WCHAR*>& texts, CArray<Title>& titles) {
  WinSys& sys = m_dialog.Sys();
  for (INT_PTR k = 0; k < taken.GetSize(); ++k) {
    Title title{m_terminals.TitleOf(m_terminals.Find(taken[k]))};
    if (titles.Add(title) < 0) return false;
    const WCHAR* wide = title.text;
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
// and title; with `lines`, the second look's count of lines is said too. The
// paste goes out on "확인" alone.
bool Paste::ConfirmOwnTexts(const CArray<const WCHAR*>& texts, const CArray<Title>& titles,
                            int lines) {
  char head[256];
  int receivers = static_cast<int>(texts.GetSize());
  if (lines > 0)
    std::snprintf(head, sizeof head, texts::kPreviewLinesFormat, lines, receivers);
  else
    std::snprintf(head, sizeof head, texts::kPreviewFormat, receivers);
  INT_PTR shown = texts.GetSize() < kPreviewTerminals ? texts.GetSize() : kPreviewTerminals;
  return Ask(head, texts.GetData(), titles.GetData(), shown);
}

// The second look: how many lines to how many receivers, and the first three
// lines; the paste goes out on "확인" alone.
bool Paste::ConfirmLines(const WCHAR* const* firsts, int lines, int receivers) {
  char head[256];
  std::snprintf(head, sizeof head, texts::kConfirmLinesFormat, lines, receivers);
  return Ask(head, firsts, nullptr, lines < kShownLines ? lines : kShownLines);
}

// A line ends at CR LF, a CR alone or an LF alone, as the pacing counts them;
// what follows the last line end is a line too. So a text ending in one line
// end is that one line. `firsts` gets where each of the first three begins.
int Paste::LinesOf(const WCHAR* text, const WCHAR* (&firsts)[3]) {
  int lines = 0;
  const WCHAR* start = text;
  for (const WCHAR* c = text;; ++c) {
    bool end = *c == '\n' || (*c == '\r' && c[1] != '\n');
    if (*c == 0 && c == start) break;
    if (!end && *c != 0) continue;
    if (lines < kShownLines) firsts[lines] = start;
    ++lines;
    if (*c == 0) break;
    start = c + 1;
  }
  return lines;
}

// A box with `head`, then for each of the `count` texts shown its first line,
// at most 60 UTF-16 units and never half a surrogate pair, then "…" where it
// was cut; with `titles`, after the place and title of the text's receiver.
bool Paste::Ask(const char* head, const WCHAR* const* shown, const Title* titles, INT_PTR count) {
  WinSys& sys = m_dialog.Sys();
  WCHAR ellipsis[8];
  if (sys.MultiByteToWideChar(CP_ACP, 0, texts::kMenuEllipsis, -1, ellipsis, 8) <= 0)
    ellipsis[0] = 0;
  // The titles go in whole, however long: room for the head and every line.
  std::size_t room = std::strlen(head) + 1;
  for (INT_PTR i = 0; i < count; ++i) {
    if (titles != nullptr)
      for (const WCHAR* c = titles[i].text; *c != 0; ++c) ++room;
    room += kPreviewUnits + 32;
  }
  auto* box = static_cast<WCHAR*>(std::malloc(room * sizeof(WCHAR)));
  if (box == nullptr) return false;
  int headUnits = sys.MultiByteToWideChar(CP_ACP, 0, head, -1, box, static_cast<int>(room));
  std::size_t used = headUnits > 0 ? static_cast<std::size_t>(headUnits) - 1 : 0;
  auto put = [&](const WCHAR* from, std::size_t units) {
    for (std::size_t k = 0; k < units && from[k] != 0; ++k) box[used++] = from[k];
  };
  auto putAscii = [&](const char* from) {
    for (; *from != 0; ++from) box[used++] = static_cast<WCHAR>(*from);
  };
  for (INT_PTR i = 0; i < count; ++i) {
    const WCHAR* line = shown[i];
    std::size_t units = 0;
    while (line[units] != 0 && line[units] != '\r' && line[units] != '\n' && units < kPreviewUnits)
      ++units;
    bool cut = line[units] != 0 && line[units] != '\r' && line[units] != '\n';
    // Not between the two halves of a surrogate pair.
    if (cut && units > 0 && text::IsHighSurrogate(line[units - 1])) --units;
    if (titles != nullptr) {
      char place[16];
      std::snprintf(place, sizeof place, "\n%d  ", static_cast<int>(i + 1));
      putAscii(place);
      put(titles[i].text, static_cast<std::size_t>(-1));
      putAscii(":  ");
    } else {
      putAscii("\n");
    }
    put(line, units);
    if (cut) put(ellipsis, 8);
  }
  box[used] = 0;
  bool go = m_dialog.MessageBoxW(box, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
  std::free(box);
  return go;
}
