// The documents of editor windows that went, to open again, and the tab order a restart
// brings back: both are remembered by path.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "common/Types.h"
#include "ui/MenuTree.h"

namespace rilo {

// A path that names a document: it has a folder part (a "\" or a ":").
bool IsDocumentPath(const std::string& path);

// The last documents whose windows went, newest first, each once (letter case aside).
class TClosedTabs {
 public:
  static constexpr std::size_t kCapacity = 10;

  // The list as the settings file gave it: paths without a folder and repeats dropped, the
  // oldest beyond the capacity too. Not a change.
  void Load(const std::vector<std::string>& paths);
  // A document whose window went comes first; an earlier place of it goes.
  void Remember(const std::string& path);
  // A document opened again leaves the list.
  void Remove(const std::string& path);

  const std::vector<std::string>& Paths() const { return paths_; }
  bool Empty() const { return paths_.empty(); }
  // Remembered or removed anything since the last Load.
  bool Changed() const { return changed_; }

 private:
  std::vector<std::string> paths_;
  bool changed_ = false;
};

// The documents of tabs whose windows one pass no longer found and that no longer exist (a
// window that only failed to answer is not closed), in tab order.
std::vector<std::string> ClosedPaths(const TWindowList& tabs, const TWindowList& current,
                                     const std::function<bool(WindowHandle)>& exists);

// The entries of the reopen submenu: the file name ("&" kept from becoming an accelerator),
// then the full path after a tab; Tag is the index into paths.
std::vector<TMenuItem> ClosedTabsMenu(const std::vector<std::string>& paths);

// The first pass's windows in a saved tab order: each saved path takes the first window not
// yet placed that reports it (letter case aside), so windows on one document keep their
// relative order; every other window follows in pass order. Saved paths without a window are
// passed over.
TWindowList InSavedOrder(const TWindowList& current, const std::vector<std::string>& saved);

}  // namespace rilo
