/*
 * Splits each path into its file name and folders, groups the paths by case-folded file name, and
 * gives every member of a group of two or more a folder suffix. SplitPath fills one TSplitPath per
 * path, and Trailing builds the candidate suffixes that TabCaptions compares.
 */
#include "app/TabCaptions.h"

#include <cstddef>
#include <map>

#include "settings/IniFile.h"

namespace rilo {

namespace {

// FolderKey is the case-folded folders, each followed by '\', so equal folders match whatever
// their case or delimiters.
struct TSplitPath {
  std::string Name;
  std::vector<std::string> Folders;  // outermost first; "C:" is one
  std::string FolderKey;
};

bool SplitPath(const std::string& path, TSplitPath& out) {
  // Only '\' and ':' are searched, so a path with just '/' has no folder and stays whole.
  const auto pos = path.find_last_of("\\:");
  if (pos == std::string::npos) return false;
  out.Name = path.substr(pos + 1);
  // "C:name" keeps its drive as its folder.
  const std::string folder = path.substr(0, path[pos] == ':' ? pos + 1 : pos);
  std::size_t start = 0;
  while (start <= folder.size()) {
    std::size_t end = folder.find_first_of("\\/", start);
    if (end == std::string::npos) end = folder.size();
    // "\\server\share" and doubled delimiters give no empty parts.
    if (end > start) out.Folders.push_back(folder.substr(start, end - start));
    start = end + 1;
  }
  for (const auto& f : out.Folders) out.FolderKey += PathKey(f) + '\\';
  return true;
}

// The last count folders (all of them when there are fewer), joined as a path.
std::string Trailing(const std::vector<std::string>& folders, std::size_t count) {
  std::string out;
  // Example: folders {a, b, c} with count 2 give "b\c".
  const std::size_t first = folders.size() > count ? folders.size() - count : 0;
  for (std::size_t i = first; i < folders.size(); ++i) {
    if (!out.empty()) out += '\\';
    out += folders[i];
  }
  return out;
}

}  // namespace

std::string PathKey(std::string_view path) { return IniNameFold(path); }

std::vector<std::string> TabCaptions(const std::vector<std::string>& paths) {
  std::vector<std::string> captions(paths);
  std::vector<TSplitPath> split(paths.size());
  std::map<std::string, std::vector<std::size_t>> byName;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (!SplitPath(paths[i], split[i])) continue;
    captions[i] = split[i].Name;
    byName[PathKey(split[i].Name)].push_back(i);
  }
  for (const auto& [name, group] : byName) {
    if (group.size() < 2) continue;
    for (std::size_t i : group) {
      const TSplitPath& self = split[i];
      std::vector<std::size_t> others;
      for (std::size_t j : group) {
        // Paths in the same folder (the same document twice) are not rivals; with none left, the
        // caption stays bare.
        if (split[j].FolderKey != self.FolderKey) others.push_back(j);
      }
      if (others.empty()) continue;
      // Short of telling them apart, the whole folder.
      std::size_t count = self.Folders.size();
      // Example: "C:\a\x\readme.txt" against "C:\b\x\readme.txt": at k=1 both end in "x", at k=2
      // "a\x" stands apart, so the caption is "readme.txt - a\x".
      for (std::size_t k = 1; k < self.Folders.size(); ++k) {
        const std::string mine = PathKey(Trailing(self.Folders, k));
        bool apart = true;
        for (std::size_t j : others) {
          if (PathKey(Trailing(split[j].Folders, k)) == mine) {
            apart = false;
            break;
          }
        }
        if (apart) {
          count = k;
          break;
        }
      }
      const std::string part = Trailing(self.Folders, count);
      // The part is empty only when self has no folders, as for "\readme.txt".
      captions[i] = self.Name + " - " + (part.empty() ? "\\" : part);
    }
  }
  return captions;
}

}  // namespace rilo
