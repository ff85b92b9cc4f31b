#include "paste/clipboard_text.h"

#include "base/code_page.h"
#include "base/heap.h"

namespace {

// The clipboard's text in UTF-16 up to its first zero unit, never past the
// end of its memory block, copied with a terminating zero; null when it
// cannot be had.
WCHAR* CopyUnicodeText(WinSys& sys, HANDLE data) {
  const BYTE* block = static_cast<const BYTE*>(sys.GlobalLock(data));
  if (block == nullptr) return nullptr;
  std::size_t units = sys.GlobalSize(data) / sizeof(WCHAR);
  // The block need not be aligned for WCHAR: each unit is read byte by byte.
  auto unitAt = [block](std::size_t i) {
    return static_cast<WCHAR>(block[2 * i] | block[2 * i + 1] << 8);
  };
  std::size_t length = 0;
  while (length < units && unitAt(length) != 0) ++length;
  WCHAR* copy = static_cast<WCHAR*>(sys.LocalAlloc(LMEM_FIXED, (length + 1) * sizeof(WCHAR)));
  if (copy != nullptr) {
    for (std::size_t i = 0; i < length; ++i) copy[i] = unitAt(i);
    copy[length] = 0;
  }
  sys.GlobalUnlock(data);
  return copy;
}

// The same for CF_TEXT: its bytes and the length of them.
BYTE* CopyAnsiText(WinSys& sys, HANDLE data, std::size_t& length) {
  const BYTE* text = static_cast<const BYTE*>(sys.GlobalLock(data));
  if (text == nullptr) return nullptr;
  std::size_t block = sys.GlobalSize(data);
  length = 0;
  while (length < block && text[length] != 0) ++length;
  BYTE* copy = static_cast<BYTE*>(sys.LocalAlloc(LMEM_FIXED, length + 1));
  if (copy != nullptr) {
    for (std::size_t i = 0; i < length; ++i) copy[i] = text[i];
    copy[length] = 0;
  }
  sys.GlobalUnlock(data);
  return copy;
}

// The code page in which the system makes CF_UNICODETEXT of CF_TEXT: that of
// the language recorded with the copy (CF_LOCALE), by default the system's.
UINT ClipboardCodePage(WinSys& sys) {
  HANDLE data = sys.GetClipboardData(CF_LOCALE);
  const BYTE* block = data != nullptr ? static_cast<const BYTE*>(sys.GlobalLock(data)) : nullptr;
  if (block == nullptr) return CP_ACP;
  // Read byte by byte, as the block need not be aligned for an LCID.
  bool whole = sys.GlobalSize(data) >= sizeof(LCID);
  LCID locale = whole ? static_cast<LCID>(block[0] | block[1] << 8 | block[2] << 16 |
                                          static_cast<LCID>(block[3]) << 24)
                      : 0;
  sys.GlobalUnlock(data);
  if (!whole) return CP_ACP;
  char number[8] = {};
  int got = sys.GetLocaleInfoA(locale, LOCALE_IDEFAULTANSICODEPAGE, number, sizeof number);
  UINT codePage = 0;
  for (int i = 0; got > 0 && number[i] >= '0' && number[i] <= '9'; ++i)
    codePage = codePage * 10 + static_cast<UINT>(number[i] - '0');
  return codePage != 0 ? codePage : CP_ACP;
}

// Whether `text` is what the system makes of `bytes` in `codePage`.
bool IsConversionOf(WinSys& sys, const WCHAR* text, const BYTE* bytes, std::size_t length,
                    UINT codePage) {
  std::size_t textLength = 0;
  while (text[textLength] != 0) ++textLength;
  if (length == 0) return textLength == 0;
  LPCSTR narrow = reinterpret_cast<LPCSTR>(bytes);
  int units = sys.MultiByteToWideChar(codePage, 0, narrow, static_cast<int>(length), nullptr, 0);
  if (units <= 0 || static_cast<std::size_t>(units) != textLength) return false;
  WCHAR* converted = static_cast<WCHAR*>(sys.LocalAlloc(LMEM_FIXED, units * sizeof(WCHAR)));
  if (converted == nullptr) return false;
  bool same = sys.MultiByteToWideChar(codePage, 0, narrow, static_cast<int>(length), converted,
                                      units) == units;
  for (int i = 0; same && i < units; ++i) same = converted[i] == text[i];
  sys.LocalFree(converted);
  return same;
}

// An ANSI program's text, which is in the system's code page whatever the
// keyboard, in UTF-16: each character converted on its own. A lead byte that
// the byte after it does not complete goes nowhere, and that byte stays
// itself, where the system's conversion would make one "?" of the two.
WCHAR* ConvertAnsiText(WinSys& sys, const BYTE* bytes, std::size_t length) {
  WCHAR* text = static_cast<WCHAR*>(sys.LocalAlloc(LMEM_FIXED, (length + 1) * sizeof(WCHAR)));
  if (text == nullptr) return nullptr;
  std::size_t out = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (sys.IsDBCSLeadByte(bytes[i])) {
      if (WCHAR unit = JoinDoubleByte(sys, bytes[i], bytes[i + 1])) {
        text[out++] = unit;
        ++i;
      }
      continue;
    }
    text[out++] = UnitOfByte(sys, bytes[i]);
  }
  text[out] = 0;
  return text;
}

