// The paste: the clipboard's text typed into every receiving terminal, a
// character at a time, from a thread of its own. It owns the clipboard's read,
// the paste with variables and its preview, the relay, the pacing between
// lines, and the bar that shows how much has gone out. The dialog routes
// "&Paste" and the stops here; the password line types its line through it.
#pragma once

#include <cstddef>

#include "base/busy.h"
#include "framework.h"
#include "settings/settings.h"
#include "terminals/terminal_list.h"
#include "title/title_strip.h"
#include "typing/typing.h"

class PasteRelay;
struct PasteRun;

// How a text goes out, beside the text itself.
struct PasteOptions {
  DWORD linePause = 0;     // ms after each line that does not end the text; 0 for none
  bool variables = false;  // each terminal its own text, `{n}`, `{title}` and `{{` expanded
  bool preview = true;  // with variables: the first receivers' texts shown, sent on "확인" alone
  // A text of more than one line shown first, with how many lines go to how
  // many receivers, and sent on "확인" alone; with variables, in the preview.
  bool confirm = false;
};

// How a text went out: to how many terminals it was meant, how many of them
// missed some of it and why, and whether the user stopped it.
struct PasteOutcome {
  int taken = 0;
  int windows = 0;  // those that missed some of the text
  int closed = 0;
  int refused = 0;
  int notResponding = 0;
  bool sent = false;  // false when the preview was declined or memory ran out
  bool stopped = false;
};

class Paste {
public:
  Paste(CDialog& dialog, Busy& busy, Settings& settings, TerminalList& terminals, Typing& typing,
        TitleStrip& title)
      : m_dialog(dialog),
        m_busy(busy),
        m_settings(settings),
        m_terminals(terminals),
        m_typing(typing),
        m_title(title) {}

  // "&Paste": the clipboard's text to every receiver, each its own with the
  // variables on, and a box for those that did not get all of it.
  void OnPaste();
  // A text of the program's own, typed as "&Paste" types the clipboard's,
  // with the stored pacing and variables, and the same closing box.
  void PasteText(const WCHAR* text);
  // For an operation that has begun: the text typed into every receiver,
  // taken once now, with no box but the preview the options ask for.
  PasteOutcome Type(const WCHAR* text, const PasteOptions& options);

  // For an operation that has begun reading the clipboard: the clipboard's
  // text, read where its owner's delay holds nothing up; with `showFailures`,
  // a box tells why when there is none. Null when there is nothing to paste
  // or the user stopped the read.
  WCHAR* ReadClipboard(bool showFailures);
  // Escape, "&X" or the system's close: the operation running stops.
  void Stop();

  // Over the frame's bottom edge, as far as the share of the text gone out.
  void PaintBar(CDC& dc) const;

private:
  void Relay(PasteRelay& relay, DWORD linePause);
  // A taken terminal's frame title as its own text was made with it, whole
  // (the terminal list keeps the text).
  struct Title {
    const WCHAR* text;
  };
  bool MakeOwnTexts(const WCHAR* text, const CArray<TerminalId>& taken, CArray<const WCHAR*>& texts,
                    CArray<Title>& titles);
  bool ConfirmOwnTexts(const CArray<const WCHAR*>& texts, const CArray<Title>& titles, int lines);
  bool ConfirmLines(const WCHAR* const* firsts, int lines, int receivers);
  bool Ask(const char* head, const WCHAR* const* shown, const Title* titles, INT_PTR count);
  static int LinesOf(const WCHAR* text, const WCHAR* (&firsts)[3]);
  bool MayBegin(int& heldBack);
  void Finish(const PasteOutcome& outcome, int heldBack);
  PasteOptions StoredOptions() const;
  void ShowMissed(int windows, int closed, int refused, int notResponding);
  void ShowProgress(std::size_t sent, std::size_t length);
  void HideProgress();
  RECT BarRect() const;

  CDialog& m_dialog;
  Busy& m_busy;
  Settings& m_settings;
  TerminalList& m_terminals;
  Typing& m_typing;
  TitleStrip& m_title;
  // While the paste's thread runs: what it shares with the dialog's thread.
  PasteRun* m_run = nullptr;
  // The bar, while it shows.
  bool m_barShown = false;
  std::size_t m_barSent = 0;  // UTF-16 units of the text
  std::size_t m_barLength = 0;
};
