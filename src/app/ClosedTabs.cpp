/*
 * Keeps a short newest-first list of documents whose editor windows went, each path once by
 * PathKey, with a flag that only Remember and Remove raise and Load clears. Each pass, ClosedPaths
 * supplies the paths to remember. ClosedTabsMenu turns a copy of the list into submenu items whose
 * Tag indexes that copy. InSavedOrder reorders the first pass's windows by a saved order.
 */
#include "app/ClosedTabs.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "app/TabCaptions.h"
#include "app/TabList.h"

namespace rilo {

bool IsDocumentPath(const std::string& path) {
  // Any backslash or colon anywhere counts, so "C:doc.txt" and "a\b" qualify but "doc.txt" does
  // not.
  return path.find_first_of("\\:") != std::string::npos;
}

void TClosedTabs::Load(const std::vector<std::string>& paths) {
  paths_.clear();
  for (const auto& p : paths) {
    // Entries skipped as repeats or folderless do not use up the ten places.
    if (paths_.size() == kCapacity) break;
    if (!IsDocumentPath(p)) continue;
    const std::string key = PathKey(p);
    const bool seen = std::any_of(paths_.begin(), paths_.end(),
                                  [&](const std::string& q) { return PathKey(q) == key; });
    if (!seen) paths_.push_back(p);
  }
  changed_ = false;
}

void TClosedTabs::Remember(const std::string& path) {
  if (!IsDocumentPath(path)) return;
  // Removing first moves a repeat to the front instead of listing it twice: [B, A] remembering A
  // gives [A, B].
  Remove(path);
  paths_.insert(paths_.begin(), path);
  // A full list of ten plus the new path is eleven, and the oldest goes.
  if (paths_.size() > kCapacity) paths_.resize(kCapacity);
  changed_ = true;
}

void TClosedTabs::Remove(const std::string& path) {
  const std::string key = PathKey(path);
  const auto end = std::remove_if(paths_.begin(), paths_.end(),
                                  [&](const std::string& q) { return PathKey(q) == key; });
  // No entry matched: the list and the changed flag stay as they were.
  if (end == paths_.end()) return;
  paths_.erase(end, paths_.end());
  changed_ = true;
}

std::vector<std::string> ClosedPaths(const TWindowList& tabs, const TWindowList& current,
                                     const std::function<bool(WindowHandle)>& exists) {
  std::vector<std::string> out;
  for (const auto& t : tabs) {
    // A tab is closed only if this pass did not find it and its window is gone.
    if (IndexOfWindow(t.Window, current) >= 0 || exists(t.Window)) continue;
    out.push_back(t.Path);
  }
  return out;
}

std::vector<TMenuItem> ClosedTabsMenu(const std::vector<std::string>& paths) {
  std::vector<TMenuItem> items;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    TMenuItem m;
    for (char c : CaptionOfPath(paths[i])) {
      m.Caption += c;
      // Doubling keeps "A&B.txt" from underlining B; the menu shows a single ampersand.
      if (c == '&') m.Caption += '&';
    }
    m.Caption += '\t' + paths[i];
    m.Tag = static_cast<int>(i);
    items.push_back(std::move(m));
  }
  return items;
}

TWindowList InSavedOrder(const TWindowList& current, const std::vector<std::string>& saved) {
  // Each document's windows in pass order, taken from the front: linear in both lists, however
  // long a hand-edited order is.
  std::unordered_map<std::string, std::deque<std::size_t>> windowsOf;
  for (std::size_t i = 0; i < current.size(); ++i) windowsOf[PathKey(current[i].Path)].push_back(i);
  std::vector<bool> placed(current.size(), false);
  TWindowList out;
  out.reserve(current.size());
  for (const auto& path : saved) {
    const auto it = windowsOf.find(PathKey(path));
    // Saved paths beyond a document's windows are skipped: saved [a, a] with one window on a
    // places it once.
    if (it == windowsOf.end() || it->second.empty()) continue;
    const std::size_t i = it->second.front();
    it->second.pop_front();
    placed[i] = true;
    out.push_back(current[i]);
  }
  for (std::size_t i = 0; i < current.size(); ++i) {
    if (!placed[i]) out.push_back(current[i]);
  }
  return out;
}

}  // namespace rilo
