#include "launch/BookmarkReader.h"

#include <string_view>

#include "common/TextEncoding.h"
#include "common/WMUnit.h"
#include "platform/FileSystem.h"
#include "platform/TextPorts.h"

namespace rilo {
namespace {

constexpr std::string_view kVersionTag = "\t<Version>";
constexpr std::string_view kTreeTag = "\t<Tree>";
constexpr std::string_view kTreeEndTag = "\t</Tree>";
constexpr std::string_view kNumberTag = "\t<Number>";
constexpr std::string_view kPathTag = "\t<Path>";
constexpr std::string_view kLinkTag = "\t<Link>";
constexpr std::string_view kCommentTag = "\t<Comment>";
constexpr std::string_view kCommentEndTag = "\t</Comment>";

// What a node without a path of its own gets: the folder marker, which opens nothing.
constexpr std::string_view kNothingToOpen = "/";

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// The first n characters of line (whole UTF-8 sequences). A tag test needs no more, and a very
// long line is then not converted as a whole for each of the eight tags.
std::string_view Head(std::string_view line, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < line.size() && count < n; ++count) {
    ++i;
    while (i < line.size() && IsContinuation(line[i])) ++i;
  }
  return line.substr(0, i);
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Begins(const ITextCompare& compare, std::string_view line, std::string_view tag) {
  // Every tag opens with a tab, "<" and a letter or "/" whose only other case is its ASCII
  // pair: most lines are told apart here, without the system's comparison (a large file has
  // tens of thousands of lines, each tried against several tags).
  if (line.size() < 3 || line[0] != tag[0] || line[1] != tag[1] ||
      AsciiLower(line[2]) != AsciiLower(tag[2])) {
    return false;
  }
  return compare.StartsWithIgnoreCase(Head(line, tag.size()), tag);
}

// The line without its first n UTF-16 code units (the tag it begins with).
std::string After(std::string_view line, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t units = 0; i < line.size() && units < n;) {
    units += static_cast<unsigned char>(line[i]) >= 0xF0 ? 2 : 1;
    ++i;
    while (i < line.size() && IsContinuation(line[i])) ++i;
  }
  return std::string(line.substr(i));
}

void ReadUnversioned(const std::vector<std::string>& lines, std::vector<std::string>& tree,
                     std::vector<std::string>& paths) {
  for (const std::string& line : lines) {
    paths.push_back(GetTabField(line, 1));
    const std::size_t tab = line.find('\t');
    tree.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
  }
}

void ReadTagged(const std::vector<std::string>& lines, const ITextCompare& compare,
                std::vector<std::string>& tree, std::vector<std::string>& paths) {
  auto begins = [&](std::size_t i, std::string_view tag) { return Begins(compare, lines[i], tag); };
  std::size_t i = 1;
  while (i < lines.size()) {
    if (begins(i, kVersionTag) || begins(i, kNumberTag)) {
      ++i;
    } else if (begins(i, kTreeTag)) {
      // Tree lines are taken whatever they look like: a level-1 title begins with a tab too.
      for (++i; i < lines.size() && !begins(i, kTreeEndTag); ++i) {
        std::string node = lines[i];
        if (!node.empty() && node.back() == '\t') node.pop_back();
        tree.push_back(std::move(node));
      }
      if (i < lines.size()) ++i;
    } else if (begins(i, kPathTag)) {
      paths.push_back(After(lines[i], kPathTag.size()));
      ++i;
    } else if (begins(i, kLinkTag)) {
      const std::string link = After(lines[i], kLinkTag.size());
      if (!link.empty() && !paths.empty()) {
        // Appended in place: once quoted (after its first link) the value keeps its quotes, and
        // copying the growing value at every link made many links quadratic.
        std::string& last = paths.back();
        if (last.size() < 2 || last.front() != '"' || last.back() != '"') last = QuotePath(last);
        last += ' ';
        last += QuotePath("/L" + link);
      }
      ++i;
    } else if (begins(i, kCommentTag)) {
      for (++i; i < lines.size() && !begins(i, kCommentEndTag); ++i) {
      }
      if (i < lines.size()) ++i;
    } else {
      ++i;
    }
  }
}

}  // namespace

void LoadBookmarkFile(IFileSystem& files, const IAnsiCodec& ansi, const ITextCompare& compare,
                      const std::string& path, std::vector<std::string>& tree,
                      std::vector<std::string>& paths) {
  tree.clear();
  paths.clear();
  const FileReadResult file = files.ReadAll(path);
  if (file.status != FileReadResult::Status::Ok) return;
  const std::vector<std::string> lines = SplitLines(DecodeTextFile(file.bytes, ansi).text);
  if (lines.empty()) return;
  if (!Begins(compare, lines[0], kVersionTag)) {
    ReadUnversioned(lines, tree, paths);
    return;
  }
  ReadTagged(lines, compare, tree, paths);
  if (paths.size() < tree.size()) paths.resize(tree.size(), std::string(kNothingToOpen));
}

}  // namespace rilo
