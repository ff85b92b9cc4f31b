// Typed input held behind full queues.
#include "typing/held_input.h"

#include "typing/keys.h"

INT_PTR HeldInput::HolderOf(const TerminalId& id, DWORD spell) const {
  for (INT_PTR h = 0; h < m_holders.GetSize(); ++h) {
    const Holder& holder = m_holders.GetData()[h];
    if (holder.spell == spell && holder.id == id) return h;
  }
  return -1;
}

bool HeldInput::StillReceives(const Holder& h) const {
  INT_PTR i = m_terminals.Find(h.id);
  return i >= 0 && m_terminals[i].Receives() && m_terminals[i].spell == h.spell;
}

void HeldInput::Hold(const TerminalRecord& r, UINT message, WPARAM wParam, LPARAM lParam, bool wide,
                     DWORD now) {
  if (HolderOf(r.id, r.spell) < 0 && m_holders.Add(Holder{r.id, r.spell, now, false, false}) < 0)
    return;
  m_posts.Add(Post{r.id, r.spell, message, wParam, lParam, wide});
}

bool HeldInput::Deliver(WinSys& sys) {
  if (Empty()) return false;
  DWORD now = sys.GetTickCount();
  // Who is still there to take its input, before anything goes.
  for (INT_PTR h = 0; h < m_holders.GetSize(); ++h) {
    Holder& holder = m_holders[h];
    holder.full = false;
    holder.lost = !StillReceives(holder);
  }
  struct Change {
    TerminalId id;
    TerminalState state;
  };
  CArray<Change> changes;
  CArray<Post> rest;
  for (INT_PTR p = 0; p < m_posts.GetSize(); ++p) {
    Post post = m_posts[p];
    INT_PTR h = HolderOf(post.id, post.spell);
    if (h < 0 || m_holders[h].lost) continue;
    Holder& holder = m_holders[h];
    if (holder.full) {
      rest.Add(post);
      continue;
    }
    TerminalList::Posted posted =
        m_terminals.PostTo(post.id, post.message, post.wParam, post.lParam, post.wide);
    switch (posted) {
      case TerminalList::Posted::kTaken: holder.stalledSince = now; break;
      case TerminalList::Posted::kFull:
        holder.full = true;
        rest.Add(post);
        break;
      case TerminalList::Posted::kRefused:
      case TerminalList::Posted::kClosed:
        holder.lost = true;
        changes.Add(Change{post.id, TerminalList::StateAfter(posted)});
        break;
      case TerminalList::Posted::kFailed: break;  // this one is passed over
    }
  }
  // A holder whose queue took everything holds no more; one stalled for the
  // bound stops responding, and what is held for it goes.
  for (INT_PTR h = m_holders.GetSize() - 1; h >= 0; --h) {
    Holder& holder = m_holders[h];
    if (holder.full && !holder.lost && now - holder.stalledSince >= keys::kQueueStallBoundMs) {
      changes.Add(Change{holder.id, TerminalState::kNotResponding});
      holder.lost = true;
    }
    if (!holder.full || holder.lost) m_holders.RemoveAt(h);
  }
  m_posts.RemoveAll();
  for (INT_PTR p = 0; p < rest.GetSize(); ++p)
    if (HolderOf(rest[p].id, rest[p].spell) >= 0) m_posts.Add(rest[p]);
  for (INT_PTR c = 0; c < changes.GetSize(); ++c)
    m_terminals.SetStateOf(changes[c].id, changes[c].state);
  return changes.GetSize() > 0;
}

int HeldInput::GiveUp() {
  int count = 0;
  for (INT_PTR h = 0; h < m_holders.GetSize(); ++h) {
    const Holder& holder = m_holders.GetData()[h];
    if (!StillReceives(holder)) continue;
    m_terminals.SetStateOf(holder.id, TerminalState::kNotResponding);
    ++count;
  }
  m_holders.RemoveAll();
  m_posts.RemoveAll();
  return count;
}
