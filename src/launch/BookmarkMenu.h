// The bookmark menu: the bookmark reader's nodes as a nested menu, and what choosing an entry
// does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launch/Launcher.h"
#include "ui/MenuTree.h"

namespace rilo {

// Submenus nest at most this deep; a node that would go deeper is put beside its would-be
// parent. No real bookmark tree comes near it, and it bounds the recursion of everything that
// walks the menu (the back end's submenus, the tree's own destruction).
inline constexpr std::size_t kMaxBookmarkMenuDepth = 32;

// One menu shows at most this many of a level's entries; a last entry "…(残り N 件)" opens a
// submenu with the next ones, so a file of any size opens at once and every node stays
// reachable.
inline constexpr std::size_t kBookmarkMenuCap = 1000;

// One top-level entry per level-0 node, nested by the nodes' leading tabs. Entry i's Tag is i,
// the index into tree and paths; a node whose path is "/" (a folder) shows a closed book. A node
// with children opens a submenu that begins with a copy of the node (same caption and tag, no
// image), then a separator, then the children; that submenu is made only when it opens (Lazy).
// A node deeper than the line before it by more than one level still nests one step below it.
// Captions are the titles verbatim: "&" marks an accelerator, and a title of exactly "-" is a
// separator. The entry that continues a capped level has Tag -1.
std::vector<TMenuItem> BuildBookmarkMenu(const std::vector<std::string>& tree,
                                         const std::vector<std::string>& paths);

// The menu as indented text, two blanks a level, one line per entry: the caption, " #tag",
// " [book]" for the book image; "----" for a separator. Lazy submenus are made to be shown.
std::string DumpMenu(const std::vector<TMenuItem>& items);

enum class TBookmarkClick { Nothing, Open, AskCommandLine };

// A folder (or an index with no entry) does nothing; Shift without Ctrl asks for a command line;
// anything else opens the entry as a document.
TBookmarkClick BookmarkClickAction(const std::vector<std::string>& paths, int tag, bool shift,
                                   bool ctrl);

// "起動に失敗しました\r" followed by the parameters.
std::string LaunchFailedMessage(std::string_view parameters);

// The chosen entry tag of paths. A plain open goes through OpenDocument (quoted, silent). With a
// command line (asked through ask) the stored value, a blank and the line are passed unquoted,
// and a failed launch beeps with LaunchFailedMessage. Gives the command line when a launch with
// one succeeded (it becomes the last command line), otherwise nothing.
std::optional<std::string> OpenBookmark(TLaunchPorts ports, std::string_view exePath,
                                        const std::vector<std::string>& paths, int tag, bool shift,
                                        bool ctrl, const TAskCommandLine& ask);

}  // namespace rilo
