// Typing: the characters and keys typed into Quorlin, relayed to every
// receiving terminal as they come, with the lead byte of a double-byte
// character that waits for its trail byte, and the input held for terminals
// whose queues are full. The dialog routes typed input here; the password line
// and the paste use it for their own characters.
#pragma once

#include "framework.h"
#include "terminals/terminal_list.h"
#include "title/title_strip.h"
#include "typing/held_input.h"

class Typing {
public:
  Typing(CWnd& dialog, TerminalList& terminals, TitleStrip& title)
      : m_dialog(dialog), m_terminals(terminals), m_title(title), m_held(terminals) {}

  // Whether the message is the press of a relayed key: F10 comes as a system
  // key unless Ctrl is held; it is relayed too, and so starts nothing in the
  // dialog. With Alt it is the user's own system key. Shift+F10 opens
  // Quorlin's own menu.
  bool IsRelayedPress(const MSG& msg) const;
  // The key's press and release, to every receiver.
  void RelayKey(WPARAM vk);
  // A typed character of the dialog's ANSI window: a byte of the code page,
  // or a unit already.
  void RelayCharacter(WPARAM code);
  // One UTF-16 unit to every receiver.
  void RelayUnit(WCHAR unit);
  // Whether a typed lead byte waits for its trail byte; and the one waiting
  // forgotten, when what comes next is no typed character.
  bool WaitsForTrailByte() const { return m_pendingLeadByte != 0; }
  void ForgetLeadByte() { m_pendingLeadByte = 0; }
  // Typed input meant for a button or a check box goes to the typing box.
  void KeepInTypingBox(MSG* msg);

  // What is held goes out where the queues now take it (the title's tick).
  void DeliverHeld();
  // Before a paste: what is still held after a last delivery would come
  // before the paste's text, so its terminals stop responding. How many did.
  int GiveUpHeld();

private:
  // Posts the message to every receiver, in list order, and returns at once;
  // `wide` posts it with PostMessageW. A post refused because the terminal's
  // queue is full is held for that terminal, with everything posted to it
  // after, until its queue takes them. A terminal that refuses our messages
  // is refused, one whose view is gone is closed, once the walk is over; any
  // other failure is passed over.
  void Broadcast(UINT message, WPARAM wParam, LPARAM lParam, bool wide);

  CWnd& m_dialog;
  TerminalList& m_terminals;
  TitleStrip& m_title;
  HeldInput m_held;
  // A typed lead byte of a double-byte character, waiting for its trail byte
  // so that both go to each terminal together; 0 when none is waiting.
  BYTE m_pendingLeadByte = 0;
};
