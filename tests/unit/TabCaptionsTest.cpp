// Tabs on documents of the same file name read apart; every other tab reads as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TabCaptions.h"
#include "support/BarFixture.h"

namespace rilo::test {
namespace {

using Lines = std::vector<std::string>;

// A name shared by several documents gets, after " - ", the fewest trailing folders that set its
// path apart from every other path with that name, compared without regard to case. A drive or a
// share's host counts as a folder. The same document open twice, in any case, is not set apart
// from itself.
TEST(TabCaptions, SameNamesTakeTheShortestTrailingFoldersThatTellThemApart) {
  struct Case {
    const char* name;
    Lines paths, captions;
  } cases[] = {
      {"unique names stay bare", {"C:\\a\\one.txt", "C:\\b\\two.txt"}, {"one.txt", "two.txt"}},
      {"sibling folders",
       {"C:\\work\\readme.txt", "C:\\docs\\readme.txt", "C:\\work\\other.txt"},
       {"readme.txt - work", "readme.txt - docs", "other.txt"}},
      {"nested folders that end alike",
       {"C:\\a\\x\\readme.txt", "C:\\b\\x\\readme.txt"},
       {"readme.txt - a\\x", "readme.txt - b\\x"}},
      {"one folder inside the other",
       {"C:\\x\\readme.txt", "C:\\x\\y\\readme.txt"},
       {"readme.txt - x", "readme.txt - y"}},
      {"different drives",
       {"C:\\work\\readme.txt", "D:\\work\\readme.txt"},
       {"readme.txt - C:\\work", "readme.txt - D:\\work"}},
      {"three of a kind, each as short as it can be",
       {"C:\\a\\x\\r.txt", "C:\\b\\x\\r.txt", "C:\\b\\y\\r.txt"},
       {"r.txt - a\\x", "r.txt - b\\x", "r.txt - y"}},
      {"names differing only in case are the same name, each keeps its spelling",
       {"C:\\Work\\readme.txt", "C:\\Docs\\README.txt"},
       {"readme.txt - Work", "README.txt - Docs"}},
      {"the same document in another case is one document: nothing tells them apart",
       {"C:\\Work\\readme.txt", "c:\\work\\README.TXT"},
       {"readme.txt", "README.TXT"}},
      {"the same document twice beside a third",
       {"C:\\w\\r.txt", "C:\\d\\r.txt", "C:\\w\\r.txt"},
       {"r.txt - w", "r.txt - d", "r.txt - w"}},
      {"a document at a drive's root",
       {"C:\\readme.txt", "C:\\x\\readme.txt"},
       {"readme.txt - C:", "readme.txt - x"}},
      {"a network share",
       {"\\\\srv\\share\\r.txt", "C:\\share\\r.txt"},
       {"r.txt - srv\\share", "r.txt - C:\\share"}},
      {"paths without a folder keep their captions and tell nothing apart",
       {"", "r.txt", "C:\\a\\r.txt"},
       {"", "r.txt", "r.txt"}},
  };
  // Each case passes the whole list at once, because a caption depends on every other path in it.
  for (const auto& c : cases) EXPECT_EQ(TabCaptions(c.paths), c.captions) << c.name;
}

// Each Tick rebuilds the captions from the editors now open, so adding, renaming or destroying one
// window changes the caption of its namesake. PathOfWindow still gives the full path throughout.
TEST(TabCaptions, TheStripFollowsAsWindowsComeAndGoWhileHintsKeepTheFullPath) {
  BarFixture bar;
  const auto work = bar.desktop.AddEditor("C:\\work\\readme.txt");
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (Lines{"readme.txt"}));

  const auto docs = bar.desktop.AddEditor("C:\\docs\\readme.txt");
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (Lines{"readme.txt - work", "readme.txt - docs"}));
  std::string path;
  bar.form.PathOfWindow(docs, path);
  EXPECT_EQ(path, "C:\\docs\\readme.txt");

  // A rename elsewhere changes the other tab's caption too.
  bar.desktop.SetPath(work, "C:\\work\\notes.txt");
  bar.Tick();
  // After the rename the names differ, so both tabs drop back to bare names.
  EXPECT_EQ(bar.Captions(), (Lines{"notes.txt", "readme.txt"}));
  bar.desktop.SetPath(work, "C:\\work\\readme.txt");
  bar.Tick();
  ASSERT_EQ(bar.Captions(), (Lines{"readme.txt - work", "readme.txt - docs"}));

  bar.desktop.DestroyWindow(work);
  bar.Tick();
  // With one readme.txt left, its suffix goes as well.
  EXPECT_EQ(bar.Captions(), (Lines{"readme.txt"})) << "unique again";
}

}  // namespace
}  // namespace rilo::test
