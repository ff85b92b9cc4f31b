// Processes' tokens and integrity levels: what the window system refuses us,
// and what another program's token tells of it; processes' program files.
#include <cstring>

#include "sim_impl.h"

namespace {

constexpr std::uintptr_t kCurrentProcess = static_cast<std::uintptr_t>(-1);

// A SID of the mandatory label authority (S-1-16-RID): revision, one
// sub-authority, the authority's six bytes, the RID.
constexpr std::size_t kLabelSidBytes = 12;

}  // namespace

DWORD SimDesktop::Impl::IntegrityOf(DWORD process) const {
  auto found = integrity.find(process);
  return found != integrity.end() ? found->second : SECURITY_MANDATORY_MEDIUM_RID;
}

bool SimDesktop::Impl::RefusesUs(const SimWindow& w) const {
  return w.refuses || IntegrityOf(ProcessOf(w.thread)) > IntegrityOf(kOurThread);
}

void SimDesktop::SetIntegrityLevel(DWORD process, DWORD rid) { m->integrity[process] = rid; }

void SimDesktop::HideIntegrityLevel(DWORD process, bool hidden) {
  m->integrityHidden[process] = hidden;
}

int SimDesktop::OpenProcessHandles() const { return static_cast<int>(m->kernelHandles.size()); }

HANDLE SimDesktop::GetCurrentProcess() {
  return reinterpret_cast<HANDLE>(kCurrentProcess);  // NOLINT(performance-no-int-to-ptr)
}

HANDLE SimDesktop::OpenProcess(DWORD access, BOOL, DWORD processId) {
  // A process is known by its threads: its first is numbered as it.
  bool known = processId != 0 && m->ProcessOf(processId) == processId;
  if (!known || (access & ~static_cast<DWORD>(PROCESS_QUERY_LIMITED_INFORMATION)) != 0) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (processId != kOurThread && m->integrityHidden[processId]) {
    m->Fail(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  std::uintptr_t handle = m->nextKernelHandle;
  m->nextKernelHandle += 4;
  Impl::KernelHandle k;
  k.process = processId;
  m->kernelHandles[handle] = k;
  return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

void SimDesktop::SetProcessImageName(DWORD process, const std::string& path) {
  m->imageNames[process] = path;
}

BOOL SimDesktop::QueryFullProcessImageNameA(HANDLE process, DWORD flags, LPSTR name, PDWORD size) {
  auto found = m->kernelHandles.find(reinterpret_cast<std::uintptr_t>(process));
  if (found == m->kernelHandles.end() || found->second.token) {
    m->Fail(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (flags != 0 || name == nullptr || size == nullptr) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto image = m->imageNames.find(found->second.process);
  if (image == m->imageNames.end()) {
    m->Fail(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const std::string& path = image->second;
  if (*size <= path.size()) {
    m->Fail(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(name, path.c_str(), path.size() + 1);
  *size = static_cast<DWORD>(path.size());
  return TRUE;
}

BOOL SimDesktop::OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) {
  auto value = reinterpret_cast<std::uintptr_t>(process);
  DWORD of = 0;
  if (value == kCurrentProcess) {
    of = kOurThread;
  } else {
    auto found = m->kernelHandles.find(value);
    if (found == m->kernelHandles.end() || found->second.token) {
      m->Fail(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    of = found->second.process;
  }
  if (access != TOKEN_QUERY || token == nullptr) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (m->integrityHidden[of]) {
    m->Fail(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::uintptr_t handle = m->nextKernelHandle;
  m->nextKernelHandle += 4;
  Impl::KernelHandle k;
  k.token = true;
  k.process = of;
  m->kernelHandles[handle] = k;
  *token = reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
  return TRUE;
}

// The label and its SID in one block, the SID right after the label, as the
// system lays them out.
BOOL SimDesktop::GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS infoClass, LPVOID info,
                                     DWORD length, DWORD* returnLength) {
  auto found = m->kernelHandles.find(reinterpret_cast<std::uintptr_t>(token));
  if (found == m->kernelHandles.end() || !found->second.token) {
    m->Fail(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (infoClass != TokenIntegrityLevel || returnLength == nullptr) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD needed = static_cast<DWORD>(sizeof(TOKEN_MANDATORY_LABEL) + kLabelSidBytes);
  *returnLength = needed;
  if (info == nullptr || length < needed) {
    m->Fail(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  BYTE* block = static_cast<BYTE*>(info);
  BYTE* sid = block + sizeof(TOKEN_MANDATORY_LABEL);
  const BYTE head[8] = {1, 1, 0, 0, 0, 0, 0, 16};
  std::memcpy(sid, head, sizeof head);
  DWORD rid = m->IntegrityOf(found->second.process);
  std::memcpy(sid + 8, &rid, sizeof rid);
  TOKEN_MANDATORY_LABEL label = {};
  label.Label.Sid = sid;
  label.Label.Attributes = SE_GROUP_INTEGRITY;
  std::memcpy(block, &label, sizeof label);
  return TRUE;
}

PUCHAR SimDesktop::GetSidSubAuthorityCount(PSID sid) { return static_cast<PUCHAR>(sid) + 1; }

PDWORD SimDesktop::GetSidSubAuthority(PSID sid, DWORD index) {
  // NOLINTNEXTLINE(bugprone-casting-through-void): the SID's words are DWORDs at their offsets.
  return reinterpret_cast<PDWORD>(static_cast<BYTE*>(sid) + 8 + 4 * std::size_t{index});
}
