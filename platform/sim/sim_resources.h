// The program's resources as the simulated desktop holds them: the entries of
// a compiled .res file, and dialog templates read field by field.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sim_win.h"

// A resource name, type, menu or class: absent, a number, or a UTF-16 name.
struct SimNameOrId {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::u16string name;

  bool IsAbsent() const { return !isOrdinal && name.empty(); }
  static SimNameOrId Ordinal(WORD id) {
    SimNameOrId n;
    n.isOrdinal = true;
    n.ordinal = id;
    return n;
  }
};

// One entry of a .res file.
struct SimResource {
  SimNameOrId type;
  SimNameOrId name;
  WORD language = 0;
  WORD memoryFlags = 0;
  DWORD dataVersion = 0;
  DWORD version = 0;
  DWORD characteristics = 0;
  std::vector<BYTE> data;
};

// Reads the entries of a .res file (resource headers each followed by their
// data, every header and data 4-byte aligned); the empty entry a .res file
// starts with is left out. Nothing on malformed or truncated input.
std::optional<std::vector<SimResource>> SimParseResFile(const BYTE* data, std::size_t size);

struct SimDialogItem {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  SimNameOrId windowClass;  // ordinals 0x80.. for the built-in classes
  SimNameOrId text;         // an ordinal names a resource (an icon of a static)
  std::vector<BYTE> creationData;

  // "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox", or the
  // class's own name as the template spells it.
  std::string ClassName() const;
};

struct SimDialogTemplate {
  bool extended = false;  // DLGTEMPLATEEX rather than DLGTEMPLATE
  WORD version = 0;       // dlgVer of an extended template
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  SimNameOrId menu;
  SimNameOrId windowClass;
  std::u16string title;
  // Present when the style holds DS_SETFONT.
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::u16string typeface;
  std::vector<SimDialogItem> items;
};

// Reads a dialog template of either form. Nothing on malformed or truncated
// input; nothing is read past `size`.
std::optional<SimDialogTemplate> SimParseDialogTemplate(const BYTE* data, std::size_t size);
