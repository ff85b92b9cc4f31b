// What the program is busy with: one state for the whole dialog, so that every
// part sees the same answer to "may this input act now?".
//
// An operation that runs long (the paste with its clipboard read and its
// preview, "&Close") begins here and ends here. Meanwhile the window's
// messages are still handled: by the modal preview box, by the paste's own
// wait, and when other programs send messages during "&Close". Those inputs
// do nothing while it runs: the buttons, the check boxes, the menu of
// terminals and typed input. Escape, "&X" and the system's close stop it.
#pragma once

class Busy {
public:
  enum class Activity { kNone, kReadingClipboard, kPreviewing, kPasting, kClosing };

  Activity Now() const { return m_now; }
  bool Idle() const { return m_now == Activity::kNone; }

  // The buttons, check boxes and the menu of terminals act only when idle.
  bool TakesCommands() const { return Idle(); }
  // Typed input too is relayed only when idle; meanwhile it is dropped, but
  // for the Escape that stops the operation.
  bool TakesTyping() const { return Idle(); }

  // A new operation starts with nothing left from the one before: no stop.
  void Begin(Activity activity) {
    m_now = activity;
    m_stopped = false;
  }
  // The same operation goes on in another step (the clipboard read, then the
  // preview, then the paste itself); a stop asked for before stays asked for.
  void Become(Activity activity) {
    if (!Idle()) m_now = activity;
  }
  void End() {
    m_now = Activity::kNone;
    m_stopped = false;
  }

  // The user's stop, for the operation running now; idle, nothing to stop.
  void Stop() {
    if (!Idle()) m_stopped = true;
  }
  bool Stopped() const { return m_stopped; }

private:
  Activity m_now = Activity::kNone;
  bool m_stopped = false;
};