// Whether CF_TEXT is the form the text was put in: it comes before
// CF_UNICODETEXT among the formats, which the system lists in the order they
// were put, those it makes itself last.
bool AnsiTextPutFirst(WinSys& sys) {
  for (UINT format = sys.EnumClipboardFormats(0); format != 0;
       format = sys.EnumClipboardFormats(format)) {
    if (format == CF_TEXT) return true;
    if (format == CF_UNICODETEXT) return false;
  }
  return false;
}

}  // namespace

// The clipboard's text as the program that copied it put it. A Unicode
// program puts CF_UNICODETEXT, read as it is, whatever the code page lacks
// included. An ANSI program puts CF_TEXT in the system's code page, and the
// system makes CF_UNICODETEXT of it in the code page of the keyboard's
// language at the copy: Korean copied under an English keyboard would come
// as "ÇÑ", and a broken double-byte character takes the byte after it. So
// when CF_UNICODETEXT is no more than the system's conversion of a CF_TEXT
// put first, CF_TEXT is converted here instead.
WCHAR* CopyClipboardText(WinSys& sys) {
  HANDLE data = sys.GetClipboardData(CF_UNICODETEXT);
  WCHAR* text = data != nullptr ? CopyUnicodeText(sys, data) : nullptr;
  if (text == nullptr || !AnsiTextPutFirst(sys)) return text;
  HANDLE ansi = sys.GetClipboardData(CF_TEXT);
  std::size_t length = 0;
  BYTE* bytes = ansi != nullptr ? CopyAnsiText(sys, ansi, length) : nullptr;
  if (bytes == nullptr) return text;
  if (IsConversionOf(sys, text, bytes, length, ClipboardCodePage(sys))) {
    if (WCHAR* converted = ConvertAnsiText(sys, bytes, length)) {
      sys.LocalFree(text);
      text = converted;
    }
  }
  sys.LocalFree(bytes);
  return text;
}

ClipboardRead* ClipboardRead::Start(WinSys& sys, HWND owner, HANDLE& thread) {
  thread = nullptr;
  ClipboardRead* read = MakeOrNull<ClipboardRead>(sys, owner);
  if (read == nullptr) return nullptr;
  thread = sys.CreateThread(nullptr, 0, Run, read, 0, nullptr);
  if (thread == nullptr) {
    // No thread shares it: the starter alone holds it.
    read->m_holders.store(1);
    read->Read();
  }
  return read;
}

DWORD WINAPI ClipboardRead::Run(LPVOID parameter) {
  ClipboardRead* read = static_cast<ClipboardRead*>(parameter);
  read->Read();
  read->Release();
  return 0;
}

void ClipboardRead::Read() { m_outcome.store(ReadText()); }

// A program that has promised its text and takes no messages would never
// give it, and the system would wait for it with the clipboard open for this
// thread, so that no program could use the clipboard meanwhile: such an owner
// is asked first, before the clipboard is opened, for as long as the paste
// waits. One that refuses our messages is no reason not to try.
ClipboardRead::Outcome ClipboardRead::ReadText() {
  HWND owner = m_sys.GetClipboardOwner();
  DWORD_PTR ignored = 0;
  if (owner != nullptr &&
      m_sys.SendMessageTimeoutA(owner, WM_NULL, 0, 0, SMTO_NORMAL, kGiveUpMs, &ignored) == 0 &&
      m_sys.GetLastError() == ERROR_TIMEOUT)
    return kNoText;
  // The clipboard is open for this thread alone, which closes it.
  if (!m_sys.OpenClipboard(m_owner)) return kOpenFailed;
  m_open.store(true);
  m_text = CopyClipboardText(m_sys);
  m_sys.CloseClipboard();
  m_open.store(false);
  return m_text != nullptr ? kText : kNoText;
}

WCHAR* ClipboardRead::TakeText() {
  WCHAR* text = m_text;
  m_text = nullptr;
  return text;
}

void ClipboardRead::Release() {
  if (m_holders.fetch_sub(1) != 1) return;
  if (m_text != nullptr) m_sys.LocalFree(m_text);
  Unmake(this);
}
