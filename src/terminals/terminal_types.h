// The terminal types: which windows the search takes for terminals. A type
// has a label, the frame classes it finds, and the view classes inside those
// frames; with no view classes, the frame itself is the window that receives.
// The built-in types come first (0 "CRT", 1 "PuTTY", 2 "콘솔"), then the
// user's own from the registry, sorted by label. Read once when the dialog is
// made; the search, "&Close", the hidden list and the menu's submenu read it.
#pragma once

#include <cstddef>

#include "framework.h"

class TerminalType {
public:
  // The longest label kept, in bytes of the code page, and the most classes
  // of each kind.
  static constexpr std::size_t kLabelSize = 64;
  static constexpr int kMostClasses = 8;
  // The longest class name the window system allows, and its zero.
  static constexpr std::size_t kClassSize = 256;

  // The design's terminal, and the built-in ones after it.
  static TerminalType Crt();
  static TerminalType Putty();
  static TerminalType Console();

  // A type of the user's, from its label and its data: frame classes
  // separated by ",", then optionally ";" and the view classes the same way,
  // spaces around each name dropped. False when the data names no frame
  // class, a name is empty or longer than the window system allows, or there
  // are more names than kept.
  bool Parse(const char* label, const char* data);

  const char* Label() const { return m_label; }
  int ViewCount() const { return m_views; }
  LPCSTR Frame(int i) const { return m_classes[i]; }
  LPCSTR View(int i) const { return m_classes[kMostClasses + i]; }
  // Whether a window of that class is one of the type's frames.
  bool IsFrameClass(LPCSTR name) const;

private:
  bool AddClass(bool view, const char* from, const char* to);
  void SetLabel(const char* label);

  char m_label[kLabelSize] = {};
  int m_frames = 0;
  int m_views = 0;
  char m_classes[2 * kMostClasses][kClassSize] = {};
};

class TerminalTypes {
public:
  // The most types of the user's that are read.
  static constexpr int kMostOwnTypes = 20;
  static constexpr int kBuiltIn = 3;

  explicit TerminalTypes(WinSys& sys);

  int Count() const { return static_cast<int>(m_types.GetSize()); }
  // The type at `index`; null for an index that names none.
  const TerminalType* At(int index) const {
    return index >= 0 && index < Count() ? m_types.GetData() + index : nullptr;
  }

private:
  void LoadOwn(WinSys& sys);

  CArray<TerminalType> m_types;
};
