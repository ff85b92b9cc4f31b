// The clipboard's text, read and decoded as the program that copied it put it.
#pragma once

#include <atomic>

#include "winsys.h"

// The open clipboard's text in UTF-16 with a terminating zero, allocated with
// LocalAlloc for the caller to free; null when it holds no text or the text
// cannot be had.
WCHAR* CopyClipboardText(WinSys& sys);

// The clipboard's text read from a thread of its own, which opens the
// clipboard, copies the text and closes the clipboard again. The program that
// copied the text may have promised it without giving it (a delayed format),
// and then the system waits for that program to give it, however long it
// takes: the one who started the read can stop waiting at any time and go.
// The read is shared by its thread and its starter; the last of the two to
// let it go frees it, the text included, so the thread never writes into
// freed memory, and it lets the clipboard go as soon as the system's wait is
// over.
class ClipboardRead {
public:
  enum Outcome { kReading, kOpenFailed, kNoText, kText };

  // How long the paste waits for the text.
  static constexpr DWORD kGiveUpMs = 5000;

  // Starts a read that opens the clipboard for `owner`. `thread` is the
  // reading thread's handle, for the caller to wait on and close; null when
  // no thread could be had, and then the read is over already, done on the
  // caller's thread. Null when there is no memory for a read.
  static ClipboardRead* Start(WinSys& sys, HWND owner, HANDLE& thread);

  // Once the thread has ended.
  Outcome Result() const { return static_cast<Outcome>(m_outcome.load()); }
  // Whether the thread has the clipboard open now, as while the system waits
  // for the text's owner to give it: no other program can use the clipboard
  // meanwhile.
  bool HoldsClipboard() const { return m_open.load(); }
  // The text, for the caller to free with LocalFree; once the thread has ended.
  WCHAR* TakeText();
  // The starter lets the read go, waiting for it or not.
  void Release();

private:
  template <typename T, typename... Args>
  friend T* MakeOrNull(Args&&... args);
  ClipboardRead(WinSys& sys, HWND owner) : m_sys(sys), m_owner(owner) {}
  static DWORD WINAPI Run(LPVOID parameter);
  void Read();
  Outcome ReadText();

  WinSys& m_sys;
  HWND m_owner;
  std::atomic<int> m_holders{2};
  std::atomic<int> m_outcome{kReading};
  std::atomic<bool> m_open{false};
  WCHAR* m_text = nullptr;
};
