// The command-line history: up to five command lines, newest first, kept in the settings file as
// Execute/History0..History4. Only the command-line dialog reads and writes these keys; the
// settings load and save leave them alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/IniFile.h"

namespace rilo {

class IAnsiCodec;
class IFileSystem;
class ITextCompare;

inline constexpr int kHistorySize = 5;

// "History" followed by n in decimal.
std::string HistoryKey(int n);

// The non-empty values of History0..History4, in that order. A missing key leaves no gap.
std::vector<std::string> ReadHistory(const TIniFile& ini);

// Deletes History0..History4, then writes History<j> = items[j] for j < 5, skipping empty items
// without giving their index to the next one (so a key may be missing). Nothing else changes.
void WriteHistory(TIniFile& ini, const std::vector<std::string>& items);

// Moves the item equal to text (whole text, letter case ignored) to the front, keeping its stored
// spelling; puts text itself in front when no item matches.
void PromoteHistoryEntry(std::vector<std::string>& items, const std::string& text,
                         const ITextCompare& compare);

// The history as the file holds it now. A missing or unreadable file gives none.
std::vector<std::string> LoadCommandLineHistory(IFileSystem& files, const IAnsiCodec& ansi,
                                                const std::string& iniPath);

// One fresh read-modify-write of the file with WriteHistory. A file that exists but cannot be
// read is left as it is; the error comes back.
TIniStatus SaveCommandLineHistory(IFileSystem& files, const IAnsiCodec& ansi,
                                  const std::string& iniPath,
                                  const std::vector<std::string>& items);

}  // namespace rilo
