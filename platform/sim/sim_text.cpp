/*
 * Converts text between code page 949, code page 1252, UTF-8 and UTF-16. Most conversions go
 * through one lossy iconv loop that puts a replacement in for bad input; only the strict code page
 * 949 decoder calls iconv by itself and reports failure, and code page 1252 uses a small table
 * instead. UTF-16 enters and leaves iconv as little-endian bytes, so strings of units are
 * flattened before a conversion and rebuilt after it. No state is kept between calls: each iconv
 * descriptor is opened and closed within one call.
 */
#include "sim_text.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Converts with glibc's iconv; an input sequence it cannot take is replaced
// and the conversion goes on after it.
std::string Convert(const char* to, const char* from, const char* data, std::size_t size,
                    std::size_t unitSize, const std::string& replacement) {
  iconv_t cd = iconv_open(to, from);
  // An unknown encoding name gives an empty result, which a caller cannot tell from the result of
  // empty input.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(data);
  std::size_t inLeft = size;
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Appended before the error is looked at, so that what was converted ahead of a bad sequence
    // stands before its replacement. On E2BIG only the buffer was full, and the next round goes on
    // from the advanced input.
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // EILSEQ or EINVAL: skip one unit of the input.
      out += replacement;
      // A unit is two bytes for UTF-16 input, which keeps the rest aligned; the clamp covers a
      // last unit that is cut short.
      std::size_t skip = inLeft < unitSize ? inLeft : unitSize;
      in += skip;
      inLeft -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
  iconv_close(cd);
  return out;
}

std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    // Low byte first: U+AC00 becomes the bytes 00 AC.
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

}  // namespace

std::string SimCp949FromUtf16(const std::u16string& text) {
  std::string bytes = Utf16Bytes(text);
  return Convert("CP949", "UTF-16LE", bytes.data(), bytes.size(), 2, "?");
}

std::string SimCp949FromUtf8(const std::string& utf8) {
  return Convert("CP949", "UTF-8", utf8.data(), utf8.size(), 1, "?");
}

std::string SimUtf8FromCp949(const std::string& bytes) {
  return Convert("UTF-8", "CP949", bytes.data(), bytes.size(), 1, "\xEF\xBF\xBD");
}

std::string SimUtf8FromUtf16(const std::u16string& text) {
  std::string bytes = Utf16Bytes(text);
  return Convert("UTF-8", "UTF-16LE", bytes.data(), bytes.size(), 2, "\xEF\xBF\xBD");
}

bool SimUtf16FromCp949(const std::string& bytes, std::u16string& text) {
  text.clear();
  iconv_t cd = iconv_open("UTF-16LE", "CP949");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // A byte of input yields at most one unit of two bytes, so a single call has room enough; the
  // extra two keep the buffer non-empty for empty input.
  std::string out(bytes.size() * 2 + 2, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* outPtr = &out[0];
  std::size_t outLeft = out.size();
  bool whole = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!whole) return false;
  std::size_t n = (out.size() - outLeft) / 2;
  for (std::size_t i = 0; i < n; ++i)
    text += static_cast<char16_t>(static_cast<unsigned char>(out[2 * i]) |
                                  static_cast<unsigned char>(out[2 * i + 1]) << 8);
  return true;
}

namespace {
// The characters of bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t UnitOfCp1252(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : static_cast<char16_t>(byte);
}
}  // namespace

std::string SimCp1252FromUtf16(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    char byte = '?';
    // The 256 characters are all different, so at most one byte matches: U+20AC finds 0x80, while
    // U+AC00 finds none and stays '?'.
    for (int b = 0; b < 256; ++b)
      if (UnitOfCp1252(static_cast<unsigned char>(b)) == unit) byte = static_cast<char>(b);
    bytes += byte;
  }
  return bytes;
}

std::u16string SimUtf16FromCp1252(const std::string& bytes) {
  std::u16string text;
  for (char byte : bytes) text += UnitOfCp1252(static_cast<unsigned char>(byte));
  return text;
}

std::string SimUtf16Bytes(const std::u16string& text) { return Utf16Bytes(text); }

std::u16string SimUtf16FromBytes(const std::string& bytes) {
  std::u16string text;
  // Comparing i + 1 drops an odd last byte and also holds for an empty string, where size() - 1
  // would wrap.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                  static_cast<unsigned char>(bytes[i + 1]) << 8);
  return text;
}

std::u16string SimUtf16FromUtf8(const std::string& utf8) {
  return SimUtf16FromBytes(
      Convert("UTF-16LE", "UTF-8", utf8.data(), utf8.size(), 1, std::string("\xFD\xFF", 2)));
}

std::u16string SimUtf16FromCp949Text(const std::string& bytes) {
  std::u16string text;
  // The strict conversion comes first; only when it fails does the text go through UTF-8, where
  // Convert puts in U+FFFD.
  if (SimUtf16FromCp949(bytes, text)) return text;
  return SimUtf16FromUtf8(SimUtf8FromCp949(bytes));
}
