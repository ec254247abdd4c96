/*
 * Checks how TFileInfo reads the seven version strings of an executable through PeVersionResource,
 * backed by an in-memory file system and a CP932 codec. Each test builds an image with the
 * PeImageBuilder helpers and puts it under a path. Setting the file name on a TFileInfo then
 * triggers the read, and FieldsOf gathers the results in one fixed order. The cases cover 32-bit
 * and 16-bit images, choosing the translation, block names in any case, damaged or truncated
 * images, and not reading the same name twice. An unusable resource leaves every string empty,
 * while a string missing from a table that was found reads "UnKnown".
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/memory/MemoryFileSystem.h"
#include "settings/PeVersionResource.h"
#include "settings/VersionInfo.h"
#include "support/Cp932Codec.h"
#include "unit/PeImageBuilder.h"

namespace rilo {
namespace {

using test::PatchLe;
using test::PeImage;
using test::StringTable;
using test::VersionResource;

// SameFileNameReadsOnce sets a lower-case spelling of this path and expects a second read, so the
// mixed case here matters.
const std::string kExe = "C:\\Tools\\Some.exe";

// What the reader asked its back end for.
class RecordingResource : public IVersionResource {
 public:
  // Holds only a reference: the wrapped resource must outlive the recorder. Every call is passed
  // on unchanged, so results match the plain back end.
  explicit RecordingResource(IVersionResource& inner) : inner_(inner) {}
  // Counted because each read of a file asks for the size first: SameFileNameReadsOnce uses this
  // count as the number of reads.
  std::uint32_t GetSize(const std::string& path) override {
    ++sizeCalls;
    return inner_.GetSize(path);
  }
  bool GetInfo(const std::string& path, std::string& data) override {
    return inner_.GetInfo(path, data);
  }
  std::optional<std::string> QueryBinary(const std::string& data,
                                         const std::string& subBlock) const override {
    return inner_.QueryBinary(data, subBlock);
  }
  std::optional<std::string> QueryText(const std::string& data,
                                       const std::string& subBlock) const override {
    // QueryText is const, so the log it appends to is mutable.
    textQueries.push_back(subBlock);
    return inner_.QueryText(data, subBlock);
  }
  int sizeCalls = 0;
  mutable std::vector<std::string> textQueries;

 private:
  IVersionResource& inner_;
};

// The seven strings in the order they are read.
using Fields = std::array<std::string, 7>;
// Indexes into Fields, in the same order as FieldsOf and as the queries listed in
// QueriesTheStringsInLowerCaseHex.
enum {
  kProductVersion,
  kProductName,
  kCompanyName,
  kOriginalFilename,
  kFileDescription,
  kFileVersion,
  kInternalName
};

Fields FieldsOf(const TFileInfo& i) {
  return {i.ProductVersion(),  i.ProductName(), i.CompanyName(), i.OriginalFilename(),
          i.FileDescription(), i.FileVersion(), i.InternalName()};
}

// kAllEmpty is the result when no table could be chosen; kAllUnknown is the result when a
// translation was found but none of its strings.
const Fields kAllEmpty{};
const Fields kAllUnknown{"UnKnown", "UnKnown", "UnKnown", "UnKnown",
                         "UnKnown", "UnKnown", "UnKnown"};

// Sorted by name, so ProductVersion is last and pop_back in MissingStringIsUnknown removes exactly
// it.
const test::Strings kFullTable = {
    {u"CompanyName", u"Rilo Works"},    {u"FileDescription", u"Sample tool"},
    {u"FileVersion", u"2.0.0.7"},       {u"InternalName", u"Some"},
    {u"OriginalFilename", u"Some.exe"}, {u"ProductName", u"Some Tool"},
    {u"ProductVersion", u"2.0"},
};
const Fields kFullFields{"2.0",         "Some Tool", "Rilo Works", "Some.exe",
                         "Sample tool", "2.0.0.7",   "Some"};

std::string FullImage() {
  // The single translation pairs language 0x0411 with code page 932, which is 0x3A4 in hex, so it
  // names the table "041103A4".
  return PeImage(VersionResource({StringTable(u"041103A4", kFullTable)}, {{0x0411, 932}}));
}

class VersionInfoTest : public ::testing::Test {
 protected:
  // Each call replaces the file under kExe and builds a fresh TFileInfo, so no name remembered by
  // an earlier read can suppress this one.
  Fields Read(std::string image) {
    files_.Put(kExe, std::move(image));
    TFileInfo info(pe_);
    info.SetFileName(kExe);
    return FieldsOf(info);
  }

  MemoryFileSystem files_;
  test::Cp932Codec ansi_;
  // Declared after files_ and ansi_ because it is built from references to both, and members are
  // initialized in declaration order.
  PeVersionResource pe_{files_, ansi_};
};

TEST_F(VersionInfoTest, ReadsTheStringTableOfTheFirstTranslation) {
  EXPECT_EQ(Read(FullImage()), kFullFields);
}

std::string RiloTabExe() {
  // The environment variable wins; otherwise the path under the build directory given by
  // RILO_WIN32_BUILD is used.
  if (const char* e = std::getenv("RILO_TAB_EXE")) return e;
  return RILO_WIN32_BUILD "/RiloTab.exe";
}

TEST_F(VersionInfoTest, ReadsTheBuiltRiloTabExe) {
  const std::string path = RiloTabExe();
  std::ifstream in(path, std::ios::binary);
  // Skipped rather than failed, so the suite still runs where no Windows build exists.
  if (!in) GTEST_SKIP() << "no RiloTab.exe at " << path << " (build it or set RILO_TAB_EXE)";
  files_.Put(path, std::string(std::istreambuf_iterator<char>(in), {}));

  TSysInfo sys(pe_);
  sys.FileInfo().SetFileName(path);
  const TFileInfo& info = sys.FileInfo();
  // The expected text shows ProductVersion after "Version " and FileVersion in parentheses on a
  // second line.
  EXPECT_EQ(VersionText(info), "Version 1.4\r\n(1.4.1.0)");
  EXPECT_EQ(FieldsOf(info), (Fields{"1.4", "リロタブ(仮)", "UnKnown", "RiloTab.exe",
                                    "RiloQuend 専用タブバー", "1.4.1.0", "RiloTab"}));
}

TEST_F(VersionInfoTest, NoUsableResourceLeavesAllEmpty) {
  // A root with a zeroed 52-byte fixed part and a string table but no VarFileInfo: with no
  // translation, the table is never used.
  std::string noTranslation = PeImage(
      test::Encode({u"VS_VERSION_INFO",
                    std::string(52, '\0'),
                    false,
                    {{u"StringFileInfo", {}, true, {StringTable(u"041103A4", kFullTable)}}}}));
  // Same table, but the translation list has no entries at all.
  std::string shortTranslation =
      PeImage(VersionResource({StringTable(u"041103A4", kFullTable)}, {}));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"image without resources", PeImage("")},
      {"not an image", "\t<Version>2\r\n"},
      {"empty file", ""},
      {"no translation table", noTranslation},
      {"empty translation table", shortTranslation},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.bytes), kAllEmpty);
  }

  // A path never put in the file system: with all fields empty, VersionText keeps only its fixed
  // text.
  TFileInfo info(pe_);
  info.SetFileName("C:\\missing.exe");
  EXPECT_EQ(VersionText(info), "Version \r\n()");
}

TEST_F(VersionInfoTest, MissingStringIsUnknown) {
  test::Strings table = kFullTable;
  table.pop_back();  // ProductVersion
  files_.Put(kExe, PeImage(VersionResource({StringTable(u"041103A4", table)}, {{0x0411, 932}})));
  TFileInfo info(pe_);
  info.SetFileName(kExe);
  EXPECT_EQ(VersionText(info), "Version UnKnown\r\n(2.0.0.7)");
  EXPECT_EQ(info.ProductName(), "Some Tool");
}

TEST_F(VersionInfoTest, OnlyTheFirstTranslationCounts) {
  // Two tables, English and Japanese; only the order of the translation pairs changes between
  // calls. 1200 is 0x4B0, so the pair 0x0409/1200 names "040904B0".
  const auto image = [](std::vector<std::pair<int, int>> translations) {
    return PeImage(VersionResource({StringTable(u"040904B0", {{u"ProductVersion", u"en"}}),
                                    StringTable(u"041103A4", {{u"ProductVersion", u"ja"}})},
                                   translations));
  };
  EXPECT_EQ(Read(image({{0x0411, 932}, {0x0409, 1200}}))[kProductVersion], "ja");
  EXPECT_EQ(Read(image({{0x0409, 1200}, {0x0411, 932}}))[kProductVersion], "en");
  // The first names a table that is not there: the second is not tried.
  EXPECT_EQ(Read(image({{0x0407, 1252}, {0x0411, 932}})), kAllUnknown);
}

// The table in the image is named in upper case, yet the queries use lower-case hex, so the lookup
// must ignore letter case.
TEST_F(VersionInfoTest, QueriesTheStringsInLowerCaseHex) {
  files_.Put(kExe,
             PeImage(VersionResource({StringTable(u"041103A4", kFullTable)}, {{0x0411, 932}})));
  RecordingResource recording(pe_);
  TFileInfo(recording).SetFileName(kExe);
  EXPECT_EQ(recording.textQueries, (std::vector<std::string>{
                                       "\\StringFileInfo\\041103a4\\ProductVersion",
                                       "\\StringFileInfo\\041103a4\\ProductName",
                                       "\\StringFileInfo\\041103a4\\CompanyName",
                                       "\\StringFileInfo\\041103a4\\OriginalFilename",
                                       "\\StringFileInfo\\041103a4\\FileDescription",
                                       "\\StringFileInfo\\041103a4\\FileVersion",
                                       "\\StringFileInfo\\041103a4\\InternalName",
                                   }));
}

TEST_F(VersionInfoTest, BlockNamesMatchInAnyLetterCase) {
  const test::Strings table = {{u"PRODUCTVERSION", u"3.1"}};
  // Every block name differs in case from the usual spelling, and the translation is given as raw
  // bytes holding one language and code page pair.
  test::VersionBlock root{u"VS_VERSION_INFO", std::string(52, '\0'), false, {}};
  root.children.push_back({u"stringfileinfo", {}, true, {StringTable(u"041103a4", table)}});
  std::string pairs = "\x11\x04\xA4\x03";
  root.children.push_back({u"VARFILEINFO", {}, true, {{u"translation", pairs, false, {}}}});
  EXPECT_EQ(Read(PeImage(test::Encode(root)))[kProductVersion], "3.1");
}

TEST_F(VersionInfoTest, EmptyValueIsEmptyText) {
  // A value of no characters at all, not even its terminating zero, at the end of its table.
  test::VersionBlock table = StringTable(u"041103A4", {{u"FileVersion", u"1.0"}});
  // A child with no value bytes at all, placed last in the table, reads as an empty string rather
  // than "UnKnown".
  table.children.push_back({u"ProductVersion", {}, true, {}});
  const Fields f = Read(PeImage(VersionResource({table}, {{0x0411, 932}})));
  EXPECT_EQ(f[kProductVersion], "");
  EXPECT_EQ(f[kFileVersion], "1.0");
}

// A 16-bit image whose strings are ANSI bytes, decoded with the CP932 codec. otherTypes sets how
// many other resource types come before the version resource.
std::string NeFullImage(std::size_t otherTypes = 0) {
  return test::NeImage(test::AnsiVersionResource("041103A4",
                                                 {{"ProductVersion", "1.2"},
                                                  {"ProductName", "\x83\x8A\x83\x8D"},
                                                  {"FileVersion", "1.2.0.0"}},
                                                 0x0411, 932),
                       otherTypes);
}

TEST_F(VersionInfoTest, Reads16BitImagesInTheAnsiCodePage) {
  // The version resource listed alone, or after other types (one known only by its name).
  for (std::size_t otherTypes = 0; otherTypes <= std::size(test::kNeOtherTypes); ++otherTypes) {
    SCOPED_TRACE(otherTypes);
    const Fields f = Read(NeFullImage(otherTypes));
    EXPECT_EQ(f[kProductVersion], "1.2");
    EXPECT_EQ(f[kProductName], "リロ");
    EXPECT_EQ(f[kFileVersion], "1.2.0.0");
    EXPECT_EQ(f[kCompanyName], "UnKnown");
  }
}

TEST_F(VersionInfoTest, TranslationTooShortForOneEntryLeavesAllEmpty) {
  // Two bytes: a language without a code page. The bytes after it are padding and must not be
  // taken as the code page.
  test::VersionBlock root{u"VS_VERSION_INFO", std::string(52, '\0'), false, {}};
  // The table's code page is zero, so reading the padding after the two bytes as a code page would
  // find this table and fill the fields.
  root.children.push_back({u"StringFileInfo", {}, true, {StringTable(u"04110000", kFullTable)}});
  root.children.push_back({u"VarFileInfo", {}, true, {{u"Translation", "\x11\x04", false, {}}}});
  EXPECT_EQ(Read(PeImage(test::Encode(root))), kAllEmpty);

  const std::string ne = test::NeImage(
      test::AnsiVersionResource("04110000", {{"ProductVersion", "1.2"}}, 0x0411, 932, 2), 2);
  EXPECT_EQ(Read(ne), kAllEmpty);
  // The same image with a whole entry reads.
  EXPECT_EQ(Read(test::NeImage(
                test::AnsiVersionResource("04110000", {{"ProductVersion", "1.2"}}, 0x0411, 0),
                2))[kProductVersion],
            "1.2");
}

// sizeCalls stands for the number of reads, since each read asks for the size first.
TEST_F(VersionInfoTest, SameFileNameReadsOnce) {
  files_.Put(kExe, FullImage());
  RecordingResource counting(pe_);
  TFileInfo info(counting);
  // Called before any file name is set, so nothing is read and the count stays at zero.
  info.ReadVersionInfo();  // no file name yet: nothing to read
  EXPECT_EQ(counting.sizeCalls, 0);

  info.SetFileName(kExe);
  // The image is replaced by one without resources. Setting the same name again must not reread
  // it, so the full fields from the first read remain.
  files_.Put(kExe, PeImage(""));
  info.SetFileName(kExe);
  EXPECT_EQ(counting.sizeCalls, 1);
  EXPECT_EQ(FieldsOf(info), kFullFields);

  // A different spelling of the name counts as a new file, so it is reread and now finds the image
  // without resources.
  info.SetFileName("c:\\tools\\some.exe");  // another text, though the same file on Windows
  EXPECT_EQ(counting.sizeCalls, 2);
  EXPECT_EQ(FieldsOf(info), kAllEmpty);
}

// Hostile or damaged images: each is read without fault, and as far as it still makes sense.
TEST_F(VersionInfoTest, DamagedImages) {
  // at is a byte offset into FullImage, value the number written there, bytes its width, and
  // readable whether the full strings must still come out.
  const struct {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    int bytes;
    bool readable;
  } cases[] = {
      {"header offset past the end", 0x3C, 0xFFFFFFF0, 4, false},
      {"not a PE header", test::kNtHeaders, 0x454E, 2, false},
      {"unknown optional header", test::kNtHeaders + 24, 0x107, 2, false},
      {"section table past the end", test::kNtHeaders + 6, 0xFFFF, 2, false},
      {"section data past the end", test::kSectionHeader + 16, 0x7FFFFFFF, 4, false},
      {"resources outside every section", test::kResourceDirectoryEntry, 0x9000, 4, false},
      {"directory entry count past the end", test::kSection + 14, 0xFFFF, 2, false},
      {"directory offset past the end", test::kTypeEntry + 4, 0x8FFFFFF0, 4, false},
      {"type entry leads back to the root", test::kTypeEntry + 4, 0x80000000, 4, false},
      {"language entry leads back to the root", test::kLanguageEntry + 4, 0x80000000, 4, false},
      {"other language: the first is taken", test::kLanguageEntry, 0x0407, 2, true},
      {"data outside every section", test::kDataEntry, 0x7000, 4, false},
      {"data size past the end", test::kDataEntry + 4, 0x7FFFFFFF, 4, true},
      {"root block longer than the data", test::kVersionData, 0xFFFF, 2, true},
      {"16-bit layout", test::kVersionData + 4, 0x41, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string image = FullImage();
    // Each case patches a fresh copy of the good image, so only one field is damaged at a time.
    PatchLe(image, c.at, c.value, c.bytes);
    const Fields f = Read(image);
    // The readable cases show that an oversized data size or root length, or a different language
    // entry, still yields every string.
    if (c.readable) {
      EXPECT_EQ(f, kFullFields);
    } else {
      EXPECT_EQ(f, kAllEmpty);
    }
  }
}

TEST_F(VersionInfoTest, DamagedNeImages) {
  // Offsets in NeImage: header at 0x40, resource table at 0x80, the version entry at 0x8A.
  const struct {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    bool readable;
  } cases[] = {
      {"alignment shift too large", 0x80, 17, false},
      {"resource table ends before it begins", 0x40 + 0x26, 0x30, false},
      {"type count past the table", 0x84, 0xFFFF, true},
      {"data offset past the end", 0x8A, 0xFFFF, false},
      {"data length past the end", 0x8C, 0xFFFF, true},
  };
  // The unpatched image gives the baseline that the readable cases must match.
  const Fields full = Read(NeFullImage());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string image = NeFullImage();
    PatchLe(image, c.at, c.value, 2);
    // Every NE patch writes two bytes.
    EXPECT_EQ(Read(image), c.readable ? full : kAllEmpty);
  }
}

TEST_F(VersionInfoTest, ZeroLengthBlockEndsTheSearch) {
  // The first string (CompanyName) claims a length of 0: it is still found, with an empty value,
  // but nothing after it can be reached.
  std::string image = FullImage();
  // Looks for the UTF-16 text "0411" that begins the table key, then steps back 6 bytes over the
  // three 16-bit header words of the table block.
  const std::size_t table = image.find(std::string("0\0"
                                                   "4\0"
                                                   "1\0"
                                                   "1\0",
                                                   8)) -
                            6;
  // 6 header bytes plus 8 UTF-16 characters and their zero (18 bytes) gives 24, already a multiple
  // of four, so the first child starts there with no padding.
  const std::size_t firstString = table + 6 + 18;  // header, "041103A4" and its zero
  // CompanyName comes first in the sorted table, so it is found with an empty value and every
  // later string reads "UnKnown".
  PatchLe(image, firstString, 0, 2);
  Fields expected = kAllUnknown;
  expected[kCompanyName] = "";
  EXPECT_EQ(Read(image), expected);
}

TEST_F(VersionInfoTest, ChildNamesRunningPastTheirBlocksFindNothing) {
  // The queries go straight to the back end on raw version data, without an image around it.
  const std::string data = test::LongNamesVersionData();
  EXPECT_EQ(pe_.QueryBinary(data, "\\VarFileInfo\\Translation"), std::nullopt);
  EXPECT_EQ(pe_.QueryText(data, "\\StringFileInfo\\041103a4\\ProductVersion"), std::nullopt);
}

TEST_F(VersionInfoTest, EveryTruncationIsSafe) {
  // Every prefix of both the PE and the NE image is read, from zero bytes up to one byte short of
  // the whole.
  for (const std::string& image : {FullImage(), NeFullImage()}) {
    const Fields full = Read(image);
    for (std::size_t n = 0; n < image.size(); ++n) {
      const Fields f = Read(image.substr(0, n));
      // Strings cut short read as far as they go; nothing is made up.
      for (std::size_t k = 0; k < f.size(); ++k) {
        // rfind with position 0 tests for a prefix, so an empty or shortened value passes, but any
        // text not at the start of the full value fails.
        EXPECT_TRUE(f[k] == "UnKnown" || full[k].rfind(f[k], 0) == 0)
            << "length " << n << ", string " << k << ": " << f[k];
      }
    }
  }
}

}  // namespace
}  // namespace rilo
