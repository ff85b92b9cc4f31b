#include "sim_text.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Converts with glibc's iconv; an input sequence it cannot take is replaced
// and the conversion goes on after it.
std::string Convert(const char* to, const char* from, const char* data, std::size_t size,
                    std::size_t unitSize, const std::string& replacement) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(data);
  std::size_t inLeft = size;
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // EILSEQ or EINVAL: skip one unit of the input.
      out += replacement;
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
