// The box of choosing the receiving terminals by their titles.
#include "menu/choose_dlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/resource.h"
#include "base/texts.h"
#include "menu/title_pattern.h"

CChooseDlg::CChooseDlg(WinSys& sys, CWnd* parent, const CArray<FrameTitle>& titles,
                       const WCHAR* pattern)
    : CDialog(sys, IDD_CHOOSE, parent, CDialog::kUnicode), m_titles(titles), m_pattern() {
  CopyPattern(m_pattern, pattern);
}

const MessageMap* CChooseDlg::GetMessageMap() const {
  using R = Route<CChooseDlg>;
  static const MessageEntry entries[] = {
      R::Changed<&CChooseDlg::OnPatternChange>(IDC_CHOOSE_PATTERN),
      R::Clicked<&CChooseDlg::OnSaveGroup>(IDC_CHOOSE_SAVE),
  };
  static const MessageMap map = MakeMessageMap(CDialog::GetMessageMap(), entries);
  return &map;
}

// The pattern given, selected whole, so that the first key typed replaces it;
// the focus set here, so the dialog manager sets none.
BOOL CChooseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CWnd edit = GetDlgItem(IDC_CHOOSE_PATTERN);
  edit.SendMessage(EM_LIMITTEXT, groups::kPatternSize - 1);
  Sys().SendMessageW(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_pattern));
  OnPatternChange();
  edit.SetFocus();
  edit.SendMessage(EM_SETSEL, 0, -1);
  return FALSE;
}

void CChooseDlg::ReadPattern() {
  m_pattern[0] = 0;
  Sys().SendMessageW(GetDlgItem(IDC_CHOOSE_PATTERN).m_hWnd, WM_GETTEXT, groups::kPatternSize,
                     reinterpret_cast<LPARAM>(m_pattern));
}

// At every change of the pattern: how many of the found terminals it matches,
// and the first of their titles, one a line.
void CChooseDlg::OnPatternChange() {
  ReadPattern();
  WinSys& sys = Sys();
  const WCHAR* pattern = m_pattern;
  int matching = 0;
  // The titles shown are whole, however long: room for them all.
  std::size_t room = 1;
  for (INT_PTR i = 0; i < m_titles.GetSize(); ++i) {
    const WCHAR* title = m_titles.GetData()[i].text;
    if (!pattern::Matches(pattern, title)) continue;
    if (matching++ >= kTitlesShown) continue;
    for (const WCHAR* c = title; *c != 0; ++c) ++room;
    room += 2;
  }
  auto* shown = static_cast<WCHAR*>(std::malloc(room * sizeof(WCHAR)));
  if (shown != nullptr) {
    std::size_t used = 0;
    int listed = 0;
    for (INT_PTR i = 0; i < m_titles.GetSize() && listed < kTitlesShown; ++i) {
      const WCHAR* title = m_titles.GetData()[i].text;
      if (!pattern::Matches(pattern, title)) continue;
      if (listed++ != 0) {
        shown[used++] = '\r';
        shown[used++] = '\n';
      }
      for (const WCHAR* c = title; *c != 0; ++c) shown[used++] = *c;
    }
    shown[used] = 0;
  }
  char count[64];
  std::snprintf(count, sizeof count, texts::kChooseCountFormat,
                static_cast<int>(m_titles.GetSize()), matching);
  SetDlgItemText(IDC_CHOOSE_COUNT, count);
  static const WCHAR kNone[] = {0};
  sys.SetDlgItemTextW(m_hWnd, IDC_CHOOSE_TITLES, shown != nullptr ? shown : kNone);
  std::free(shown);
}

void CChooseDlg::OnOK() {
  ReadPattern();
  EndDialog(IDOK);
}

void CChooseDlg::OnSaveGroup() {
  ReadPattern();
  CNameDlg name(Sys(), this, kGroupNameBox, m_pattern);
  name.DoModal();
  GetDlgItem(IDC_CHOOSE_PATTERN).SetFocus();
}

// ---------------------------------------------------------------------------
// The name of a group or a command

CNameDlg::CNameDlg(WinSys& sys, CWnd* parent, const NameBoxKind& kind, const WCHAR* text)
    : CDialog(sys, IDD_GROUP_NAME, parent, CDialog::kUnicode), m_kind(kind), m_text(text) {}

BOOL CNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_kind.caption != nullptr) Sys().SetWindowTextA(m_hWnd, m_kind.caption);
  if (m_kind.label != nullptr) SetDlgItemText(IDC_NAME_LABEL, m_kind.label);
  CWnd edit = GetDlgItem(IDC_GROUP_NAME);
  edit.SendMessage(EM_LIMITTEXT, named::kNameSize - 1);
  edit.SetFocus();
  return FALSE;
}

void CNameDlg::OnOK() {
  WCHAR name[named::kNameSize + 1] = {};
  CWnd edit = GetDlgItem(IDC_GROUP_NAME);
  Sys().SendMessageW(edit.m_hWnd, WM_GETTEXT, named::kNameSize + 1, reinterpret_cast<LPARAM>(name));
  const char* refusal = nullptr;
  switch (m_kind.save(Sys(), name, m_text)) {
    case named::Saved::kSaved: EndDialog(IDOK); return;
    case named::Saved::kBadName: refusal = m_kind.badName; break;
    case named::Saved::kBadText: refusal = m_kind.badText; break;
    case named::Saved::kTooMany: refusal = m_kind.tooMany; break;
    case named::Saved::kRefused: refusal = m_kind.refused; break;
  }
  MessageBox(refusal);
  edit.SetFocus();
  edit.SendMessage(EM_SETSEL, 0, -1);
}
