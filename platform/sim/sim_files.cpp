// The simulated desktop's command line, files and console.
#include <cstring>

#include "sim_desktop.h"
#include "sim_impl.h"

namespace {

// The standard output a program is started with when it goes to a pipe.
HANDLE const kPipe = reinterpret_cast<HANDLE>(std::uintptr_t{0x6001});

}  // namespace

void SimDesktop::SetCommandLine(const std::u16string& line) { m->commandLine = line; }

// Replaces the whole content under this name. Open handles keep the name and not the bytes, so a
// later GetFileSize or ReadFile through them sees the new content.
void SimDesktop::SetFile(const std::u16string& name, const std::string& bytes) {
  m->files[name] = bytes;
}

// The lock is looked up only when CreateFileW opens the name, so a handle opened earlier can still
// be read.
void SimDesktop::LockFile(const std::u16string& name) { m->lockedFiles.insert(name); }

void SimDesktop::SetOutput(Output output) { m->output = output; }

std::string SimDesktop::PipeOutput() const { return m->pipeOutput; }

std::u16string SimDesktop::ConsoleOutput() const { return m->consoleOutput; }

int SimDesktop::OpenFileHandles() const {
  int open = 0;
  for (const auto& [handle, k] : m->kernelHandles) open += k.file || k.console ? 1 : 0;
  return open;
}

bool SimDesktop::FileHandleOpen(HANDLE file) const {
  auto found = m->kernelHandles.find(reinterpret_cast<std::uintptr_t>(file));
  return found != m->kernelHandles.end() && found->second.file;
}

// The pointer leads into the stored string itself, so a later SetCommandLine can leave it
// dangling.
LPWSTR SimDesktop::GetCommandLineW() { return m->commandLine.data(); }

HANDLE SimDesktop::CreateFileW(LPCWSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES,
                               DWORD disposition, DWORD, HANDLE) {
  if (name == nullptr || disposition != OPEN_EXISTING) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::u16string n(name);
  Impl::KernelHandle k;
  // The console's name is matched exactly, case included, and opens only once AttachConsole has
  // succeeded.
  if (n == u"CONOUT$") {
    if (!m->attached) {
      m->Fail(ERROR_INVALID_HANDLE);
      return INVALID_HANDLE_VALUE;
    }
    k.console = true;
  } else {
    // The order of these checks decides which error is reported: a locked name that was never set
    // counts as not found, and a locked file opened for writing gives the sharing violation.
    if (m->files.count(n) == 0) {
      m->Fail(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    if (m->lockedFiles.count(n) != 0) {
      m->Fail(ERROR_SHARING_VIOLATION);
      return INVALID_HANDLE_VALUE;
    }
    if ((access & GENERIC_WRITE) != 0) {
      m->Fail(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    k.file = true;
    k.name = n;
  }
  std::uintptr_t handle = m->nextKernelHandle;
  m->nextKernelHandle += 4;
  m->kernelHandles[handle] = k;
  return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

DWORD SimDesktop::GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  auto found = m->kernelHandles.find(reinterpret_cast<std::uintptr_t>(file));
  if (found == m->kernelHandles.end() || !found->second.file) {
    m->Fail(ERROR_INVALID_HANDLE);
    return INVALID_FILE_SIZE;
  }
  // The size is held in 64 bits so that the shift by 32 below is valid even where std::size_t has
  // only 32.
  unsigned long long size = m->files[found->second.name].size();
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
  // INVALID_FILE_SIZE can also be the low half of a real size, so the last error is set to success
  // to let the caller tell the two apart.
  m->Fail(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

// Each handle keeps its own position. With ten bytes and reads of four, successive calls give 4,
// 4, 2 and then 0; the end of the file is thus TRUE with a count of zero, not a failure.
BOOL SimDesktop::ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED) {
  auto found = m->kernelHandles.find(reinterpret_cast<std::uintptr_t>(file));
  if (found == m->kernelHandles.end() || !found->second.file || read == nullptr) {
    m->Fail(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const std::string& bytes = m->files[found->second.name];
  std::size_t at = found->second.at;
  // The comparison comes first because the content may have been replaced by a shorter one, and
  // the unsigned subtraction would then wrap round.
  std::size_t n = at < bytes.size() ? bytes.size() - at : 0;
  if (n > toRead) n = toRead;
  if (n > 0) std::memcpy(buffer, bytes.data() + at, n);
  found->second.at = at + n;
  *read = static_cast<DWORD>(n);
  return TRUE;
}

// Only the pipe takes bytes here; handles from CreateFileW are refused, and console text goes
// through WriteConsoleW.
BOOL SimDesktop::WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                           LPOVERLAPPED) {
  if (file != kPipe || m->output != Output::kPipe) {
    m->Fail(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  m->pipeOutput.append(static_cast<const char*>(buffer), toWrite);
  if (written != nullptr) *written = toWrite;
  return TRUE;
}

HANDLE SimDesktop::GetStdHandle(DWORD which) {
  if (which != STD_OUTPUT_HANDLE) {
    m->Fail(ERROR_INVALID_HANDLE);
    return INVALID_HANDLE_VALUE;
  }
  // A program of the desktop's, not started with handles of its own, has none.
  return m->output == Output::kPipe ? kPipe : nullptr;
}

DWORD SimDesktop::GetFileType(HANDLE file) {
  if (file == kPipe && m->output == Output::kPipe) return FILE_TYPE_PIPE;
  auto found = m->kernelHandles.find(reinterpret_cast<std::uintptr_t>(file));
  if (found != m->kernelHandles.end() && found->second.console) return FILE_TYPE_CHAR;
  if (found != m->kernelHandles.end() && found->second.file) return FILE_TYPE_DISK;
  m->Fail(ERROR_INVALID_HANDLE);
  return FILE_TYPE_UNKNOWN;
}

BOOL SimDesktop::AttachConsole(DWORD process) {
  if (process != ATTACH_PARENT_PROCESS || m->output != Output::kConsole || m->attached) {
    // An earlier successful attach takes precedence in choosing the error, whatever process was
    // asked for.
    m->Fail(m->attached ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  m->attached = true;
  return TRUE;
}

BOOL SimDesktop::WriteConsoleW(HANDLE console, const void* text, DWORD units, LPDWORD written,
                               LPVOID) {
  auto found = m->kernelHandles.find(reinterpret_cast<std::uintptr_t>(console));
  if (found == m->kernelHandles.end() || !found->second.console) {
    m->Fail(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The count is in UTF-16 units, not bytes, and no terminating zero is needed.
  m->consoleOutput.append(static_cast<const char16_t*>(text), units);
  if (written != nullptr) *written = units;
  return TRUE;
}
