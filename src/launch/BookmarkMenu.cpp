#include "launch/BookmarkMenu.h"

#include <algorithm>

#include "common/WMUnit.h"

namespace rilo {
namespace {

constexpr std::string_view kFolder = "/";
constexpr char kLaunchFailed[] = "起動に失敗しました\r";

// An entry is reached from the menu's root by the positions along its way; the tree's vectors
// grow while it is built, so no reference into them is kept.
using Path = std::vector<std::size_t>;

class Builder {
 public:
  std::vector<TMenuItem> Root;

  std::vector<TMenuItem>& ChildrenOf(const Path& p) {
    std::vector<TMenuItem>* items = &Root;
    for (std::size_t k : p) items = &(*items)[k].Items;
    return *items;
  }
  TMenuItem& At(const Path& p) {
    Path parent(p.begin(), p.end() - 1);
    return ChildrenOf(parent)[p.back()];
  }

  // Appends item under the entry at parent (the root when empty) and gives its path. An entry
  // that gets its first child becomes a submenu that opens with itself and a separator, so that
  // its own document stays reachable.
  Path Append(Path parent, TMenuItem item) {
    if (parent.size() >= kMaxBookmarkMenuDepth) parent.pop_back();
    if (!parent.empty()) {
      TMenuItem& owner = At(parent);
      if (owner.Items.empty()) {
        TMenuItem self;
        self.Caption = owner.Caption;
        self.Tag = owner.Tag;
        self.Separator = owner.Separator;
        owner.Items.push_back(std::move(self));
        owner.Items.push_back(TMenuItem::Line());
      }
    }
    std::vector<TMenuItem>& siblings = ChildrenOf(parent);
    siblings.push_back(std::move(item));
    parent.push_back(siblings.size() - 1);
    return parent;
  }
};

void Dump(const std::vector<TMenuItem>& items, int depth, std::string& out) {
  for (const TMenuItem& m : items) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    if (m.Separator) {
      out += "----";
    } else {
      out += m.Caption;
      out += " #" + std::to_string(m.Tag);
      if (m.Image == TMenuImage::ClosedBook) out += " [book]";
    }
    out += '\n';
    Dump(m.Items, depth + 1, out);
  }
}

}  // namespace

std::vector<TMenuItem> BuildBookmarkMenu(const std::vector<std::string>& tree,
                                         const std::vector<std::string>& paths) {
  Builder b;
  std::size_t previousLevel = 0;
  Path previous;  // empty: no entry yet
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const std::string& node = tree[i];
    const std::size_t level = std::min(node.find_first_not_of('\t'), node.size());
    TMenuItem item;
    item.Caption = node.substr(level);
    item.Tag = static_cast<int>(i);
    item.Separator = item.Caption == "-";
    if (i < paths.size() && paths[i] == kFolder) item.Image = TMenuImage::ClosedBook;

    Path parent;
    if (level == 0 || previous.empty()) {
      // Top level; so is an indented first line, which has nothing to nest under.
    } else if (level == previousLevel) {
      parent.assign(previous.begin(), previous.end() - 1);
    } else if (level < previousLevel) {
      parent = previous;
      if (level <= parent.size()) {
        parent.pop_back();
        while (!parent.empty() && level <= parent.size() - 1) parent.pop_back();
      }
    } else {
      parent = previous;
    }
    previous = b.Append(std::move(parent), std::move(item));
    previousLevel = level;
  }
  return std::move(b.Root);
}

std::string DumpMenu(const std::vector<TMenuItem>& items) {
  std::string out;
  Dump(items, 0, out);
  return out;
}

TBookmarkClick BookmarkClickAction(const std::vector<std::string>& paths, int tag, bool shift,
                                   bool ctrl) {
  if (tag < 0 || static_cast<std::size_t>(tag) >= paths.size()) return TBookmarkClick::Nothing;
  if (paths[static_cast<std::size_t>(tag)] == kFolder) return TBookmarkClick::Nothing;
  return AsksForCommandLine(shift, ctrl) ? TBookmarkClick::AskCommandLine : TBookmarkClick::Open;
}

std::string LaunchFailedMessage(std::string_view parameters) {
  return kLaunchFailed + std::string(parameters);
}

std::optional<std::string> OpenBookmark(TLaunchPorts ports, std::string_view exePath,
                                        const std::vector<std::string>& paths, int tag, bool shift,
                                        bool ctrl, const TAskCommandLine& ask) {
  const TBookmarkClick action = BookmarkClickAction(paths, tag, shift, ctrl);
  if (action == TBookmarkClick::Nothing) return std::nullopt;
  const std::string& value = paths[static_cast<std::size_t>(tag)];
  if (action == TBookmarkClick::Open) {
    OpenDocument(ports, exePath, value, "", false);
    return std::nullopt;
  }
  const std::string commandLine = ask();
  if (commandLine.empty()) return std::nullopt;
  const std::string parameters = BookmarkCommandLineParameters(value, commandLine);
  switch (LaunchEditor(ports, exePath, parameters)) {
    case TLaunchResult::Started:
      return commandLine;
    case TLaunchResult::Failed:
      BeepMessage(ports.Dialogs, LaunchFailedMessage(parameters));
      return std::nullopt;
    case TLaunchResult::EditorMissing:
      break;
  }
  return std::nullopt;
}

}  // namespace rilo
