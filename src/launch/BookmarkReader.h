// Reader of the managed editor's bookmark file (RiloQuend.rbm).
#pragma once

#include <string>
#include <vector>

namespace rilo {

class IAnsiCodec;
class IFileSystem;
class ITextCompare;

// Replaces tree and paths with the bookmarks of the file at path. tree gets one string per node,
// its level written as leading tabs; paths[i] is what node i opens: "/" for a folder, a plain
// document path, or a ready-made parameter string (quoted path, blank, quoted "/L" + link).
//
// The file is decoded by its byte-order mark (the ANSI code page without one); tags are tested
// as case-insensitive prefixes under compare. Both the tagged layout (first line "\t<Version>")
// and the older tab-separated one are read. No error is ever reported:
// - a missing file, or one that exists but cannot be read (locked, no access): both lists empty;
// - a "\t<Link>" line before any "\t<Path>" line has no entry to attach to and is ignored;
// - when there are fewer paths than tree lines, the missing ones are "/", so that the counts stay
//   equal and such nodes show as folders, which open nothing;
// - paths beyond the last tree line are kept; no node refers to them.
void LoadBookmarkFile(IFileSystem& files, const IAnsiCodec& ansi, const ITextCompare& compare,
                      const std::string& path, std::vector<std::string>& tree,
                      std::vector<std::string>& paths);

}  // namespace rilo
