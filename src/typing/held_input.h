// Typed input held for terminals whose queues were full, until their queues
// take it: typing's own, which holds it and delivers it at the title's ticks. Each terminal's held
// input is kept by its identity and its spell of receiving: once the terminal stops receiving (left
// out, closed, refused, not responding) or a new search replaces the list, what was held for it
// never reaches it.
#pragma once

#include "terminals/terminal_list.h"

class HeldInput {
public:
  explicit HeldInput(TerminalList& terminals) : m_terminals(terminals) {}

  // Whether input is held for the terminal in its spell now, so that what is
  // typed next for it goes after that.
  bool Holds(const TerminalRecord& r) const { return HolderOf(r.id, r.spell) >= 0; }
  // Holds the post for the terminal, after what is held for it already; a
  // terminal that starts holding now has been stalled since `now`.
  void Hold(const TerminalRecord& r, UINT message, WPARAM wParam, LPARAM lParam, bool wide,
            DWORD now);
  bool Empty() const { return m_holders.GetSize() == 0; }

  // Posts what is held, in order, to the terminals whose queues take it: the
  // first post a terminal's queue refuses holds up the rest of its input until
  // a later look. A terminal whose queue has taken nothing for the stall
  // bound stops responding and what is held for it is dropped. Never waits.
  // The terminals' changes are made once the walk is over. True when some
  // record changed.
  bool Deliver(WinSys& sys);
  // What is held now never goes: its terminals stop responding. How many did.
  int GiveUp();

private:
  struct Post {
    TerminalId id;
    DWORD spell;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool wide;
  };
  struct Holder {
    TerminalId id;
    DWORD spell;
    DWORD stalledSince;
    // In a look: its queue refused a post, or the terminal was lost.
    bool full;
    bool lost;
  };
  INT_PTR HolderOf(const TerminalId& id, DWORD spell) const;
  // Whether the list still has the terminal receiving in that spell.
  bool StillReceives(const Holder& h) const;

  TerminalList& m_terminals;
  // In the order posted.
  CArray<Post> m_posts;
  CArray<Holder> m_holders;
};
