#include "platform/win32/Win32FileSystem.h"

#include <windows.h>

#include <algorithm>
#include <new>

#include "platform/win32/Win32Text.h"

namespace rilo {
namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE h) : h_(h) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE Get() const { return h_; }
  bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    if (!Valid()) return true;
    const bool ok = CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE h_;
};

constexpr DWORD kChunk = 1u << 20;

FileReadResult ReadFailure(DWORD code) {
  FileReadResult r;
  r.status = FileReadResult::Status::Failed;
  r.error = SystemErrorText(code);
  return r;
}

FileWriteResult WriteFailure(DWORD code, const std::wstring& temp) {
  DeleteFileW(temp.c_str());
  return {false, SystemErrorText(code)};
}

// The file a path leads to once every link is followed; the path itself when it does not exist
// or the system cannot say. Wine reports host symbolic links only here, not as reparse points.
std::wstring FinalPath(const std::wstring& path) {
  FileHandle file(CreateFileW(path.c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.Valid()) return path;
  std::wstring final(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD n = GetFinalPathNameByHandleW(
        file.Get(), final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    if (n == 0) return path;
    if (n < final.size()) {
      final.resize(n);
      return final;
    }
    final.assign(n, L'\0');  // n is the size needed, with its terminating NUL
  }
  return path;
}

// Wine's ReplaceFileW is a rename that keeps no attributes and leaves a temporary file of its
// own ("rf*.tmp") beside the file: empty when it fails, the old contents while a reader holds
// the file. There the plain rename is used.
bool SystemReplaceKeepsIdentity() {
  static const bool windows =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
  return windows;
}

// The attributes a save keeps; read-only is refused before, the rest belong to the new file.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

std::string SystemErrorText(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text;
  if (n != 0 && buffer != nullptr) text.assign(buffer, n);
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
    text.pop_back();
  }
  if (text.empty()) return "Error " + std::to_string(code);
  return Narrow(text);
}

bool Win32FileSystem::FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

FileReadResult Win32FileSystem::ReadAll(const std::string& path) {
  FileHandle file(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.Valid()) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return {};
    return ReadFailure(code);
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) return ReadFailure(GetLastError());
  // A 32-bit process cannot hold more; such a file is not a settings file.
  if (size.QuadPart > 0x40000000) return ReadFailure(ERROR_FILE_TOO_LARGE);

  FileReadResult r;
  try {
    r.bytes.resize(static_cast<std::size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return ReadFailure(ERROR_NOT_ENOUGH_MEMORY);
  }
  std::size_t done = 0;
  while (done < r.bytes.size()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(kChunk, r.bytes.size() - done));
    DWORD got = 0;
    if (!ReadFile(file.Get(), &r.bytes[done], want, &got, nullptr)) {
      return ReadFailure(GetLastError());
    }
    if (got == 0) break;  // shorter than its size said
    done += got;
  }
  r.bytes.resize(done);
  r.status = FileReadResult::Status::Ok;
  return r;
}

FileWriteResult Win32FileSystem::WriteAllAtomic(const std::string& path, const std::string& bytes) {
  const std::wstring target = FinalPath(Widen(path));
  const std::wstring temp = target + L".tmp";
  // Windows refuses to rename over a read-only file; Wine does not, so ask first.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return {false, SystemErrorText(ERROR_ACCESS_DENIED)};
  }
  {
    FileHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
      const DWORD code = GetLastError();
      // Nothing of ours to remove when the temporary file could not be created.
      return {false, SystemErrorText(code)};
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(kChunk, bytes.size() - done));
      DWORD put = 0;
      if (!WriteFile(file.Get(), bytes.data() + done, want, &put, nullptr) || put == 0) {
        const DWORD code = put == 0 && GetLastError() == 0 ? ERROR_WRITE_FAULT : GetLastError();
        file.Close();
        return WriteFailure(code, temp);
      }
      done += put;
    }
    if (!FlushFileBuffers(file.Get())) {
      const DWORD code = GetLastError();
      file.Close();
      return WriteFailure(code, temp);
    }
    if (!file.Close()) return WriteFailure(GetLastError(), temp);
  }
  const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
  if (!existed || !SystemReplaceKeepsIdentity()) {
    if (!MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return WriteFailure(GetLastError(), temp);
    }
    if (!existed) return {true, {}};
  } else if (!ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                           nullptr, nullptr)) {
    const DWORD code = GetLastError();
    // Past these two the old file is gone from its name (moved aside or removed) and the new one
    // still has the temporary name: a rename puts the new contents in place after all.
    const bool oldFileGone =
        code == ERROR_UNABLE_TO_MOVE_REPLACEMENT || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
    if (!oldFileGone || !MoveFileExW(temp.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return WriteFailure(code, temp);
    }
  }
  const DWORD now = GetFileAttributesW(target.c_str());
  if (now != INVALID_FILE_ATTRIBUTES && (now & kKeptAttributes) != (attributes & kKeptAttributes)) {
    const DWORD kept = attributes & kKeptAttributes;
    SetFileAttributesW(target.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL);
  }
  return {true, {}};
}

}  // namespace rilo
