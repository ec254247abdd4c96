/*
 * Checks the settings rules against the code that loads and saves them. It covers the position
 * clamp KeepReachable on one screen and on several monitors, the start-up window state, the
 * narrowing of stored integers, the key table kSettingKeys, and whole round trips through an INI
 * file held in a MemoryFileSystem. The SettingsFile fixture reads with ReadSettingsValues over a
 * freshly loaded TIniFile. It writes with WriteSettingsValues inside UpdateIniFile, so a save
 * works on the file as it then stands and keeps what other writers put there. Files are decoded
 * with the Cp932 codec unless they start with a UTF-8 mark.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/memory/MemoryFileSystem.h"
#include "settings/IniFile.h"
#include "settings/SettingsRules.h"
#include "support/Cp932Codec.h"

namespace rilo {
namespace {

// One codec shared by every load and save below; the fixture passes it to both TIniFile::Load and
// UpdateIniFile.
const test::Cp932Codec kAnsi;

// A window keeps its place only while at least 10 pixels of it stay on the desktop along each
// axis, and an axis that fails resets to 0 on its own. With W 1280, a left of 1270 leaves 10
// pixels and stays, while 1271 resets. With w 497, a left of -487 leaves 10 pixels and stays,
// while -488 resets.
TEST(KeepReachable, StrictBoundariesOnEachAxisIndependently) {
  // Desktop 1280 x 800, window 497 x 96.
  constexpr std::int32_t W = 1280, H = 800, w = 497, h = 96;
  struct Case {
    std::int32_t left, top;
    TPoint expected;
  };
  // The last two rows push both axes out at once, INT32_MAX and INT32_MIN included, so both reset
  // to the origin.
  const Case cases[] = {
      {W - 9, 100, {0, 100}},       {W - 10, 100, {W - 10, 100}},   {9 - w, 100, {0, 100}},
      {10 - w, 100, {10 - w, 100}}, {100, H - 9, {100, 0}},         {100, H - 10, {100, H - 10}},
      {100, 9 - h, {100, 0}},       {100, 10 - h, {100, 10 - h}},   {W - 9, 10 - h, {0, 10 - h}},
      {5000, -5000, {0, 0}},        {INT32_MAX, INT32_MIN, {0, 0}},
  };
  for (const Case& c : cases) {
    const TPoint p = KeepReachable(c.left, c.top, w, h, W, H);
    EXPECT_EQ(p.X, c.expected.X) << c.left << "," << c.top;
    EXPECT_EQ(p.Y, c.expected.Y) << c.left << "," << c.top;
  }
  // Extreme sizes from a hand-edited file must not overflow.
  EXPECT_EQ(KeepReachable(-100, 0, INT32_MIN, 0, W, H).X, 0);
  // A width of INT32_MAX from -100 leaves far more than 10 pixels visible, so the left stays. The
  // INT32_MIN width above leaves nothing visible and resets. Neither may overflow when left and
  // width are added.
  EXPECT_EQ(KeepReachable(-100, 0, INT32_MAX, 0, W, H).X, -100);
}

// With more than one work area, a window that meets any of them keeps its place. One that meets
// none falls back to the single-screen rule over the virtual size. When that rule would keep it,
// the window goes to the origin instead, as the task-bar and right-of-P rows show.
TEST(KeepReachable, SeveralMonitorsKeepAWindowThatMeetsAnyWorkArea) {
  // Bar 497 x 96. Primary P with a 40-pixel task bar at the bottom, L left of it, A above it:
  //
  //            ┌──── A ────┐ y -1024
  //   ┌── L ──┐│           │
  //   │       │└───────────┘ y 0
  //   │       │┌──── P ────┐
  //   │       ││           │ y 760 (work area ends; task bar below)
  //   └───────┘└───────────┘ y 880 / 800
  //  -1920     0         1280
  const std::vector<TRect> several = {
      {0, 0, 1280, 760}, {-1920, -200, 0, 880}, {0, -1024, 1280, 0}};
  // The virtual size spans every monitor: 1920 + 1280 = 3200 wide, 1024 + 880 = 1904 tall.
  constexpr std::int32_t W = 3200, H = 1904, w = 497, h = 96;
  // In the one-pixel row, -1920 - 496 plus the width 497 ends at -1919, so the bar overlaps the
  // first column of L and is kept.
  struct Case {
    const char* what;
    std::int32_t left, top;
    TPoint expected;
  } cases[] = {
      {"on L", -1500, 100, {-1500, 100}},
      {"on A", 100, -900, {100, -900}},
      {"across L and P", -496, 100, {-496, 100}},
      {"one pixel on L", -1920 - 496, 100, {-1920 - 496, 100}},
      {"on none: the single-screen rule", -3000, -5000, {0, 0}},
      {"below every monitor: the rule resets Top", 100, 5000, {100, 0}},
      {"on the task bar only: the rule keeps it, so the origin", 100, 770, {0, 0}},
      {"right of P, inside the virtual width", 1280, 100, {0, 0}},
      {"extreme values", INT32_MAX, INT32_MIN, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeepReachable(c.left, c.top, w, h, W, H, several), c.expected) << c.what;
  }
  // One monitor, or none reported: only the single-screen rule, whatever the rectangle meets.
  for (const auto& one : {std::vector<TRect>{{-1920, 0, 0, 1080}}, std::vector<TRect>{}}) {
    // Here -1500 + 497 = -1003 leaves fewer than 10 pixels inside 0..1920, so the left resets even
    // though the rectangle lies on the one reported monitor.
    EXPECT_EQ(KeepReachable(-1500, 100, w, h, 1920, 1080, one), (TPoint{0, 100}));
    // 1911 is past 1920 - 10 and resets, while 1910 keeps exactly 10 pixels.
    EXPECT_EQ(KeepReachable(1911, 100, w, h, 1920, 1080, one), (TPoint{0, 100}));
    EXPECT_EQ(KeepReachable(1910, 100, w, h, 1920, 1080, one), (TPoint{1910, 100}));
  }
  // Sizes of INT32_MAX on both axes, checked against the monitor list, keep the place without
  // overflowing.
  EXPECT_EQ(KeepReachable(-100, 0, INT32_MAX, INT32_MAX, W, H, several), (TPoint{-100, 0}));
}

// A set wsMaximized key wins outright. Otherwise, without the start-up show flag the state is
// normal whatever the command holds. With the flag, commands 2, 6 and 7 give minimized, 3 gives
// maximized and every other listed command gives normal.
TEST(WindowState, MaximizedKeyWinsElseTheStartUpShowCommand) {
  struct Case {
    bool wsMaximized, hasShowFlag;
    std::uint16_t showCmd;
    TWindowState expected;
  };
  using S = TWindowState;
  const Case cases[] = {
      {true, true, 7, S::wsMaximized},  {true, false, 0, S::wsMaximized},
      {false, false, 2, S::wsNormal},  // no flag: SW_SHOWDEFAULT whatever wShowWindow holds
      {false, true, 0, S::wsNormal},    {false, true, 1, S::wsNormal},
      {false, true, 2, S::wsMinimized}, {false, true, 3, S::wsMaximized},
      {false, true, 4, S::wsNormal},    {false, true, 5, S::wsNormal},
      {false, true, 6, S::wsMinimized}, {false, true, 7, S::wsMinimized},
      {false, true, 8, S::wsNormal},    {false, true, 10, S::wsNormal},
      {false, true, 11, S::wsNormal},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowStateFor(c.wsMaximized, c.hasShowFlag, c.showCmd), c.expected)
        << c.wsMaximized << " " << c.hasShowFlag << " " << c.showCmd;
  }
}

// FontStyle keeps the low 8 bits (257 gives 1, -1 gives 255). PositionCase wraps to a signed 8-bit
// value (300 - 256 = 44, 128 gives -128). TabWidth wraps to a signed 16-bit value (70000 - 65536 =
// 4464).
TEST(StoredIntegers, AreNarrowedToTheirFields) {
  EXPECT_EQ(FontStyleFromInteger(15), fsBold | fsItalic | fsUnderline | fsStrikeOut);
  EXPECT_EQ(FontStyleFromInteger(256), 0);
  EXPECT_EQ(FontStyleFromInteger(257), fsBold);
  EXPECT_EQ(FontStyleFromInteger(-1), 255);
  EXPECT_EQ(PositionCaseFromInteger(300), 44);
  EXPECT_EQ(PositionCaseFromInteger(127), 127);
  EXPECT_EQ(PositionCaseFromInteger(128), -128);
  EXPECT_EQ(PositionCaseFromInteger(-1), -1);
  EXPECT_EQ(TabWidthFromInteger(32767), 32767);
  EXPECT_EQ(TabWidthFromInteger(32768), -32768);
  EXPECT_EQ(TabWidthFromInteger(70000), 4464);
}

// Every setting id, one by one: it has exactly one key, read once and written once (wsMaximized
// only read), no two ids share a name in the same section under the file's case fold, and none
// looks like the launcher's history keys beside them.
TEST(SettingsKeys, EveryIdHasOneKeyOfItsOwn) {
  // The id count is one past RiloHelpName, and the static_assert stops the build when the table
  // and this count differ.
  constexpr int kIds = static_cast<int>(TSettingId::RiloHelpName) + 1;
  static_assert(kIds == static_cast<int>(kSettingKeys.size()));
  const std::set<std::string> sections = {ini::kWindow, ini::kExecute, ini::kTabsOptions,
                                          ini::kOther};
  std::set<std::pair<std::string, std::string>> names;
  for (int i = 0; i < kIds; ++i) {
    const auto id = static_cast<TSettingId>(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(std::count_if(kSettingKeys.begin(), kSettingKeys.end(),
                            [&](const TSettingKey& k) { return k.id == id; }),
              1);
    // Keys flagged srNeverWritten are read but never saved, and only WsMaximized may carry the
    // flag.
    EXPECT_EQ(std::count_if(
                  kSettingKeys.begin(), kSettingKeys.end(),
                  [&](const TSettingKey& k) { return k.id == id && !(k.rules & srNeverWritten); }),
              id == TSettingId::WsMaximized ? 0 : 1);
    const TSettingKey& k = SettingKey(id);
    ASSERT_EQ(k.id, id);
    EXPECT_EQ(sections.count(k.section), 1u) << k.section;
    // emplace returns false for a pair already seen, so two keys that fold to the same name within
    // one section fail here.
    EXPECT_TRUE(names.emplace(IniNameFold(k.section), IniNameFold(k.key)).second) << k.key;
    // rfind at position 0 finds the prefix only at the start, so this fails any key whose folded
    // name begins with the folded history prefix.
    EXPECT_NE(IniNameFold(k.key).rfind(IniNameFold(ini::kHistoryPrefix), 0), 0u) << k.key;
  }
}

// The settings as the window would load and save them, through a file.
class SettingsFile : public ::testing::Test {
 protected:
  // Loads the file afresh on each call and reads it over current, which supplies the value of any
  // key the file lacks or the rules leave unchanged. A missing file still loads, as an empty one.
  TSettingsValues Load(const TSettingsValues& current = {}) {
    TIniFile ini;
    EXPECT_TRUE(ini.Load(fs, kAnsi, path));
    return ReadSettingsValues(ini, current);
  }
  // UpdateIniFile hands WriteSettingsValues the file as it now stands, so keys and sections the
  // settings do not own survive the save.
  void Save(const TSettingsValues& values) {
    EXPECT_TRUE(
        UpdateIniFile(fs, kAnsi, path, [&](TIniFile& ini) { WriteSettingsValues(ini, values); }));
  }
  // Dereferences the stored text, so a file must already exist at path.
  std::string File() const { return *fs.Get(path); }

  MemoryFileSystem fs;
  const std::string path = "RiloTab.ini";
};

// With no file, the designed values come back. The first save then writes every written key in
// table order, section after section, with a blank line between sections; wsMaximized is left out
// because it is never written.
TEST_F(SettingsFile, NoFileKeepsTheDesignedValuesAndCloseWritesEveryKey) {
  TSettingsValues designed;
  designed.HelpFileName = "C:\\Rilo\\Help.rla";
  // RiloHelpName is absent from the file, so HelpFileName takes the value passed in as current.
  const TSettingsValues loaded = Load(designed);
  EXPECT_EQ(loaded.Width, 497);
  EXPECT_EQ(loaded.Height, 96);
  EXPECT_EQ(loaded.TitleBarColor, clActiveCaption);
  EXPECT_EQ(loaded.Font, TFontDesc{});
  EXPECT_TRUE(loaded.MultiLine);
  EXPECT_EQ(loaded.HelpFileName, "C:\\Rilo\\Help.rla");

  Save(loaded);
  EXPECT_EQ(File(),
            "[Window]\r\nTop=0\r\nLeft=0\r\nWidth=497\r\nHeight=96\r\nTopMost=0\r\n"
            "RiloTopMost=0\r\nTitleBarColor=-16777214\r\nDoubleSuicide=0\r\nTakeWithAllRilo=0\r\n"
            "TabControlSameColor=0\r\n\r\n"
            "[Execute]\r\nDefaultCommandLine=\r\nLastCommandLine=\r\n\r\n"
            "[TabsOptions]\r\nFontName=\x83\x81\x83\x43\x83\x8A\x83\x49\r\nFontSize=8\r\n"
            "FontColor=-16777208\r\nFontStyle=0\r\nTabWidth=0\r\nMultiLine=1\r\n\r\n"
            "[Other]\r\nPositionCase=0\r\nRectMargin=0\r\nRiloHelpName=C:\\Rilo\\Help.rla\r\n\r\n");
}

// TopMost=true is a word, so TopMost keeps current's false. Hex with 0x or $ gives 255, and
// surrounding spaces are trimmed. An empty FontName keeps the current name, but an absent
// FontStyle drops to 0. Out-of-range integers narrow as in StoredIntegers.
TEST_F(SettingsFile, ValuesAndTheirLoadRules) {
  fs.Put(path,
         "; hand-edited\r\n"
         "[Window]\r\nTop=-3\r\nLeft=12\r\nWidth=600\r\nHeight=120\r\nwsMaximized=1\r\n"
         "TopMost=true\r\nRiloTopMost=1\r\nTitleBarColor=0x0000FF\r\nDoubleSuicide=1\r\n"
         "TabControlSameColor=1\r\n"
         "[Execute]\r\nDefaultCommandLine=  /RO  \r\nHistory0=keep.txt\r\n"
         "[TabsOptions]\r\nFontName=\r\nFontSize=11\r\nFontColor=$0000FF\r\nTabWidth=70000\r\n"
         "MultiLine=0\r\n"
         "[Other]\r\nPositionCase=300\r\nRectMargin=-4\r\nRiloHelpName=\r\n"
         "[Mine]\r\nUnknown=1\r\n");
  TSettingsValues current;
  current.TopMost = false;
  current.Font.Name = "Tahoma";
  current.Font.Style = fsBold;
  current.HelpFileName = "C:\\Rilo\\Help.rla";
  const TSettingsValues v = Load(current);
  EXPECT_EQ(v.Top, -3);
  EXPECT_EQ(v.Left, 12);
  EXPECT_EQ(v.Width, 600);
  EXPECT_EQ(v.Height, 120);
  EXPECT_TRUE(v.WsMaximized);
  EXPECT_FALSE(v.TopMost);  // a word leaves the current state
  EXPECT_TRUE(v.RiloTopMost);
  EXPECT_EQ(v.TitleBarColor, 255);
  EXPECT_TRUE(v.DoubleSuicide);
  EXPECT_FALSE(v.TakeWithAllRilo);
  EXPECT_EQ(v.DefaultCommandLine, "/RO");
  EXPECT_EQ(v.Font.Name, "Tahoma");  // empty name keeps the current one
  EXPECT_EQ(v.Font.Size, 11);
  EXPECT_EQ(v.Font.Color, 255);
  EXPECT_EQ(v.Font.Style, 0);  // absent: regular, not the current bold
  EXPECT_EQ(v.TabWidth, 4464);
  EXPECT_FALSE(v.MultiLine);
  EXPECT_TRUE(v.TabControlSameColor);
  EXPECT_EQ(v.PositionCase, 44);
  EXPECT_EQ(v.RectMargin, -4);
  EXPECT_EQ(v.HelpFileName, "");  // present but empty

  // Lines already in the file are updated where they stand. Keys the file lacked (TakeWithAllRilo,
  // LastCommandLine, FontStyle) are appended to the end of their sections. The wsMaximized line,
  // History0 and [Mine] stay, but the comment above the first section is not kept.
  Save(v);
  EXPECT_EQ(File(),
            "[Window]\r\nTop=-3\r\nLeft=12\r\nWidth=600\r\nHeight=120\r\nwsMaximized=1\r\n"
            "TopMost=0\r\nRiloTopMost=1\r\nTitleBarColor=255\r\nDoubleSuicide=1\r\n"
            "TabControlSameColor=1\r\nTakeWithAllRilo=0\r\n\r\n"
            "[Execute]\r\nDefaultCommandLine=/RO\r\nHistory0=keep.txt\r\nLastCommandLine=\r\n\r\n"
            "[TabsOptions]\r\nFontName=Tahoma\r\nFontSize=11\r\nFontColor=255\r\nTabWidth=4464\r\n"
            "MultiLine=0\r\nFontStyle=0\r\n\r\n"
            "[Other]\r\nPositionCase=44\r\nRectMargin=-4\r\nRiloHelpName=\r\n\r\n"
            "[Mine]\r\nUnknown=1\r\n\r\n");
}

// Each key of the table alone, set to a value unlike the designed one: the file holds it under
// that key, and reading the file back gives that value in that member and changes no other.
TEST_F(SettingsFile, EveryKeyRoundTripsAMemberOfItsOwn) {
  // Whether every member a key stores is the same in a and b.
  auto sameMembers = [](TSettingsValues a, TSettingsValues b) {
    // For each key, the member pointer in a is visited and the pointer of the same type is taken
    // from that key's variant for b, so both sides compare the same member.
    bool same = true;
    for (const TSettingKey& k : kSettingKeys) {
      std::visit([&](auto* x) { same = same && *x == *std::get<decltype(x)>(k.field(b)); },
                 k.field(a));
    }
    return same;
  };
  // Holds the byte offsets of the members reached, so the final size check fails if two keys point
  // at one member.
  std::set<std::ptrdiff_t> members;
  for (std::size_t i = 0; i < kSettingKeys.size(); ++i) {
    const TSettingKey& k = kSettingKeys[i];
    SCOPED_TRACE(k.key);
    TSettingsValues designed, v;
    std::string stored;
    std::visit(
        [&](auto* field) {
          members.insert(reinterpret_cast<const char*>(field) - reinterpret_cast<const char*>(&v));
          using T = std::remove_pointer_t<decltype(field)>;
          if constexpr (std::is_same_v<T, bool>) {
            *field = !*field;
            stored = *field ? "1" : "0";
          } else if constexpr (std::is_same_v<T, std::string>) {
            *field = std::string("C:\\") + k.key;
            stored = *field;
          } else {
            *field = static_cast<T>(*field + 3 + static_cast<int>(i));
            stored = std::to_string(*field);
          }
        },
        k.field(v));
    // Starting from no file means the saved text holds only what v writes.
    fs.Remove(path);
    Save(v);
    if (k.rules & srNeverWritten) {
      // The leading CRLF stops a key from matching the tail of a longer name, as TopMost would
      // inside RiloTopMost.
      EXPECT_EQ(File().find(std::string("\r\n") + k.key + "="), std::string::npos);
      continue;
    }
    EXPECT_NE(File().find(std::string("\r\n") + k.key + "=" + stored + "\r\n"), std::string::npos)
        << File();
    // v began as designed with one member changed, so equality with a load over designed shows
    // that member came back and no other moved.
    EXPECT_TRUE(sameMembers(Load(designed), v));
  }
  EXPECT_EQ(members.size(), kSettingKeys.size());
}

TEST_F(SettingsFile, FontStyleBitsAreTheLowEightBits) {
  // 0x101 is 257, so hex is read and only the low 8 bits, 1, stay.
  for (auto [text, style] : {std::pair{"15", 15}, {"256", 0}, {"0x101", 1}}) {
    fs.Put(path, std::string("[TabsOptions]\r\nFontStyle=") + text + "\r\n");
    EXPECT_EQ(Load().Font.Style, style) << text;
  }
}

// A size beyond the font dialogs' range would overflow the rich edit's height in twips.
TEST_F(SettingsFile, FontSizesAreKeptToTheFontDialogsRange) {
  // Sizes are clamped into 1..1638. Both 1639 and INT32_MAX fall to 1638, and both 0 and -5 rise
  // to 1.
  for (auto [text, size] : {std::pair{"12", 12},
                            {"1638", 1638},
                            {"1639", 1638},
                            {"2147483647", 1638},
                            {"0", 1},
                            {"-5", 1}}) {
    fs.Put(path, std::string("[TabsOptions]\r\nFontSize=") + text + "\r\n");
    EXPECT_EQ(Load().Font.Size, size) << text;
  }
}

// Another writer adds History0 between this load and the save. The save rewrites the file as it
// then stands, so the entry survives and comes first, ahead of the keys the save appends.
TEST_F(SettingsFile, HistoryWrittenBetweenLoadAndSaveSurvives) {
  const TSettingsValues v = Load();
  ASSERT_TRUE(UpdateIniFile(fs, kAnsi, path, [](TIniFile& ini) {
    ini.WriteString(ini::kExecute, "History0", "new.txt");
  }));
  Save(v);
  TIniFile ini;
  ASSERT_TRUE(ini.Load(fs, kAnsi, path));
  EXPECT_EQ(ini.ReadString(ini::kExecute, "History0", ""), "new.txt");
  EXPECT_EQ(ini.KeyNames(ini::kExecute),
            (std::vector<std::string>{"History0", "DefaultCommandLine", "LastCommandLine"}));
}

// A file that starts with a UTF-8 mark is read as UTF-8 and written back with the mark. FontSize=8
// following FontName shows the save did rewrite the section.
TEST_F(SettingsFile, Utf8FileWithMarkStaysUtf8WithMark) {
  fs.Put(path, "\xEF\xBB\xBF[TabsOptions]\r\nFontName=ＭＳ ゴシック\r\n");
  const TSettingsValues v = Load();
  EXPECT_EQ(v.Font.Name, "ＭＳ ゴシック");
  Save(v);
  EXPECT_EQ(
      File().rfind("\xEF\xBB\xBF[TabsOptions]\r\nFontName=ＭＳ ゴシック\r\nFontSize=8\r\n", 0), 0u);
}

}  // namespace
}  // namespace rilo
