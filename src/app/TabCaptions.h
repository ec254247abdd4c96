// What each tab reads: the document's file name, and for documents that share a file name
// the shortest trailing part of their folders that tells them apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rilo {

// A path as Windows compares it: without regard to letter case.
std::string PathKey(std::string_view path);

// One caption per path, in order. A file name no other path with a folder shares is shown
// bare; one that others share (letter case aside) gets " - " and the fewest trailing folders
// that no other folder of that name ends in ("readme.txt - work", "readme.txt - a\x"). The
// same document twice cannot be told apart and stays bare; a path without a folder is shown
// whole.
std::vector<std::string> TabCaptions(const std::vector<std::string>& paths);

}  // namespace rilo
