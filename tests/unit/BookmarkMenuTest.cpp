/*
 * Tests how the two lists read from a bookmark file, tree lines and paths, become a nested menu,
 * and what a click on an entry starts. The parameterized cases put bytes in a memory file system,
 * read them with LoadBookmarkFile, build with BuildBookmarkMenu and compare DumpMenu's text with
 * an expected outline. The other tests check the fields the menu back end reads, the depth limit,
 * submenus that are built only when ExpandSubmenu opens them, the per-level cap with its "…"
 * entry, and OpenBookmark's launches through a memory shell and memory dialogs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "launch/BookmarkMenu.h"
#include "launch/BookmarkReader.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryText.h"
#include "platform/memory/MemoryWidgets.h"
#include "support/Cp932Codec.h"

namespace rilo {
namespace {

using Lines = std::vector<std::string>;

// The bar's own path given to OpenBookmark. The click fixture puts the editor RiloQuend.exe in the
// same folder, and removing that file gives kMissingEditorMessage, so the editor is looked for
// beside this path.
const std::string kExe = "C:\\Tools\\RiloTab\\RiloTab.exe";
// Where each parameterized case stores its file; it exists only in the memory file system.
const std::string kRbm = "C:\\Tools\\RiloTab\\RiloQuend.rbm";

// file holds the raw bytes to read; dump is the expected DumpMenu text, with a leading line break
// so the raw string literal can begin on its own line.
struct MenuCase {
  const char* name;
  const char* file;
  const char* dump;
};

// gtest calls this to print a parameter in failure messages, so a case shows as its name and not
// as its bytes.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class BookmarkMenuFromFile : public ::testing::TestWithParam<MenuCase> {
 protected:
  MemoryFileSystem files_;
  test::Cp932Codec ansi_;
  PortableTextCompare compare_;
};

// The "\n" in front matches the line break that opens each expected raw string; for NoNodes
// DumpMenu gives nothing and the expected text is "\n" alone.
TEST_P(BookmarkMenuFromFile, Builds) {
  files_.Put(kRbm, GetParam().file);
  Lines tree, paths;
  LoadBookmarkFile(files_, ansi_, compare_, kRbm, tree, paths);
  EXPECT_EQ("\n" + DumpMenu(BuildBookmarkMenu(tree, paths)), GetParam().dump);
}

// Tagged files: a tree block, then one path per node in the same order ("/" for a folder).
const MenuCase kMenuCases[] = {
    {"WellFormed",
     "\t<Version>2\r\n\t<Tree>\r\nManuals\t\r\n\tSetup\r\n\tUsage\r\nNotes\r\n\t</Tree>\r\n"
     "\t<Path>/\r\n\t<Path>C:\\setup.rla\r\n\t<Path>C:\\usage.rla\r\n\t<Link>Ch 2\r\n"
     "\t<Path>C:\\notes.rla\r\n",
     R"(
Manuals #0 [book]
  Manuals #0
  ----
  Setup #1
  Usage #2
Notes #3
)"},
    {"ThreeLevelsAndBackToTheTop",
     "\t<Version>2\r\n\t<Tree>\r\nA\r\n\tB\r\n\t\tC\r\n\t\tD\r\n\tE\r\nF\r\n\t</Tree>\r\n"
     "\t<Path>/\r\n\t<Path>/\r\n\t<Path>c.rla\r\n\t<Path>d.rla\r\n\t<Path>e.rla\r\n"
     "\t<Path>f.rla\r\n",
     R"(
A #0 [book]
  A #0
  ----
  B #1 [book]
    B #1
    ----
    C #2
    D #3
  E #4
F #5
)"},
    // Level 2 straight after level 0 nests one step below; a level-1 line then goes beside it.
    {"LevelJump",
     "\t<Version>2\r\n\t<Tree>\r\nA\r\n\t\tB\r\n\tC\r\n\t\tD\r\n\t\t\t\tE\r\nF\r\n\t</Tree>\r\n"
     "\t<Path>a\r\n\t<Path>b\r\n\t<Path>c\r\n\t<Path>d\r\n\t<Path>e\r\n\t<Path>f\r\n",
     R"(
A #0
  A #0
  ----
  B #1
  C #2
    C #2
    ----
    D #3
      D #3
      ----
      E #4
F #5
)"},
    {"DocumentNodeWithChildren",
     "\t<Version>2\r\n\t<Tree>\r\nGuide\r\n\tChapter 1\r\n\t</Tree>\r\n"
     "\t<Path>C:\\guide.rla\r\n\t<Path>C:\\part1.rla\r\n",
     R"(
Guide #0
  Guide #0
  ----
  Chapter 1 #1
)"},
    {"FolderNodeWithChildren",
     "\t<Version>2\r\n\t<Tree>\r\nDocs\r\n\tSub\r\n\t\tLeaf\r\n\t</Tree>\r\n"
     "\t<Path>/\r\n\t<Path>/\r\n\t<Path>C:\\leaf.rla\r\n",
     R"(
Docs #0 [book]
  Docs #0
  ----
  Sub #1 [book]
    Sub #1
    ----
    Leaf #2
)"},
    // An indented first line has nothing to nest under.
    {"FirstLineIndented",
     "\t<Version>2\r\n\t<Tree>\r\n\t\tX\r\n\tY\r\n\t\tZ\r\nW\r\n\t</Tree>\r\n"
     "\t<Path>x\r\n\t<Path>y\r\n\t<Path>z\r\n\t<Path>w\r\n",
     R"(
X #0
Y #1
  Y #1
  ----
  Z #2
W #3
)"},
    {"SeparatorAndAccelerators",
     "\t<Version>2\r\n\t<Tree>\r\n&Manuals\r\n-\r\nA && B\r\n\t-\r\n\t</Tree>\r\n"
     "\t<Path>m\r\n\t<Path>/\r\n\t<Path>ab\r\n\t<Path>s\r\n",
     R"(
&Manuals #0
----
A && B #2
  A && B #2
  ----
  ----
)"},
    // Japanese titles from a file without byte-order mark (the ANSI code page), an empty title.
    {"JapaneseAndEmptyTitles",
     "\t<Version>2\r\n\t<Tree>\r\n\x93\xfa\x96\x7b\x8c\xea\r\n\r\n\t</Tree>\r\n"
     "\t<Path>/\r\n\t<Path>e\r\n",
     R"(
日本語 #0 [book]
 #1
)"},
    // A deeper line after a jump nests under the last item when it cannot climb: that item
    // becomes a submenu with itself first, so its own document stays reachable.
    {"ShallowerThanTheJumpButDeeperThanTheItem",
     "\t<Version>2\r\n\t<Tree>\r\nA\r\n\t\t\tB\r\n\t\t\t\t\tX\r\n\t\t\t\tY\r\n\t</Tree>\r\n"
     "\t<Path>a\r\n\t<Path>b\r\n\t<Path>x\r\n\t<Path>y\r\n",
     R"(
A #0
  A #0
  ----
  B #1
    B #1
    ----
    X #2
      X #2
      ----
      Y #3
)"},
    {"UnversionedLayout", "C:\\a.rla\tA\r\n/\tF\r\nC:\\b.rla\t\tB\r\n",
     R"(
A #0
F #1 [book]
  F #1
  ----
  B #2
)"},
    {"NoNodes", "\t<Version>2\r\n", "\n"},
};

// Each instance is named after the case's name field. In the dumps "#n" is the node's index in
// tree order, "[book]" marks the closed-book image that folder ("/") nodes carry, "----" is a
// separator, and a node with children opens a submenu that repeats the node first, then a
// separator, then the children.
INSTANTIATE_TEST_SUITE_P(Bookmarks, BookmarkMenuFromFile, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Built straight from lists. "-" becomes a separator that keeps "-" as its caption; "A&B" has path
// "/", so it is a folder with the closed book; opening it gives its copy, a separator and C, whose
// tag 2 is its index in the lists.
TEST(BookmarkMenu, ItemsCarryWhatTheBackEndNeeds) {
  auto menu = BuildBookmarkMenu({"-", "A&B", "\tC"}, {"s", "/", "c"});
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_TRUE(menu[0].Separator);
  EXPECT_EQ(menu[0].Caption, "-");
  EXPECT_EQ(menu[1].Caption, "A&B");
  EXPECT_FALSE(menu[1].Separator);
  EXPECT_EQ(menu[1].Image, TMenuImage::ClosedBook);
  ASSERT_EQ(ExpandSubmenu(menu[1]).size(), 3u);
  EXPECT_EQ(menu[1].Items[0].Image, TMenuImage::None);  // the copy carries no image
  EXPECT_TRUE(menu[1].Items[1].Separator);
  EXPECT_EQ(menu[1].Items[2].Tag, 2);
}

// 200 nodes, each indented one tab deeper than the one before, so every node asks for a new level.
TEST(BookmarkMenu, NestingIsBoundedAndNoNodeIsLost) {
  Lines tree, paths;
  for (int i = 0; i < 200; ++i) {
    tree.push_back(std::string(static_cast<std::size_t>(i), '\t') + "n" + std::to_string(i));
    paths.push_back("p");
  }
  const auto menu = BuildBookmarkMenu(tree, paths);
  std::size_t depth = 0, nodes = 0;
  // Indexed by tag, so a node that appears both as a submenu and as that submenu's first entry
  // counts once.
  std::vector<bool> seen(tree.size());
  // Recursive generic lambda that passes itself in. d is the level of items, 1 at the top; an item
  // with Lazy set gets its children from Lazy(), any other from Items, and a leaf's empty Items
  // ends the recursion.
  auto walk = [&](const auto& self, const std::vector<TMenuItem>& items, std::size_t d) -> void {
    for (const TMenuItem& m : items) {
      depth = std::max(depth, d);
      if (!m.Separator && !seen[static_cast<std::size_t>(m.Tag)]) {
        seen[static_cast<std::size_t>(m.Tag)] = true;
        ++nodes;
      }
      self(self, m.Lazy ? m.Lazy() : m.Items, d + 1);
    }
  };
  walk(walk, menu, 1);
  // The deepest level reached equals the cap exactly and every one of the 200 tags is reachable,
  // so nodes beyond the cap are laid out at the deepest level.
  EXPECT_EQ(depth, kMaxBookmarkMenuDepth);
  EXPECT_EQ(nodes, tree.size());
}

TEST(BookmarkMenu, SubmenusAreMadeOnlyWhenTheyOpen) {
  std::vector<TMenuItem> menu;
  {
    // The menu outlives the lists it was built from, as it does the next reading of the file.
    const Lines tree{"A", "\tA1", "\t\tA11", "B", "\tB1"};
    // The tree list lives only in this block and the paths list is a temporary, so submenus that
    // are built later must not depend on either list still existing.
    menu = BuildBookmarkMenu(tree, {"/", "/", "a11", "/", "b1"});
  }
  ASSERT_EQ(menu.size(), 2u);
  for (const TMenuItem& m : menu) {
    // A and B each have children: until they are opened they carry a Lazy builder and no items.
    EXPECT_TRUE(m.Items.empty() && m.Lazy) << m.Caption << " made before it opened";
  }
  // ExpandSubmenu fills the item from Lazy and returns a reference to its own Items: A's copy, a
  // separator, then A1.
  std::vector<TMenuItem>& a = ExpandSubmenu(menu[0]);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[2].Caption, "A1");
  // Opening A leaves A1's own submenu unbuilt.
  EXPECT_TRUE(a[2].Items.empty() && a[2].Lazy) << "a deeper submenu made with its parent";
  EXPECT_TRUE(menu[1].Items.empty() && menu[1].Lazy) << "a sibling's submenu made";
  EXPECT_EQ(DumpMenu(ExpandSubmenu(a[2])), "A1 #1\n----\nA11 #2\n");
  // A second open returns the same vector by address, so the submenu is built once and not
  // rebuilt.
  EXPECT_EQ(&ExpandSubmenu(menu[0]), &a) << "opened again, made again";
}

// The node entries of one level, read through its "…" entries (skip: the entries before the
// level's own). Each menu shows at most the cap; a "…" entry, last and only in a full menu, says
// how many of the level's entries are still to come.
std::vector<int> ReadLevel(std::vector<TMenuItem> items, std::size_t skip) {
  // The level's node tags in reading order, across every continuation menu.
  std::vector<int> tags;
  std::vector<std::pair<std::size_t, std::string>> mores;  // entries read so far, caption
  // The first menu starts reading at skip, which steps past a submenu's own copy and separator;
  // each continuation menu starts at 0. The loop stops once a menu has nothing past from.
  for (std::size_t from = skip; items.size() > from; from = 0) {
    // Tag -1 marks the "…" entry.
    const bool more = items.back().Tag == -1;
    // Entries of the level in this menu. Example: cap node entries plus "…", with from 0, gives
    // shown = cap.
    const std::size_t shown = items.size() - from - (more ? 1 : 0);
    for (std::size_t k = from; k < from + shown; ++k) {
      EXPECT_NE(items[k].Tag, -1) << "a \"…\" entry before the last";
      tags.push_back(items[k].Tag);
    }
    if (!more) {
      EXPECT_LE(shown, kBookmarkMenuCap);
      break;
    }
    EXPECT_EQ(shown, kBookmarkMenuCap);
    // The count read so far is kept with the caption because the remainder can only be checked
    // once the whole level has been read.
    mores.emplace_back(tags.size(), items.back().Caption);
    // The result is copied into next first because it is a reference into items.back(), an element
    // of items itself, and assigning from it directly would overwrite the vector being read.
    std::vector<TMenuItem> next = ExpandSubmenu(items.back());
    items = std::move(next);
  }
  for (const auto& [read, caption] : mores) {
    // Example: a level of cap + 1 entries has read cap of them when its "…" appears, so that entry
    // must say "…(残り 1 件)".
    EXPECT_EQ(caption, "…(残り " + std::to_string(tags.size() - read) + " 件)");
  }
  return tags;
}

// OneOver and ThirtyThousand give cap entries plus one "…" entry at the top, and ReadLevel follows
// the chain of "…" menus to the end. The folder case opens F and reads its 2500 children. The
// chain case goes down to the deepest submenu, where every remaining node sits beside the others:
// from index kMaxBookmarkMenuDepth - 1 to 9999.
TEST(BookmarkMenu, ALevelShowsTheCapAndGoesOnInALastEntry) {
  const int cap = static_cast<int>(kBookmarkMenuCap);
  struct Case {
    const char* name;
    Lines tree;
    std::vector<std::size_t> open;  // positions of the submenus to open, level by level
    int first, count;               // the level's nodes: indices first, first + 1, ...
    std::size_t topEntries;
  };
  auto flat = [](int n, const std::string& indent) {
    Lines t;
    for (int i = 0; i < n; ++i) t.push_back(indent + "e" + std::to_string(i));
    return t;
  };
  Lines folder = flat(2500, "\t");
  folder.insert(folder.begin(), "F");
  Lines chain;
  for (int i = 0; i < 10000; ++i)
    chain.push_back(std::string(static_cast<std::size_t>(i), '\t') + "d");
  // The top level holds the single first node, so the first step opens position 0; every later
  // step opens position 2, the first child after the node's copy and the separator.
  std::vector<std::size_t> down(kMaxBookmarkMenuDepth - 1, 2);  // into the first child each time
  down[0] = 0;
  const Case cases[] = {
      {"Cap", flat(cap, ""), {}, 0, cap, kBookmarkMenuCap},
      {"OneOver", flat(cap + 1, ""), {}, 0, cap + 1, kBookmarkMenuCap + 1},
      {"ThirtyThousand", flat(30000, ""), {}, 0, 30000, kBookmarkMenuCap + 1},
      {"FolderOfTwoAndAHalfThousand", folder, {0}, 1, 2500, 1},
      // Nodes below the deepest submenu go beside each other there.
      {"TenThousandNested", chain, down, static_cast<int>(kMaxBookmarkMenuDepth) - 1,
       10000 - static_cast<int>(kMaxBookmarkMenuDepth) + 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every path is "/", so every node with children is a folder.
    std::vector<TMenuItem> items = BuildBookmarkMenu(c.tree, Lines(c.tree.size(), "/"));
    EXPECT_EQ(items.size(), c.topEntries);
    for (std::size_t position : c.open) {
      ASSERT_LT(position, items.size());
      // Copied before the move for the same reason as in ReadLevel: ExpandSubmenu returns a vector
      // owned by an element of items.
      std::vector<TMenuItem> inner = ExpandSubmenu(items[position]);
      items = std::move(inner);
    }
    std::vector<int> want(static_cast<std::size_t>(c.count));
    for (int k = 0; k < c.count; ++k) want[static_cast<std::size_t>(k)] = c.first + k;
    // After opening a submenu, skip its copy of the node and its separator.
    EXPECT_EQ(ReadLevel(items, c.open.empty() ? 0 : 2), want);
  }
}

// Clicks on three entries: tag 0 is a folder, tag 1 a path with a space, and tag 2 a path already
// quoted with a link switch.
class BookmarkClick : public ::testing::Test {
 protected:
  // An empty file is enough for the editor to be found, so launches are attempted.
  BookmarkClick() { files_.Put("C:\\Tools\\RiloTab\\RiloQuend.exe", ""); }
  // Chooses entry tag with the given keys; the user types `typed` when asked.
  std::optional<std::string> Click(int tag, bool shift, bool ctrl, const std::string& typed = "") {
    // The callback stands for the question put to the user: asked_ counts the times it is called,
    // and it answers with typed.
    return OpenBookmark({files_, shell_, dialogs_}, kExe, paths_, tag, shift, ctrl, [&] {
      ++asked_;
      return typed;
    });
  }
  // The parameters of every shell launch, in call order.
  Lines Parameters() const {
    Lines out;
    for (const auto& c : shell_.calls) out.push_back(c.parameters);
    return out;
  }

  Lines paths_{"/", "C:\\my docs\\a.rla", "\"C:\\b.rla\" \"/LCh 2\""};
  MemoryFileSystem files_;
  MemoryShell shell_;
  MemoryDialogs dialogs_;
  int asked_ = 0;
};

// A folder does nothing whatever keys are held; a document opens unless Shift is held without
// Ctrl, which asks for a command line. A tag outside the list (2 with two paths, or -1) does
// nothing.
TEST(BookmarkClickAction, ShiftWithoutCtrlAsksFoldersDoNothing) {
  const Lines paths{"/", "a"};
  const struct {
    int tag;
    bool shift, ctrl;
    TBookmarkClick action;
  } cases[] = {
      {0, false, false, TBookmarkClick::Nothing}, {0, true, false, TBookmarkClick::Nothing},
      {1, false, false, TBookmarkClick::Open},    {1, false, true, TBookmarkClick::Open},
      {1, true, true, TBookmarkClick::Open},      {1, true, false, TBookmarkClick::AskCommandLine},
      {2, false, false, TBookmarkClick::Nothing}, {-1, false, false, TBookmarkClick::Nothing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BookmarkClickAction(paths, c.tag, c.shift, c.ctrl), c.action)
        << c.tag << c.shift << c.ctrl;
  }
}

// Tag 1 is quoted by QuotePath; tag 2 already starts and ends with a quote, so it goes through as
// stored. Shift together with Ctrl opens plainly and asks nothing.
TEST_F(BookmarkClick, PlainClickOpensTheDocumentQuotedOrAsStored) {
  EXPECT_EQ(Click(0, false, false), std::nullopt);
  EXPECT_EQ(Click(1, false, false), std::nullopt);
  EXPECT_EQ(Click(2, true, true), std::nullopt);
  EXPECT_EQ(Parameters(), (Lines{"\"C:\\my docs\\a.rla\"", "\"C:\\b.rla\" \"/LCh 2\""}));
  EXPECT_EQ(asked_, 0);
}

// The typed line follows a space after the path as stored, without added quotes. An empty answer
// is still counted as asked but starts nothing and gives nullopt; a launch that goes through
// returns what was typed.
TEST_F(BookmarkClick, ShiftClickAppendsTheTypedLineUnquoted) {
  EXPECT_EQ(Click(1, true, false, "-x"), std::string("-x"));
  EXPECT_EQ(Click(2, true, false, "-y"), std::string("-y"));
  EXPECT_EQ(Click(1, true, false, ""), std::nullopt);  // cancelled or empty: nothing starts
  EXPECT_EQ(Parameters(), (Lines{"C:\\my docs\\a.rla -x", "\"C:\\b.rla\" \"/LCh 2\" -y"}));
  EXPECT_EQ(asked_, 3);
  EXPECT_TRUE(dialogs_.messages.empty());
}

// A shell result of 32 counts as a failure: a beep and a message made of the text, "\r", then the
// parameters that were tried.
TEST_F(BookmarkClick, FailedShiftLaunchSaysSoWithItsParameters) {
  shell_.result = 32;
  EXPECT_EQ(Click(1, true, false, "-x"), std::nullopt);
  EXPECT_EQ(dialogs_.beeps, 1);
  EXPECT_EQ(dialogs_.messages, Lines{"起動に失敗しました\rC:\\my docs\\a.rla -x"});

  dialogs_.messages.clear();
  Click(1, false, false);  // a plain open fails silently
  EXPECT_TRUE(dialogs_.messages.empty());

  // Without the editor file no launch happens and only the missing-editor message is shown.
  files_.Remove("C:\\Tools\\RiloTab\\RiloQuend.exe");
  EXPECT_EQ(Click(1, true, false, "-x"), std::nullopt);
  EXPECT_EQ(dialogs_.messages, Lines{kMissingEditorMessage});
}

}  // namespace
}  // namespace rilo
