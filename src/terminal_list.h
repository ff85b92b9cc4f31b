// The terminals the last search found, one record each, and the terminals the
// user has left out, kept across searches.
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

// One found terminal: the view that gets what is relayed, the frame it was
// found in (with what tells the two apart from later windows), and whether the
// user has left it out.
struct TerminalRecord {
  HWND view = nullptr;
  TerminalKey key;
  bool leftOut = false;

  HWND Frame() const { return key.frame; }
  bool Receives() const { return !leftOut; }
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

  // How many of the records receive.
  INT_PTR ReceivingCount() const;
  // Whether some terminal is left out, found by the last search or not.
  bool AnyLeftOut() const;

  // The user's choice for the record at `index` (out of range: nothing), or
  // for each of a set of records.
  void SetLeftOut(INT_PTR index, bool leftOut);
  void SetLeftOut(const INT_PTR* indices, INT_PTR count, bool leftOut);
  // Every terminal receives again, those of earlier searches not found since
  // included.
  void TakeAllIn();

  // The frame's caption as the system keeps it, into `title`; reading it sends
  // nothing to the terminal, so one that does not answer holds nothing up.
  // Empty when it has none or is gone.
  void TitleOf(INT_PTR index, char* title, int size) const;

  // Posts the message to every receiver, in list order, and returns at once;
  // a failed post is passed over. `wide` posts it with PostMessageW.
  void PostToReceivers(UINT message, WPARAM wParam, LPARAM lParam, bool wide = false);

  // Whether the window is a frame of the terminal's classes; false too for a
  // window that is gone.
  static bool IsTerminalFrame(WinSys& sys, HWND hwnd);

private:
  struct Walk {
    TerminalList* list;
    bool visibleOnly;
  };
  static BOOL CALLBACK TakeIfFrameCallback(HWND hwnd, LPARAM walk);
  void TakeIfFrame(HWND hwnd, bool visibleOnly);
  TerminalKey KeyOf(HWND frame) const;
  bool IsStillTerminal(const TerminalKey& key) const;
  bool TakeKeptOut(const TerminalKey& key);

  WinSys& m_sys;
  CArray<TerminalRecord> m_records;
  // The terminals left out that the last search did not find.
  CArray<TerminalKey> m_keptOut;
  bool m_searched = false;
};
