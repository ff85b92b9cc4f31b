// A paste while it goes out: the terminals it took, each with its own text,
// and how far each has got.
#pragma once

#include <cstddef>

#include "base/text.h"
#include "terminals/terminal_list.h"
#include "typing/keys.h"

// Posts to every view its text, one character at a time as its UTF-16 units:
// the same text to every view, or each view a text of its own. Every view
// gets its next character before any gets the one after; a character beyond
// the first 65,536 is a surrogate pair, whose two units go to one view one
// after the other. A view whose line has ended waits until every view has
// ended that line, so that the lines go out together however long each
// view's are. A post refused because the view's queue is full is tried again
// until the queue takes it, or until it has taken nothing for the bound; then
// every view of that thread, which share the queue, is given up for the rest
// of the paste. A view whose post fails for any other reason is given up at
// once: it keeps its text's beginning, never the text with a character missing
// in its middle. The paste goes on from where it stands, a character at a
// time, so that its driver can do other work between characters, or stop it
// there. While a post waits for a full queue, the driver is asked whether the
// paste may go on, so that it can do that work during the wait too.
//
// The relay holds its terminals by identity, taken once before anything
// went out: whatever changes the terminal list meanwhile changes nothing here.
class PasteRelay {
public:
  // `texts[k]` for `taken[k]`. A terminal whose view is no longer the window
  // found gets nothing, and counts as closed among those that missed the text.
  PasteRelay(WinSys& sys, const TerminalList& terminals, const CArray<TerminalId>& taken,
             const CArray<const WCHAR*>& texts);

  bool HasTargets() const { return m_targets.GetSize() > 0; }
  bool Done() const;
  // In UTF-16 units of the longest text.
  std::size_t Sent() const;
  std::size_t Length() const { return m_length; }
  // Whether the last character that went out completed a line in every view
  // that has more to come.
  bool EndedLine() const { return m_lineEnded; }

  // `mayGoOn()` is asked while a post waits for a full queue; false stops
  // the paste there.
  template <typename MayGoOn>
  void PostNextCharacter(MayGoOn& mayGoOn);

  // Nothing more goes out; every view that has not had its whole text misses
  // the rest. What went out stays counted in Sent.
  void Stop();

  // Once the paste is over: the views that did not get the whole text, and
  // among them how many did not for a reason that keeps them from receiving
  // (a view gone meanwhile is closed); each such terminal is marked in the
  // list, by its identity.
  struct Missed {
    int windows = 0;
    int closed = 0;
    int refused = 0;
    int notResponding = 0;
  };
  Missed GiveOutcomes(TerminalList& terminals);

private:
  struct Target {
    TerminalId id;
    const WCHAR* text;
    const WCHAR* next;  // the first unit not yet posted
    std::size_t length = 0;
    bool missed = false;
    bool givenUp = false;
    bool atLineEnd = false;                            // waits for the other views to end the line
    TerminalState outcome = TerminalState::kReceives;  // why it was given up
  };

  // False when the paste was stopped while the post waited.
  template <typename MayGoOn>
  bool Post(Target& t, const WCHAR* units, std::size_t length, MayGoOn& mayGoOn);
  static void GiveUp(Target& t, TerminalState outcome);
  // The views of one thread share its queue: when it takes nothing for the
  // bound, it would take nothing for the next of them either, so a stalled
  // program costs the bound once, not once per window. A view of that thread
  // that has had its whole text misses nothing.
  void GiveUpThreadOf(const Target& stalled);

  WinSys& m_sys;
  CArray<Target> m_targets;
  std::size_t m_length = 0;
  bool m_lineEnded = false;
  bool m_stopped = false;
};

template <typename MayGoOn>
void PasteRelay::PostNextCharacter(MayGoOn& mayGoOn) {
  if (m_lineEnded) {
    for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) m_targets[i].atLineEnd = false;
    m_lineEnded = false;
  }
  bool posted = false;
  for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) {
    Target& t = m_targets[i];
    if (t.givenUp || *t.next == 0 || t.atLineEnd) continue;
    const WCHAR* p = t.next;
    std::size_t length = text::StartsPair(p) ? 2 : 1;
    // Stopped inside the character: the views before this one have it,
    // the others end one character earlier.
    if (!Post(t, p, length, mayGoOn)) return Stop();
    if (t.givenUp) continue;
    t.next = p + length;
    // LF, or CR with no LF after it (CR LF ends one line, with its LF).
    t.atLineEnd = p[length - 1] == '\n' || (p[length - 1] == '\r' && *t.next != '\n');
    posted = true;
  }
  m_lineEnded = posted;
  for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) {
    const Target& t = m_targets.GetData()[i];
    if (!t.givenUp && *t.next != 0 && !t.atLineEnd) m_lineEnded = false;
  }
}

template <typename MayGoOn>
bool PasteRelay::Post(Target& t, const WCHAR* units, std::size_t length, MayGoOn& mayGoOn) {
  // A paste waits this long between tries at a full queue.
  constexpr DWORD kQueueRetryMs = 1;
  std::size_t posted = 0;
  bool waiting = false;
  DWORD waitingSince = 0;
  for (;;) {
    while (posted < length &&
           m_sys.PostMessageW(t.id.view, WM_CHAR, units[posted], keys::kPressLParam) != FALSE)
      ++posted;
    if (posted == length) return true;
    DWORD error = m_sys.GetLastError();
    if (error != ERROR_NOT_ENOUGH_QUOTA) {  // gone, refuses us, out of memory
      GiveUp(t, error == ERROR_ACCESS_DENIED           ? TerminalState::kRefused
                : error == ERROR_INVALID_WINDOW_HANDLE ? TerminalState::kClosed
                                                       : TerminalState::kReceives);
      return true;
    }
    DWORD now = m_sys.GetTickCount();
    if (!waiting) {
      waiting = true;
      waitingSince = now;
    } else if (now - waitingSince >= keys::kQueueStallBoundMs) {
      GiveUpThreadOf(t);
      return true;
    }
    m_sys.Sleep(kQueueRetryMs);
    // Once the first half of a surrogate pair is out, a stop waits for the
    // second, so that no terminal is left with half a character.
    if (!mayGoOn() && posted == 0) return false;
  }
}
