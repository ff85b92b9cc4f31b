// The registry, the clipboard and memory, drawing, the shell and the module on
// the simulated desktop. The rules: platform/sim/sim_system.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sim_desktop.h"
#include "sim_text.h"
#include "winsys.h"

namespace {

// Sets up a simulated desktop, calls it through the WinSys interface, and checks return values,
// error codes and what the desktop recorded. State is arranged and read back through desktop,
// while the calls under test go through sys; both are one object, so a change made on one side
// shows at once on the other. Within a test the steps build on each other: keys, locks and
// contexts opened early are counted again at the end. The promised-text test also runs ReadText on
// a second thread, which reports through a Reading that the test keeps alive until the thread has
// ended.
const char kKey[] = "SOFTWARE\\Delcamo\\QUORLIN";

class SimSystem : public ::testing::Test {
protected:
  SimDesktop desktop;
  // Declared after desktop, so that the object exists when the reference is bound to it.
  // GoogleTest builds a new fixture for each test, so no counter carries over.
  WinSys& sys = desktop;
};

TEST_F(SimSystem, RegQueryValueExGivesWhatWindowsGivesForEverySize) {
  // Stored low byte first, which is why the table expects 04 03 02 01.
  desktop.SetRegDword(HKEY_CURRENT_USER, kKey, "Dword", 0x01020304);
  // The explicit length keeps the final zero: "abcd" and its zero are 5 bytes. Built from the
  // literal alone, the string would stop at 4.
  desktop.SetRegValue(HKEY_CURRENT_USER, kKey, "Text", REG_SZ, std::string("abcd\0", 5));
  desktop.SetRegValue(HKEY_CURRENT_USER, kKey, "Short", REG_BINARY, "\x07\x08");
  struct Case {
    const char* name;
    DWORD buffer;  // bytes offered
    LONG result;
    DWORD type, size;
    // An empty string here means that the buffer is not checked.
    std::string data;  // the buffer's first bytes afterwards
  } cases[] = {
      {"Dword", 4, ERROR_SUCCESS, REG_DWORD, 4, "\x04\x03\x02\x01"},
      {"dword", 8, ERROR_SUCCESS, REG_DWORD, 4, "\x04\x03\x02\x01"},  // names ignore case
      {"Text", 4, ERROR_MORE_DATA, REG_SZ, 5, ""},                    // the size needed comes back
      {"Text", 5, ERROR_SUCCESS, REG_SZ, 5, std::string("abcd\0", 5)},
      {"Short", 4, ERROR_SUCCESS, REG_BINARY, 2, "\x07\x08"},
      {"Missing", 4, ERROR_FILE_NOT_FOUND, 99, 4, ""},  // type and size untouched
  };
  HKEY key = nullptr;
  ASSERT_EQ(sys.RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " into " + std::to_string(c.buffer));
    BYTE buffer[8] = {};
    // 99 is none of the types stored above, so finding it again proves that a missing value leaves
    // the type alone. The size goes in as the bytes offered and comes back as the bytes stored or
    // needed.
    DWORD type = 99, size = c.buffer;
    EXPECT_EQ(sys.RegQueryValueExA(key, c.name, nullptr, &type, buffer, &size), c.result);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.size);
    if (!c.data.empty()) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), c.data.size()), c.data);
    }
  }
  // With no buffer, only the size and the type.
  DWORD type = 0, size = 0;
  // The size goes in as 0, yet the result is success and not ERROR_MORE_DATA: without a buffer the
  // call is a question about size.
  EXPECT_EQ(sys.RegQueryValueExA(key, "Text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 5u);
  BYTE buffer[4];
  // A buffer without a size is refused, since the call could not know how much fits.
  EXPECT_EQ(sys.RegQueryValueExA(key, "Text", nullptr, &type, buffer, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(sys.RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);
}

TEST_F(SimSystem, RegistryKeysAreCreatedWholeOpenedAndClosed) {
  // Starts as something other than null, so that the check below shows the failed open clearing
  // it.
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(sys.RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);

  // One call makes the whole path. The checks below find the parents too, under names in another
  // case, and nothing under the other root.
  ASSERT_EQ(sys.RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_TRUE(desktop.RegKeyExists(HKEY_CURRENT_USER, "Software"));
  EXPECT_TRUE(desktop.RegKeyExists(HKEY_CURRENT_USER, "software\\delcamo"));
  EXPECT_FALSE(desktop.RegKeyExists(HKEY_LOCAL_MACHINE, kKey));
  // All four bytes are 0xFF, so the comparison with the stored data does not depend on byte order.
  DWORD value = 0xFFFFFFFF;
  EXPECT_EQ(sys.RegSetValueExA(key, "TerminalType", 0, REG_DWORD,
                               reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_SUCCESS);
  EXPECT_EQ(desktop.OpenRegKeys(), 1u);
  EXPECT_EQ(sys.RegCloseKey(key), ERROR_SUCCESS);
  // The second close is refused and does not take the count below zero.
  EXPECT_EQ(sys.RegCloseKey(key), ERROR_INVALID_HANDLE);  // already closed
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);
  std::optional<SimRegValue> stored = desktop.RegValue(HKEY_CURRENT_USER, kKey, "terminaltype");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(stored->data, std::string(4, '\xFF'));

  // A key opened to read cannot be written.
  ASSERT_EQ(sys.RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  // The value exists and the key was writable before; what decides is the access asked for when
  // this handle was opened.
  EXPECT_EQ(sys.RegSetValueExA(key, "TerminalType", 0, REG_DWORD,
                               reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_ACCESS_DENIED);
  sys.RegCloseKey(key);

  // A denied key can be neither opened nor created, nor anything below it.
  desktop.DenyRegAccess(HKEY_CURRENT_USER, "Software\\Delcamo");
  // The key still exists below the denied one, so the answer is access denied and not file not
  // found. Creating it again, or a new key beside it, fails in the same way.
  EXPECT_EQ(sys.RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(sys.RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(sys.RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Delcamo\\Other", 0, nullptr,
                                REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(desktop.OpenRegKeys(), 0u);
}

// The registry keeps names and REG_SZ data in UTF-16: what an A call stores in code page 949
// reads whole through the W calls, with its zero unit; what a W call stores reads through the A
// calls as code page 949 holds it, "?" for what it lacks.
TEST_F(SimSystem, RegistryTextsAreKeptInUtf16AndConvertedForTheACalls) {
  HKEY key = nullptr;
  ASSERT_EQ(sys.RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The size passed on counts the zero: two bytes for the syllable in code page 949 and one for
  // the zero make 3.
  std::string korean = SimCp949FromUtf8("웹") + '\0';
  ASSERT_EQ(sys.RegSetValueExA(key, SimCp949FromUtf8("서버").c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(korean.data()),
                               static_cast<DWORD>(korean.size())),
            ERROR_SUCCESS);
  // The array holds the character and its zero unit, so sizeof gives 4 bytes.
  const char16_t check[] = u"\u2713";
  ASSERT_EQ(sys.RegSetValueExW(key, u"\u2713", 0, REG_SZ, reinterpret_cast<const BYTE*>(check),
                               sizeof check),
            ERROR_SUCCESS);

  char16_t name[8] = {}, data[8] = {};
  // The name's length is counted in characters, the data's in bytes: 8 and 16 for arrays of the
  // same length.
  DWORD nameChars = 8, type = 0, size = sizeof data;
  ASSERT_EQ(sys.RegEnumValueW(key, 0, name, &nameChars, nullptr, &type,
                              reinterpret_cast<BYTE*>(data), &size),
            ERROR_SUCCESS);
  // The length that comes back leaves out the zero, unlike the size of the data.
  EXPECT_EQ(std::u16string(name, nameChars), u"서버");
  EXPECT_EQ(size, 4u) << "one unit and its zero";
  EXPECT_EQ(std::u16string(data, size / 2), std::u16string(u"웹\0", 2));

  char bytes[8] = {};
  size = sizeof bytes;
  ASSERT_EQ(sys.RegQueryValueExA(key, "?", nullptr, &type, reinterpret_cast<BYTE*>(bytes), &size),
            ERROR_FILE_NOT_FOUND)
      << "the name is ✓, not ?";
  char ansiName[8] = {};
  // Must be set again, as the W call left the length of its name here. The size still holds 8,
  // because a value that is not found leaves it untouched.
  nameChars = sizeof ansiName;
  ASSERT_EQ(sys.RegEnumValueA(key, 1, ansiName, &nameChars, nullptr, &type,
                              reinterpret_cast<BYTE*>(bytes), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::string(ansiName), "?");
  EXPECT_EQ(std::string(bytes, size), std::string("?\0", 2));
  // Only the W call can name this value: the A calls show it as "?", but looking up "?" finds
  // nothing.
  EXPECT_EQ(sys.RegDeleteValueW(key, u"\u2713"), ERROR_SUCCESS);
  EXPECT_EQ(sys.RegCloseKey(key), ERROR_SUCCESS);
  // U+C6F9 lies low byte first, F9 C6, followed by a zero unit of two bytes. The explicit length
  // keeps those zeros in the expected string.
  EXPECT_EQ(desktop.RegValueW(HKEY_CURRENT_USER, kKey, u"서버")->data,
            std::string("\xF9\xC6\0\0", 4))
      << "웹, U+C6F9, kept as UTF-16";
}

TEST_F(SimSystem, ClipboardCanBeHeldEmptyOrUnterminated) {
  HWND owner = desktop.AddWindow("Owner", "", SimDesktop::kOurThread);

  desktop.HoldClipboard();
  desktop.SetLastError(0);
  EXPECT_FALSE(sys.OpenClipboard(owner));
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  desktop.HoldClipboard(false);

  EXPECT_EQ(sys.GetClipboardData(CF_TEXT), nullptr);  // not open
  ASSERT_TRUE(sys.OpenClipboard(owner));
  EXPECT_EQ(sys.GetClipboardData(CF_TEXT), nullptr);  // no text on it

  desktop.SetClipboardBlock("abc");  // no terminating zero
  HANDLE data = sys.GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  // The size is exactly the three bytes put there, so a reader has to stop at GlobalSize and not
  // look for a zero.
  EXPECT_EQ(sys.GlobalSize(data), 3u);
  const char* text = static_cast<const char*>(sys.GlobalLock(data));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text, 3), "abc");
  EXPECT_EQ(desktop.GlobalLocks(), 1);
  // GlobalUnlock returns FALSE both when the last lock goes and when there was none. The last
  // error tells them apart: 0 here, ERROR_NOT_LOCKED on the next call.
  EXPECT_FALSE(sys.GlobalUnlock(data));  // the last lock undone
  EXPECT_EQ(sys.GetLastError(), 0u);
  EXPECT_FALSE(sys.GlobalUnlock(data));
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

  desktop.SetClipboardText("x\r\n");
  data = sys.GetClipboardData(CF_TEXT);
  // Three characters and the zero that SetClipboardText adds, unlike SetClipboardBlock.
  EXPECT_EQ(sys.GlobalSize(data), 4u);
  EXPECT_EQ(sys.GetClipboardData(2), nullptr);  // only text is modelled
  // The handle is good and the text is there, so the null below comes from the lock alone.
  desktop.FailGlobalLock();
  EXPECT_EQ(sys.GlobalLock(data), nullptr);
  EXPECT_TRUE(sys.CloseClipboard());
  EXPECT_FALSE(desktop.ClipboardOpen());
  EXPECT_FALSE(sys.CloseClipboard());

  // Failed calls are recorded with their error, in the order made. Reading, locking and unlocking
  // leave no event.
  EXPECT_EQ(desktop.Events(),
            (std::vector<SimEvent>{SimEvent::OpenClipboard(owner, ERROR_ACCESS_DENIED),
                                   SimEvent::OpenClipboard(owner), SimEvent::CloseClipboard(),
                                   SimEvent::CloseClipboard(ERROR_CLIPBOARD_NOT_OPEN)}));
}

// What a thread of the program read of a text format, and when.
struct Reading {
  // The test fills in sys and owner before the thread starts; the thread writes the other fields.
  WinSys* sys = nullptr;
  HWND owner = nullptr;
  BOOL opened = FALSE;
  std::string text;
  // Tells a missing handle from an empty text, which text alone could not.
  bool gotData = false;
  DWORD at = 0;
};

// Stores opened before asking for the data, so the test can see that the clipboard was opened
// while GetClipboardData still waits. The time is taken once the wait is over. With no data, or a
// failed lock, text stays empty and nothing is unlocked.
DWORD WINAPI ReadText(LPVOID parameter) {
  Reading& r = *static_cast<Reading*>(parameter);
  r.opened = r.sys->OpenClipboard(r.owner);
  HANDLE data = r.sys->GetClipboardData(CF_TEXT);
  r.gotData = data != nullptr;
  if (const char* text =
          data != nullptr ? static_cast<const char*>(r.sys->GlobalLock(data)) : nullptr) {
    r.text = text;
    r.sys->GlobalUnlock(data);
  }
  r.at = r.sys->GetTickCount();
  r.sys->CloseClipboard();
  return 0;
}

// A text promised by another program's window is rendered when the system
// asks for it and that window's thread answers: a thread of ours waits for
// it meanwhile, time passing, with the clipboard open for that thread alone;
// our thread's call would never return, and is counted. An owner that ends
// first leaves no text.
TEST_F(SimSystem, APromisedTextWaitsForItsOwnersAnswer) {
  HWND ours = desktop.AddWindow("Ours", "", SimDesktop::kOurThread);
  HWND owner = desktop.AddWindow("Owner");
  DWORD ownerThread = desktop.ThreadOf(owner);
  // The promise is for Unicode text, while ReadText asks for CF_TEXT: the "hi" it gets has been
  // converted from the promised format.
  desktop.PromiseClipboardUnicodeText(owner, u"hi");
  desktop.MarkHung(ownerThread);

  ASSERT_TRUE(sys.OpenClipboard(ours));
  EXPECT_EQ(sys.GetClipboardData(CF_UNICODETEXT), nullptr);
  EXPECT_EQ(desktop.SendsThatNeverReturn(), 1u);
  EXPECT_TRUE(sys.CloseClipboard());

  Reading r;
  r.sys = &sys;
  r.owner = ours;
  DWORD start = desktop.Now();
  HANDLE thread = sys.CreateThread(nullptr, 0, ReadText, &r, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // The wait runs on simulated time: it gives up after exactly 1000, with the reader still held
  // inside GetClipboardData.
  EXPECT_EQ(sys.WaitForSingleObject(thread, 1000), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(desktop.Now() - start, 1000u);
  EXPECT_TRUE(r.opened);
  EXPECT_TRUE(desktop.ClipboardOpen());
  desktop.SetLastError(0);
  // The same window is passed as in the reader's call, so it is the thread that counts. The failed
  // read and close that follow must leave the reader's clipboard open.
  EXPECT_FALSE(sys.OpenClipboard(ours));
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(sys.GetClipboardData(CF_TEXT), nullptr);
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_FALSE(sys.CloseClipboard());
  EXPECT_TRUE(desktop.ClipboardOpen());
  // Lets the owner answer, so the endless wait below can finish.
  desktop.Stall(ownerThread, false);
  EXPECT_EQ(sys.WaitForSingleObject(thread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(sys.CloseHandle(thread));
  EXPECT_EQ(r.text, "hi");
  // The answer came after the 1000 of the first wait, and the second wait added no time.
  EXPECT_EQ(r.at - start, 1000u);
  EXPECT_FALSE(desktop.ClipboardOpen());
  // Still the one from our own thread's call: the reader's wait is not counted, since it could
  // end.
  EXPECT_EQ(desktop.SendsThatNeverReturn(), 1u);

  desktop.PromiseClipboardUnicodeText(owner, u"again");
  // Needed again, because the stall was lifted above; otherwise the owner could answer before it
  // is destroyed.
  desktop.MarkHung(ownerThread);
  Reading gone;
  gone.sys = &sys;
  gone.owner = ours;
  thread = sys.CreateThread(nullptr, 0, ReadText, &gone, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(sys.WaitForSingleObject(thread, 500), static_cast<DWORD>(WAIT_TIMEOUT));
  desktop.Destroy(owner);
  EXPECT_EQ(sys.WaitForSingleObject(thread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(sys.CloseHandle(thread));
  EXPECT_FALSE(gone.gotData);
  ASSERT_TRUE(sys.OpenClipboard(ours));
  // Passing 0 asks for the first format, and 0 in return means there is none: the promise went
  // with its owner.
  EXPECT_EQ(sys.EnumClipboardFormats(0), 0u);
  EXPECT_TRUE(sys.CloseClipboard());
}

// The flash of a minimised window waits for its thread; that of a window in
// its normal state does not.
TEST_F(SimSystem, TheFlashOfAMinimisedWindowWaitsForItsThread) {
  HWND normal = desktop.AddWindow("Frame");
  HWND minimised = desktop.AddWindow("Frame");
  desktop.SetShowState(minimised, SW_SHOWMINIMIZED);
  // Both threads are hung, so only the show state can make the two results differ.
  for (HWND w : {normal, minimised}) desktop.MarkHung(desktop.ThreadOf(w));
  FLASHWINFO flash = {sizeof flash, normal, FLASHW_ALL, 3, 0};
  sys.FlashWindowEx(&flash);
  EXPECT_EQ(desktop.SendsThatNeverReturn(), 0u);
  flash.hwnd = minimised;
  sys.FlashWindowEx(&flash);
  EXPECT_EQ(desktop.SendsThatNeverReturn(), 1u);
  // Both flashes are recorded, even the one whose call would not return.
  EXPECT_EQ(desktop.Flashes().size(), 2u);
}

TEST_F(SimSystem, LocalMemoryIsTrackedAndCanRunOut) {
  HLOCAL a = sys.LocalAlloc(LMEM_FIXED, 5);
  ASSERT_NE(a, nullptr);
  // With LMEM_FIXED the handle is the memory's address, so it can be written without a lock.
  std::memset(a, 'x', 5);
  EXPECT_EQ(desktop.LocalBlocks(), 1u);
  // LocalFree returns null on success and the handle itself on failure.
  EXPECT_EQ(sys.LocalFree(a), nullptr);
  EXPECT_EQ(desktop.LocalBlocks(), 0u);
  int other = 0;
  EXPECT_EQ(sys.LocalFree(&other), &other);  // not ours to free

  desktop.FailLocalAlloc();
  desktop.SetLastError(0);
  EXPECT_EQ(sys.LocalAlloc(LMEM_FIXED, 5), nullptr);
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

TEST_F(SimSystem, DrawingIsRecordedWithTheContextsStateAndContextsAreCounted) {
  HWND w = desktop.AddWindow("Title", "", SimDesktop::kOurThread);
  desktop.SetClientSize(w, 120, 20);

  HDC dc = sys.GetDC(w);
  ASSERT_NE(dc, nullptr);
  // The setters return what was there before, here the defaults of a new context: OPAQUE and
  // black, 0.
  EXPECT_EQ(sys.SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(sys.SetTextColor(dc, RGB(254, 253, 252)), 0u);
  RECT r = {0, 0, 120, 20};
  sys.DrawTextA(dc, "Quorlin V.780", -1, &r, DT_SINGLELINE | DT_VCENTER);
  EXPECT_EQ(desktop.OutstandingDCs(), 1u);
  // A refused release leaves the context out, so the right window can still give it back.
  EXPECT_EQ(sys.ReleaseDC(nullptr, dc), 0);  // not the window it came from
  EXPECT_EQ(sys.ReleaseDC(w, dc), 1);
  EXPECT_EQ(desktop.OutstandingDCs(), 0u);
  EXPECT_EQ(sys.SetTextColor(dc, 0), CLR_INVALID);  // given back

  PAINTSTRUCT ps;
  HDC paint = sys.BeginPaint(w, &ps);
  EXPECT_EQ(ps.hdc, paint);
  EXPECT_EQ(std::vector<LONG>({ps.rcPaint.right, ps.rcPaint.bottom}), std::vector<LONG>({120, 20}));
  // The bottom, 18, lies above the top, 25. The rectangle is recorded as given, not put in order.
  RECT edge = {2, 25, 118, 18};
  sys.DrawEdge(paint, &edge, EDGE_ETCHED, BF_RECT);
  sys.DrawIcon(paint, 2, 2, SimDesktop::IconFor(128));
  EXPECT_EQ(sys.ReleaseDC(w, paint), 0);  // painting ends with EndPaint
  sys.EndPaint(w, &ps);
  EXPECT_EQ(desktop.OutstandingDCs(), 0u);

  std::vector<SimDraw> d = desktop.Drawings(w);
  // The text stands at 2, after the two calls that set the mode and the colour; the edge and the
  // icon follow at 3 and 4. The colour set on the released context adds no entry.
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[2].kind, SimDraw::kDrawText);
  EXPECT_EQ(d[2].text, "Quorlin V.780");
  EXPECT_EQ(d[2].format, static_cast<UINT>(DT_SINGLELINE | DT_VCENTER));
  EXPECT_EQ(d[2].textColor, RGB(254, 253, 252));
  EXPECT_EQ(d[2].bkMode, TRANSPARENT);
  // Separates drawing on a context from GetDC from drawing between BeginPaint and EndPaint.
  EXPECT_FALSE(d[2].painting);
  EXPECT_EQ(d[3].kind, SimDraw::kDrawEdge);
  EXPECT_EQ(std::vector<LONG>({d[3].rect.left, d[3].rect.top, d[3].rect.right, d[3].rect.bottom}),
            std::vector<LONG>({2, 25, 118, 18}));
  EXPECT_TRUE(d[3].painting);
  EXPECT_EQ(d[4].icon, SimDesktop::IconFor(128));
  EXPECT_EQ(std::vector<int>({d[4].x, d[4].y}), std::vector<int>({2, 2}));

  EXPECT_EQ(sys.GetSystemMetrics(SM_CXICON), 32);
  desktop.SetSystemMetric(SM_CXICON, 48);
  EXPECT_EQ(sys.GetSystemMetrics(SM_CXICON), 48);
}

TEST_F(SimSystem, ShellAndModule) {
  HINSTANCE r = sys.ShellExecuteA(nullptr, "open", "http://example.com/x", "", "", SW_SHOW);
  // ShellExecute reports success as a value above 32, so the handle is compared as a number.
  EXPECT_GT(reinterpret_cast<std::intptr_t>(r), 32);
  ASSERT_EQ(desktop.ShellOpens().size(), 1u);
  EXPECT_EQ(desktop.ShellOpens()[0].file, "http://example.com/x");
  EXPECT_EQ(desktop.Events().back(),
            SimEvent::ShellExecute(nullptr, "open", "http://example.com/x", SW_SHOW));

  char path[260];
  // The length without the zero.
  EXPECT_EQ(sys.GetModuleFileNameA(nullptr, path, sizeof path), 36u);
  EXPECT_STREQ(path, "C:\\Program Files\\Quorlin\\Quorlin.exe");
  desktop.SetModuleFileName("D:\\Tools\\Renamed.exe");
  // The module is found by its file name alone, whatever the folder or case.
  EXPECT_EQ(sys.GetModuleHandleA("renamed.exe"), sys.GetModuleHandleA(nullptr));
  char small[8];
  desktop.SetLastError(0);
  // A path that is cut gives the buffer's size, not the text's length: seven characters and the
  // zero fill the 8 bytes.
  EXPECT_EQ(sys.GetModuleFileNameA(nullptr, small, sizeof small), 8u);
  EXPECT_STREQ(small, "D:\\Tool");
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

}  // namespace
