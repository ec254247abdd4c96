#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/memory/MemoryFileSystem.h"
#include "settings/IniFile.h"
#include "support/Cp932Codec.h"

namespace rilo {
namespace {

using namespace std::string_literals;

const test::Cp932Codec kAnsi;

TIniFile Parsed(std::string_view text) {
  TIniFile ini;
  ini.Parse(text);
  return ini;
}

TEST(IniInteger, ParsesDecimalAndHexadecimalAndRejectsTheRest) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"123", 123},
      {"-5", -5},
      {"+7", 7},
      {"  42\t", 42},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"-16777214", -16777214},
      {"$FF", 255},
      {"0x0000FF", 255},
      {"$0000FF", 255},
      {"0X1f", 31},
      {"$FFFFFFFF", -1},
      {"0xFF000002", -16777214},
      {"$00000000FF", 255},  // leading zeros are not significant bits
      // Overflow gives the default rather than a wrapped number.
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$100000000", std::nullopt},
      // Not integers.
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"true", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"--1", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"-$5", std::nullopt},
      {"0x-1", std::nullopt},
      {"$FG", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"1e3", std::nullopt},
      {"1.0", std::nullopt},
      {"\xEF\xBC\x91", std::nullopt},  // full-width 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseIniInteger(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(IniFileRead, TypedValuesAndTheirDefaults) {
  const TIniFile ini = Parsed(
      "[Window]\r\n"
      "Top=  -20  \r\n"
      "Hex=$0000FF\r\n"
      "Word=true\r\n"
      "Two=2\r\n"
      "Zero=0\r\n"
      "Empty=\r\n"
      "Path = C:\\a b\\c=d.txt \r\n");
  EXPECT_EQ(ini.ReadInteger("Window", "Top", 7), -20);
  EXPECT_EQ(ini.ReadInteger("Window", "Hex", 7), 255);
  EXPECT_EQ(ini.ReadInteger("Window", "Word", 7), 7);
  EXPECT_EQ(ini.ReadInteger("Window", "Missing", 7), 7);
  EXPECT_EQ(ini.ReadInteger("Nowhere", "Top", 7), 7);
  EXPECT_EQ(ini.ReadInteger("Window", "Empty", 7), 7);

  EXPECT_TRUE(ini.ReadBool("Window", "Two", false));
  EXPECT_FALSE(ini.ReadBool("Window", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("Window", "Word", true));  // a word is the default
  EXPECT_FALSE(ini.ReadBool("Window", "Word", false));
  EXPECT_TRUE(ini.ReadBool("Window", "Missing", true));

  EXPECT_EQ(ini.ReadString("Window", "Empty", "dflt"), "");  // present but empty
  EXPECT_EQ(ini.ReadString("Window", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("Window", "Path", ""), "C:\\a b\\c=d.txt");
}

TEST(IniFileRead, NamesMatchWithoutRegardToCase) {
  const TIniFile ini = Parsed(
      "[wINDOW]\r\ntOPmost=1\r\n"
      "[ＡＢＣ Ä]\r\nÉté=x\r\n");
  EXPECT_TRUE(ini.ReadBool("Window", "TopMost", false));
  EXPECT_TRUE(ini.ValueExists("WINDOW", "TOPMOST"));
  EXPECT_EQ(ini.ReadString("ａｂｃ ä", "été", ""), "x");
  EXPECT_FALSE(ini.ValueExists("Window", "TopMos"));

  TIniFile written = ini;
  written.WriteInteger("window", "TOPMOST", 0);  // replaces, keeps the stored spelling
  EXPECT_EQ(written.ToText(), "[wINDOW]\r\ntOPmost=0\r\n\r\n[ＡＢＣ Ä]\r\nÉté=x\r\n\r\n");
}

TEST(IniFileFormat, ReadingDropsCommentsBlankLinesAndStrayLines) {
  // Mixed line ends, a line before any section, comments, a line without "=", a repeated
  // section and a repeated key.
  const TIniFile ini = Parsed(
      "Orphan=1\r\n"
      "; leading comment\n"
      "  [ Window ]  \r"
      "\r\n"
      "  Top = 5  \r\n"
      "   ; indented comment\r\n"
      "NoEqualsSign\r\n"
      "Top=6\r\n"
      "[Other]\n"
      "Unknown=keep me\n"
      "[window]\r\n"
      "Left=3");
  EXPECT_EQ(ini.ToText(),
            "[Window]\r\nTop=5\r\nLeft=3\r\n\r\n"
            "[Other]\r\nUnknown=keep me\r\n\r\n");
  EXPECT_EQ(ini.ReadInteger("Window", "Top", 0), 5);  // the first of a repeated key
}

TEST(IniFileFormat, AHeaderMayCarryAComment) {
  // Each line follows "[Window]\r\nTop=1\r\n" and is followed by "Key=v": the section Key lands
  // in, or Window when the line is no header.
  struct Case {
    const char* line;
    const char* section;
  };
  const Case cases[] = {
      {"[Execute] ; launch settings", "Execute"},
      {"[Execute];", "Execute"},
      {"  [ Execute ]\t; a=b", "Execute"},  // a comment holding "=" is not an entry
      {"[Exe]cute] ; c", "Exe]cute"},
      {"[Execute] ; see [notes]", "Execute] ; see [notes"},  // the last "]" closes the name
      // Whatever follows the "]" the profile reader of Windows takes the line as a header.
      {"[Execute] # note", "Execute"},
      {"[Execute] x", "Execute"},
      {"[Execute] = 1", "Execute"},
      {"[Execute ; c", "Window"},
      {"[Execute = 1", "Window"},
      {"[] ; c", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TIniFile ini = Parsed("[Window]\r\nTop=1\r\n"s + c.line + "\r\nKey=v\r\n");
    EXPECT_EQ(ini.ReadString(c.section, "Key", "<none>"), "v");
    // A write-back keeps the keys under their header; the comment goes like every comment.
    ini.WriteString("Window", "Left", "2");
    EXPECT_EQ(Parsed(ini.ToText()).ReadString(c.section, "Key", "<none>"), "v");
  }
  TIniFile ini = Parsed("[Window]\r\nTop=1\r\n[Execute] ; launch settings\r\nKey=v\r\n");
  ini.WriteString("Window", "Left", "2");
  EXPECT_EQ(ini.ToText(), "[Window]\r\nTop=1\r\nLeft=2\r\n\r\n[Execute]\r\nKey=v\r\n\r\n");
}

// A header with text after it continues its section: the keys after it are not filed under the
// section before, and writing them does not append a second header of that name.
TEST(IniFileFormat, AHeaderWithTextAfterItContinuesItsSection) {
  TIniFile ini = Parsed("[Window]\r\nTop=1\r\n[Other]\r\nRectMargin=4\r\n[Window] x\r\nLeft=2\r\n");
  EXPECT_FALSE(ini.ValueExists("Other", "Left"));
  ini.WriteInteger("Window", "Left", 5);
  EXPECT_EQ(ini.ToText(), "[Window]\r\nTop=1\r\nLeft=5\r\n\r\n[Other]\r\nRectMargin=4\r\n\r\n");
}

TEST(IniFileFormat, WritingReplacesInPlaceAndAppendsInFirstWriteOrder) {
  TIniFile ini = Parsed(
      "[Execute]\r\nHistory0=notepad\r\nDefaultCommandLine=old\r\n\r\n"
      "[Window]\r\nTop=1\r\nCustom=x\r\n");
  ini.WriteString("Window", "Top", "2");
  ini.WriteString("Window", "Width", "497");
  ini.WriteString("TabsOptions", "FontName", "メイリオ");
  ini.WriteString("Execute", "DefaultCommandLine", " /RO ");  // written with its blanks
  ini.WriteString("Other", "PositionCase", "44");
  ini.WriteString("TabsOptions", "FontSize", "8");
  EXPECT_EQ(ini.ToText(),
            "[Execute]\r\nHistory0=notepad\r\nDefaultCommandLine= /RO \r\n\r\n"
            "[Window]\r\nTop=2\r\nCustom=x\r\nWidth=497\r\n\r\n"
            "[TabsOptions]\r\nFontName=メイリオ\r\nFontSize=8\r\n\r\n"
            "[Other]\r\nPositionCase=44\r\n\r\n");
}

TEST(IniFileFormat, ValuesCannotBreakTheLineStructure) {
  TIniFile ini;
  ini.WriteString("Execute", "LastCommandLine", "a\r\n[Window]\nTop=99");
  const TIniFile reread = Parsed(ini.ToText());
  EXPECT_FALSE(reread.SectionExists("Window"));
  EXPECT_EQ(reread.ReadString("Execute", "LastCommandLine", ""), "a  [Window] Top=99");
}

TEST(IniFileFormat, DeleteKeyAndEraseSectionKeepTheRestInOrder) {
  TIniFile ini = Parsed("[A]\r\nk1=1\r\nk2=2\r\nk3=3\r\n[B]\r\nx=1\r\n[C]\r\ny=2\r\n");
  ini.DeleteKey("a", "K2");
  ini.DeleteKey("A", "absent");
  ini.EraseSection("b");
  ini.WriteString("A", "k2", "new");
  EXPECT_EQ(ini.ReadInteger("A", "k3", 0), 3);
  EXPECT_EQ(ini.ReadInteger("C", "y", 0), 2);
  EXPECT_EQ(ini.ToText(), "[A]\r\nk1=1\r\nk3=3\r\nk2=new\r\n\r\n[C]\r\ny=2\r\n\r\n");
}

// Each encoding: the exact bytes read back, a value read right, the same bytes written back.
TEST(IniFileEncoding, RoundTripsByteForByteInTheEncodingItWasReadIn) {
  struct Case {
    const char* name;
    std::string bytes;
    TextFileEncoding encoding;
  };
  const Case cases[] = {
      {"CP932 without mark",
       "[TabsOptions]\r\nFontName=\x83\x81\x83\x43\x83\x8A\x83\x49\r\n\r\n"
       "[Execute]\r\nDefaultCommandLine=\x83\x5C\x95\x5C\x83\x5D\r\n\r\n"s,
       TextFileEncoding::Ansi},
      {"UTF-8 with mark",
       "\xEF\xBB\xBF[TabsOptions]\r\nFontName=メイリオ\r\n\r\n"
       "[Execute]\r\nDefaultCommandLine=ソ表ゾ\r\n\r\n"s,
       TextFileEncoding::Utf8Bom},
      {"UTF-16 LE", "\xFF\xFE[\0T\0]\0\r\0\n\0F\0=\0\xE1\x30\r\0\n\0\r\0\n\0"s,
       TextFileEncoding::Utf16LE},
      {"UTF-16 BE", "\xFE\xFF\0[\0T\0]\0\r\0\n\0F\0=\x30\xE1\0\r\0\n\0\r\0\n"s,
       TextFileEncoding::Utf16BE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIniFile ini;
    ini.LoadFromBytes(c.bytes, kAnsi);
    EXPECT_EQ(ini.Encoding(), c.encoding);
    if (c.encoding == TextFileEncoding::Utf16LE || c.encoding == TextFileEncoding::Utf16BE) {
      EXPECT_EQ(ini.ReadString("t", "f", ""), "メ");
    } else {
      EXPECT_EQ(ini.ReadString("TabsOptions", "FontName", ""), "メイリオ");
      EXPECT_EQ(ini.ReadString("Execute", "DefaultCommandLine", ""), "ソ表ゾ");
    }
    EXPECT_EQ(ini.ToBytes(kAnsi), c.bytes);
  }
}

// Files without a mark: what each byte string is taken as, a value read from it, and that it is
// written back byte for byte. Editors save UTF-8 without a mark; CP932 text is never valid UTF-8
// with its lead bytes, but a few half-width katakana pairs are, and are then read as UTF-8.
TEST(IniFileEncoding, FilesWithoutAMarkAreRecognisedAndKeepTheirEncoding) {
  struct Case {
    const char* name;
    std::string bytes;
    TextFileEncoding encoding;
    const char* section;
    const char* key;
    std::optional<std::string> value;  // nothing: bytes no code page reads; only the encoding
  };
  const Case cases[] = {
      {"UTF-8",
       "[Execute]\r\nDefaultCommandLine=C:\\文書\\既定.txt\r\n\r\n"
       "[Custom]\r\nNote=日本語のメモ\r\n\r\n",
       TextFileEncoding::Utf8NoMark, "Execute", "DefaultCommandLine", "C:\\文書\\既定.txt"},
      {"UTF-8, one accented letter", "[W]\r\nK=Caf\xC3\xA9\r\n\r\n", TextFileEncoding::Utf8NoMark,
       "W", "K", "Café"},
      {"UTF-16 LE", "[\0T\0]\0\r\0\n\0F\0=\0\xE1\x30\r\0\n\0\r\0\n\0"s,
       TextFileEncoding::Utf16LENoMark, "T", "F", "メ"},
      {"UTF-16 BE", "\0[\0T\0]\0\r\0\n\0F\0=\x30\xE1\0\r\0\n\0\r\0\n"s,
       TextFileEncoding::Utf16BENoMark, "T", "F", "メ"},
      // U+4E00 has a NUL low byte: NULs on both sides, more on the high byte's.
      {"UTF-16 LE with 一", "[\0T\0]\0\r\0\n\0F\0=\0\0\x4E\0\x4E\r\0\n\0\r\0\n\0"s,
       TextFileEncoding::Utf16LENoMark, "T", "F", "一一"},
      {"CP932", "[W]\r\nK=\x83\x81\x83\x43\x83\x8A\x83\x49\r\n\r\n", TextFileEncoding::Ansi, "W",
       "K", "メイリオ"},
      {"CP932 half-width katakana", "[W]\r\nK=\xB1\xB2\xB3\r\n\r\n", TextFileEncoding::Ansi, "W",
       "K", "ｱｲｳ"},
      {"CP932 that is valid UTF-8", "[W]\r\nK=\xC2\xB1\r\n\r\n", TextFileEncoding::Utf8NoMark, "W",
       "K", "±"},
      {"overlong UTF-8 form (CP932 half-width katakana)", "[W]\r\nK=\xC0\xAF\r\n\r\n",
       TextFileEncoding::Ansi, "W", "K", "ﾀｯ"},
      {"UTF-8 of a surrogate", "[W]\r\nK=\xED\xA0\x80\r\n\r\n", TextFileEncoding::Ansi, "W", "K",
       std::nullopt},
      {"ASCII", "[W]\r\nK=plain\r\n\r\n", TextFileEncoding::Ansi, "W", "K", "plain"},
      {"a stray NUL in ASCII", "[Window]\r\nTop=1\r\nLeft=2\0xy\r\n\r\n"s, TextFileEncoding::Ansi,
       "Window", "Top", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIniFile ini;
    ini.LoadFromBytes(c.bytes, kAnsi);
    EXPECT_EQ(ini.Encoding(), c.encoding);
    if (!c.value) continue;
    EXPECT_EQ(ini.ReadString(c.section, c.key, "?"), *c.value);
    EXPECT_EQ(ini.ToBytes(kAnsi), c.bytes);
  }
}

// Writes K=value into section W of a document read from fileBytes (empty: a new one): the file
// holds exactly `written`, and reading those bytes gives the value back.
void ExpectWrittenAndReadBack(const std::string& fileBytes, const std::string& value,
                              const std::string& written) {
  TIniFile ini;
  ini.LoadFromBytes(fileBytes, kAnsi);
  ini.WriteString("W", "K", value);
  const std::string bytes = ini.ToBytes(kAnsi);
  EXPECT_EQ(bytes, written);
  TIniFile reread;
  reread.LoadFromBytes(bytes, kAnsi);
  EXPECT_EQ(reread.ReadString("W", "K", ""), value);
}

// The bytes of an unmarked file must read back as its text; where they would not, the file gets
// the mark of its encoding (UTF-8 for ANSI) rather than come back as something else.
TEST(IniFileEncoding, UnmarkedBytesThatWouldReadBackOtherwiseGetAMark) {
  struct Case {
    const char* name;
    std::string fileBytes;
    std::string value;
    std::string written;  // the bytes of "[W]\r\nK=" + value + "\r\n\r\n"
  };
  std::string twelveOnes, twelveOnesLE;  // U+4E00 has a NUL low byte
  for (int i = 0; i < 12; ++i) twelveOnes += "一", twelveOnesLE += "\0\x4E"s;
  const Case cases[] = {
      // Half-width "ﾂｱ" is C2 B1 in CP932, which is UTF-8 for "±".
      {"ANSI text that looks like UTF-8", "", "ﾂｱ", "\xEF\xBB\xBF[W]\r\nK=ﾂｱ\r\n\r\n"},
      {"UTF-8 text now plain ASCII", "[W]\r\nK=\xC3\xA9\r\n", "e", "[W]\r\nK=e\r\n\r\n"},
      {"UTF-8 text kept", "[W]\r\nK=\xC3\xA9\r\n", "日本", "[W]\r\nK=日本\r\n\r\n"},
      // More code units with a NUL low byte than ASCII ones would read back as big-endian.
      {"UTF-16 LE text that looks big-endian", "[\0W\0]\0\r\0\n\0K\0=\0x\0\r\0\n\0"s, twelveOnes,
       "\xFF\xFE[\0W\0]\0\r\0\n\0K\0=\0"s + twelveOnesLE + "\r\0\n\0\r\0\n\0"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectWrittenAndReadBack(c.fileBytes, c.value, c.written);
  }
}

TEST(IniFileEncoding, ANewDocumentIsWrittenInTheAnsiCodePageWithoutMark) {
  TIniFile ini;
  ini.WriteString("TabsOptions", "FontName", "メイリオ");
  EXPECT_EQ(ini.ToBytes(kAnsi),
            "[TabsOptions]\r\nFontName=\x83\x81\x83\x43\x83\x8A\x83\x49\r\n\r\n");
}

// An ANSI document, new or read from a file, whose text the code page cannot hold is written as
// UTF-8 with its mark rather than lose characters; a file with a mark keeps its encoding.
TEST(IniFileEncoding, TextTheCodePageCannotHoldIsWrittenAsUtf8WithItsMark) {
  struct Case {
    const char* name;
    std::string fileBytes;  // empty: a new document
    const char* value;
    std::string written;  // the bytes of "[W]\r\nK=" + value + "\r\n\r\n"
  };
  const std::string utf8Mark = "\xEF\xBB\xBF";
  const Case cases[] = {
      {"new, Japanese", "", "メイリオ", "[W]\r\nK=\x83\x81\x83\x43\x83\x8A\x83\x49\r\n\r\n"},
      {"new, Latin letters", "", "Café", utf8Mark + "[W]\r\nK=Café\r\n\r\n"},
      // The code page has a look-alike (it would come back as U+FF5E).
      {"new, wave dash", "", "1〜2", utf8Mark + "[W]\r\nK=1〜2\r\n\r\n"},
      {"ANSI file, Latin letters", "[W]\r\nK=\x83\x81\r\n", "Noël",
       utf8Mark + "[W]\r\nK=Noël\r\n\r\n"},
      {"ANSI file, Japanese", "[W]\r\nK=x\r\n", "メ", "[W]\r\nK=\x83\x81\r\n\r\n"},
      {"UTF-16 file", "\xFF\xFE"s, "Café",
       "\xFF\xFE[\0W\0]\0\r\0\n\0K\0=\0C\0a\0f\0\xE9\0\r\0\n\0\r\0\n\0"s},
      {"UTF-8 file", utf8Mark, "メ", utf8Mark + "[W]\r\nK=メ\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectWrittenAndReadBack(c.fileBytes, c.value, c.written);
  }
}

TEST(IniFileEncoding, DamagedTextBecomesReplacementCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string value;
  };
  const Case cases[] = {
      {"lone UTF-16 surrogate", "\xFF\xFE[\0W\0]\0\n\0K\0=\0\x00\xD8\n\0"s, "\xEF\xBF\xBD"},
      {"odd last UTF-16 byte", "\xFE\xFF\0[\0W\0]\0\n\0K\0=\0x\0"s, "x"},
      {"ill-formed UTF-8", "\xEF\xBB\xBF[W]\nK=\xC3(\n"s, "\xEF\xBF\xBD("},
      {"byte not in CP932", "[W]\nK=\xA0z\n"s, "\xEF\xBF\xBDz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIniFile ini;
    ini.LoadFromBytes(c.bytes, kAnsi);
    EXPECT_EQ(ini.ReadString("W", "K", "default"), c.value);
  }
}

// Deterministic garbage with plenty of the characters the parser reacts to.
std::string Garbage(std::size_t size) {
  std::string s(size, '\0');
  std::uint32_t x = 12345;
  const char markers[] = "[]=;\r\n \t";
  for (std::size_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    const unsigned r = x >> 16;
    s[i] = (r & 3) == 0 ? markers[(r >> 2) % 8] : static_cast<char>(r >> 4);
  }
  return s;
}

TEST(IniFileHostile, LoadsWithoutCrashAndGivesDefaults) {
  std::string manyKeys = "[Window]\r\n";
  for (int i = 0; i < 200000; ++i) manyKeys += "k" + std::to_string(i) + "=" + "\r\n";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"binary garbage", Garbage(1 << 18)},
      {"garbage after a UTF-16 mark", "\xFF\xFE" + Garbage(1 << 16)},
      {"garbage after a UTF-8 mark", "\xEF\xBB\xBF" + Garbage(1 << 16)},
      {"a 50 MB line", "[Window]\r\nTop=" + std::string(50u << 20, '7')},
      {"200000 keys", manyKeys},
      {"keys without =", "[Window]\r\nTop\r\nLeft\r\n=\r\n==\r\n[\r\n]\r\n[]\r\n"},
      {"UTF-8 mark only", "\xEF\xBB\xBF"},
      {"UTF-16 mark only", "\xFF\xFE"},
      {"NUL inside a number", "[Window]\r\nTop=1\0 2\r\n"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIniFile ini;
    ini.LoadFromBytes(c.bytes, kAnsi);
    EXPECT_EQ(ini.ReadInteger("Window", "Top", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Window", "Left", -1), -1);
    // Once written, a document reads back as itself, in whatever encoding it was written. The
    // fuzz target checks this for many more inputs; the huge ones only need to load.
    if (c.bytes.size() > (1u << 20)) continue;
    TIniFile again;
    again.LoadFromBytes(ini.ToBytes(kAnsi), kAnsi);
    EXPECT_TRUE(again.ToText() == ini.ToText());
  }
}

TEST(IniFileHostile, MarkWithNothingAfterItKeepsItsEncoding) {
  TIniFile ini;
  ini.LoadFromBytes("\xEF\xBB\xBF", kAnsi);
  EXPECT_EQ(ini.Encoding(), TextFileEncoding::Utf8Bom);
  EXPECT_EQ(ini.ToBytes(kAnsi), "\xEF\xBB\xBF");
  ini.WriteInteger("Window", "Top", 1);
  EXPECT_EQ(ini.ToBytes(kAnsi), "\xEF\xBB\xBF[Window]\r\nTop=1\r\n\r\n");
}

class IniFileDisk : public ::testing::Test {
 protected:
  MemoryFileSystem fs;
  const std::string path = "RiloTab.ini";
  const std::string original = "[Window]\r\nTop=1\r\n\r\n[Execute]\r\nHistory0=a.txt\r\n\r\n";
};

TEST_F(IniFileDisk, MissingFileIsAnEmptyAnsiDocument) {
  TIniFile ini;
  ini.Parse("[Stale]\r\nx=1\r\n");
  ini.SetEncoding(TextFileEncoding::Utf16LE);
  const TIniStatus st = ini.Load(fs, kAnsi, path);
  EXPECT_TRUE(st.ok);
  EXPECT_TRUE(ini.SectionNames().empty());
  EXPECT_EQ(ini.Encoding(), TextFileEncoding::Ansi);
}

TEST_F(IniFileDisk, UnreadableFileReportsThePlatformText) {
  fs.Put(path, original);
  fs.FailReads(path, "The process cannot access the file because it is being used.");
  TIniFile ini;
  const TIniStatus st = ini.Load(fs, kAnsi, path);
  EXPECT_FALSE(st.ok);
  EXPECT_EQ(st.error, "The process cannot access the file because it is being used.");
  EXPECT_FALSE(ini.SectionExists("Window"));
}

TEST_F(IniFileDisk, FailedSaveAtAnyStepLeavesTheOldFileWhole) {
  using Step = MemoryFileSystem::WriteStep;
  for (Step step : {Step::CreateTemp, Step::WriteTemp, Step::FlushTemp, Step::Replace}) {
    SCOPED_TRACE(static_cast<int>(step));
    fs.Put(path, original);
    fs.FailWritesAt(step);
    const TIniStatus st = UpdateIniFile(fs, kAnsi, path, [](TIniFile& ini) {
      ini.WriteInteger("Window", "Top", 2);
      ini.WriteString("Window", "Padding", std::string(4096, 'x'));
    });
    EXPECT_FALSE(st.ok);
    EXPECT_FALSE(st.error.empty());
    EXPECT_EQ(*fs.Get(path), original);
  }
  fs.StopFailingWrites();
  EXPECT_TRUE(
      UpdateIniFile(fs, kAnsi, path, [](TIniFile& ini) { ini.WriteInteger("Window", "Top", 2); }));
  EXPECT_EQ(*fs.Get(path), "[Window]\r\nTop=2\r\n\r\n[Execute]\r\nHistory0=a.txt\r\n\r\n");
}

TEST_F(IniFileDisk, UpdateRereadsSoKeysWrittenMeanwhileSurvive) {
  TIniFile loaded;
  ASSERT_TRUE(loaded.Load(fs, kAnsi, path));  // no file yet
  // Another writer (the command-line history) saves between our load and our save.
  ASSERT_TRUE(UpdateIniFile(
      fs, kAnsi, path, [](TIniFile& ini) { ini.WriteString("Execute", "History0", "x.txt"); }));
  ASSERT_TRUE(UpdateIniFile(fs, kAnsi, path, [](TIniFile& ini) {
    ini.WriteString("Execute", "LastCommandLine", "y.txt");
  }));
  EXPECT_EQ(*fs.Get(path), "[Execute]\r\nHistory0=x.txt\r\nLastCommandLine=y.txt\r\n\r\n");
}

TEST_F(IniFileDisk, UpdateWritesNothingWhenTheFileCannotBeRead) {
  fs.Put(path, original);
  fs.FailReads(path, "Access is denied.");
  bool edited = false;
  const TIniStatus st = UpdateIniFile(fs, kAnsi, path, [&](TIniFile&) { edited = true; });
  EXPECT_FALSE(st.ok);
  EXPECT_EQ(st.error, "Access is denied.");
  EXPECT_FALSE(edited);
  EXPECT_EQ(fs.WriteCount(), 0);
}

TEST_F(IniFileDisk, UpdateStillWritesBackWhenTheEditFails) {
  fs.Put(path, original);
  EXPECT_THROW(UpdateIniFile(fs, kAnsi, path,
                             [](TIniFile& ini) {
                               ini.WriteInteger("Window", "Top", 9);
                               throw std::runtime_error("step failed");
                             }),
               std::runtime_error);
  EXPECT_EQ(*fs.Get(path), "[Window]\r\nTop=9\r\n\r\n[Execute]\r\nHistory0=a.txt\r\n\r\n");
}

}  // namespace
}  // namespace rilo
