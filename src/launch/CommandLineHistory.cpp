/*
 * Maps the history list onto the History0..History4 keys of the Execute section and moves it
 * between a TIniFile and the settings file. Reading compacts the keys into a gap-free list.
 * Writing clears all five keys before setting any. Promotion compares with the platform's
 * case-insensitive test.
 */
#include "launch/CommandLineHistory.h"

#include <algorithm>

#include "platform/TextPorts.h"
#include "settings/SettingsRules.h"

namespace rilo {

std::string HistoryKey(int n) { return ini::kHistoryPrefix + std::to_string(n); }

std::vector<std::string> ReadHistory(const TIniFile& ini) {
  std::vector<std::string> items;
  for (int n = 0; n < kHistorySize; ++n) {
    std::string v = ini.ReadString(ini::kExecute, HistoryKey(n), "");
    if (!v.empty()) items.push_back(std::move(v));
  }
  return items;
}

void WriteHistory(TIniFile& ini, const std::vector<std::string>& items) {
  // Clearing first means a shorter list, or one with empty items, leaves no old value behind under
  // a key it does not rewrite.
  for (int n = 0; n < kHistorySize; ++n) ini.DeleteKey(ini::kExecute, HistoryKey(n));
  // Items past the fifth are dropped: after a new entry is inserted at the front, the oldest one
  // goes.
  const std::size_t count = std::min<std::size_t>(items.size(), kHistorySize);
  for (std::size_t j = 0; j < count; ++j) {
    // The skipped index keeps its slot: ["a","","b"] writes History0=a and History2=b, which
    // ReadHistory reads back as ["a","b"].
    if (!items[j].empty())
      ini.WriteString(ini::kExecute, HistoryKey(static_cast<int>(j)), items[j]);
  }
}

void PromoteHistoryEntry(std::vector<std::string>& items, const std::string& text,
                         const ITextCompare& compare) {
  const auto found = std::find_if(items.begin(), items.end(), [&](const std::string& item) {
    return compare.EqualIgnoreCase(item, text);
  });
  if (found == items.end()) {
    items.insert(items.begin(), text);
  } else {
    // Only the first match moves; the items before it shift down one, in order: ["a","B","c"] with
    // text "b" becomes ["B","a","c"].
    std::rotate(items.begin(), found, found + 1);
  }
}

std::vector<std::string> LoadCommandLineHistory(IFileSystem& files, const IAnsiCodec& ansi,
                                                const std::string& iniPath) {
  TIniFile ini;
  ini.Load(files, ansi, iniPath);  // an unreadable file leaves the document empty
  return ReadHistory(ini);
}

TIniStatus SaveCommandLineHistory(IFileSystem& files, const IAnsiCodec& ansi,
                                  const std::string& iniPath,
                                  const std::vector<std::string>& items) {
  // The returned status is UpdateIniFile's own; WriteHistory runs inside its read-modify-write.
  return UpdateIniFile(files, ansi, iniPath, [&](TIniFile& ini) { WriteHistory(ini, items); });
}

}  // namespace rilo
