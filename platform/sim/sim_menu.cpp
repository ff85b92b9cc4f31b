// Popup menus, the context menu that DefWindowProc makes of a right-click
// and of the menu keys, the monitors and their work areas, and flashing.
#include <algorithm>

#include "sim_impl.h"

namespace {

std::uintptr_t Key(const void* h) { return reinterpret_cast<std::uintptr_t>(h); }

constexpr std::uintptr_t kFirstMonitor = 0x00500010;

long long Overlap(const RECT& a, const RECT& b) {
  long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// How far apart two rectangles are, 0 when they touch or overlap.
long long Distance(const RECT& a, const RECT& b) {
  long long dx = std::max<long long>({0, b.left - a.right, a.left - b.right});
  long long dy = std::max<long long>({0, b.top - a.bottom, a.top - b.bottom});
  return dx * dx + dy * dy;
}

}  // namespace

// ---------------------------------------------------------------------------
// The context menu of DefWindowProc

bool SimDefaultContextMenu(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg,
                           WPARAM wParam, LPARAM lParam) {
  if (msg == WM_RBUTTONUP) {
    POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    d.ClientToScreen(w.hwnd, &p);
    SimSendOwn(d, s, w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w.hwnd), MAKELPARAM(p.x, p.y));
    return true;
  }
  bool shift = d.GetKeyState(VK_SHIFT) < 0;
  if ((msg == WM_KEYUP && wParam == VK_APPS) ||
      (msg == WM_SYSKEYDOWN && wParam == VK_F10 && shift)) {
    SimSendOwn(d, s, w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w.hwnd), -1);
    return true;
  }
  if (msg != WM_CONTEXTMENU) return false;
  if (w.control == SimControl::kEdit) {
    ++s.editMenus[Key(w.hwnd)];
    // The menu's command goes to the edit as a message, as Wine's edit sends it.
    UINT command = s.editMenuHook ? s.editMenuHook(w.hwnd) : 0;
    if (command == EM_SETSEL)
      SimSendOwn(d, s, w, EM_SETSEL, 0, -1);
    else if (command != 0)
      SimSendOwn(d, s, w, command, 0, 0);
  } else if (SimWindow* parent = s.Find(w.parent); parent != nullptr && (w.style & WS_CHILD)) {
    SimSendOwn(d, s, *parent, WM_CONTEXTMENU, wParam, lParam);
  }
  return true;
}

void SimDesktop::RightClick(HWND hwnd, POINT client) {
  LPARAM at = MAKELPARAM(client.x, client.y);
  SimThread& t = m->Thread(kOurThread);
  t.input.push_back({hwnd, WM_RBUTTONDOWN, 0x0002, at, false, 0});
  t.input.push_back({hwnd, WM_RBUTTONUP, 0, at, false, 0});
}

int SimDesktop::EditMenusShown(HWND edit) const {
  auto it = m->editMenus.find(Key(edit));
  return it != m->editMenus.end() ? it->second : 0;
}

// ---------------------------------------------------------------------------
// Menus

HMENU SimDesktop::CreatePopupMenu() {
  std::uintptr_t h = m->nextMenu;
  m->nextMenu += 0x10;
  m->menus[h] = SimMenu();
  return reinterpret_cast<HMENU>(h);
}

BOOL SimDesktop::AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  auto it = m->menus.find(Key(menu));
  if (it == m->menus.end() || it->second.destroyed) {
    m->Fail(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  SimMenu::Item item;
  item.flags = flags;
  item.id = id;
  if (!(flags & MF_SEPARATOR) && text != nullptr) {
    item.text = text;
    SimUtf16FromCp949(item.text, item.wide);
  }
  it->second.items.push_back(item);
  return TRUE;
}

BOOL SimDesktop::AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  std::u16string wide = text != nullptr ? std::u16string(text) : std::u16string();
  std::string bytes = SimCp949FromUtf16(wide);
  if (!AppendMenuA(menu, flags, id, text != nullptr ? bytes.c_str() : nullptr)) return FALSE;
  if (!(flags & MF_SEPARATOR) && text != nullptr) m->menus[Key(menu)].items.back().wide = wide;
  return TRUE;
}

