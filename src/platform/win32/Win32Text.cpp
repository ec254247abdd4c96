/*
 * Converts between UTF-8 and Win32's wide strings, and between UTF-8 and the ANSI code page, and
 * compares text without case in the user's locale. The ANSI conversions go through UTF-16:
 * MultiByteToWideChar widens ANSI text and Narrow turns it into UTF-8; the reverse path uses Widen
 * and WideCharToMultiByte.
 */
#include "platform/win32/Win32Text.h"

#include <windows.h>

#include "common/TextEncoding.h"

namespace rilo {

std::wstring Widen(std::string_view utf8) {
  // char16_t and wchar_t are both 16 bits on Windows, so the code units copy across one for one.
  std::u16string u = Utf8ToUtf16(utf8);
  return std::wstring(u.begin(), u.end());
}

std::string Narrow(std::wstring_view utf16) {
  return Utf16ToUtf8(std::u16string(utf16.begin(), utf16.end()));
}

std::string Win32AnsiCodec::ToUtf8(std::string_view ansi) const {
  // Empty input returns early. The first call measures the result in wide characters, and the
  // second fills a buffer of exactly that size.
  if (ansi.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring w(n, L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), w.data(), n);
  return Narrow(w);
}

std::string Win32AnsiCodec::FromUtf8(std::string_view utf8) const {
  const std::wstring w = Widen(utf8);
  // The same two-pass pattern: measure the ANSI bytes, then convert into a buffer of that size.
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string s(n, '\0');
  WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                      nullptr);
  return s;
}

int Win32TextCompare::CompareIgnoreCase(std::string_view a, std::string_view b) const {
  const std::wstring wa = Widen(a), wb = Widen(b);
  const int r = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wa.data(),
                               static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()));
  // CSTR_LESS_THAN becomes -1, CSTR_EQUAL 0, and any other result 1.
  return r == CSTR_LESS_THAN ? -1 : (r == CSTR_EQUAL ? 0 : 1);
}

bool Win32TextCompare::StartsWithIgnoreCase(std::string_view text, std::string_view prefix) const {
  const std::wstring wt = Widen(text), wp = Widen(prefix);
  // Only the first prefix-length units of the text are compared with the prefix.
  if (wt.size() < wp.size()) return false;
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wt.data(),
                        static_cast<int>(wp.size()), wp.data(),
                        static_cast<int>(wp.size())) == CSTR_EQUAL;
}

}  // namespace rilo
