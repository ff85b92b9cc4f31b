// The command line: split, then read as options.
#include "script/command_line.h"

#include "base/text.h"

namespace script {

namespace {

bool IsBlank(WCHAR c) { return c == ' ' || c == '\t'; }

}  // namespace

bool Arguments::Split(const WCHAR* line) {
  m_units.RemoveAll();
  m_starts.RemoveAll();
  if (line == nullptr) return true;
  auto put = [this](WCHAR c) { return m_units.Add(c) >= 0; };
  // The program's name.
  const WCHAR* p = line;
  if (*p == '"') {
    ++p;
    while (*p != 0 && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p != 0 && !IsBlank(*p)) ++p;
  }
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (*p == 0) return true;
    if (m_starts.Add(m_units.GetSize()) < 0) return false;
    bool quoted = false;
    while (*p != 0 && (quoted || !IsBlank(*p))) {
      if (*p == '\\') {
        std::size_t slashes = 0;
        while (*p == '\\') ++slashes, ++p;
        if (*p != '"') {
          for (; slashes > 0; --slashes)
            if (!put('\\')) return false;
          continue;
        }
        for (std::size_t k = 0; k < slashes / 2; ++k)
          if (!put('\\')) return false;
        if (slashes % 2 == 1) {
          if (!put('"')) return false;
          ++p;
          continue;
        }
      }
      if (*p == '"') {
        if (quoted && p[1] == '"') {
          if (!put('"')) return false;
          p += 2;
          continue;
        }
        quoted = !quoted;
        ++p;
        continue;
      }
      if (!put(*p)) return false;
      ++p;
    }
    if (!put(0)) return false;
  }
}

namespace {

enum class Name {
  kNone,
  kUsage,
  kPaste,
  kCommand,
  kChoose,
  kGroup,
  kPause,
  kVariables,
  kAll,
  kType
};

struct Known {
  const char* text;
  Name name;
  bool value;
};
constexpr Known kKnown[] = {
    {"?", Name::kUsage, false},
    {"paste", Name::kPaste, true},
    {"command", Name::kCommand, true},
    {"choose", Name::kChoose, true},
    {"group", Name::kGroup, true},
    {"pause", Name::kPause, true},
    {"variables", Name::kVariables, false},
    {"all", Name::kAll, false},
    {"type", Name::kType, true},
};

bool IsOptionLike(const WCHAR* a) { return a[0] == '/' || a[0] == '-'; }

const Known* Lookup(const WCHAR* a) {
  if (!IsOptionLike(a)) return nullptr;
  for (const Known& k : kKnown) {
    std::size_t i = 0;
    while (k.text[i] != 0 &&
           text::FoldCase(a[1 + i]) == text::FoldCase(static_cast<WCHAR>(k.text[i])))
      ++i;
    if (k.text[i] == 0 && a[1 + i] == 0) return &k;
  }
  return nullptr;
}

// Decimal digits alone, at most kMostPauseMs.
bool ReadPause(const WCHAR* v, DWORD& ms) {
  if (v == nullptr || *v == 0) return false;
  DWORD n = 0;
  for (; *v != 0; ++v) {
    if (*v < '0' || *v > '9') return false;
    n = n * 10 + static_cast<DWORD>(*v - '0');
    if (n > kMostPauseMs) return false;
  }
  ms = n;
  return true;
}

}  // namespace

Options Parse(const Arguments& arguments) {
  Options o;
  o.given = arguments.Count() > 0;
  bool seen[static_cast<int>(Name::kType) + 1] = {};
  auto fail = [&o](Problem problem, const WCHAR* culprit) {
    if (o.problem != Problem::kNone) return;
    o.problem = problem;
    o.culprit = culprit;
  };
  for (INT_PTR i = 0; i < arguments.Count(); ++i) {
    const WCHAR* a = arguments[i];
    const Known* k = Lookup(a);
    if (k == nullptr) {
      fail(IsOptionLike(a) ? Problem::kUnknownOption : Problem::kNotAnOption, a);
      continue;
    }
    if (k->name == Name::kUsage) {
      o.usage = true;
      continue;
    }
    if (seen[static_cast<int>(k->name)]) fail(Problem::kTwice, a);
    seen[static_cast<int>(k->name)] = true;
    const WCHAR* value = nullptr;
    if (k->value) {
      if (i + 1 >= arguments.Count() || Lookup(arguments[i + 1]) != nullptr) {
        fail(Problem::kMissingValue, a);
        continue;
      }
      value = arguments[++i];
    }
    switch (k->name) {
      case Name::kPaste: o.file = value; break;
      case Name::kCommand: o.command = value; break;
      case Name::kChoose: o.pattern = value; break;
      case Name::kGroup: o.group = value; break;
      case Name::kPause:
        o.pauseGiven = true;
        if (!ReadPause(value, o.pause)) fail(Problem::kBadPause, value);
        break;
      case Name::kVariables: o.variables = true; break;
      case Name::kAll: o.all = true; break;
      case Name::kType: o.type = value; break;
      case Name::kNone:
      case Name::kUsage: break;
    }
  }
  if (o.usage) {
    o.problem = Problem::kNone;
    o.culprit = nullptr;
    return o;
  }
  if (o.given && o.file == nullptr && o.command == nullptr) fail(Problem::kNoPaste, nullptr);
  if (o.file != nullptr && o.command != nullptr) fail(Problem::kPasteAndCommand, nullptr);
  if (o.pattern != nullptr && o.group != nullptr) fail(Problem::kChooseAndGroup, nullptr);
  return o;
}

}  // namespace script
