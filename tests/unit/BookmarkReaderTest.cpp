/*
 * Tests LoadBookmarkFile, which reads a bookmark file into two lists of equal purpose, tree lines
 * (titles indented by tabs) and paths by node index, along with its helpers QuotePath and
 * GetTabField. Each case puts bytes at kFile in a memory file system and reads them through the
 * CP932 codec and the portable text compare. The cases cover the tagged layout that starts with a
 * version line, the untagged tab-separated layout, line breaks, byte-order marks, malformed text,
 * NUL bytes, very long lines and files that are missing or cannot be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/WMUnit.h"
#include "launch/BookmarkReader.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryText.h"
#include "support/Cp932Codec.h"

namespace rilo {
namespace {

using Lines = std::vector<std::string>;

// Exists only in the memory file system.
const std::string kFile = "C:\\RiloTab\\RiloQuend.rbm";

// Index i of tree and of paths belongs to the same node.
struct Bookmarks {
  Lines tree;
  Lines paths;
};

class BookmarkReaderTest : public ::testing::Test {
 protected:
  // Reads whatever is at kFile; LoadBytes replaces the file first and then reads it.
  Bookmarks Load() {
    Bookmarks b;
    LoadBookmarkFile(files_, ansi_, compare_, kFile, b.tree, b.paths);
    return b;
  }
  Bookmarks LoadBytes(std::string bytes) {
    files_.Put(kFile, std::move(bytes));
    return Load();
  }

  MemoryFileSystem files_;
  test::Cp932Codec ansi_;
  PortableTextCompare compare_;
};

// The tagged example: a folder with two children, one of them linked, and a top-level document.
const char kTaggedExample[] =
    "\t<Version>2\r\n"
    "\t<Tree>\r\n"
    "Manuals\t\r\n"
    "\tSetup\r\n"
    "\tUsage\r\n"
    "Notes\r\n"
    "\t</Tree>\r\n"
    "\t<Number>1\r\n"
    "\t<Path>/\r\n"
    "\t<Number>2\r\n"
    "\t<Path>C:\\docs\\setup.rla\r\n"
    "\t<Number>3\r\n"
    "\t<Path>C:\\docs\\usage.rla\r\n"
    "\t<Link>Chapter 2\r\n"
    "\t<Comment>\r\n"
    "any text\r\n"
    "\t</Comment>\r\n"
    "\t<Number>4\r\n"
    "\t<Path>C:\\docs\\notes.rla\r\n";

// "Manuals\t" loses its one trailing tab; Number and Comment blocks add nothing; the Link after
// the usage path quotes that path and adds a quoted "/L" switch.
TEST_F(BookmarkReaderTest, ReadsTheTaggedExample) {
  const Bookmarks b = LoadBytes(kTaggedExample);
  EXPECT_EQ(b.tree, (Lines{"Manuals", "\tSetup", "\tUsage", "Notes"}));
  EXPECT_EQ(b.paths, (Lines{"/", "C:\\docs\\setup.rla", "\"C:\\docs\\usage.rla\" \"/LChapter 2\"",
                            "C:\\docs\\notes.rla"}));
}

struct LayoutCase {
  const char* name;
  const char* file;
  Lines tree;
  Lines paths;
};

class BookmarkLayoutTest : public BookmarkReaderTest,
                           public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BookmarkLayoutTest, Reads) {
  const LayoutCase& c = GetParam();
  const Bookmarks b = LoadBytes(c.file);
  EXPECT_EQ(b.tree, c.tree);
  EXPECT_EQ(b.paths, c.paths);
}

// A version line must begin with a tab, and then any number is accepted. Tags ignore letter case,
// a Comment block hides everything up to its closing tag, and a Link needs a Path before it. Tree
// lines are taken as they stand until a line that begins with the closing tag. Nodes without a
// path get "/", and extra paths are kept. Untagged files split each line at its first tab: the
// part before it is the path and the rest the tree line, and a line without a tab serves as both.
const LayoutCase kLayoutCases[] = {
    {"AnyVersionNumber", "\t<Version>7\n\t<Tree>\nA\n\t</Tree>\n\t<Path>a\n", {"A"}, {"a"}},
    {"TagsIgnoreCase",
     "\t<VERSION>2\n\t<tree>\nA\n\t</TREE>\n\t<comment>\n\t<Path>hidden\n\t</COMMENT>\n"
     "\t<number>1\n\t<pAtH>a\n\t<lInK>x\n",
     {"A"},
     {"\"a\" \"/Lx\""}},
    {"EmptyLinkLeavesPathBare", "\t<Version>2\n\t<Path>a b\n\t<Link>\n", {}, {"a b"}},
    {"SecondLinkAppendsAnotherSwitch",
     "\t<Version>2\n\t<Path>a\n\t<Link>x\n\t<Link>y\n",
     {},
     {"\"a\" \"/Lx\" \"/Ly\""}},
    {"LinksOnQuotedOrOddPaths",
     "\t<Version>2\n\t<Path>\"a b\"\n\t<Link>x\n\t<Link>y\n\t<Path>\"\n\t<Link>x\n\t<Link>y\n"
     "\t<Path>\n\t<Link>x\n\t<Path>a\"\n\t<Link>x\n\t<Link>\"y\"\n",
     {},
     {"\"a b\" \"/Lx\" \"/Ly\"", "\" \"/Lx\" \"/Ly\"", "\"\" \"/Lx\"", "\"a\" \"/Lx\" \"/L\"y\""}},
    {"LinkBeforeAnyPathIsIgnored", "\t<Version>2\n\t<Link>x\n\t<Path>a\n", {}, {"a"}},
    {"PathKeptVerbatim", "\t<Version>2\n\t<Path> a \n\t<Path>\n", {}, {" a ", ""}},
    {"TreeLineLosesOneTrailingTab",
     "\t<Version>2\n\t<Tree>\nA\t\nB\t\t\n\t</Tree>\n",
     {"A", "B\t"},
     {"/", "/"}},
    {"TreeLinesAreNotTags",
     "\t<Version>2\n\t<Tree>\n\t<Path>x\n\t<Comment>\n\t</Tree>\n",
     {"\t<Path>x", "\t<Comment>"},
     {"/", "/"}},
    {"TitleBeginningWithClosingTagEndsTree",
     "\t<Version>2\n\t<Tree>\nA\n\t</tree>Title\nB\n\t</Tree>\n\t<Path>a\n",
     {"A"},
     {"a"}},
    {"EmptyLineInTreeIsANode", "\t<Version>2\n\t<Tree>\n\n\t</Tree>\n\n\t<Path>a\n", {""}, {"a"}},
    {"UnclosedTreeEndsAtEnd",
     "\t<Version>2\n\t<Tree>\nA\n\t<Path>a",
     {"A", "\t<Path>a"},
     {"/", "/"}},
    {"UnclosedCommentSwallowsTheRest",
     "\t<Version>2\n\t<Path>a\n\t<Comment>\n\t<Path>b\n",
     {},
     {"a"}},
    {"UnknownLinesSkipped",
     "\t<Version>2\nnoise\n\t<Other>x\n\t</Comment>\n\t<Path>a\n",
     {},
     {"a"}},
    {"MissingPathsOpenNothing",
     "\t<Version>2\n\t<Tree>\nA\nB\nC\n\t</Tree>\n\t<Path>a\n",
     {"A", "B", "C"},
     {"a", "/", "/"}},
    {"ExtraPathsKept",
     "\t<Version>2\n\t<Tree>\nA\n\t</Tree>\n\t<Path>a\n\t<Path>b\n",
     {"A"},
     {"a", "b"}},
    {"OnlyTheVersionLine", "\t<Version>2\r\n", {}, {}},
    {"Unversioned",
     "a\t\tb\nplain\nc:\\x.rla\tTitle\n",
     {"\tb", "plain", "Title"},
     {"a", "plain", "c:\\x.rla"}},
    {"VersionTagWithoutItsTabIsUnversioned",
     "<Version>2\n\t<Path>a\n",
     {"<Version>2", "<Path>a"},
     {"<Version>2", ""}},
    {"EveryLineBreakKind",
     "a\r\nb\rc\nd\r\n\r\n",
     {"a", "b", "c", "d", ""},
     {"a", "b", "c", "d", ""}},
    {"EmptyFile", "", {}, {}},
};

// Each instance is named after the case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, BookmarkLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Tree blocks are joined into one list, and paths go to nodes by position across the whole file,
// not block by block.
TEST_F(BookmarkReaderTest, SeveralTreeBlocksFormOneSequence) {
  const Bookmarks b = LoadBytes(
      "\t<Version>2\n\t<Tree>\nA\n\tB\n\t</Tree>\n\t<Path>a\n\t<Tree>\nC\n\t</Tree>\n"
      "\t<Path>b\n\t<Path>c\n");
  EXPECT_EQ(b.tree, (Lines{"A", "\tB", "C"}));
  EXPECT_EQ(b.paths, (Lines{"a", "b", "c"}));
}

// The same small file in each stored form. 資料表 in CP932 ends in 0x5C, the backslash byte.
struct EncodingCase {
  const char* name;
  std::string bytes;
};

// Writes the matching byte-order mark, then each UTF-16 code unit as two bytes: high byte first
// for big-endian, low byte first otherwise.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : text) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

// The same text as the CP932 and UTF-8 cases, turned into bytes when the tests run.
const char16_t kJapaneseFile[] =
    u"\t<Version>2\r\n\t<Tree>\r\n資料表\r\n\t</Tree>\r\n\t<Path>C:\\資料.rla\r\n";

class BookmarkEncodingTest : public BookmarkReaderTest,
                             public ::testing::WithParamInterface<EncodingCase> {};

// Every stored form must give the same UTF-8 lists; a file without a mark is decoded through
// ansi_.
TEST_P(BookmarkEncodingTest, DecodesByByteOrderMark) {
  const Bookmarks b = LoadBytes(GetParam().bytes);
  EXPECT_EQ(b.tree, Lines{"資料表"});
  EXPECT_EQ(b.paths, Lines{"C:\\資料.rla"});
}

INSTANTIATE_TEST_SUITE_P(
    Forms, BookmarkEncodingTest,
    ::testing::Values(
        EncodingCase{"Cp932",
                     "\t<Version>2\r\n\t<Tree>\r\n\x8E\x91\x97\xBF\x95\x5C\r\n\t</Tree>\r\n"
                     "\t<Path>C:\\\x8E\x91\x97\xBF.rla\r\n"},
        EncodingCase{"Utf8Bom",
                     "\xEF\xBB\xBF\t<Version>2\r\n\t<Tree>\r\n\xE8\xB3\x87\xE6\x96\x99\xE8\xA1\xA8"
                     "\r\n\t</Tree>\r\n\t<Path>C:\\\xE8\xB3\x87\xE6\x96\x99.rla\r\n"},
        EncodingCase{"Utf16LE", Utf16Bytes(kJapaneseFile, false)},
        EncodingCase{"Utf16BE", Utf16Bytes(kJapaneseFile, true)}),
    [](const auto& info) { return std::string(info.param.name); });

// The s suffix keeps the NUL inside the literals, so these checks prove that lines are not cut
// short at a NUL byte.
TEST_F(BookmarkReaderTest, NulBytesAreKeptAsCharacters) {
  using namespace std::string_literals;
  const Bookmarks b =
      LoadBytes("\t<Version>2\r\n\t<Tree>\r\nA\0B\r\n\t</Tree>\r\n\t<Path>p\0q\r\n"s);
  EXPECT_EQ(b.tree, Lines{"A\0B"s});
  EXPECT_EQ(b.paths, Lines{"p\0q"s});
}

// No case makes the read fail. A mark alone gives no lines, a trailing odd byte in UTF-16 is
// dropped, and a lone surrogate or bad UTF-8 turns into the substitute bytes the cases show, with
// the rest of the line kept.
TEST_F(BookmarkReaderTest, MalformedTextNeverFails) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines tree;
  } cases[] = {
      {"lone UTF-8 mark", "\xEF\xBB\xBF", {}},
      {"lone UTF-16 LE mark", "\xFF\xFE", {}},
      {"lone UTF-16 BE mark", "\xFE\xFF", {}},
      {"odd UTF-16 byte",
       std::string("\xFF\xFE"
                   "A\0"
                   "B",
                   5),
       {"A"}},
      {"lone surrogate",
       std::string("\xFF\xFE\x00\xD8\x41\x00", 6),
       {"\xEF\xBF\xBD"
        "A"}},
      {"invalid UTF-8", "\xEF\xBB\xBF\xC3(\xFF", {"\xEF\xBF\xBD(\xEF\xBF\xBD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bookmarks b = LoadBytes(c.bytes);
    EXPECT_EQ(b.tree, c.tree);
    // These files have no version line, so each line also gives a path, and the lists stay the
    // same length.
    EXPECT_EQ(b.paths.size(), c.tree.size());
  }
}

// Both lists start with old contents to show that a missing file or a failed read clears them
// rather than leaving them as they were.
TEST_F(BookmarkReaderTest, MissingOrUnreadableFileEmptiesBothLists) {
  Bookmarks b{{"old"}, {"old"}};
  LoadBookmarkFile(files_, ansi_, compare_, kFile, b.tree, b.paths);
  EXPECT_TRUE(b.tree.empty());
  EXPECT_TRUE(b.paths.empty());

  files_.Put(kFile, kTaggedExample);
  files_.FailReads(kFile, "The process cannot access the file.");
  b = {{"old"}, {"old"}};
  LoadBookmarkFile(files_, ansi_, compare_, kFile, b.tree, b.paths);
  EXPECT_TRUE(b.tree.empty());
  EXPECT_TRUE(b.paths.empty());
}

// A line of 50 << 20 bytes (52,428,800) with no line break is read whole, first as an untagged
// tree line and then as a tagged path.
TEST_F(BookmarkReaderTest, VeryLongSingleLine) {
  const std::string title(50 << 20, 'x');
  Bookmarks b = LoadBytes("\xEF\xBB\xBF" + title);
  ASSERT_EQ(b.tree.size(), 1u);
  EXPECT_EQ(b.tree[0].size(), title.size());

  b = LoadBytes("\xEF\xBB\xBF\t<Version>2\n\t<Path>" + title);
  ASSERT_EQ(b.paths.size(), 1u);
  EXPECT_EQ(b.paths[0].size(), title.size());
}

// A quote is added at the front if the text does not start with one and at the end if it does not
// end with one: "a\"b" becomes "\"a\"b\"", and a lone "\"" counts as both and stays as it is.
TEST(QuotePath, QuotesUnlessAlreadyQuoted) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", "\"\""},
      {"C:\\a b.rla", "\"C:\\a b.rla\""},
      {"\"C:\\a.rla\"", "\"C:\\a.rla\""},
      {"\"", "\""},
      {"\"\"", "\"\""},
      {"\"a", "\"a\""},
      {"a\"", "\"a\""},
      {"a\"b", "\"a\"b\""},
      {"\"a\" \"/Lx\"", "\"a\" \"/Lx\""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotePath(c.in), c.out) << "in: " << c.in;
}

// n counts from 1; a field past the last tab, or between two adjacent tabs, is empty.
TEST(GetTabField, NthTabSeparatedField) {
  const struct {
    const char* line;
    int n;
    const char* field;
  } cases[] = {
      {"a\tb\tc", 1, "a"}, {"a\tb\tc", 2, "b"}, {"a\tb\tc", 3, "c"}, {"a\tb", 3, ""},
      {"abc", 1, "abc"},   {"\tb", 1, ""},      {"", 1, ""},         {"a\t\tb", 2, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetTabField(c.line, c.n), c.field) << "line: " << c.line << " n: " << c.n;
  }
}

}  // namespace
}  // namespace rilo
