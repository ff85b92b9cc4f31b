// The module and its resources, drawing, the clipboard and memory, the
// registry and the shell.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "sim_impl.h"
#include "sim_text.h"

namespace {

// Turns a handle into the plain integer under which the maps of DCs, fonts, local blocks and
// registry handles keep their entries.
std::uintptr_t Key(const void* h) { return reinterpret_cast<std::uintptr_t>(h); }

// The handles here are made-up numbers, not addresses of objects. A resource handle is its base
// plus an index, so it can be turned back into the index by subtraction, and even index 0 gives a
// handle that is not null.
constexpr std::uintptr_t kInstance = 0x00400000;
constexpr std::uintptr_t kResourceHandles = 0x00E00000;
constexpr std::uintptr_t kClipboardHandles = 0x000C0000;

// A name is matched in the three forms Win32 allows: an integer passed as a pointer, a string such
// as "#101" that means ordinal 101, and a plain string compared without regard to case.
// IS_INTRESOURCE has to be tested first, since reading name[0] of an integer passed as a pointer
// would read from an invalid address.
bool NameMatches(const SimNameOrId& entry, LPCSTR name) {
  if (IS_INTRESOURCE(name)) {
    return entry.isOrdinal && entry.ordinal == static_cast<WORD>(Key(name));
  }
  if (name[0] == '#') {
    return entry.isOrdinal && entry.ordinal == static_cast<WORD>(std::atoi(name + 1));
  }
  return !entry.isOrdinal && SimUpper(SimUtf8FromUtf16(entry.name)) == SimUpper(name);
}

}  // namespace

// ---------------------------------------------------------------------------
// The module and its resources

HINSTANCE SimDesktop::Instance() const { return reinterpret_cast<HINSTANCE>(kInstance); }

// The id sits in the low 16 bits, so id 5 gives 0x00C00005. LoadIconA returns the same value,
// which lets a caller compare an icon it was given with the one it expects.
HICON SimDesktop::IconFor(WORD id) { return reinterpret_cast<HICON>(0x00C00000u | id); }

void SimDesktop::SetModuleFileName(const std::string& path) { m->moduleFileName = path; }

// The file is read in binary mode because text mode could change bytes on Windows and spoil the
// offsets that the parser depends on.
bool SimDesktop::LoadResFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<BYTE> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadResData(data);
}

// Nothing is added unless the whole input parses. Entries are appended to those already loaded, so
// several files can be combined, and the indexes behind resource handles already given out keep
// pointing at the same entries. When two entries share a type and name, the lookups find the one
// loaded first.
bool SimDesktop::LoadResData(const std::vector<BYTE>& data) {
  std::optional<std::vector<SimResource>> entries = SimParseResFile(data.data(), data.size());
  if (!entries) return false;
  for (SimResource& e : *entries) {
    // An empty resource still gets an address to lock.
    if (e.data.empty()) e.data.reserve(1);
    m->resources.push_back(std::move(e));
  }
  return true;
}

const std::vector<SimResource>& SimDesktop::Resources() const { return m->resources; }

// Searches the loaded resources directly and leaves the last error alone. The first dialog with
// this id decides the result, even if its template does not parse.
std::optional<SimDialogTemplate> SimDesktop::DialogTemplate(WORD id) const {
  for (const SimResource& r : m->resources)
    if (NameMatches(r.type, RT_DIALOG) && NameMatches(r.name, MAKEINTRESOURCEA(id)))
      return SimParseDialogTemplate(r.data.data(), r.data.size());
  return std::nullopt;
}

