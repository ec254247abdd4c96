/*
 * Turns a flat list of tab-indented bookmark titles into a menu whose submenus are built only when
 * opened. BuildBookmarkMenu walks the lines once, keeping a chain of open ancestors, and places
 * each node under its parent in a shared Outline. Only the top level becomes items at once; each
 * submenu and each continuation is a Lazy closure that holds the Outline and builds its items on
 * demand. A tag is the node's line index, which BookmarkClickAction and OpenBookmark use to look
 * up the path list, so tree and paths must line up index by index.
 */
#include "launch/BookmarkMenu.h"

#include <algorithm>
#include <memory>

#include "common/WMUnit.h"

namespace rilo {
namespace {

constexpr std::string_view kFolder = "/";
constexpr char kLaunchFailed[] = "起動に失敗しました\r";

// The placed tree, shared by the lazy submenus that outlive the build: each node's caption and
// looks, and its children in file order.
struct Node {
  std::string Caption;
  bool Folder = false;
  std::vector<std::size_t> Children;
};
struct Outline {
  std::vector<Node> Nodes;
  std::vector<std::size_t> Top;

  // kTop stands for the root and selects the top-level list; any other owner must be a valid index
  // into Nodes.
  const std::vector<std::size_t>& Level(std::size_t owner) const {
    return owner == kTop ? Top : Nodes[owner].Children;
  }
  // size_t's largest value, which no node index can reach.
  static constexpr std::size_t kTop = static_cast<std::size_t>(-1);
};
using OutlinePtr = std::shared_ptr<const Outline>;

std::vector<TMenuItem> Submenu(const OutlinePtr& o, std::size_t owner);

TMenuItem Entry(const OutlinePtr& o, std::size_t i) {
  const Node& n = o->Nodes[i];
  TMenuItem item;
  item.Caption = n.Caption;
  item.Tag = static_cast<int>(i);
  item.Separator = n.Caption == "-";
  if (n.Folder) item.Image = TMenuImage::ClosedBook;
  // The closure copies the shared pointer, which keeps the Outline alive after BuildBookmarkMenu
  // returns; a node without children gets no Lazy.
  if (!n.Children.empty()) item.Lazy = [o, i] { return Submenu(o, i); };
  return item;
}

// Appends owner's entries from position `from`, at most a cap of them, and the entry that goes
// on with the rest.
void AppendLevel(const OutlinePtr& o, std::size_t owner, std::size_t from,
                 std::vector<TMenuItem>& out) {
  const std::vector<std::size_t>& level = o->Level(owner);
  // For example, a level of 2500 entries shows 0 to 999 plus an entry for the 1500 left; that
  // entry shows 1000 to 1999 plus one for 500; the last shows the final 500 and stops.
  const std::size_t end = std::min(level.size(), from + kBookmarkMenuCap);
  out.reserve(out.size() + (end - from) + 1);
  for (std::size_t k = from; k < end; ++k) out.push_back(Entry(o, level[k]));
  if (end == level.size()) return;
  TMenuItem more;
  more.Caption = "…(残り " + std::to_string(level.size() - end) + " 件)";
  // -1 matches no paths index, so BookmarkClickAction does nothing for the continuation entry
  // itself.
  more.Tag = -1;
  more.Lazy = [o, owner, end] {
    std::vector<TMenuItem> items;
    AppendLevel(o, owner, end, items);
    return items;
  };
  out.push_back(std::move(more));
}

// A node's submenu opens with the node itself and a separator, so that its own document stays
// reachable.
std::vector<TMenuItem> Submenu(const OutlinePtr& o, std::size_t owner) {
  std::vector<TMenuItem> items;
  TMenuItem self = Entry(o, owner);
  self.Image = TMenuImage::None;
  // Clearing Lazy keeps the copy a plain entry; left in place, DumpMenu, which expands every Lazy,
  // would reopen the same submenu without end.
  self.Lazy = nullptr;
  items.push_back(std::move(self));
  items.push_back(TMenuItem::Line());
  AppendLevel(o, owner, 0, items);
  return items;
}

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
    // Lazy items are expanded here, so dumping builds every submenu and every continuation.
    Dump(m.Lazy ? m.Lazy() : m.Items, depth + 1, out);
  }
}

}  // namespace

std::vector<TMenuItem> BuildBookmarkMenu(const std::vector<std::string>& tree,
                                         const std::vector<std::string>& paths) {
  auto outline = std::make_shared<Outline>();
  outline->Nodes.resize(tree.size());
  std::size_t previousLevel = 0;
  std::vector<std::size_t> chain;  // the previous entry and its ancestors, outermost first
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const std::string& line = tree[i];
    // A line of nothing but tabs finds npos, which is clamped to its length, so its caption is
    // empty and its level is its tab count.
    const std::size_t level = std::min(line.find_first_not_of('\t'), line.size());
    Node& node = outline->Nodes[i];
    node.Caption = line.substr(level);
    // A line beyond the paths list is never a folder.
    node.Folder = i < paths.size() && paths[i] == kFolder;

    // chain becomes the new entry's ancestors.
    if (level == 0 || chain.empty()) {
      // Top level; so is an indented first line, which has nothing to nest under.
      chain.clear();
    } else if (level == previousLevel) {
      // At the same level the previous entry was a sibling, so it leaves the chain and its parent
      // remains.
      chain.pop_back();
    } else if (level < previousLevel) {
      // For example, with a chain of entries at levels 0, 1 and 2, a line at level 1 pops the
      // chain down to one entry and nests under the level-0 entry.
      if (level <= chain.size()) {
        chain.pop_back();
        while (!chain.empty() && level <= chain.size() - 1) chain.pop_back();
      }
    }  // deeper: under the previous entry
    // At the depth cap the deepest ancestor is dropped, so the node joins its would-be parent's
    // own level.
    if (chain.size() >= kMaxBookmarkMenuDepth) chain.pop_back();
    (chain.empty() ? outline->Top : outline->Nodes[chain.back()].Children).push_back(i);
    chain.push_back(i);
    previousLevel = level;
  }
  std::vector<TMenuItem> items;
  AppendLevel(outline, Outline::kTop, 0, items);
  return items;
}

std::string DumpMenu(const std::vector<TMenuItem>& items) {
  std::string out;
  Dump(items, 0, out);
  return out;
}

TBookmarkClick BookmarkClickAction(const std::vector<std::string>& paths, int tag, bool shift,
                                   bool ctrl) {
  // A negative or past-the-end tag, such as a continuation's -1, does nothing.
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
  // A copy: the command-line dialog's modal loop may reload the bookmarks.
  const std::string value = paths[static_cast<std::size_t>(tag)];
  if (action == TBookmarkClick::Open) {
    OpenDocument(ports, exePath, value, "", false);
    return std::nullopt;
  }
  // An empty answer is taken as a cancel and launches nothing.
  const std::string commandLine = ask();
  if (commandLine.empty()) return std::nullopt;
  const std::string parameters = BookmarkCommandLineParameters(value, commandLine);
  switch (LaunchEditor(ports, exePath, parameters)) {
    case TLaunchResult::Started:
      return commandLine;
    case TLaunchResult::Failed:
      BeepMessage(ports.Dialogs, LaunchFailedMessage(parameters));
      return std::nullopt;
    // A missing editor gets no beep from this function and returns nothing.
    case TLaunchResult::EditorMissing:
      break;
  }
  return std::nullopt;
}

}  // namespace rilo
