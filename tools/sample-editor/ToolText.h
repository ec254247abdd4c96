// Text helpers shared by the stand-in editor and the probe: command-line splitting, UTF-8,
// numbers. Header-only and free of <windows.h> so both tools can include it as they are.
#pragma once

#include <cstdint>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

namespace rilotools {

// Splits a command line the way a Delphi program reads ParamStr: blanks and control
// characters separate arguments, a double quote toggles quoting and is dropped, a backslash is
// an ordinary character. The tab bar quotes paths by wrapping them in quotes only, so
// "C:\dir\" has to survive as C:\dir\ (the C runtime's rules would eat the closing quote).
inline std::vector<std::wstring> SplitCommandLine(std::wstring_view line,
                                                  std::wstring* tailAfterProgram = nullptr) {
  std::vector<std::wstring> args;
  std::size_t i = 0;
  const std::size_t n = line.size();
  if (tailAfterProgram) tailAfterProgram->clear();
  while (true) {
    while (i < n && line[i] <= L' ') ++i;
    if (i >= n) break;
    // The raw text after the program's own name, as the launcher passed it.
    if (tailAfterProgram && args.size() == 1) *tailAfterProgram = line.substr(i);
    std::wstring arg;
    bool quoted = false;
    while (i < n && (quoted || line[i] > L' ')) {
      if (line[i] == L'"') {
        quoted = !quoted;
      } else {
        arg.push_back(line[i]);
      }
      ++i;
    }
    args.push_back(arg);
  }
  return args;
}

// Splits a command line by the C runtime's rules (backslashes escape quotes, "" inside quotes
// is a quote). Wine builds a program's command line from its Unix arguments by these rules,
// so a tool started from a shell gets back exactly the arguments the shell passed.
inline std::vector<std::wstring> SplitCrtCommandLine(std::wstring_view line) {
  std::vector<std::wstring> args;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (true) {
    while (i < n && (line[i] == L' ' || line[i] == L'\t')) ++i;
    if (i >= n) break;
    std::wstring arg;
    bool quoted = false;
    while (i < n && (quoted || (line[i] != L' ' && line[i] != L'\t'))) {
      std::size_t slashes = 0;
      while (i < n && line[i] == L'\\') {
        ++slashes;
        ++i;
      }
      if (i < n && line[i] == L'"') {
        arg.append(slashes / 2, L'\\');
        if (slashes % 2 == 1) {
          arg.push_back(L'"');
        } else if (quoted && i + 1 < n && line[i + 1] == L'"') {
          arg.push_back(L'"');
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        arg.append(slashes, L'\\');
        if (i < n && (quoted || (line[i] != L' ' && line[i] != L'\t'))) arg.push_back(line[i++]);
      }
    }
    args.push_back(arg);
  }
  return args;
}

inline std::string ToUtf8(std::wstring_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = static_cast<std::uint16_t>(text[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      const std::uint32_t low = static_cast<std::uint16_t>(text[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Parses a whole decimal or 0x-prefixed hexadecimal number, optionally negative.
inline bool ParseNumber(std::wstring_view text, long long* value) {
  if (text.empty()) return false;
  bool negative = false;
  std::size_t i = 0;
  if (text[0] == L'-') {
    negative = true;
    i = 1;
  }
  int base = 10;
  if (text.size() > i + 2 && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return false;
  unsigned long long v = 0;
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    int d;
    if (c >= L'0' && c <= L'9') {
      d = c - L'0';
    } else if (base == 16 && c >= L'a' && c <= L'f') {
      d = c - L'a' + 10;
    } else if (base == 16 && c >= L'A' && c <= L'F') {
      d = c - L'A' + 10;
    } else {
      return false;
    }
    v = v * base + d;
    if (v > 0xFFFFFFFFull) return false;
  }
  *value = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
  return true;
}

// The file-name part of a path: the text after its last '\' or ':' (the whole path without
// either). The tab bar captions its tabs the same way.
inline std::wstring FileNamePart(std::wstring_view path) {
  const std::size_t cut = path.find_last_of(L"\\:");
  return std::wstring(cut == std::wstring_view::npos ? path : path.substr(cut + 1));
}

}  // namespace rilotools
