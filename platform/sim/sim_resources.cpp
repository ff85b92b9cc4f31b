/*
 * Decodes raw bytes into resource entries and dialog templates. Both parsers walk the input with a
 * single Reader, a cursor whose first failed read sets a lasting failure state, after which reads
 * give zero or empty values. That lets a parser read a run of fields and test Ok afterwards, and a
 * failure anywhere discards the whole result. Fields have to be read in stored order, since each
 * read starts where the last one ended.
 */
#include "sim_resources.h"

namespace {

// Little-endian reads that fail, rather than read on, at the end of the data.
class Reader {
public:
  Reader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}

  std::size_t Offset() const { return m_at; }
  bool Ok() const { return m_ok; }

  WORD Word() {
    if (!Need(2)) return 0;
    WORD v = static_cast<WORD>(m_data[m_at] | m_data[m_at + 1] << 8);
    m_at += 2;
    return v;
  }
  // Two statements fix the order, low word first: bytes 78 56 34 12 give 0x12345678.
  DWORD Dword() {
    DWORD lo = Word();
    DWORD hi = Word();
    return lo | hi << 16;
  }
  short Short() { return static_cast<short>(Word()); }
  BYTE Byte() {
    if (!Need(1)) return 0;
    return m_data[m_at++];
  }
  std::u16string String() {
    std::u16string s;
    // A failed read clears m_ok, so a string without its terminator ends the loop and leaves the
    // reader failed.
    for (WORD c = Word(); m_ok && c != 0; c = Word()) s += static_cast<char16_t>(c);
    return s;
  }
  // 0x0000: absent; 0xFFFF and a number; otherwise a zero-terminated name.
  SimNameOrId NameOrId() {
    SimNameOrId n;
    if (!Need(2)) return n;
    WORD first = static_cast<WORD>(m_data[m_at] | m_data[m_at + 1] << 8);
    if (first == 0xFFFF) {
      m_at += 2;
      n.isOrdinal = true;
      n.ordinal = Word();
    } else {
      // The first word was only peeked at, so String reads it again as the first character; for
      // 0x0000 it consumes the terminator and the name stays empty.
      n.name = String();
    }
    return n;
  }
  std::vector<BYTE> Bytes(std::size_t count) {
    // Checked before the vector is built, so an oversized count allocates nothing.
    if (!Need(count)) return {};
    std::vector<BYTE> v(m_data + m_at, m_data + m_at + count);
    m_at += count;
    return v;
  }
  // Aligns to a multiple of 4 from `base`; the padding may run to the end.
  void AlignFrom(std::size_t base) {
    // With base 0 and offset 30, the remainder 2 gives a pad of 2 and offset 32. Stopping at
    // m_size keeps the offset within the data, which Need's subtraction relies on.
    std::size_t rel = m_at - base;
    std::size_t pad = (4 - rel % 4) % 4;
    m_at = m_at + pad > m_size ? m_size : m_at + pad;
  }
  bool AtEnd() const { return m_at >= m_size; }

private:
  bool Need(std::size_t n) {
    // Comparing with the bytes left avoids the overflow that m_at + n could have for a large n.
    if (!m_ok || n > m_size - m_at) {
      m_ok = false;
      return false;
    }
    return true;
  }

  const BYTE* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
  bool m_ok = true;
};

}  // namespace

std::optional<std::vector<SimResource>> SimParseResFile(const BYTE* data, std::size_t size) {
  std::vector<SimResource> entries;
  Reader r(data, size);
  while (!r.AtEnd()) {
    std::size_t start = r.Offset();
    DWORD dataSize = r.Dword();
    DWORD headerSize = r.Dword();
    SimResource e;
    e.type = r.NameOrId();
    e.name = r.NameOrId();
    r.AlignFrom(start);
    e.dataVersion = r.Dword();
    e.memoryFlags = r.Word();
    e.language = r.Word();
    e.version = r.Dword();
    e.characteristics = r.Dword();
    // The names vary in length, so the stored header size is checked against what was read: with
    // two ordinals it is 8 + 4 + 4 + 16 = 32.
    if (!r.Ok() || r.Offset() - start != headerSize) return std::nullopt;
    e.data = r.Bytes(dataSize);
    if (!r.Ok()) return std::nullopt;
    r.AlignFrom(start);
    bool emptyEntry = dataSize == 0 && e.type.isOrdinal && e.type.ordinal == 0 &&
                      e.name.isOrdinal && e.name.ordinal == 0;
    if (!emptyEntry) entries.push_back(std::move(e));
  }
  return entries;
}

std::string SimDialogItem::ClassName() const {
  if (windowClass.isOrdinal) {
    switch (windowClass.ordinal) {
      case 0x80: return "Button";
      case 0x81: return "Edit";
      case 0x82: return "Static";
      case 0x83: return "ListBox";
      case 0x84: return "ScrollBar";
      case 0x85: return "ComboBox";
      default: return "#" + std::to_string(windowClass.ordinal);
    }
  }
  std::string name;
  // Characters outside ASCII become '?', so different names can come out alike.
  for (char16_t c : windowClass.name) name += c < 0x80 ? static_cast<char>(c) : '?';
  return name;
}

std::optional<SimDialogTemplate> SimParseDialogTemplate(const BYTE* data, std::size_t size) {
  SimDialogTemplate t;
  Reader r(data, size);
  WORD first = r.Word();
  WORD second = r.Word();
  WORD count = 0;
  // An extended template starts with 1 and 0xFFFF; otherwise these two words are already the low
  // and high halves of the style.
  if (first == 1 && second == 0xFFFF) {
    t.extended = true;
    t.version = first;
    t.helpId = r.Dword();
    t.exStyle = r.Dword();
    t.style = r.Dword();
  } else {
    t.style = static_cast<DWORD>(first) | static_cast<DWORD>(second) << 16;
    t.exStyle = r.Dword();
  }
  count = r.Word();
  t.x = r.Short();
  t.y = r.Short();
  t.cx = r.Short();
  t.cy = r.Short();
  t.menu = r.NameOrId();
  t.windowClass = r.NameOrId();
  t.title = r.String();
  // Without this style bit the items follow the title directly, so reading font fields would shift
  // everything after them.
  if (t.style & DS_SETFONT) {
    t.pointSize = r.Word();
    if (t.extended) {
      t.weight = r.Word();
      t.italic = r.Byte();
      t.charset = r.Byte();
    }
    t.typeface = r.String();
  }
  for (WORD i = 0; i < count && r.Ok(); ++i) {
    r.AlignFrom(0);
    SimDialogItem item;
    if (t.extended) {
      // The two forms store the style and extended style in opposite order.
      item.helpId = r.Dword();
      item.exStyle = r.Dword();
      item.style = r.Dword();
    } else {
      item.style = r.Dword();
      item.exStyle = r.Dword();
    }
    item.x = r.Short();
    item.y = r.Short();
    item.cx = r.Short();
    item.cy = r.Short();
    item.id = t.extended ? r.Dword() : r.Word();
    item.windowClass = r.NameOrId();
    item.text = r.NameOrId();
    WORD extra = r.Word();
    item.creationData = r.Bytes(extra);
    t.items.push_back(std::move(item));
  }
  // The loop stops at a failure, perhaps after adding a half-read item, which is dropped here with
  // the template.
  if (!r.Ok()) return std::nullopt;
  return t;
}
