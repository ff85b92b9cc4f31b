// The password line: until the next Enter or Escape the typing box holds one
// mark for each character relayed, while every character and key is relayed
// as always, and a password can be pasted into it. It owns the typing box's
// own procedure, which the box's messages pass through from the dialog's
// start. The dialog routes typed input here first while the line hides; the
// menu of terminals starts it.
#pragma once

#include <cstddef>

#include "base/busy.h"
#include "framework.h"
#include "paste/paste.h"
#include "typing/typing.h"

class PasswordLine {
public:
  PasswordLine(CDialog& dialog, Busy& busy, Typing& typing, Paste& paste)
      : m_dialog(dialog), m_busy(busy), m_typing(typing), m_paste(paste), m_box(*this) {}

  // Once the dialog's window exists: the typing box's messages pass here.
  void Start();
  // "비밀번호 입력": the box is emptied and hides what is typed next.
  void Begin();
  bool Hides() const { return m_hiding; }
  // Enter or Escape: the box's marks go.
  void End();
  // Typed input while the line hides; true when it is taken here.
  bool TakeInput(MSG* msg);

private:
  // The typing box. Its own paste never puts into it a text that no terminal
  // got: in the password line it types the clipboard's first line to the
  // terminals, outside it it does nothing. While the line hides, its
  // copying, cutting, clearing and undoing do nothing, so that it keeps
  // exactly the marks of what went out.
  class TypingBox : public CSubclassedWnd {
  public:
    explicit TypingBox(PasswordLine& line) : CSubclassedWnd(line.m_dialog.Sys()), m_line(line) {}

  protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    PasswordLine& m_line;
  };

  // The clipboard's text up to its first line end, typed into every
  // receiving terminal, with a mark for each character.
  void PasteLine();
  std::size_t TypeLine(const WCHAR* line, std::size_t units);
  // How many more marks the box has room for.
  std::size_t RoomForMarks();
  void ShowMarks(std::size_t count);

  CDialog& m_dialog;
  Busy& m_busy;
  Typing& m_typing;
  Paste& m_paste;
  TypingBox m_box;
  bool m_hiding = false;
};
