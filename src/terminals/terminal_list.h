// The terminal list: the terminals the last search found, one record each with
// whether it can receive, and the terminals the user has left out, kept across
// searches. Every part reads it; the search fills it; the user's choices, the
// title's look and the outcomes of typing and of operations change it. An
// operation that runs long takes its terminals from it once, by identity
// (TerminalId), and gives its outcomes back the same way.
#pragma once

#include "framework.h"
#include "terminals/terminal_types.h"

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

// A found terminal's whole identity: its frame's key, and the view that gets
// what is relayed with the view's thread at the search.
struct TerminalId {
  HWND view = nullptr;
  DWORD viewThread = 0;
  TerminalKey key;

  bool operator==(const TerminalId& other) const {
    return view == other.view && viewThread == other.viewThread && key == other.key;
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

// One found terminal: who it is, whether the user has left it out, and
// whether it can receive.
struct TerminalRecord {
  TerminalId id;
  bool leftOut = false;
  TerminalState state = TerminalState::kReceives;
  // Which spell of receiving this is: a new number whenever the record is made
  // or stops receiving, so that what was held for it before (typed input
  // behind a full queue) is known as belonging to an earlier spell.
  DWORD spell = 0;
  // The frame's caption as last read, whole, in UTF-16 (the list owns it; null
  // before the first read), for when the frame is gone.
  WCHAR* title = nullptr;

  HWND Frame() const { return id.key.frame; }
  bool Receives() const { return !leftOut && state == TerminalState::kReceives; }
};

class TerminalList {
public:
  explicit TerminalList(WinSys& sys) : m_sys(sys) {}
  ~TerminalList() { ForgetTitles(); }
  TerminalList(const TerminalList&) = delete;
  TerminalList& operator=(const TerminalList&) = delete;

  // A search for the terminals of a type: the records of the last one are
  // replaced by the terminals open now. Every top-level window of one of the
  // type's frame classes is a frame, taken in z-order from the top, whatever
  // the classes of the windows above it; with `visibleOnly`, only visible
  // frames that are not minimised. For a type with view classes, a frame in
  // which no view is found is no terminal; for one without, the frame itself
  // receives.
  void Search(bool visibleOnly, const TerminalType& type);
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

  // The record of the terminal, or -1 when the list holds it no longer.
  INT_PTR Find(const TerminalId& id) const;
  // The terminals that receive now, in list order, for an operation to hold.
  void TakeReceivers(CArray<TerminalId>& taken) const;

  // How many of the records receive; how many are in a state.
  INT_PTR ReceivingCount() const;
  INT_PTR CountIn(TerminalState state) const;
  // Whether some terminal is left out, found by the last search or not.
  bool AnyLeftOut() const;

  // The user's choice for the record at `index` (out of range: nothing), or
  // for each of a set of records. A terminal taken in that had stopped
  // responding receives again.
  void SetLeftOut(INT_PTR index, bool leftOut);
  void SetLeftOut(const INT_PTR* indices, INT_PTR count, bool leftOut);
  // Every terminal receives again, those of earlier searches not found since
  // included, and those that stopped responding; closed and refused ones
  // cannot.
  void TakeAllIn();
  // The record's state, as typing, an operation or a look found it (out of
  // range, or a terminal the list no longer holds: nothing).
  void SetState(INT_PTR index, TerminalState state);
  void SetStateOf(const TerminalId& id, TerminalState state);

  // Whether the terminal's view is still the window found: the handle names a
  // window of the same thread and process. Sends nothing to the terminal.
  bool IsStill(const TerminalId& id) const;
  // A cheap look at every receiver (with `leftOutToo`, at those left out as
  // well), that sends nothing to any: one whose view is not still the window
  // found is closed. True when some record changed.
  bool CheckClosed(bool leftOutToo = false);
  // The same look at the next `count` receivers after those the last call
  // looked at, round the list, so that a look at many terminals is spread
  // over several calls. True when some record changed.
  bool CheckNextClosed(INT_PTR count);

  // The frame's caption as the system keeps it, whole, in UTF-16; reading it
  // sends nothing to the terminal, so one that does not answer holds nothing
  // up. For a frame that is gone, the caption last read; empty when it has
  // none, or for an index out of range. The text stays until the next
  // TitleOf of the same terminal or the next search.
  const WCHAR* TitleOf(INT_PTR index);

  // What became of one post to a terminal's view. Nothing in the list changes:
  // the caller notes a refusal or a view that is gone once its walk is over.
  enum class Posted { kTaken, kFull, kRefused, kClosed, kFailed };
  Posted PostTo(const TerminalId& id, UINT message, WPARAM wParam, LPARAM lParam, bool wide) const;
  // The state a lost post shows; kReceives for one taken, refused by a full
  // queue, or failed for another reason (out of memory, say).
  static TerminalState StateAfter(Posted posted);

  // Whether the window is a frame of the last search's type; false too for a
  // window that is gone.
  bool IsTerminalFrame(HWND hwnd) const;
  // The same frame, still of a frame class of the last search's type, in the
  // same thread and process.
  bool IsStillTerminal(const TerminalKey& key) const;

private:
  struct Walk {
    TerminalList* list;
    bool visibleOnly;
  };
  static BOOL CALLBACK TakeIfFrameCallback(HWND hwnd, LPARAM walk);
  void TakeIfFrame(HWND hwnd, bool visibleOnly);
  TerminalKey KeyOf(HWND frame) const;
  bool TakeKeptOut(const TerminalKey& key);
  // Whether the record is closed at a look; marked so when it is.
  bool LookIfClosed(INT_PTR index);
  // The terminals whose programs run at a higher integrity level than ours
  // are refused; where a level cannot be read, the terminal receives.
  void MarkRefused();
  // The integrity level of the process's token, or false when it cannot be
  // read.
  bool IntegrityLevel(HANDLE process, DWORD* level) const;
  // The frame's caption read anew into the record; kept as it was when no
  // memory can be had for it.
  void ReadTitle(TerminalRecord& record);
  void ForgetTitles();
  // Every change of whether a record receives passes here.
  void Change(INT_PTR index, bool leftOut, TerminalState state);

  WinSys& m_sys;
  CArray<TerminalRecord> m_records;
  // The terminals left out that the last search did not find.
  CArray<TerminalKey> m_keptOut;
  bool m_searched = false;
  // The type the last search looked for; the design's until one has run.
  TerminalType m_type = TerminalType::Crt();
  // Where the next spread look starts.
  INT_PTR m_nextCheck = 0;
  DWORD m_lastSpell = 0;
};
