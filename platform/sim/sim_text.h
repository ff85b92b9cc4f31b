// Text in the forms the simulated desktop meets it: the ANSI code page 949
// that the program's A calls use, UTF-16 in resources, UTF-8 in test sources,
// and code page 1252, that of a copy made under an English keyboard.
#pragma once

#include <string>

// Characters that code page 949 cannot hold become '?'.
std::string SimCp949FromUtf16(const std::u16string& text);
std::string SimCp949FromUtf8(const std::string& utf8);
// Bytes that are no text of code page 949 become U+FFFD.
std::string SimUtf8FromCp949(const std::string& bytes);
std::string SimUtf8FromUtf16(const std::u16string& text);
// The UTF-16 units of code page 949 bytes, as the window system converts
// them; false when the bytes are no text of the code page (a lead byte
// without a valid trail byte, a byte that is no character).
bool SimUtf16FromCp949(const std::string& bytes, std::u16string& text);
// The same, what is no text of the code page becoming U+FFFD.
std::u16string SimUtf16FromCp949Text(const std::string& bytes);
std::u16string SimUtf16FromUtf8(const std::string& utf8);
// UTF-16 as little-endian bytes, as the registry and the clipboard keep it,
// and back (an odd last byte dropped).
std::string SimUtf16Bytes(const std::u16string& text);
std::u16string SimUtf16FromBytes(const std::string& bytes);

// Code page 1252 as Windows converts it: every byte is a character (0x81,
// 0x8D, 0x8F, 0x90 and 0x9D the control characters of their numbers); a
// character the code page lacks becomes '?'.
std::string SimCp1252FromUtf16(const std::u16string& text);
std::u16string SimUtf16FromCp1252(const std::string& bytes);