BOOL SimDesktop::DestroyMenu(HMENU menu) {
  auto it = m->menus.find(Key(menu));
  if (it == m->menus.end() || it->second.destroyed) {
    m->Fail(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  it->second.destroyed = true;
  for (const SimMenu::Item& item : it->second.items)
    if (item.flags & MF_POPUP) DestroyMenu(reinterpret_cast<HMENU>(item.id));
  return TRUE;
}

namespace {

std::vector<SimMenuItem> Snapshot(const SimDesktop::Impl& s, std::uintptr_t menu) {
  std::vector<SimMenuItem> items;
  auto it = s.menus.find(menu);
  if (it == s.menus.end()) return items;
  for (const SimMenu::Item& i : it->second.items) {
    SimMenuItem out;
    out.separator = (i.flags & MF_SEPARATOR) != 0;
    out.text = i.text;
    out.wide = i.wide;
    out.checked = (i.flags & MF_CHECKED) != 0;
    out.radio = (i.flags & MFT_RADIOCHECK) != 0;
    out.grayed = (i.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    if (i.flags & MF_POPUP)
      out.submenu = Snapshot(s, i.id);
    else
      out.id = i.id;
    items.push_back(out);
  }
  return items;
}

}  // namespace

BOOL SimDesktop::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner,
                                const RECT*) {
  auto it = m->menus.find(Key(menu));
  SimWindow* w = m->Find(owner);
  if (it == m->menus.end() || it->second.destroyed || w == nullptr || !m->Ours(*w)) {
    m->Fail(w == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  SimPopup popup;
  popup.owner = owner;
  popup.at = {x, y};
  popup.flags = flags;
  popup.items = Snapshot(*m, Key(menu));
  m->popups.push_back(popup);
  std::size_t index = m->events.size();
  m->Log(SimEvent::TrackPopupMenu(owner, flags));
  UINT_PTR chosen = m->popupHook ? m->popupHook(popup) : 0;
  BOOL result = (flags & TPM_RETURNCMD) ? static_cast<BOOL>(chosen) : chosen != 0;
  if (!(flags & TPM_RETURNCMD) && chosen != 0 && !(flags & TPM_NONOTIFY))
    m->Thread(kOurThread)
        .queue.push_back({owner, WM_COMMAND, static_cast<WPARAM>(chosen), 0, false, 0});
  if (index < m->events.size() && m->events[index].kind == SimEvent::kTrackPopupMenu)
    m->events[index].result = result;
  return result;
}

void SimDesktop::OnPopupMenu(PopupHook hook) { m->popupHook = std::move(hook); }

std::vector<SimPopup> SimDesktop::Popups() const { return m->popups; }

std::size_t SimDesktop::LiveMenus() const {
  return static_cast<std::size_t>(std::count_if(m->menus.begin(), m->menus.end(),
                                                [](const auto& e) { return !e.second.destroyed; }));
}

// ---------------------------------------------------------------------------
// Monitors

void SimDesktop::SetMonitors(const std::vector<SimMonitor>& monitors) { m->monitors = monitors; }

HMONITOR SimDesktop::MonitorFromWindow(HWND hwnd, DWORD flags) {
  SimWindow* w = m->Find(hwnd);
  while (w != nullptr && w->parent != nullptr) w = m->Find(w->parent);
  if (m->monitors.empty()) return nullptr;
  auto handle = [](std::size_t i) { return reinterpret_cast<HMONITOR>(kFirstMonitor + i * 0x10); };
  std::size_t best = 0;
  if (w != nullptr) {
    long long most = 0;
    for (std::size_t i = 0; i < m->monitors.size(); ++i) {
      long long o = Overlap(w->rect, m->monitors[i].monitor);
      if (o > most) {
        most = o;
        best = i;
      }
    }
    if (most > 0) return handle(best);
  }
  if (flags == MONITOR_DEFAULTTONULL) return nullptr;
  if (flags == MONITOR_DEFAULTTONEAREST && w != nullptr) {
    for (std::size_t i = 1; i < m->monitors.size(); ++i)
      if (Distance(w->rect, m->monitors[i].monitor) < Distance(w->rect, m->monitors[best].monitor))
        best = i;
  }
  return handle(best);
}

BOOL SimDesktop::GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
  std::uintptr_t h = Key(monitor);
  std::size_t i = (h - kFirstMonitor) / 0x10;
  if (h < kFirstMonitor || (h - kFirstMonitor) % 0x10 != 0 || i >= m->monitors.size() ||
      info == nullptr || info->cbSize < sizeof(MONITORINFO)) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->rcMonitor = m->monitors[i].monitor;
  info->rcWork = m->monitors[i].work;
  info->dwFlags = i == 0 ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

UINT SimDesktop::DpiOf(HWND hwnd) {
  HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
  std::uintptr_t h = Key(monitor);
  if (monitor == nullptr || h < kFirstMonitor) return m->systemDpi;
  return m->monitors[(h - kFirstMonitor) / 0x10].dpi;
}

UINT SimDesktop::GetDpiForWindow(HWND hwnd) {
  if (m->noDpiForWindow || m->Find(hwnd) == nullptr) return 0;
  return DpiOf(hwnd);
}

// ---------------------------------------------------------------------------
// Flashing

BOOL SimDesktop::FlashWindowEx(PFLASHWINFO info) {
  if (info == nullptr || info->cbSize != sizeof(FLASHWINFO) || m->Find(info->hwnd) == nullptr) {
    m->Fail(info == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (m->Find(info->hwnd)->showCmd == SW_SHOWMINIMIZED) {
    m->WaitForThreadOf(info->hwnd);
    if (m->Find(info->hwnd) == nullptr) {
      m->Fail(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
  }
  m->flashes.push_back(*info);
  m->Log(SimEvent::FlashWindow(info->hwnd, info->dwFlags, info->uCount));
  return FALSE;  // it was not flashing before
}

std::vector<FLASHWINFO> SimDesktop::Flashes() const { return m->flashes; }