// Null means the module itself. Otherwise only the part of the module's path after the last slash
// or backslash is compared, without regard to case: for "C:\app\main.exe" the name "MAIN.EXE"
// matches.
HMODULE SimDesktop::GetModuleHandleA(LPCSTR name) {
  if (name == nullptr) return Instance();
  const std::string& path = m->moduleFileName;
  std::size_t slash = path.find_last_of("\\/");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  if (SimUpper(file) == SimUpper(name)) return Instance();
  m->Fail(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

DWORD SimDesktop::GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  if (module != nullptr && module != Instance()) {
    m->Fail(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  const std::string& path = m->moduleFileName;
  if (size == 0 || buffer == nullptr) {
    m->Fail(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // The comparison is strict because the terminating zero needs room too. A path of 10 characters
  // fits a buffer of 11 and returns 10; with a buffer of 10 it is cut to 9 characters and a zero,
  // and 10 is returned. A result equal to the buffer's size therefore means the path was cut.
  if (path.size() < size) {
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
  }
  // Too small: cut, terminated, the buffer's size returned (as since Vista).
  std::memcpy(buffer, path.data(), size - 1);
  buffer[size - 1] = 0;
  m->Fail(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

HICON SimDesktop::LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr) return nullptr;
  if (instance == nullptr) {
    // The system's own icons (IDI_APPLICATION and its kin).
    WORD id = static_cast<WORD>(Key(name));
    // The id was taken from the pointer's low 16 bits, which mean something only when the name is
    // an integer, hence the IS_INTRESOURCE test beside the range.
    if (IS_INTRESOURCE(name) && id >= 32512 && id <= 32518)
      return reinterpret_cast<HICON>(0x00B00000u | id);
    m->Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // FindResourceA has already set the last error when it finds nothing, so no other error is set
  // here.
  if (FindResourceA(instance, name, RT_GROUP_ICON) == nullptr) return nullptr;
  // An icon named by a string has no number to put in the handle, so all such icons share the
  // handle for 0xFFFF. Only icons loaded by integer id can be told apart by their handles.
  return IconFor(IS_INTRESOURCE(name) ? static_cast<WORD>(Key(name)) : 0xFFFF);
}

HRSRC SimDesktop::FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  if ((module != nullptr && module != Instance()) || name == nullptr || type == nullptr) {
    m->Fail(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  // Remembers whether the type was seen at all, which decides between the two errors at the end: a
  // missing name under a known type, or a type that no resource has.
  bool typeFound = false;
  for (std::size_t i = 0; i < m->resources.size(); ++i) {
    const SimResource& r = m->resources[i];
    if (!NameMatches(r.type, type)) continue;
    typeFound = true;
    if (NameMatches(r.name, name)) return reinterpret_cast<HRSRC>(kResourceHandles + i);
  }
  m->Fail(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

namespace {
// The inverse of the handle made by FindResourceA. The lower bound is tested before the
// subtraction, because the values are unsigned and a smaller handle would wrap round to a huge
// index.
const SimResource* ResourceOf(const std::vector<SimResource>& all, HRSRC handle) {
  std::uintptr_t v = Key(handle);
  if (v < kResourceHandles || v - kResourceHandles >= all.size()) return nullptr;
  return &all[v - kResourceHandles];
}
}  // namespace

HGLOBAL SimDesktop::LoadResource(HMODULE, HRSRC resource) {
  const SimResource* r = ResourceOf(m->resources, resource);
  if (r == nullptr) {
    m->Fail(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The handle is the address of the stored bytes themselves, which is why LockResource can hand
  // its argument straight back. Nothing is copied, so a caller that wrote through the pointer
  // would change the loaded resource.
  return const_cast<BYTE*>(r->data.data());
}

LPVOID SimDesktop::LockResource(HGLOBAL data) { return data; }

DWORD SimDesktop::SizeofResource(HMODULE, HRSRC resource) {
  const SimResource* r = ResourceOf(m->resources, resource);
  if (r == nullptr) {
    m->Fail(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(r->data.size());
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

// A released DC keeps its entry with a flag set, so using it after release is treated like using
// an unknown handle. The drawing calls all go through here before they touch a DC's state.
SimDC* LiveDC(SimDesktop::Impl& s, HDC dc) {
  auto it = s.dcs.find(Key(dc));
  return it == s.dcs.end() || it->second.released ? nullptr : &it->second;
}

// The font as GetObjectA gives it; the stock font's height follows the
// system's DPI.
LOGFONTA FontOf(const SimDesktop::Impl& s, HFONT font) {
  // A deleted font is still found here, because DeleteObject only marks the entry. A DC that has
  // the font selected thus goes on reporting its height. Null, the stock font and unknown handles
  // all get the stock description.
  if (font != nullptr && font != SimDesktop::StockFont()) {
    auto it = s.fonts.find(Key(font));
    if (it != s.fonts.end()) return it->second.logFont;
  }
  LOGFONTA lf = {};
  // Adding 48, half of 96, rounds to the nearest pixel instead of cutting: at 96 DPI the height is
  // 16, at 100 DPI it is (1600 + 48) / 96 = 17, at 144 DPI it is 24.
  lf.lfHeight = static_cast<LONG>((16 * s.systemDpi + 48) / 96);
  lf.lfWeight = 700;
  std::strcpy(lf.lfFaceName, "System");
  return lf;
}

bool IsFont(const SimDesktop::Impl& s, HGDIOBJ object) {
  if (object == SimDesktop::StockFont()) return true;
  auto it = s.fonts.find(reinterpret_cast<std::uintptr_t>(object));
  return it != s.fonts.end() && !it->second.deleted;
}

// Stamps the drawing with the DC's state at this moment, so a later change of colour, mode or font
// does not alter records already made. Callers fill in only what belongs to their own call. A DC
// without a window records to the screen's list; if the window can't be found, the record is
// dropped.
void Record(SimDesktop::Impl& s, HDC dc, const SimDC& state, SimDraw draw) {
  draw.dc = dc;
  draw.fontHeight = FontOf(s, state.font).lfHeight;
  draw.painting = state.painting;
  draw.textColor = state.textColor;
  draw.bkMode = state.bkMode;
  draw.clip = state.clip;
  if (state.hwnd == nullptr) {
    s.screenDrawings.push_back(std::move(draw));
  } else if (SimWindow* w = s.FindAny(state.hwnd)) {
    w->drawings.push_back(std::move(draw));
  }
}

}  // namespace

HDC SimDesktop::BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  if (m->Find(hwnd) == nullptr || paint == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Handle values rise by 0x10 and are not reused here, so a stale handle can't come to mean a
  // newer DC.
  HDC dc = reinterpret_cast<HDC>(m->nextDC);
  m->nextDC += 0x10;
  SimDC state;
  state.hwnd = hwnd;
  state.painting = true;
  m->dcs[Key(dc)] = state;
  *paint = PAINTSTRUCT();
  paint->hdc = dc;
  // Painting validates what was marked; a WM_PAINT sent outright paints it all.
  SimWindow& w = *m->Find(hwnd);
  // The marked rectangle and the erase flag are copied out before they are cleared below; the
  // other way round, the caller would get nothing to paint. When nothing is marked, fErase keeps
  // the FALSE it got from the fresh PAINTSTRUCT.
  if (w.invalid) {
    paint->rcPaint = w.update;
    paint->fErase = w.erase ? TRUE : FALSE;
  } else {
    GetClientRect(hwnd, &paint->rcPaint);
  }
  w.invalid = false;
  w.erase = false;
  // The DC was stored before its paint rectangle was known, so the clip is filled in now. Record
  // copies it into each drawing made through this DC.
  m->dcs[Key(dc)].clip = paint->rcPaint;
  return dc;
}

BOOL SimDesktop::EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return TRUE;
  SimDC* state = LiveDC(*m, paint->hdc);
  // Only a DC that came from BeginPaint for this same window is released. Any other leaves the DC
  // counted in OutstandingDCs, although the call still returns TRUE.
  if (state != nullptr && state->painting && state->hwnd == hwnd) state->released = true;
  return TRUE;
}

BOOL SimDesktop::InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr || !m->Ours(*w)) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  RECT marked;
  if (rect != nullptr)
    marked = *rect;
  else
    GetClientRect(hwnd, &marked);
  // The update area is one rectangle, not a true region. A first mark replaces the old contents,
  // which mean nothing while the window is valid; later marks grow it to the bounding box. Marking
  // (0,0,10,10) and then (20,5,30,15) leaves (0,0,30,15), including the gap between them.
  if (!w->invalid) {
    w->update = marked;
  } else {
    w->update.left = std::min(w->update.left, marked.left);
    w->update.top = std::min(w->update.top, marked.top);
    w->update.right = std::max(w->update.right, marked.right);
    w->update.bottom = std::max(w->update.bottom, marked.bottom);
  }
  w->invalid = true;
  // Once asked for, erasing stays asked for until BeginPaint clears it; a later call with erase
  // FALSE doesn't take it back.
  w->erase = w->erase || erase != FALSE;
  return TRUE;
}

std::optional<RECT> SimDesktop::UpdateRegion(HWND hwnd) const {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr || !w->invalid) return std::nullopt;
  return w->update;
}

bool SimDesktop::UpdateErases(HWND hwnd) const {
  SimWindow* w = m->Find(hwnd);
  return w != nullptr && w->invalid && w->erase;
}

HDC SimDesktop::GetDC(HWND hwnd) {
  if (hwnd != nullptr && m->Find(hwnd) == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HDC dc = reinterpret_cast<HDC>(m->nextDC);
  m->nextDC += 0x10;
  SimDC state;
  state.hwnd = hwnd;
  // For a window the clip is its whole client area, whatever is marked for painting. A screen DC
  // keeps the default clip of SimDC.
  if (hwnd != nullptr) GetClientRect(hwnd, &state.clip);
  m->dcs[Key(dc)] = state;
  return dc;
}

int SimDesktop::ReleaseDC(HWND hwnd, HDC dc) {
  SimDC* state = LiveDC(*m, dc);
  // A DC from BeginPaint can't be released here, only by EndPaint, and the window must be the one
  // the DC was got for. A second release returns 0, since LiveDC no longer finds the DC.
  if (state == nullptr || state->painting || state->hwnd != hwnd) return 0;
  state->released = true;
  return 1;
}

int SimDesktop::SetBkMode(HDC dc, int mode) {
  SimDC* state = LiveDC(*m, dc);
  if (state == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int previous = state->bkMode;
  // The state is changed before Record is called, so the record of this call already carries the
  // new mode. SetTextColor keeps the same order.
  state->bkMode = mode;
  SimDraw d;
  d.kind = SimDraw::kSetBkMode;
  d.mode = mode;
  Record(*m, dc, *state, d);
  return previous;
}

COLORREF SimDesktop::SetTextColor(HDC dc, COLORREF color) {
  SimDC* state = LiveDC(*m, dc);
  if (state == nullptr) return CLR_INVALID;
  COLORREF previous = state->textColor;
  state->textColor = color;
  SimDraw d;
  d.kind = SimDraw::kSetTextColor;
  d.color = color;
  Record(*m, dc, *state, d);
  return previous;
}

int SimDesktop::DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
  SimDC* state = LiveDC(*m, dc);
  if (state == nullptr || text == nullptr || rect == nullptr) return 0;
  SimDraw d;
  d.kind = SimDraw::kDrawText;
  // A negative length means the text ends at its first zero. Otherwise exactly that many bytes are
  // copied, zeros included, so the caller must supply at least that many.
  d.text.assign(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
  d.rect = *rect;
  d.format = format;
  Record(*m, dc, *state, d);
  return 16;  // one line of a 16-pixel font
}

BOOL SimDesktop::DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  SimDC* state = LiveDC(*m, dc);
  if (state == nullptr || rect == nullptr) return FALSE;
  SimDraw d;
  d.kind = SimDraw::kDrawEdge;
  d.rect = *rect;
  d.edge = edge;
  d.flags = flags;
  Record(*m, dc, *state, d);
  return TRUE;
}

BOOL SimDesktop::DrawIcon(HDC dc, int x, int y, HICON icon) {
  return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

// A size of 0 draws at the system's icon size.
BOOL SimDesktop::DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT) {
  SimDC* state = LiveDC(*m, dc);
  if (state == nullptr) return FALSE;
  if (icon == nullptr) {
    m->Fail(ERROR_INVALID_CURSOR_HANDLE);
    return FALSE;
  }
  SimDraw d;
  d.kind = SimDraw::kDrawIcon;
  d.x = x;
  d.y = y;
  // The system size comes from the metrics table, where an index without an entry reads as 0.
  // Width and height are replaced separately, so a caller may give one and leave the other to the
  // system.
  d.cx = cx != 0 ? cx : GetSystemMetrics(SM_CXICON);
  d.cy = cy != 0 ? cy : GetSystemMetrics(SM_CYICON);
  d.icon = icon;
  Record(*m, dc, *state, d);
  return TRUE;
}

int SimDesktop::FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  SimDC* state = LiveDC(*m, dc);
  if (state == nullptr || rect == nullptr || brush == nullptr) return 0;
  SimDraw d;
  d.kind = SimDraw::kFillRect;
  d.rect = *rect;
  d.brush = brush;
  Record(*m, dc, *state, d);
  return 1;
}

HBRUSH SimDesktop::SysColorBrush(int index) {
  // Only the low 8 bits of the index are kept. The same index gives the same handle, so a recorded
  // FillRect can be compared with SysColorBrush.
  return reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(0x00B00000u | (index & 0xFF)));
}

HBRUSH SimDesktop::GetSysColorBrush(int index) { return SysColorBrush(index); }

int SimDesktop::GetSystemMetrics(int index) {
  auto it = m->metrics.find(index);
  return it != m->metrics.end() ? it->second : 0;
}

void SimDesktop::SetSystemMetric(int index, int value) { m->metrics[index] = value; }

// ---------------------------------------------------------------------------
// Display scale: device capabilities and fonts

void SimDesktop::SetSystemDpi(UINT dpi) { m->systemDpi = dpi; }

void SimDesktop::SetDpiForWindowMissing(bool missing) { m->noDpiForWindow = missing; }

HFONT SimDesktop::StockFont() { return reinterpret_cast<HFONT>(std::uintptr_t{0x00F00000}); }

int SimDesktop::GetDeviceCaps(HDC dc, int index) {
  if (LiveDC(*m, dc) == nullptr) return 0;
  // Only the two DPI queries have an answer, and both give the system DPI; other capabilities read
  // as 0, the same as a dead DC.
  return index == LOGPIXELSX || index == LOGPIXELSY ? static_cast<int>(m->systemDpi) : 0;
}

HGDIOBJ SimDesktop::GetCurrentObject(HDC dc, UINT type) {
  SimDC* state = LiveDC(*m, dc);
  if (state == nullptr || type != OBJ_FONT) return nullptr;
  return state->font != nullptr ? state->font : StockFont();
}

int SimDesktop::GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
  if (!IsFont(*m, object)) return 0;
  // A null buffer asks how much room is needed. A buffer that is too small gets nothing at all,
  // while a larger one is filled only up to the size of LOGFONTA.
  if (buffer == nullptr) return sizeof(LOGFONTA);
  if (size < static_cast<int>(sizeof(LOGFONTA))) return 0;
  LOGFONTA lf = FontOf(*m, static_cast<HFONT>(object));
  std::memcpy(buffer, &lf, sizeof lf);
  return sizeof lf;
}

HFONT SimDesktop::CreateFontIndirectA(const LOGFONTA* font) {
  if (font == nullptr) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::uintptr_t h = m->nextFont;
  m->nextFont += 0x10;
  m->fonts[h].logFont = *font;
  return reinterpret_cast<HFONT>(h);
}

HGDIOBJ SimDesktop::SelectObject(HDC dc, HGDIOBJ object) {
  SimDC* state = LiveDC(*m, dc);
  if (state == nullptr || !IsFont(*m, object)) return nullptr;
  // A DC starts with no font recorded, which stands for the stock font. Returning the stock handle
  // instead of null lets callers restore the old font by selecting it again, and keeps null for
  // failure.
  HGDIOBJ previous = state->font != nullptr ? state->font : StockFont();
  state->font = static_cast<HFONT>(object);
  return previous;
}

BOOL SimDesktop::DeleteObject(HGDIOBJ object) {
  auto it = m->fonts.find(reinterpret_cast<std::uintptr_t>(object));
  if (it == m->fonts.end() || it->second.deleted) return FALSE;
  // The entry is marked, not erased, so that FontOf can still describe the font for a DC that has
  // it selected. A second delete of the same font returns FALSE, and LiveFonts stops counting it
  // at once.
  it->second.deleted = true;
  return TRUE;
}

std::size_t SimDesktop::LiveFonts() const {
  return static_cast<std::size_t>(std::count_if(
      m->fonts.begin(), m->fonts.end(), [](const auto& entry) { return !entry.second.deleted; }));
}

std::vector<SimDraw> SimDesktop::Drawings(HWND hwnd) const {
  if (hwnd == nullptr) return m->screenDrawings;
  SimWindow* w = m->FindAny(hwnd);
  return w != nullptr ? w->drawings : std::vector<SimDraw>();
}

void SimDesktop::ClearDrawings() {
  m->screenDrawings.clear();
  for (auto& entry : m->windows) entry.second->drawings.clear();
}

std::size_t SimDesktop::OutstandingDCs() const {
  return static_cast<std::size_t>(std::count_if(
      m->dcs.begin(), m->dcs.end(), [](const auto& entry) { return !entry.second.released; }));
}

// ---------------------------------------------------------------------------
// Clipboard and memory

namespace {
// Exactly the block's size, so that reading past its end is caught; one byte
// after the start of its memory when it is to start at an odd address.
std::unique_ptr<SimBlock> Block(const std::string& bytes, bool odd) {
  // The size kept in the block leaves out the extra leading byte, so GlobalSize and the loops over
  // the text see the same length whether or not the block is misaligned.
  auto b = std::make_unique<SimBlock>();
  b->offset = odd ? 1 : 0;
  b->bytes.reset(new BYTE[bytes.size() + b->offset]);
  std::memcpy(b->Data(), bytes.data(), bytes.size());
  b->size = bytes.size();
  return b;
}

// Replaces the whole clipboard: any promise, owner, locale and never-rendered setting are dropped,
// so a caller that wants one of them must set it after this call. Raising the generation makes
// handles from the former contents stop matching. Format 0 leaves both text blocks null, which is
// how the clipboard is emptied.
void PutOnClipboard(SimDesktop::Impl& s, UINT format, const std::string& block) {
  s.clipboardPromisedBy = nullptr;
  s.clipboardOwner = nullptr;
  s.clipboardNeverRendered = false;
  s.clipboardFormat = format;
  s.clipboard = format == CF_TEXT ? Block(block, s.clipboardOddBlocks) : nullptr;
  s.clipboardUnicode = format == CF_UNICODETEXT ? Block(block, s.clipboardOddBlocks) : nullptr;
  s.clipboardLocale = 0;
  s.clipboardLocaleBlock = nullptr;
  ++s.clipboardGeneration;
}

// Writes each unit low byte first, as Windows lays out UTF-16 in memory: U+AC00 becomes the bytes
// 00 AC. No terminator is added, so callers append a zero unit when they want one.
std::string Utf16Block(const std::u16string& text) {
  std::string block;
  for (char16_t unit : text) {
    block += static_cast<char>(unit & 0xFF);
    block += static_cast<char>(unit >> 8);
  }
  return block;
}

// The code page in which the system converts between the two text formats:
// that of the copy's locale.
UINT ConversionCodePage(const SimDesktop::Impl& s) {
  return s.clipboardLocale == 0x0409 ? 1252 : 949;
}

// The other text format, made from the one on the clipboard up to its first
// zero and within its block, as the system makes it when it is first asked.
void MakeOtherText(SimDesktop::Impl& s) {
  bool cp1252 = ConversionCodePage(s) == 1252;
  // Does nothing when the other format is already there, so a second block that was put by hand is
  // kept, and a block once made stays at the same address for later calls.
  if (s.clipboardFormat == CF_TEXT && s.clipboardUnicode == nullptr) {
    const SimBlock& b = *s.clipboard;
    std::string bytes;
    for (std::size_t i = 0; i < b.size && b.Data()[i] != 0; ++i)
      bytes += static_cast<char>(b.Data()[i]);
    std::u16string text;
    if (cp1252) text = SimUtf16FromCp1252(bytes);
    for (std::size_t i = 0; !cp1252 && i < bytes.size();) {
      // Characters are converted one at a time so that a bad one costs a single "?" and not the
      // whole text. A lead byte takes the next byte with it: 41 B0 A1 is read as one byte, then
      // two. A lead byte at the very end has no partner and is tried alone.
      std::size_t n = SimIsLeadByte949(static_cast<BYTE>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
      std::u16string one;
      text += SimUtf16FromCp949(bytes.substr(i, n), one) ? one : u"?";
      i += n;
    }
    s.clipboardUnicode = Block(Utf16Block(text + u'\0'), s.clipboardOddBlocks);
  } else if (s.clipboardFormat == CF_UNICODETEXT && s.clipboard == nullptr) {
    const SimBlock& b = *s.clipboardUnicode;
    std::u16string text;
    // Stops when fewer than two bytes are left, so a block without a terminator, or with an odd
    // byte at its end, is not read past its size.
    for (std::size_t i = 0; i + 1 < b.size; i += 2) {
      char16_t unit = static_cast<char16_t>(b.Data()[i] | b.Data()[i + 1] << 8);
      if (unit == 0) break;
      text += unit;
    }
    std::string bytes = cp1252 ? SimCp1252FromUtf16(text) : SimCp949FromUtf16(text);
    s.clipboard = Block(bytes + '\0', s.clipboardOddBlocks);
  }
}

HANDLE ClipboardHandle(const SimDesktop::Impl& s, UINT format) {
  // The format numbers used here are 1, 13 and 16, all below 0x20, so handles of different formats
  // or generations do not collide. In generation 3, CF_UNICODETEXT gives 0xC0000 + 0x60 + 13 =
  // 0xC006D.
  return reinterpret_cast<HANDLE>(kClipboardHandles + 0x20 * s.clipboardGeneration + format);
}

// Finds the block behind a handle by rebuilding the current handle of each format that has a
// block. A handle from before the clipboard was last replaced matches none of them and gives null.
SimBlock* ClipboardBlock(SimDesktop::Impl& s, HGLOBAL mem) {
  if (s.clipboard != nullptr && mem == ClipboardHandle(s, CF_TEXT)) return s.clipboard.get();
  if (s.clipboardUnicode != nullptr && mem == ClipboardHandle(s, CF_UNICODETEXT))
    return s.clipboardUnicode.get();
  if (s.clipboardLocaleBlock != nullptr && mem == ClipboardHandle(s, CF_LOCALE))
    return s.clipboardLocaleBlock.get();
  return nullptr;
}

// The formats in the order the system lists them: the text as it was put,
// its locale, then the text format the system makes.
std::vector<UINT> ClipboardFormats(const SimDesktop::Impl& s) {
  // The made format is listed whether or not its block exists yet; it is created when
  // GetClipboardData asks for it.
  if (s.clipboardFormat == 0) return {};
  std::vector<UINT> formats = {s.clipboardFormat};
  if (s.clipboardLocale != 0) formats.push_back(CF_LOCALE);
  formats.push_back(s.clipboardFormat == CF_TEXT ? CF_UNICODETEXT : CF_TEXT);
  return formats;
}
}  // namespace

void SimPutClipboardText(SimDesktop::Impl& s, const std::string& bytes) {
  PutOnClipboard(s, CF_TEXT, bytes + std::string(1, '\0'));
}

std::optional<std::string> SimClipboardText(SimDesktop::Impl& s) {
  if (s.clipboardFormat == 0) return std::nullopt;
  MakeOtherText(s);
  const SimBlock& b = *s.clipboard;
  std::string bytes;
  for (std::size_t i = 0; i < b.size && b.bytes[i] != 0; ++i)
    bytes += static_cast<char>(b.bytes[i]);
  return bytes;
}

std::optional<std::string> SimDesktop::ClipboardText() const { return SimClipboardText(*m); }

void SimDesktop::SetClipboardText(const std::string& bytes) {
  PutOnClipboard(*m, CF_TEXT, bytes + std::string(1, '\0'));
}

// The block is put exactly as given, with no zero added, so text without a terminator can be tried
// out. SetClipboardUnicodeBlock does the same for raw UTF-16 bytes.
void SimDesktop::SetClipboardBlock(const std::string& block) { PutOnClipboard(*m, CF_TEXT, block); }

void SimDesktop::SetClipboardUnicodeText(const std::u16string& text) {
  PutOnClipboard(*m, CF_UNICODETEXT, Utf16Block(text + u'\0'));
}

void SimDesktop::SetClipboardUnicodeBlock(const std::string& block) {
  PutOnClipboard(*m, CF_UNICODETEXT, block);
}

void SimDesktop::SetClipboardTextAndUnicode(const std::string& bytes, const std::u16string& text) {
  PutOnClipboard(*m, CF_TEXT, bytes + std::string(1, '\0'));
  // PutOnClipboard clears the Unicode block, so it is set afterwards. With both blocks present
  // MakeOtherText converts nothing, and the two texts may differ.
  m->clipboardUnicode = Block(Utf16Block(text + u'\0'), m->clipboardOddBlocks);
}

void SimDesktop::SetClipboardLocale(LCID locale) {
  // Call this after putting the text, since putting text resets the locale, and before the other
  // format is first read, since the locale chooses the code page for that conversion. On an empty
  // clipboard the locale stays 0.
  m->clipboardLocale = m->clipboardFormat != 0 ? locale : 0;
  m->clipboardLocaleBlock = nullptr;
  if (m->clipboardLocale == 0) return;
  std::string block;
  // Stores the locale as four bytes, lowest first: 0x0412 becomes 12 04 00 00.
  for (int shift = 0; shift < 32; shift += 8) block += static_cast<char>(locale >> shift);
  m->clipboardLocaleBlock = Block(block, m->clipboardOddBlocks);
}

// Takes effect only for blocks made from now on; those already on the clipboard stay where they
// are.
void SimDesktop::MisalignClipboardBlocks(bool odd) { m->clipboardOddBlocks = odd; }

void SimDesktop::ClearClipboard() { PutOnClipboard(*m, 0, std::string()); }

void SimDesktop::PromiseClipboardUnicodeText(HWND owner, const std::u16string& text) {
  PutOnClipboard(*m, CF_UNICODETEXT, std::string());
  // A null Unicode block together with a promising window marks text that is announced but not
  // delivered. The format is already listed, and GetClipboardData makes the block from the kept
  // text when it is first asked for.
  m->clipboardUnicode = nullptr;
  m->clipboardPromisedBy = owner;
  m->clipboardOwner = owner;
  m->clipboardPromised = text;
}

// Set this after the promise, because putting anything on the clipboard turns it off again.
void SimDesktop::NeverRenderClipboard(bool never) { m->clipboardNeverRendered = never; }

void SimDesktop::HoldClipboard(bool held) { m->clipboardHeld = held; }

bool SimDesktop::ClipboardOpen() const { return m->clipboardOpenBy != 0; }

void SimDesktop::FailGlobalLock(bool fail) { m->failGlobalLock = fail; }

int SimDesktop::GlobalLocks() const {
  return (m->clipboard != nullptr ? m->clipboard->locks : 0) +
         (m->clipboardUnicode != nullptr ? m->clipboardUnicode->locks : 0) +
         (m->clipboardLocaleBlock != nullptr ? m->clipboardLocaleBlock->locks : 0);
}

void SimDesktop::FailLocalAlloc(bool fail) { m->failLocalAlloc = fail; }

std::size_t SimDesktop::LocalBlocks() const { return m->localBlocks.size(); }

BOOL SimDesktop::OpenClipboard(HWND owner) {
  DWORD error = 0;
  if (owner != nullptr && m->Find(owner) == nullptr)
    error = ERROR_INVALID_WINDOW_HANDLE;
  else if (m->clipboardHeld || (m->clipboardOpenBy != 0 && m->clipboardOpenBy != m->Caller()))
    error = ERROR_ACCESS_DENIED;
  // The attempt is logged with its error before the failure returns, so refused opens show up in
  // the event log too.
  m->Log(SimEvent::OpenClipboard(owner, error));
  if (error != 0) {
    m->Fail(error);
    return FALSE;
  }
  m->clipboardOpenBy = m->Caller();
  return TRUE;
}

HWND SimDesktop::GetClipboardOwner() {
  return m->Find(m->clipboardOwner) ? m->clipboardOwner : nullptr;
}

HANDLE SimDesktop::GetClipboardData(UINT format) {
  if (m->clipboardOpenBy != m->Caller()) {
    m->Fail(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  std::vector<UINT> formats = ClipboardFormats(*m);
  // An unlisted format returns null without touching the last error.
  if (std::find(formats.begin(), formats.end(), format) == formats.end()) return nullptr;
  if (HWND owner = m->clipboardPromisedBy; owner != nullptr && format != CF_LOCALE) {
    m->WaitForThreadOf(owner, m->clipboardNeverRendered);  // WM_RENDERFORMAT
    SimWindow* w = m->Find(owner);
    // The owner is looked up again after the wait, as its window may be gone by then. The promise
    // can no longer be kept in that case, so the clipboard is emptied.
    if (w == nullptr) {
      PutOnClipboard(*m, 0, std::string());
      return nullptr;
    }
    // Our thread's call, which never returns.
    if (m->Thread(w->thread).stalled || m->clipboardNeverRendered) return nullptr;
    // Delivers the text only if the promise is still this owner's. Putting new contents clears the
    // promise, so they are not overwritten with the older text.
    if (m->clipboardPromisedBy == owner) {
      m->clipboardUnicode = Block(Utf16Block(m->clipboardPromised + u'\0'), m->clipboardOddBlocks);
      m->clipboardPromisedBy = nullptr;
    }
  }
  MakeOtherText(*m);
  return ClipboardHandle(*m, format);
}

UINT SimDesktop::EnumClipboardFormats(UINT format) {
  if (m->clipboardOpenBy != m->Caller()) {
    m->Fail(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  // A result of 0 means both the end of the list and a failure. Clearing the last error first lets
  // the caller tell them apart: after a normal end it is still 0.
  m->lastError = 0;
  std::vector<UINT> formats = ClipboardFormats(*m);
  if (format == 0) return formats.empty() ? 0 : formats.front();
  auto at = std::find(formats.begin(), formats.end(), format);
  return at != formats.end() && at + 1 != formats.end() ? *(at + 1) : 0;
}

BOOL SimDesktop::CloseClipboard() {
  DWORD error = m->clipboardOpenBy == m->Caller() ? 0 : ERROR_CLIPBOARD_NOT_OPEN;
  m->Log(SimEvent::CloseClipboard(error));
  if (error != 0) {
    m->Fail(error);
    return FALSE;
  }
  m->clipboardOpenBy = 0;
  return TRUE;
}

LPVOID SimDesktop::GlobalLock(HGLOBAL mem) {
  // The forced failure applies to clipboard blocks only. Memory from LocalAlloc is its own
  // address, so its handle is returned as it is and no lock is counted.
  if (SimBlock* b = ClipboardBlock(*m, mem)) {
    if (m->failGlobalLock) {
      m->Fail(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    ++b->locks;
    return b->Data();
  }
  if (m->localBlocks.count(Key(mem))) return mem;
  m->Fail(ERROR_INVALID_HANDLE);
  return nullptr;
}

BOOL SimDesktop::GlobalUnlock(HGLOBAL mem) {
  SimBlock* b = ClipboardBlock(*m, mem);
  if (b == nullptr || b->locks == 0) {
    m->Fail(b == nullptr && !m->localBlocks.count(Key(mem)) ? ERROR_INVALID_HANDLE
                                                            : ERROR_NOT_LOCKED);
    return FALSE;
  }
  // Follows the Win32 convention, where FALSE can mean success. With two locks, the first unlock
  // returns TRUE, the second returns FALSE with error 0, and a third returns FALSE with
  // ERROR_NOT_LOCKED.
  if (--b->locks > 0) return TRUE;
  m->lastError = 0;  // NO_ERROR: the last lock is undone
  return FALSE;
}

std::size_t SimDesktop::GlobalSize(HGLOBAL mem) {
  if (SimBlock* b = ClipboardBlock(*m, mem)) return b->size;
  auto it = m->localBlocks.find(Key(mem));
  if (it != m->localBlocks.end()) return it->second.size;
  m->Fail(ERROR_INVALID_HANDLE);
  return 0;
}

HLOCAL SimDesktop::LocalAlloc(UINT flags, std::size_t bytes) {
  if (m->failLocalAlloc) {
    m->Fail(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  SimBlock b;
  b.bytes.reset(new BYTE[bytes]);
  // Not zeroed unless asked: a reader that relies on zeros sees garbage.
  std::memset(b.bytes.get(), (flags & LMEM_ZEROINIT) ? 0 : 0xCD, bytes);
  b.size = bytes;
  // The handle is the address of the memory itself and also its key in localBlocks. It is taken
  // before the block is moved into the map; the move passes on ownership and leaves the memory
  // where it is.
  HLOCAL mem = b.bytes.get();
  m->localBlocks[Key(mem)] = std::move(b);
  return mem;
}

HLOCAL SimDesktop::LocalFree(HLOCAL mem) {
  if (mem == nullptr) return nullptr;
  // Erasing the entry frees the memory, because the map owns the block. On failure the handle is
  // returned, on success null, as LocalFree does; freeing null does nothing and succeeds.
  if (m->localBlocks.erase(Key(mem)) == 0) {
    m->Fail(ERROR_INVALID_HANDLE);
    return mem;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Registry

namespace {

// "SOFTWARE\\Delcamo\\QUORLIN" below "HKEY_CURRENT_USER": upper-cased, empty
// parts dropped.
std::string JoinPath(const std::string& base, const char* subKey) {
  std::string path = base;
  if (subKey == nullptr) return path;
  std::string part;
  // The final zero is handled like a separator, so the last part is added by the same code as the
  // others. Below base, "\Foo\\bar\" becomes base\FOO\BAR, and a null or empty subkey gives base
  // itself.
  for (const char* p = subKey;; ++p) {
    if (*p == '\\' || *p == 0) {
      if (!part.empty()) path += "\\" + SimUpper(part);
      part.clear();
      if (*p == 0) break;
    } else {
      part += *p;
    }
  }
  return path;
}

const char* PredefinedRoot(HKEY root) {
  if (root == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (root == HKEY_USERS) return "HKEY_USERS";
  return nullptr;
}

// The path a root names: a predefined key or a handle we opened.
bool RootPath(const SimDesktop::Impl& s, HKEY root, std::string& path) {
  if (const char* name = PredefinedRoot(root)) {
    path = name;
    return true;
  }
  // An opened handle stands for the path it was opened with, not for a key object, so each call
  // looks the key up again by path.
  auto it = s.regHandles.find(Key(root));
  if (it == s.regHandles.end()) return false;
  path = it->second.path;
  return true;
}

bool Denied(const SimDesktop::Impl& s, const std::string& path) {
  for (const std::string& d : s.deniedKeys)
    if (path == d || path.compare(0, d.size() + 1, d + "\\") == 0) return true;
  return false;
}

// Denied, or asked for more than the key grants.
bool Refused(const SimDesktop::Impl& s, const std::string& path, REGSAM access) {
  // A limit holds for exactly this key and is not passed down to its subkeys, unlike a denial. It
  // refuses when a requested bit is missing: with KEY_QUERY_VALUE (1) granted, a request for
  // KEY_READ (0x20019) leaves 0x20018 and is refused.
  auto granted = s.grantedAccess.find(path);
  return Denied(s, path) || (granted != s.grantedAccess.end() && (access & ~granted->second) != 0);
}

bool KeyExists(const SimDesktop::Impl& s, const std::string& path) {
  // A path without a backslash is a root by itself and counts as existing even when nothing has
  // been stored under it.
  return path.find('\\') == std::string::npos || s.keys.count(path) != 0;
}

void MakeKey(SimDesktop::Impl& s, const std::string& path) {
  // Creates each ancestor before the key, so that opening a parent works after only the child was
  // made. Indexing the map adds an empty key where there is none and leaves existing keys and
  // their values alone.
  for (std::size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1))
    s.keys[path.substr(0, at)];
  s.keys[path];
}

HKEY OpenHandle(SimDesktop::Impl& s, const std::string& path, REGSAM access) {
  HKEY key = reinterpret_cast<HKEY>(s.nextRegHandle);
  s.nextRegHandle += 4;
  // The access asked for is kept with the handle and checked by the value calls. Denials and
  // limits set later therefore do not affect a handle that is already open.
  s.regHandles[Key(key)] = {path, access};
  return key;
}

bool IsTextType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// The A calls' data: a text's code page 949 bytes, as many as given (its
// zero, when given, among them), kept as UTF-16; other types as they are.
std::string RegDataFromA(DWORD type, const std::string& data) {
  return IsTextType(type) ? SimUtf16Bytes(SimUtf16FromCp949Text(data)) : data;
}

std::string RegDataToA(DWORD type, const std::string& data) {
  return IsTextType(type) ? SimCp949FromUtf16(SimUtf16FromBytes(data)) : data;
}

// The names of values are kept in UTF-8, their letters compared as Windows
// compares them, ASCII without regard to case.
std::string NameFromA(LPCSTR name) { return SimUtf8FromCp949(name != nullptr ? name : ""); }
std::string NameFromW(LPCWSTR name) {
  return SimUtf8FromUtf16(name != nullptr ? std::u16string(name) : std::u16string());
}

}  // namespace

void SimDesktop::CreateRegKey(HKEY root, const std::string& path) {
  std::string base;
  if (RootPath(*m, root, base)) MakeKey(*m, JoinPath(base, path.c_str()));
}

void SimDesktop::SetRegValue(HKEY root, const std::string& path, const std::string& name,
                             DWORD type, const std::string& data) {
  // Text data is turned from code page 949 into UTF-16 here, since that is the form in which
  // values are stored. SetRegValueW expects its data in that form already.
  SetRegValueW(root, path, SimUtf16FromCp949Text(name), type, RegDataFromA(type, data));
}

void SimDesktop::SetRegValueW(HKEY root, const std::string& path, const std::u16string& name,
                              DWORD type, const std::string& data) {
  std::string base;
  // An unknown root is ignored without any report. Access rules are not consulted on this route,
  // so a key can be filled even when it is denied to the Reg calls.
  if (!RootPath(*m, root, base)) return;
  std::string full = JoinPath(base, path.c_str());
  MakeKey(*m, full);
  m->keys[full].Set(SimUtf8FromUtf16(name), SimRegValue{type, data});
}

void SimDesktop::SetRegDword(HKEY root, const std::string& path, const std::string& name,
                             DWORD value) {
  std::string data;
  // Lowest byte first, as REG_DWORD is stored: 0x12345678 becomes 78 56 34 12. RegDataFromA leaves
  // the bytes as they are, since this is not a text type.
  for (int i = 0; i < 4; ++i) data += static_cast<char>((value >> (8 * i)) & 0xFF);
  SetRegValue(root, path, name, REG_DWORD, data);
}

void SimDesktop::DenyRegAccess(HKEY root, const std::string& path) {
  std::string base;
  if (RootPath(*m, root, base)) m->deniedKeys.push_back(JoinPath(base, path.c_str()));
}

void SimDesktop::LimitRegAccess(HKEY root, const std::string& path, REGSAM granted) {
  std::string base;
  if (RootPath(*m, root, base)) m->grantedAccess[JoinPath(base, path.c_str())] = granted;
}

bool SimDesktop::RegKeyExists(HKEY root, const std::string& path) const {
  std::string base;
  return RootPath(*m, root, base) && KeyExists(*m, JoinPath(base, path.c_str()));
}

std::optional<SimRegValue> SimDesktop::RegValue(HKEY root, const std::string& path,
                                                const std::string& name) const {
  std::optional<SimRegValue> v = RegValueW(root, path, SimUtf16FromCp949Text(name));
  if (v) v->data = RegDataToA(v->type, v->data);
  return v;
}

std::optional<SimRegValue> SimDesktop::RegValueW(HKEY root, const std::string& path,
                                                 const std::u16string& name) const {
  std::string base;
  if (!RootPath(*m, root, base)) return std::nullopt;
  auto key = m->keys.find(JoinPath(base, path.c_str()));
  if (key == m->keys.end()) return std::nullopt;
  // Values are keyed by their upper-cased name. Each entry holds the name in its original spelling
  // first and the value second.
  auto value = key->second.values.find(SimUpper(SimUtf8FromUtf16(name)));
  if (value == key->second.values.end()) return std::nullopt;
  return value->second.second;
}

std::size_t SimDesktop::OpenRegKeys() const { return m->regHandles.size(); }

LONG SimDesktop::RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD, REGSAM access, HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::string base;
  if (!RootPath(*m, root, base)) return ERROR_INVALID_HANDLE;
  std::string path = JoinPath(base, subKey);
  // Existence is checked before access, so a missing key reports ERROR_FILE_NOT_FOUND even below a
  // denied one.
  if (!KeyExists(*m, path)) return ERROR_FILE_NOT_FOUND;
  if (Refused(*m, path, access)) return ERROR_ACCESS_DENIED;
  *result = OpenHandle(*m, path, access);
  return ERROR_SUCCESS;
}

LONG SimDesktop::RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type,
                                  LPBYTE data, LPDWORD size) {
  auto handle = m->regHandles.find(Key(key));
  std::string path;
  if (!RootPath(*m, key, path)) return ERROR_INVALID_HANDLE;
  // Only opened handles carry an access mask; the predefined roots have none and pass.
  if (handle != m->regHandles.end() && !(handle->second.access & KEY_QUERY_VALUE))
    return ERROR_ACCESS_DENIED;
  if (reserved != nullptr || (data != nullptr && size == nullptr)) return ERROR_INVALID_PARAMETER;
  auto k = m->keys.find(path);
  if (k == m->keys.end()) return ERROR_FILE_NOT_FOUND;
  auto v = k->second.values.find(SimUpper(NameFromA(name)));
  if (v == k->second.values.end()) return ERROR_FILE_NOT_FOUND;
  const SimRegValue& stored = v->second.second;
  // Lengths are counted in the converted bytes, not the stored ones: "abc" with its zero is kept
  // as 8 bytes of UTF-16 and reported as 4. The buffer size has to be compared with this converted
  // form.
  SimRegValue value{stored.type, RegDataToA(stored.type, stored.data)};
  if (type != nullptr) *type = value.type;
  DWORD length = static_cast<DWORD>(value.data.size());
  // Without a buffer the call only reports the type and the size needed. With one that is too
  // small, the needed size is still written, so the caller can allocate that much and ask again.
  if (data != nullptr) {
    if (*size < length) {
      // The buffer is left holding as much as fits: its contents are undefined.
      std::memcpy(data, value.data.data(), *size);
      *size = length;
      return ERROR_MORE_DATA;
    }
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result): registry data, bytes as stored.
    std::memcpy(data, value.data.data(), length);
  }
  if (size != nullptr) *size = length;
  return ERROR_SUCCESS;
}

LONG SimDesktop::RegCreateKeyExA(HKEY root, LPCSTR subKey, DWORD reserved, LPSTR keyClass,
                                 DWORD options, REGSAM access, LPSECURITY_ATTRIBUTES security,
                                 HKEY* result, LPDWORD disposition) {
  if (result == nullptr || subKey == nullptr || reserved != 0 || keyClass != nullptr ||
      options != REG_OPTION_NON_VOLATILE || security != nullptr)
    return ERROR_INVALID_PARAMETER;
  std::string base;
  if (!RootPath(*m, root, base)) return ERROR_INVALID_HANDLE;
  std::string path = JoinPath(base, subKey);
  // Access is checked before anything is created, so a refused call leaves no key behind.
  if (Refused(*m, path, access)) return ERROR_ACCESS_DENIED;
  // Must be read before MakeKey, after which the key exists in either case and the disposition
  // would always say it was opened.
  bool existed = KeyExists(*m, path);
  MakeKey(*m, path);
  *result = OpenHandle(*m, path, access);
  if (disposition != nullptr)
    *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  return ERROR_SUCCESS;
}

namespace {

LONG SetValue(SimDesktop::Impl& s, HKEY key, const std::string& name, DWORD reserved, DWORD type,
              const BYTE* data, DWORD size, bool wide) {
  auto handle = s.regHandles.find(Key(key));
  std::string path;
  if (!RootPath(s, key, path)) return ERROR_INVALID_HANDLE;
  if (handle != s.regHandles.end() && !(handle->second.access & KEY_SET_VALUE))
    return ERROR_ACCESS_DENIED;
  if (reserved != 0 || (data == nullptr && size != 0)) return ERROR_INVALID_PARAMETER;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  MakeKey(s, path);
  // Data from the W call is stored as it comes; data from the A call is converted first. Both
  // therefore leave text in UTF-16, and either family of calls can read what the other wrote.
  s.keys[path].Set(name, SimRegValue{type, wide ? bytes : RegDataFromA(type, bytes)});
  return ERROR_SUCCESS;
}

}  // namespace

LONG SimDesktop::RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                                DWORD size) {
  return SetValue(*m, key, NameFromA(name), reserved, type, data, size, false);
}

LONG SimDesktop::RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type,
                                const BYTE* data, DWORD size) {
  return SetValue(*m, key, NameFromW(name), reserved, type, data, size, true);
}

namespace {

// The value at `index`, its name and data in the form the caller's call gives
// them: code page 949 bytes or UTF-16 units, a unit two bytes.
template <typename Char, typename ToName>
LONG EnumValue(SimDesktop::Impl& s, HKEY key, DWORD index, Char* name, LPDWORD nameChars,
               LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize, bool wide,
               ToName toName) {
  auto handle = s.regHandles.find(Key(key));
  std::string path;
  if (!RootPath(s, key, path)) return ERROR_INVALID_HANDLE;
  if (handle != s.regHandles.end() && !(handle->second.access & KEY_QUERY_VALUE))
    return ERROR_ACCESS_DENIED;
  if (reserved != nullptr || name == nullptr || nameChars == nullptr ||
      (data != nullptr && dataSize == nullptr))
    return ERROR_INVALID_PARAMETER;
  auto k = s.keys.find(path);
  // A key without an entry counts as having no values, so an enumeration of it simply ends at
  // index 0.
  if (k == s.keys.end() || index >= k->second.order.size()) return ERROR_NO_MORE_ITEMS;
  // The order list gives the upper-cased name at this index, and that name finds the value. The
  // result is used without a check, so each name in the list must have its entry in the map;
  // DeleteValue removes both for this reason.
  auto v = k->second.values.find(k->second.order[index]);
  auto n = toName(v->second.first);
  const SimRegValue& stored = v->second.second;
  std::string bytes = wide ? stored.data : RegDataToA(stored.type, stored.data);
  DWORD length = static_cast<DWORD>(bytes.size());
  // Strictly less, because the terminator needs a place: a name of 5 characters needs nameChars of
  // at least 6. Both sizes are compared before dataSize is overwritten below, as the caller's own
  // value would otherwise be lost.
  bool nameFits = n.size() < *nameChars;
  bool dataFits = data == nullptr || *dataSize >= length;
  if (type != nullptr) *type = stored.type;
  // Type and data size are reported even when the call then fails with ERROR_MORE_DATA, so the
  // caller learns how much data room to provide.
  if (dataSize != nullptr) *dataSize = length;
  if (!nameFits || !dataFits) {
    if (!nameFits) *nameChars = static_cast<DWORD>(n.size());
    return ERROR_MORE_DATA;
  }
  // Copies the terminator too, while the count returned leaves it out. The count is in characters,
  // so the byte length is multiplied by the width of Char.
  std::memcpy(name, n.c_str(), (n.size() + 1) * sizeof(Char));
  *nameChars = static_cast<DWORD>(n.size());
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result): registry data, bytes as stored.
  if (data != nullptr) std::memcpy(data, bytes.data(), length);
  return ERROR_SUCCESS;
}

LONG DeleteValue(SimDesktop::Impl& s, HKEY key, const std::string& name) {
  auto handle = s.regHandles.find(Key(key));
  std::string path;
  if (!RootPath(s, key, path)) return ERROR_INVALID_HANDLE;
  if (handle != s.regHandles.end() && !(handle->second.access & KEY_SET_VALUE))
    return ERROR_ACCESS_DENIED;
  auto k = s.keys.find(path);
  if (k == s.keys.end()) return ERROR_FILE_NOT_FOUND;
  std::string upper = SimUpper(name);
  if (k->second.values.erase(upper) == 0) return ERROR_FILE_NOT_FOUND;
  auto& order = k->second.order;
  // Later values move down one index. A caller that deletes while enumerating must ask for the
  // same index again, or work from the end, to avoid skipping one.
  order.erase(std::find(order.begin(), order.end(), upper));
  return ERROR_SUCCESS;
}

}  // namespace

LONG SimDesktop::RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameChars,
                               LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  return EnumValue(
      *m, key, index, name, nameChars, reserved, type, data, dataSize, false,
      [](const std::string& utf8) { return SimCp949FromUtf16(SimUtf16FromUtf8(utf8)); });
}

LONG SimDesktop::RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars,
                               LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  return EnumValue(*m, key, index, name, nameChars, reserved, type, data, dataSize, true,
                   [](const std::string& utf8) { return SimUtf16FromUtf8(utf8); });
}

LONG SimDesktop::RegDeleteValueA(HKEY key, LPCSTR name) {
  return DeleteValue(*m, key, NameFromA(name));
}

LONG SimDesktop::RegDeleteValueW(HKEY key, LPCWSTR name) {
  return DeleteValue(*m, key, NameFromW(name));
}

LONG SimDesktop::RegCloseKey(HKEY key) {
  // Predefined roots are not opened and have no entry to remove, so closing one succeeds and
  // changes nothing. Closing an opened handle a second time gives ERROR_INVALID_HANDLE.
  if (PredefinedRoot(key) != nullptr) return ERROR_SUCCESS;
  return m->regHandles.erase(Key(key)) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// ---------------------------------------------------------------------------
// Shell

std::vector<SimShellOpen> SimDesktop::ShellOpens() const { return m->shellOpens; }

void SimDesktop::SetShellExecuteResult(int result) { m->shellResult = result; }

HINSTANCE SimDesktop::ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                    LPCSTR directory, int showCmd) {
  // Null strings are recorded as empty ones, since a std::string can't be built from null. In the
  // record the two can't be told apart.
  auto str = [](LPCSTR s) { return std::string(s != nullptr ? s : ""); };
  m->shellOpens.push_back({owner, str(verb), str(file), str(parameters), str(directory), showCmd});
  m->Log(SimEvent::ShellExecute(owner, str(verb), str(file), showCmd));
  // Nothing is started: the call is only recorded and logged, and the result set beforehand is
  // returned as a handle. By the ShellExecute convention a value above 32 means success, and the
  // lower ones are error codes.
  return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(m->shellResult));
}
