// The terminal types, built in and the user's own.
#include "terminals/terminal_types.h"

#include "base/text.h"
#include "base/texts.h"
#include "terminals/terminal_classes.h"

namespace {

// The user's types: under the program's key, one REG_SZ a type.
constexpr char kTypesKey[] = "SOFTWARE\\Delcamo\\QUORLIN\\TerminalTypes";
// Room for a type's data: as many names as a type keeps, each as long as the
// window system allows, with their separators.
constexpr std::size_t kDataSize =
    std::size_t{2} * TerminalType::kMostClasses * TerminalType::kClassSize;

// The order of labels: byte by byte, ASCII letters folded, as the groups'.
bool Before(const char* a, const char* b) {
  for (;; ++a, ++b) {
    auto x = static_cast<unsigned char>(text::FoldCase(*a));
    auto y = static_cast<unsigned char>(text::FoldCase(*b));
    if (x != y || x == 0) return x < y;
  }
}

template <std::size_t N>
TerminalType BuiltIn(const char* label, const LPCSTR (&frames)[N], bool crtViews) {
  char data[kDataSize] = {};
  std::size_t at = 0;
  auto add = [&](LPCSTR name, char separator) {
    if (at != 0) data[at++] = separator;
    for (std::size_t i = 0; name[i] != 0; ++i) data[at++] = name[i];
  };
  for (LPCSTR frame : frames) add(frame, ',');
  if (crtViews) {
    data[at++] = ';';
    std::size_t first = at;
    for (LPCSTR view : terminals::kViewClasses) {
      if (at != first) data[at++] = ',';
      for (std::size_t i = 0; view[i] != 0; ++i) data[at++] = view[i];
    }
  }
  TerminalType type;
  type.Parse(label, data);
  return type;
}

}  // namespace

TerminalType TerminalType::Crt() { return BuiltIn("CRT", terminals::kFrameClasses, true); }
TerminalType TerminalType::Putty() {
  return BuiltIn("PuTTY", terminals::kPuttyFrameClasses, false);
}
TerminalType TerminalType::Console() {
  return BuiltIn(texts::kConsoleTypeLabel, terminals::kConsoleFrameClasses, false);
}

void TerminalType::SetLabel(const char* label) {
  std::size_t n = 0;
  for (; label[n] != 0 && n + 1 < sizeof m_label; ++n) m_label[n] = label[n];
  m_label[n] = 0;
}

bool TerminalType::AddClass(bool view, const char* from, const char* to) {
  while (from < to && *from == ' ') ++from;
  while (to > from && to[-1] == ' ') --to;
  auto length = static_cast<std::size_t>(to - from);
  int& count = view ? m_views : m_frames;
  if (length == 0 || length >= kClassSize || count >= kMostClasses) return false;
  char* name = m_classes[(view ? kMostClasses : 0) + count++];
  for (std::size_t i = 0; i < length; ++i) name[i] = from[i];
  name[length] = 0;
  return true;
}

bool TerminalType::Parse(const char* label, const char* data) {
  *this = TerminalType();
  SetLabel(label);
  bool view = false;
  const char* start = data;
  for (const char* p = data;; ++p) {
    if (*p != 0 && *p != ',' && *p != ';') continue;
    if (!AddClass(view, start, p)) return false;
    if (*p == 0) break;
    if (*p == ';') {
      if (view) return false;  // a second ";"
      view = true;
    }
    start = p + 1;
  }
  return m_frames > 0;
}

bool TerminalType::IsFrameClass(LPCSTR name) const {
  for (int i = 0; i < m_frames; ++i)
    if (terminals::SameClass(Frame(i), name)) return true;
  return false;
}

TerminalTypes::TerminalTypes(WinSys& sys) {
  m_types.Add(TerminalType::Crt());
  m_types.Add(TerminalType::Putty());
  m_types.Add(TerminalType::Console());
  LoadOwn(sys);
}

// A value of another type, empty, with a label or data too long for its
// room, or whose data names no class or too many, is passed over; of the
// rest, the first kMostOwnTypes that the registry lists, each put in its
// place by label.
void TerminalTypes::LoadOwn(WinSys& sys) {
  HKEY key = nullptr;
  if (sys.RegOpenKeyExA(HKEY_CURRENT_USER, kTypesKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return;
  char label[TerminalType::kLabelSize];
  char data[kDataSize + 1];
  TerminalType type;
  int own = 0;
  for (DWORD index = 0; own < kMostOwnTypes; ++index) {
    DWORD labelChars = sizeof label;
    DWORD kind = REG_NONE;
    DWORD size = sizeof data - 1;
    LONG result = sys.RegEnumValueA(key, index, label, &labelChars, nullptr, &kind,
                                    reinterpret_cast<BYTE*>(data), &size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS || kind != REG_SZ || labelChars == 0 || size == 0) continue;
    data[size] = 0;  // a value stored without its zero
    if (!type.Parse(label, data)) continue;
    INT_PTR at = m_types.GetSize();
    if (m_types.Add(type) < 0) break;
    ++own;
    for (; at > kBuiltIn && Before(type.Label(), m_types[at - 1].Label()); --at)
      m_types[at] = m_types[at - 1];
    m_types[at] = type;
  }
  sys.RegCloseKey(key);
}
