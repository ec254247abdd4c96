// The bookmark reader on Windows' own services: a real file, CompareStringW for the tags and
// the ANSI code page for a file without a mark.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/BookmarkReader.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Text.h"

namespace rilo {
namespace {

TEST(BookmarkWin32, TagsInAnyCaseFromARealFile) {
  wchar_t dir[MAX_PATH];
  ::GetTempPathW(MAX_PATH, dir);
  const std::string path = Narrow(dir) + "rilo-bookmarks-test.rbm";
  Win32FileSystem files;
  Win32AnsiCodec ansi;
  Win32TextCompare compare;
  const std::string text =
      "\t<VERSION>2\r\n\t<tree>\r\nDocs\t\r\n\tA\r\n\t</TREE>\r\n\t<path>/\r\n"
      "\t<Path>C:\\a.txt\r\n\t<LINK>Chapter 1\r\n";
  ASSERT_TRUE(files.WriteAllAtomic(path, "\xEF\xBB\xBF" + text).ok);
  std::vector<std::string> tree, paths;
  LoadBookmarkFile(files, ansi, compare, path, tree, paths);
  EXPECT_EQ(tree, (std::vector<std::string>{"Docs", "\tA"}));
  EXPECT_EQ(paths, (std::vector<std::string>{"/", "\"C:\\a.txt\" \"/LChapter 1\""}));

  // Locked against reading: both lists empty, nothing shown.
  const std::wstring wide = Widen(path);
  HANDLE lock = ::CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  LoadBookmarkFile(files, ansi, compare, path, tree, paths);
  EXPECT_TRUE(tree.empty());
  EXPECT_TRUE(paths.empty());
  ::CloseHandle(lock);
  ::DeleteFileW(wide.c_str());
}

}  // namespace
}  // namespace rilo
