/*
 * Reads a file's version resource through the system's version API. GetSize reports how many bytes
 * the block needs, GetInfo fills a caller-sized string with it, and the two queries look up a
 * sub-block inside that filled string. The caller sizes data from GetSize before calling GetInfo,
 * since GetInfo writes at most data.size() bytes. Both queries share Query, which turns the
 * pointer VerQueryValueW returns into an offset and rejects one outside the string.
 */
#include "platform/win32/Win32VersionResource.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/Win32Text.h"

namespace rilo {
namespace {

// The value VerQueryValueW finds, as its offset in data and its reported length; none when it
// is absent or lies outside data.
bool Query(const std::string& data, const std::string& subBlock, std::size_t& offset,
           UINT& length) {
  if (data.empty()) return false;
  void* value = nullptr;
  length = 0;
  if (!VerQueryValueW(data.data(), Widen(subBlock).c_str(), &value, &length)) return false;
  const char* p = static_cast<const char*>(value);
  // A pointer equal to the end still passes; the callers then read nothing, since substr at the
  // end yields an empty string and the text loop never runs.
  if (p < data.data() || p > data.data() + data.size()) return false;
  offset = static_cast<std::size_t>(p - data.data());
  return true;
}

}  // namespace

std::uint32_t Win32VersionResource::GetSize(const std::string& path) {
  DWORD handle = 0;
  // handle is only an output the API requires; a return of zero means the size could not be found.
  return GetFileVersionInfoSizeW(Widen(path).c_str(), &handle);
}

bool Win32VersionResource::GetInfo(const std::string& path, std::string& data) {
  return GetFileVersionInfoW(Widen(path).c_str(), 0, static_cast<DWORD>(data.size()),
                             data.data()) != FALSE;
}

std::optional<std::string> Win32VersionResource::QueryBinary(const std::string& data,
                                                             const std::string& subBlock) const {
  std::size_t offset = 0;
  UINT length = 0;
  if (!Query(data, subBlock, offset, length)) return std::nullopt;
  // The reported length is clipped to the bytes left after offset, e.g. offset 90 and length 20 in
  // a 100-byte block give 10 bytes.
  return data.substr(offset, std::min<std::size_t>(length, data.size() - offset));
}

std::optional<std::string> Win32VersionResource::QueryText(const std::string& data,
                                                           const std::string& subBlock) const {
  std::size_t offset = 0;
  UINT length = 0;
  if (!Query(data, subBlock, offset, length)) return std::nullopt;
  // The zero-terminated text at the value, never read past the buffer.
  std::wstring text;
  // Each UTF-16 unit is put together little-endian from two bytes; an odd last byte is dropped,
  // and without a terminator the loop stops at the end of data.
  for (std::size_t at = offset; at + 1 < data.size(); at += 2) {
    const wchar_t unit = static_cast<wchar_t>(static_cast<unsigned char>(data[at]) |
                                              static_cast<unsigned char>(data[at + 1]) << 8);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return Narrow(text);
}

}  // namespace rilo
