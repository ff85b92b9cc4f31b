// A paste's relay: the taken terminals' texts, a character at a time.
#include "paste/paste_relay.h"

PasteRelay::PasteRelay(WinSys& sys, const TerminalList& terminals, const CArray<TerminalId>& taken,
                       const CArray<const WCHAR*>& texts)
    : m_sys(sys) {
  for (INT_PTR i = 0; i < taken.GetSize() && i < texts.GetSize(); ++i) {
    Target t{taken[i], texts[i], texts[i]};
    while (t.text[t.length] != 0) ++t.length;
    if (!terminals.IsStill(t.id)) GiveUp(t, TerminalState::kClosed);
    if (t.length > m_length) m_length = t.length;
    if (m_targets.Add(t) < 0) break;
  }
}

bool PasteRelay::Done() const {
  if (m_stopped) return true;
  for (INT_PTR i = 0; i < m_targets.GetSize(); ++i)
    if (!m_targets[i].givenUp && *m_targets[i].next != 0) return false;
  return true;
}

std::size_t PasteRelay::Sent() const {
  std::size_t sent = 0;
  for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) {
    const Target& t = m_targets.GetData()[i];
    if (static_cast<std::size_t>(t.next - t.text) > sent)
      sent = static_cast<std::size_t>(t.next - t.text);
  }
  return sent;
}

void PasteRelay::Stop() {
  m_stopped = true;
  for (INT_PTR i = 0; i < m_targets.GetSize(); ++i)
    if (*m_targets[i].next != 0) m_targets[i].missed = true;
}

void PasteRelay::GiveUp(Target& t, TerminalState outcome) {
  t.missed = true;
  t.givenUp = true;
  t.outcome = outcome;
}

void PasteRelay::GiveUpThreadOf(const Target& stalled) {
  DWORD thread = stalled.id.viewThread;
  for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) {
    Target& t = m_targets[i];
    bool sameQueue = &t == &stalled || (thread != 0 && t.id.viewThread == thread);
    if (sameQueue && !t.givenUp && *t.next != 0) GiveUp(t, TerminalState::kNotResponding);
  }
}

PasteRelay::Missed PasteRelay::GiveOutcomes(TerminalList& terminals) {
  Missed m;
  for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) {
    Target& t = m_targets[i];
    if (!t.missed) continue;
    ++m.windows;
    if (t.outcome == TerminalState::kReceives && !terminals.IsStill(t.id))
      t.outcome = TerminalState::kClosed;
    switch (t.outcome) {
      case TerminalState::kClosed: ++m.closed; break;
      case TerminalState::kRefused: ++m.refused; break;
      case TerminalState::kNotResponding: ++m.notResponding; break;
      case TerminalState::kReceives: continue;
    }
    terminals.SetStateOf(t.id, t.outcome);
  }
  return m;
}
