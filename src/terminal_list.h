// The terminals the last search found, one record each with whether it can
// receive, the terminals the user has left out, kept across searches, and the
// typed input held for terminals whose queues were full.
#pragma once

#include "framework.h"

// A terminal as the search found it, told apart from a window that the system
// later gives the same handle: its frame, and the frame's thread and process.
struct TerminalKey {
  HWND frame = nullptr;
  DWORD thread = 0;
  DWORD process = 0;

  bool operator==(const TerminalKey& other) const {
    return frame == other.frame && thread == other.thread && process == other.process;
  }
};

// What keeps a found terminal from receiving, besides the user leaving it out.
enum class TerminalState {
  kReceives,
  // Its frame or view no longer exists, or the handle names another window.
  kClosed,
  // The window system refuses our messages to it: it runs at a higher
  // integrity level ("as administrator").
  kRefused,
  // Its queue took nothing for the stall bound; it gets nothing more until the
  // user takes it in again.
  kNotResponding,
};

// One found terminal: the view that gets what is relayed, the frame it was
// found in (with what tells the two apart from later windows), whether the
// user has left it out, and whether it can receive.
struct TerminalRecord {
  HWND view = nullptr;
  TerminalKey key;
  bool leftOut = false;
  TerminalState state = TerminalState::kReceives;
  // Typed input is held for it because its queue was full; since when its
  // queue has taken nothing.
  bool holding = false;
  DWORD stalledSince = 0;
  // The view's thread at the search: a later window with the view's handle
  // runs on another.
  DWORD viewThread = 0;
  // The frame's caption as last read, for when the frame is gone.
  char title[256] = {};

  HWND Frame() const { return key.frame; }
  bool Receives() const { return !leftOut && state == TerminalState::kReceives; }
};

class TerminalList {
public:
  explicit TerminalList(WinSys& sys) : m_sys(sys) {}
  TerminalList(const TerminalList&) = delete;
  TerminalList& operator=(const TerminalList&) = delete;

  // A search: the records of the last one are replaced by the terminals
  // open now. Every top-level window of a frame class is a frame, taken in
  // z-order from the top, whatever the classes of the windows above it; with
  // `visibleOnly`, only visible frames that are not minimised. A frame in
  // which no view is found is no terminal.
  void Search(bool visibleOnly);
  // A search that takes nothing: the records of the last one go.
  void SearchNothing();

  // A search's steps, for a list made by hand: the records of the last one
  // go, then each view found is added in the order found, then the search
  // ends. A terminal left out before stays out when it is found again, and
  // one found for the first time receives. Terminals left out that are no
  // longer there, or whose handle now names another window, are forgotten at
  // the end; one that is still there but was not found this time (minimised,
  // say) stays left out for a later search.
  void BeginSearch();
  void Add(HWND frame, HWND view);
  void EndSearch();
  // Whether a search has run since the dialog began.
  bool Searched() const { return m_searched; }

  // The records, in search order.
  INT_PTR Count() const { return m_records.GetSize(); }
  const TerminalRecord& operator[](INT_PTR i) const { return m_records.GetData()[i]; }
  const TerminalRecord* begin() const { return m_records.GetData(); }
  const TerminalRecord* end() const { return m_records.GetData() + m_records.GetSize(); }

  // How many of the records receive; how many are in a state.
  INT_PTR ReceivingCount() const;
  INT_PTR CountIn(TerminalState state) const;
  // Whether some terminal is left out, found by the last search or not.
  bool AnyLeftOut() const;

  // The user's choice for the record at `index` (out of range: nothing), or
  // for each of a set of records.
  void SetLeftOut(INT_PTR index, bool leftOut);
  void SetLeftOut(const INT_PTR* indices, INT_PTR count, bool leftOut);
  // Every terminal receives again, those of earlier searches not found since
  // included, and those that stopped responding; closed and refused ones
  // cannot.
  void TakeAllIn();
  // The record's state, as the paste or a check found it (out of range:
  // nothing). What is held for a terminal that cannot receive is dropped.
  void SetState(INT_PTR index, TerminalState state);

  // A cheap look at every receiver (with `leftOutToo`, at those left out as
  // well), that sends nothing to any: one whose view is gone, or whose handle
  // now names a window of another thread or process, is closed. True when
  // some record changed.
  bool CheckClosed(bool leftOutToo = false);

  // The frame's caption as the system keeps it, into `title`; reading it sends
  // nothing to the terminal, so one that does not answer holds nothing up.
  // For a frame that is gone, the caption last read; empty when it has none.
  void TitleOf(INT_PTR index, char* title, int size);

  // Posts the message to every receiver, in list order, and returns at once;
  // `wide` posts it with PostMessageW. A post refused because the terminal's
  // queue is full is held for that terminal, with everything posted to it
  // after, until its queue takes them (DeliverHeld). A terminal that refuses
  // our messages is refused, one whose view is gone is closed; any other
  // failure is passed over. True when some record changed.
  bool PostToReceivers(UINT message, WPARAM wParam, LPARAM lParam, bool wide = false);
  // Posts what is held, in order, to the terminals whose queues take it; a
  // terminal whose queue has taken nothing for the stall bound stops
  // responding and what is held for it is dropped. Never waits. True when
  // some record changed.
  bool DeliverHeld();
  bool Holds() const { return m_held.GetSize() > 0; }

  // Whether the window is a frame of the terminal's classes; false too for a
  // window that is gone.
  static bool IsTerminalFrame(WinSys& sys, HWND hwnd);

private:
  // A post held for a terminal, by its record's place.
  struct Held {
    INT_PTR record;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool wide;
  };
  struct Walk {
    TerminalList* list;
    bool visibleOnly;
  };
  static BOOL CALLBACK TakeIfFrameCallback(HWND hwnd, LPARAM walk);
  void TakeIfFrame(HWND hwnd, bool visibleOnly);
  TerminalKey KeyOf(HWND frame) const;
  bool IsStillTerminal(const TerminalKey& key) const;
  bool TakeKeptOut(const TerminalKey& key);
  // The terminals whose programs run at a higher integrity level than ours
  // are refused; where a level cannot be read, the terminal receives.
  void MarkRefused();
  // The integrity level of the process's token, or false when it cannot be
  // read.
  bool IntegrityLevel(HANDLE process, DWORD* level) const;
  // What became of one post to the record's view: taken, refused by a full
  // queue, or lost (a refusal or a view that is gone noted in its state).
  enum class Posted { kTaken, kFull, kLost };
  Posted PostTo(INT_PTR index, UINT message, WPARAM wParam, LPARAM lParam, bool wide);
  void DropHeld(INT_PTR index);

  WinSys& m_sys;
  CArray<TerminalRecord> m_records;
  // The terminals left out that the last search did not find.
  CArray<TerminalKey> m_keptOut;
  // What is held for terminals whose queues were full, in the order posted.
  CArray<Held> m_held;
  bool m_searched = false;
};
