// The main window's settings: what LoadSettings applies to the window and what SaveSettings
// leaves in the file, through the simulated file system.
#include <gtest/gtest.h>

#include "settings/IniFile.h"
#include "support/BarFixture.h"

namespace rilo::test {
namespace {

// Every test here puts and reads the settings file at this one path; the help-file entry expected
// in the first test lies in the same folder.
constexpr char kIni[] = "C:\\Tools\\RiloTab\\RiloTab.ini";

// A bar whose settings file holds text (CR LF lines) before it is created.
struct Configured : BarFixture {
  // The base fixture is built with false and FormCreate is called only after the text is put, so
  // loading sees that text; an empty text puts no file at all, which gives the no-file case.
  explicit Configured(const std::string& ini, TStartupShow show = {})
      : BarFixture({}, false, show) {
    if (!ini.empty()) files.Put(kIni, ini);
    form.FormCreate();
  }
  // An absent file and an empty one both come back as an empty string.
  std::string File() {
    const std::string* bytes = files.Get(kIni);
    return bytes ? *bytes : std::string();
  }
};

// Every entry ends in CR LF, the last one too, and an empty entry gives a blank line: {"[Window]",
// "Top=1"} gives "[Window]\r\nTop=1\r\n".
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\n";
  return out;
}

// With no file the window keeps its designed values, and the close writes every key of all five
// sections.
TEST(SettingsForm, NoFileGivesTheDesignedWindowAndACompleteFileOnClose) {
  Configured bar("");
  EXPECT_EQ(bar.view.Bounds(), (TRect{0, 0, 497, 96}));
  EXPECT_FALSE(bar.form.StayOnTop());
  EXPECT_EQ(bar.view.topColor, clActiveCaption);
  EXPECT_EQ(bar.view.tabs.Font(), TFontDesc{});
  EXPECT_TRUE(bar.view.tabs.MultiLine());
  EXPECT_EQ(bar.view.tabs.TabWidth(), 0);

  // The close is what saves; the expected text goes through bar.ansi because the font name is not
  // ASCII and the file is written in the ANSI code page.
  bar.view.Close();
  EXPECT_TRUE(bar.view.closed);
  // A new file is written in the ANSI code page, without a mark.
  EXPECT_EQ(bar.File(), bar.ansi.FromUtf8(Lines({"[Window]",
                                                 "Top=0",
                                                 "Left=0",
                                                 "Width=497",
                                                 "Height=96",
                                                 "TopMost=0",
                                                 "RiloTopMost=0",
                                                 "TitleBarColor=-16777214",
                                                 "DoubleSuicide=0",
                                                 "TakeWithAllRilo=0",
                                                 "TabControlSameColor=0",
                                                 "",
                                                 "[Execute]",
                                                 "DefaultCommandLine=",
                                                 "LastCommandLine=",
                                                 "",
                                                 "[TabsOptions]",
                                                 "FontName=メイリオ",
                                                 "FontSize=8",
                                                 "FontColor=-16777208",
                                                 "FontStyle=0",
                                                 "TabWidth=0",
                                                 "MultiLine=1",
                                                 "",
                                                 "[Other]",
                                                 "PositionCase=0",
                                                 "RectMargin=0",
                                                 "RiloHelpName=C:\\Tools\\RiloTab\\Help.rla",
                                                 "",
                                                 "[Keyboard]",
                                                 "NextTab=Ctrl+Tab",
                                                 "PrevTab=Ctrl+Shift+Tab",
                                                 "JumpModifier=Alt",
                                                 "ReopenTab=Ctrl+Shift+T",
                                                 ""})));
}

// The comment line, the hex colour, the spaces around the command line and the unknown History0
// key check both reading and what the save does with them.
TEST(SettingsForm, LoadedValuesReachTheWindow) {
  Configured bar(Lines({"; a comment",
                        "[Window]",
                        "Top=100",
                        "Left=200",
                        "Width=600",
                        "Height=120",
                        "TitleBarColor=255",
                        "TabControlSameColor=1",
                        "DoubleSuicide=1",
                        "[TabsOptions]",
                        "FontName=",
                        "FontSize=11",
                        "FontColor=0x0000FF",
                        "FontStyle=15",
                        "TabWidth=80",
                        "MultiLine=0",
                        "[Other]",
                        "PositionCase=300",
                        "RectMargin=-20",
                        "RiloHelpName=",
                        "[Execute]",
                        "DefaultCommandLine=  /x  ",
                        "History0=keep me"}));
  // Left=200, Top=100, Width=600 and Height=120 give the rectangle (200, 100)-(800, 220).
  EXPECT_EQ(bar.view.Bounds(), (TRect{200, 100, 800, 220}));
  EXPECT_EQ(bar.form.BaseHeight(), 120);
  EXPECT_EQ(bar.view.topColor, 255);
  // TabControlSameColor=1 makes the body take the title bar colour 255 as well, and the tabs are
  // then drawn by the form.
  EXPECT_EQ(bar.view.color, 255) << "same-colour mode";
  EXPECT_TRUE(bar.view.tabs.OwnerDraw());
  EXPECT_TRUE(bar.form.DoubleSuicide());
  const TFontDesc font = bar.view.tabs.Font();
  // An empty FontName leaves the font's current name, so the name from the designed font stays.
  EXPECT_EQ(font.Name, "メイリオ") << "an empty name leaves the font's name";
  EXPECT_EQ(font.Size, 11);
  // FontColor=0x0000FF is read as hex and gives 255, which the save writes back in decimal.
  EXPECT_EQ(font.Color, 255);
  // FontStyle=15 sets all four style bits.
  EXPECT_EQ(font.Style, fsBold | fsItalic | fsUnderline | fsStrikeOut);
  EXPECT_EQ(bar.view.tabs.TabWidth(), 80);
  EXPECT_FALSE(bar.view.tabs.MultiLine());
  // PositionCase=300 is read as 44, the same as 300 - 256.
  EXPECT_EQ(bar.form.PositionCase(), 44);
  EXPECT_EQ(bar.form.RectMargin(), -20);
  EXPECT_EQ(bar.form.HelpFileName(), "");
  EXPECT_EQ(bar.form.DefaultCommandLine(), "/x");

  bar.view.Close();
  const std::string file = bar.File();
  // The save rewrites the file without its comment lines but keeps a key it does not know.
  EXPECT_EQ(file.find("; a comment"), std::string::npos);
  EXPECT_NE(file.find("FontColor=255\r\n"), std::string::npos);
  EXPECT_NE(file.find("History0=keep me\r\n"), std::string::npos);
  EXPECT_NE(file.find("DefaultCommandLine=/x\r\n"), std::string::npos);
}

// Only a number is taken as a boolean here: TopMost=1 checks the action and turns stay-on-top on,
// TopMost=true does neither.
TEST(SettingsForm, StayOnTopChoicesAreAppliedAtLoad) {
  Configured on(Lines({"[Window]", "TopMost=1"}));
  EXPECT_TRUE(on.form.FindAction("TopMostAction")->Checked);
  EXPECT_TRUE(on.form.StayOnTop());
  Configured word(Lines({"[Window]", "TopMost=true"}));
  EXPECT_FALSE(word.form.FindAction("TopMostAction")->Checked) << "a word is not a boolean";
  EXPECT_FALSE(word.form.StayOnTop());
}

// A file without FontStyle still resets the style, so a bold font set before FormCreate ends up
// regular.
TEST(SettingsForm, FontStyleDefaultsToRegularWhateverTheFontWas) {
  BarFixture bar({}, false);
  TFontDesc bold;
  bold.Style = fsBold;
  bar.view.tabs.SetFont(bold);
  bar.form.FormCreate();
  EXPECT_EQ(bar.view.tabs.Font().Style, 0);
}

// Both bars get the same start command {true, 7}: with wsMaximized=1 in the file the window is
// maximised, without it the window is minimised.
TEST(SettingsForm, WindowStateFromTheFileOrTheStartCommand) {
  Configured maximized(Lines({"[Window]", "wsMaximized=1"}), {true, 7});
  EXPECT_EQ(maximized.view.WindowState(), TWindowState::wsMaximized);
  maximized.view.Close();
  EXPECT_NE(maximized.File().find("wsMaximized=1"), std::string::npos) << "read, never written";

  Configured minimized("", {true, 7});
  EXPECT_EQ(minimized.view.WindowState(), TWindowState::wsMinimized);
}

// With the designed 497 x 96 window and a 1920-wide screen, Left=1911 leaves 9 columns visible and
// Top=-87 leaves 9 rows, so both go to 0; at 1910 and -86, ten of each stay visible and the
// position is kept.
TEST(SettingsForm, OutOfReachPositionMovesToTheOrigin) {
  Configured bar(Lines({"[Window]", "Left=1911", "Top=-87"}));  // W - 9 with W = 1920; 9 - h
  EXPECT_EQ(bar.view.Bounds().Left, 0);
  EXPECT_EQ(bar.view.Bounds().Top, 0);
  Configured edge(Lines({"[Window]", "Left=1910", "Top=-86"}));
  EXPECT_EQ(edge.view.Bounds().Left, 1910);
  EXPECT_EQ(edge.view.Bounds().Top, -86);
}

// The virtual screen of 3200 x 2120 is set as well, so only the monitor rectangles can keep the
// negative positions.
TEST(SettingsForm, PositionOnAMonitorLeftOfOrAboveThePrimaryIsKept) {
  // A second monitor left of the primary and a third above it; the virtual desktop's size
  // alone would send both positions back to 0.
  const std::vector<TRect> monitors = {
      {0, 0, 1920, 1040}, {-1280, 0, 0, 1024}, {0, -1080, 1920, 0}};
  struct Case {
    const char *left, *top;
    TPoint expected;
  } cases[] = {
      {"-900", "300", {-900, 300}},
      {"400", "-700", {400, -700}},
      {"-5000", "300", {0, 300}},  // on no monitor
  };
  // Each case needs a fresh bar because the file is read only in FormCreate; at -5000 only Left
  // goes to 0, and Top=300 is kept.
  for (const auto& c : cases) {
    BarFixture bar({}, false);
    bar.desktop.SetMonitors(monitors);
    bar.desktop.SetVirtualScreen({3200, 2120});
    bar.files.Put(kIni, Lines({"[Window]", ("Left=" + std::string(c.left)).c_str(),
                               ("Top=" + std::string(c.top)).c_str()}));
    bar.form.FormCreate();
    EXPECT_EQ(bar.view.Bounds().Left, c.expected.X) << c.left << "," << c.top;
    EXPECT_EQ(bar.view.Bounds().Top, c.expected.Y) << c.left << "," << c.top;
  }
}

// FormResize follows each SetBounds so the form sees each height; after shrinking to 30 the save
// still writes the taller 140.
TEST(SettingsForm, CollapsedWindowSavesItsLastTallerHeight) {
  Configured bar("");
  bar.view.SetBounds(0, 0, 497, 140);
  bar.form.FormResize();
  bar.view.SetBounds(0, 0, 497, 30);
  bar.form.FormResize();
  bar.view.Close();
  EXPECT_NE(bar.File().find("Height=140\r\n"), std::string::npos);
}

// The file system's message is shown once, in one error dialog, and the window keeps its designed
// bounds.
TEST(SettingsForm, UnreadableFileIsReportedAndDesignedValuesStay) {
  BarFixture bar({}, false);
  bar.files.FailReads(kIni, "The process cannot access the file.");
  bar.form.FormCreate();
  ASSERT_EQ(bar.dialogs.errors.size(), 1u);
  EXPECT_EQ(bar.dialogs.errors[0], "The process cannot access the file.");
  EXPECT_EQ(bar.view.Bounds(), (TRect{0, 0, 497, 96}));
}

// A file that is there but cannot be read at start (a scanner or a sync tool holds it) is never
// given values the user did not choose: a save writes only what the user changed in this run,
// into the file as it is by then, and nothing at all when nothing changed.
TEST(SettingsForm, AFileUnreadableAtStartKeepsItsValues) {
  // The user's file: each case starts from it, and it is what must remain when nothing may be
  // written.
  const std::string users =
      Lines({"[Window]", "Top=120", "Left=150", "Width=600", "Height=140", "TitleBarColor=255", "",
             "[TabsOptions]", "FontName=Arial", "FontSize=12", "", "[Other]", "RectMargin=7", "",
             "[Keyboard]", "NextTab=Ctrl+PageDown", ""});
  // Only Left and Top differ from the designed 497 x 96, so in the matching case only Top and Left
  // change in the file while Width=600 stays.
  auto moved = [](BarFixture& bar) { bar.view.SetBounds(300, 200, 497, 96); };
  // The dialog script types 9 into the margin box, clicks BitBtn1 and returns mrNone; the save
  // then changes only RectMargin.
  auto margin9 = [](BarFixture& bar) {
    bar.view.modalForms.script = [](MemoryForm& f) {
      f.Type("RectMarginEdit", "9");
      f.Click("BitBtn1");
      return TModalResult::mrNone;
    };
    bar.form.Execute(*bar.form.FindAction("SetOptionsAction"));
  };
  const struct {
    const char* name;
    std::function<void(BarFixture&)> user;  // what the user does while the bar runs
    bool readableAtExit;
    bool asked;  // the close asks whether to quit without saving
    std::string file;
  } cases[] = {
      {"nothing changed, readable at exit", nullptr, true, false, users},
      {"nothing changed, still unreadable", nullptr, false, false, users},
      {"moved, readable at exit", moved, true, false,
       Lines({"[Window]", "Top=200", "Left=300", "Width=600", "Height=140", "TitleBarColor=255", "",
              "[TabsOptions]", "FontName=Arial", "FontSize=12", "", "[Other]", "RectMargin=7", "",
              "[Keyboard]", "NextTab=Ctrl+PageDown", ""})},
      {"margin changed in the options dialog", margin9, true, false,
       Lines({"[Window]", "Top=120", "Left=150", "Width=600", "Height=140", "TitleBarColor=255", "",
              "[TabsOptions]", "FontName=Arial", "FontSize=12", "", "[Other]", "RectMargin=9", "",
              "[Keyboard]", "NextTab=Ctrl+PageDown", ""})},
      {"moved, still unreadable", moved, false, true, users},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BarFixture bar({}, false);
    bar.files.Put(kIni, users);
    bar.files.FailReads(kIni, "The process cannot access the file.");
    bar.form.FormCreate();
    ASSERT_EQ(bar.dialogs.errors.size(), 1u);
    if (c.user) c.user(bar);
    // Reads work again before the close, so the save reads the file as it is by then and writes
    // only this run's changes into it.
    if (c.readableAtExit) bar.files.StopFailingReads(kIni);
    bar.dialogs.confirmAnswer = true;  // quit without saving when asked
    const int confirms = static_cast<int>(bar.dialogs.confirms.size());
    // The close goes ahead in every case; when the form asks, it is the yes set above that lets it
    // quit.
    EXPECT_TRUE(bar.form.FormCloseQuery());
    EXPECT_EQ(static_cast<int>(bar.dialogs.confirms.size()) - confirms, c.asked ? 1 : 0);
    EXPECT_EQ(*bar.files.Get(kIni), c.file);
  }
}

// The write fails while the temporary copy is written; with the answer no the close is refused and
// the old text stays byte for byte, and once writes work again the close goes ahead.
TEST(SettingsForm, FailedWriteKeepsTheWindowOpenAndTheOldFileWhole) {
  const std::string old = Lines({"[Window]", "Left=5"});
  Configured bar(old);
  bar.files.FailWritesAt(MemoryFileSystem::WriteStep::WriteTemp);
  bar.dialogs.confirmAnswer = false;  // not without saving
  EXPECT_FALSE(bar.form.FormCloseQuery());
  EXPECT_EQ(bar.File(), old);
  bar.files.StopFailingWrites();
  EXPECT_TRUE(bar.form.FormCloseQuery());
}

TEST(SettingsForm, ExitSequenceSavesOnceAndKeepsTheUsersDoubleSuicide) {
  // The sequence switches the rule on in memory; the file keeps either choice of the user's.
  for (const char* users : {"DoubleSuicide=0", "DoubleSuicide=1"}) {
    SCOPED_TRACE(users);
    // TakeWithAllRilo=1 starts the exit sequence; both editors close only some time after they are
    // asked to.
    Configured bar(Lines({"[Window]", "TakeWithAllRilo=1", users}));
    const auto gone = bar.desktop.AddEditor("C:\\a.txt", {.closeLater = true});
    const auto last = bar.desktop.AddEditor("C:\\b.txt", {.closeLater = true, .closeDelayMs = 10});
    bar.Tick();
    ASSERT_EQ(bar.view.tabs.Count(), 2);
    // One editor is gone before the close, so the sequence still has the other one to wait for.
    bar.desktop.DestroyWindow(gone);
    (void)last;
    // The session ends while the sequence waits: that save too keeps the user's choice.
    bar.desktop.Schedule(5, [&] { bar.form.FormQueryEndSession(); });
    const int writes = bar.files.WriteCount();
    bar.view.Close();
    // The second close comes from the pass that finds the strip empty; the close nested inside the
    // sequence adds no write of its own.
    EXPECT_EQ(bar.view.closes, 2) << "the pass that found the strip empty closed once more";
    EXPECT_EQ(bar.files.WriteCount() - writes, 2) << "the close and the end of the session; the "
                                                     "nested close joined without saving";
    // The user's DoubleSuicide value, 0 or 1, is still in the file after both saves.
    EXPECT_NE(bar.File().find(std::string(users) + "\r\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace rilo::test
