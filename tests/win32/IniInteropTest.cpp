// The INI engine against Windows' own profile functions, and the Win32 file system port.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Types.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Text.h"
#include "settings/IniFile.h"

namespace rilo {
namespace {

using namespace std::string_literals;

// A fresh folder under the temporary folder, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder() {
    static int counter = 0;
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    path_ = std::wstring(base) + L"rilo-ini-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter) + L"-設定";
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~TempFolder() {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = path_ + L"\\" + found.cFileName;
        SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(name.c_str());
      } while (FindNextFileW(h, &found));
      FindClose(h);
    }
    RemoveDirectoryW(path_.c_str());
  }
  std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      if (found.cFileName != std::wstring(L".") && found.cFileName != std::wstring(L"..")) {
        names.push_back(found.cFileName);
      }
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
  }

 private:
  std::wstring path_;
};

void PutBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD put = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
  CloseHandle(h);
}

std::string GetBytes(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes(GetFileSize(h, nullptr), '\0');
  DWORD got = 0;
  ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(h);
  return bytes;
}

std::wstring ProfileString(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
  wchar_t buffer[1024];
  const DWORD n = GetPrivateProfileStringW(section, key, L"<default>", buffer, 1024, file.c_str());
  return std::wstring(buffer, n);
}

// A double-NUL-terminated list as returned for a NULL section or key.
std::vector<std::wstring> ProfileList(const std::wstring& file, const wchar_t* section) {
  wchar_t buffer[4096];
  const DWORD n = section
                      ? GetPrivateProfileStringW(section, nullptr, L"", buffer, 4096, file.c_str())
                      : GetPrivateProfileSectionNamesW(buffer, 4096, file.c_str());
  std::vector<std::wstring> items;
  for (DWORD i = 0; i < n;) {
    std::wstring item(buffer + i);
    i += static_cast<DWORD>(item.size()) + 1;
    items.push_back(item);
  }
  return items;
}

const char* EncodingName(TextFileEncoding e) {
  switch (e) {
    case TextFileEncoding::Ansi:
      return "ANSI";
    case TextFileEncoding::Utf8Bom:
      return "UTF-8";
    case TextFileEncoding::Utf16LE:
      return "UTF-16 LE";
    case TextFileEncoding::Utf16BE:
      return "UTF-16 BE";
    case TextFileEncoding::Utf8NoMark:
      return "UTF-8 without mark";
    case TextFileEncoding::Utf16LENoMark:
      return "UTF-16 LE without mark";
    case TextFileEncoding::Utf16BENoMark:
      return "UTF-16 BE without mark";
  }
  return "?";
}

// Text the ANSI code page can hold: Japanese on a Japanese system, Latin-1 letters elsewhere.
std::string NonAsciiName() { return GetACP() == 932 ? "メイリオ" : "Café Noël"; }

class IniInterop : public ::testing::Test {
 protected:
  TempFolder folder;
  Win32FileSystem fs;
  Win32AnsiCodec ansi;
};

TEST_F(IniInterop, WindowsReadsWhatWeWrite) {
  const std::string name = NonAsciiName();
  int n = 0;
  for (TextFileEncoding encoding : {TextFileEncoding::Ansi, TextFileEncoding::Utf8Bom,
                                    TextFileEncoding::Utf16LE, TextFileEncoding::Utf16BE}) {
    SCOPED_TRACE(EncodingName(encoding));
    const std::wstring file = folder.File(L"ours" + std::to_wstring(++n) + L".ini");
    TIniFile ini;
    ini.SetEncoding(encoding);
    ini.WriteInteger("Window", "Top", -3);
    ini.WriteInteger("Window", "Width", 497);
    ini.WriteInteger("Window", "TitleBarColor", clActiveCaption);
    ini.WriteBool("Window", "TopMost", true);
    ini.WriteString("Execute", "DefaultCommandLine", "\"C:\\a b\\x.txt\" /RO");
    ini.WriteString("Execute", "LastCommandLine", "");
    ini.WriteString("TabsOptions", "FontName", name);
    ini.WriteString("Other", "RiloHelpName", "C:\\Rilo\\Help.rla");
    ASSERT_TRUE(ini.Save(fs, ansi, Narrow(file)));

    EXPECT_EQ(ProfileList(file, nullptr),
              (std::vector<std::wstring>{L"Window", L"Execute", L"TabsOptions", L"Other"}));
    EXPECT_EQ(ProfileList(file, L"Window"),
              (std::vector<std::wstring>{L"Top", L"Width", L"TitleBarColor", L"TopMost"}));
    EXPECT_EQ(ProfileString(file, L"window", L"TITLEBARCOLOR"), L"-16777214");
    EXPECT_EQ(ProfileString(file, L"Window", L"Top"), L"-3");
    EXPECT_EQ(GetPrivateProfileIntW(L"Window", L"Width", 0, file.c_str()), 497u);
    EXPECT_EQ(GetPrivateProfileIntW(L"Window", L"TopMost", 0, file.c_str()), 1u);
    EXPECT_EQ(ProfileString(file, L"Execute", L"DefaultCommandLine"), L"\"C:\\a b\\x.txt\" /RO");
    EXPECT_EQ(ProfileString(file, L"Execute", L"LastCommandLine"), L"");
    EXPECT_EQ(ProfileString(file, L"TabsOptions", L"FontName"), Widen(name));
    EXPECT_EQ(ProfileString(file, L"Other", L"RiloHelpName"), L"C:\\Rilo\\Help.rla");
  }
}

TEST_F(IniInterop, WeReadWhatWindowsWrites) {
  const std::string name = NonAsciiName();
  // A new file, and files that already had a byte-order mark (Windows keeps their encoding).
  struct Case {
    const char* label;
    std::string initialBytes;  // empty: no file
    TextFileEncoding encoding;
  };
  const Case cases[] = {
      {"new file", "", TextFileEncoding::Ansi},
      {"UTF-16 LE file", "\xFF\xFE", TextFileEncoding::Utf16LE},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::wstring file = folder.File(L"theirs" + std::to_wstring(++n) + L".ini");
    if (!c.initialBytes.empty()) PutBytes(file, c.initialBytes);
    const wchar_t* p = file.c_str();
    ASSERT_TRUE(WritePrivateProfileStringW(L"Window", L"Top", L"12", p));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Window", L"TitleBarColor", L"-16777214", p));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Execute", L"History0", L"\"a b.txt\" /L", p));
    ASSERT_TRUE(WritePrivateProfileStringW(L"TabsOptions", L"FontName", Widen(name).c_str(), p));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Window", L"Left", L"-40", p));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Execute", L"LastCommandLine", L"", p));
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, p);  // flush Windows' cache

    TIniFile ini;
    ASSERT_TRUE(ini.Load(fs, ansi, Narrow(file)));
    EXPECT_EQ(ini.Encoding(), c.encoding);
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"Window", "Execute", "TabsOptions"}));
    EXPECT_EQ(ini.KeyNames("Window"), (std::vector<std::string>{"Top", "TitleBarColor", "Left"}));
    EXPECT_EQ(ini.ReadInteger("Window", "Top", 0), 12);
    EXPECT_EQ(ini.ReadInteger("Window", "Left", 0), -40);
    EXPECT_EQ(ini.ReadInteger("Window", "TitleBarColor", 0), clActiveCaption);
    EXPECT_EQ(ini.ReadString("Execute", "History0", ""), "\"a b.txt\" /L");
    EXPECT_EQ(ini.ReadString("Execute", "LastCommandLine", "dflt"), "");
    EXPECT_EQ(ini.ReadString("TabsOptions", "FontName", ""), name);

    // Our write-back keeps its keys and encoding, and Windows still reads it.
    ini.WriteInteger("Window", "Top", 99);
    ASSERT_TRUE(ini.Save(fs, ansi, Narrow(file)));
    EXPECT_EQ(GetPrivateProfileIntW(L"Window", L"Top", 0, p), 99u);
    EXPECT_EQ(ProfileString(file, L"Execute", L"History0"), L"\"a b.txt\" /L");
    EXPECT_EQ(ProfileString(file, L"TabsOptions", L"FontName"), Widen(name));
    if (c.encoding == TextFileEncoding::Utf16LE) {
      EXPECT_EQ(GetBytes(file).substr(0, 2), "\xFF\xFE");
    }
  }
}

// A new file and an ANSI one written back: text the code page holds stays ANSI; text it cannot
// hold makes the file UTF-8 with its mark, and both we and Windows read every character.
TEST_F(IniInterop, TextTheCodePageCannotHoldIsNotLost) {
  const std::string foreign = GetACP() == 932 ? "Ελληνικά 한국어" : "メイリオ";
  const struct {
    const char* label;
    std::string oldBytes;  // empty: no file
    std::string value;
    bool utf8;
  } cases[] = {
      {"new file, code page text", "", NonAsciiName(), false},
      {"new file, foreign text", "", foreign, true},
      {"ANSI file, foreign text", "[TabsOptions]\r\nFontName=Tahoma\r\n", foreign, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::wstring file = folder.File(L"foreign" + std::to_wstring(++n) + L".ini");
    if (!c.oldBytes.empty()) PutBytes(file, c.oldBytes);
    ASSERT_TRUE(UpdateIniFile(fs, ansi, Narrow(file), [&](TIniFile& ini) {
      ini.WriteString("TabsOptions", "FontName", c.value);
    }));
    EXPECT_EQ(GetBytes(file).rfind("\xEF\xBB\xBF", 0) == 0, c.utf8);
    TIniFile ini;
    ASSERT_TRUE(ini.Load(fs, ansi, Narrow(file)));
    EXPECT_EQ(ini.ReadString("TabsOptions", "FontName", ""), c.value);
    EXPECT_EQ(ProfileString(file, L"TabsOptions", L"FontName"), Widen(c.value));
  }
}

TEST_F(IniInterop, HeadersWithACommentMeanTheSameToWindows) {
  const char* const headers[] = {
      "[Execute] ; launch settings",
      "  [ Execute ]\t; a=b",
      "[Exe]cute] ; c",
      "[Execute] ; see [notes]",
  };
  int n = 0;
  for (const char* header : headers) {
    SCOPED_TRACE(header);
    const std::wstring file = folder.File(L"header" + std::to_wstring(++n) + L".ini");
    PutBytes(file, "[Window]\r\nTop=1\r\n"s + header + "\r\nKey=v\r\n");
    TIniFile ini;
    ASSERT_TRUE(ini.Load(fs, ansi, Narrow(file)));
    const std::vector<std::wstring> theirs = ProfileList(file, nullptr);
    ASSERT_EQ(theirs.size(), 2u);
    EXPECT_EQ(Widen(ini.SectionNames().at(1)), theirs[1]);
    EXPECT_EQ(ProfileString(file, theirs[1].c_str(), L"Key"), L"v");
    EXPECT_EQ(ProfileString(file, L"Window", L"Key"), L"<default>");
    EXPECT_FALSE(ini.ValueExists("Window", "Key"));
  }
}

// The profile reader takes a line as a header whatever follows its "]": the keys after it belong
// to that section, not to the one before, for it and for us, also after our write-back.
TEST_F(IniInterop, HeadersWithTextAfterTheBracketMeanTheSameToWindows) {
  const char* const rows[] = {"[Window] # note", "[Window] x", "[Window] = 1"};
  const std::vector<std::wstring> sections{L"Other", L"Window"};
  int n = 0;
  for (const char* row : rows) {
    SCOPED_TRACE(row);
    const std::wstring file = folder.File(L"after" + std::to_wstring(++n) + L".ini");
    PutBytes(file, "[Other]\r\nRectMargin=4\r\n"s + row + "\r\nKey=v\r\n");
    ASSERT_EQ(ProfileList(file, nullptr), sections);
    ASSERT_EQ(ProfileString(file, L"Window", L"Key"), L"v");

    TIniFile ini;
    ASSERT_TRUE(ini.Load(fs, ansi, Narrow(file)));
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"Other", "Window"}));
    EXPECT_EQ(ini.ReadString("Window", "Key", "<none>"), "v");
    EXPECT_FALSE(ini.ValueExists("Other", "Key"));

    ini.WriteInteger("Window", "Left", 2);
    ASSERT_TRUE(ini.Save(fs, ansi, Narrow(file)));
    EXPECT_EQ(ProfileList(file, nullptr), sections);
    EXPECT_EQ(ProfileString(file, L"Window", L"Key"), L"v");
    EXPECT_EQ(ProfileString(file, L"Window", L"Left"), L"2");
    EXPECT_EQ(ProfileString(file, L"Other", L"Key"), L"<default>");
  }
}

// A file an editor saved as UTF-8 without a mark reads right through the system's code page
// (932 or 1252), and goes back as UTF-8 without a mark, not converted a second time.
TEST_F(IniInterop, Utf8WithoutAMarkIsReadAndKeptUnderTheCodePage) {
  const std::string original =
      "[Execute]\r\nDefaultCommandLine=C:\\文書\\既定.txt\r\n\r\n"
      "[Custom]\r\nNote=日本語のメモ\r\n\r\n";
  const std::wstring file = folder.File(L"utf8.ini");
  PutBytes(file, original);
  ASSERT_TRUE(UpdateIniFile(fs, ansi, Narrow(file), [](TIniFile& ini) {
    EXPECT_EQ(ini.Encoding(), TextFileEncoding::Utf8NoMark);
    EXPECT_EQ(ini.ReadString("Execute", "DefaultCommandLine", ""), "C:\\文書\\既定.txt");
    EXPECT_EQ(ini.ReadString("Custom", "Note", ""), "日本語のメモ");
    ini.WriteInteger("Window", "Top", 5);
  }));
  EXPECT_EQ(GetBytes(file), original + "[Window]\r\nTop=5\r\n\r\n") << "GetACP " << GetACP();
}

// The code page a run was started for (LANG under Wine) is the one the tests see.
TEST(IniCodePage, IsTheOneTheRunAskedFor) {
  const char* wanted = std::getenv("RILO_EXPECT_ACP");
  if (wanted == nullptr) GTEST_SKIP() << "no code page asked for; running under " << GetACP();
  EXPECT_EQ(std::to_string(GetACP()), wanted);
}

class IniFileSystem : public ::testing::Test {
 protected:
  TempFolder folder;
  Win32FileSystem fs;
  const std::wstring file = folder.File(L"リロタブ.ini");
  const std::string path = Narrow(file);
};

TEST_F(IniFileSystem, MissingFileOrFolderIsNotFound) {
  EXPECT_EQ(fs.ReadAll(path).status, FileReadResult::Status::NotFound);
  EXPECT_EQ(fs.ReadAll(Narrow(folder.File(L"no\\such.ini"))).status,
            FileReadResult::Status::NotFound);
  EXPECT_FALSE(fs.FileExists(path));
}

TEST_F(IniFileSystem, WritesANewFileAndReplacesAnOldOneWithoutLeftovers) {
  ASSERT_TRUE(fs.WriteAllAtomic(path, "first, longer contents\r\n").ok);
  EXPECT_TRUE(fs.FileExists(path));
  EXPECT_EQ(GetBytes(file), "first, longer contents\r\n");
  ASSERT_TRUE(fs.WriteAllAtomic(path, "second"s).ok);
  const FileReadResult r = fs.ReadAll(path);
  EXPECT_EQ(r.status, FileReadResult::Status::Ok);
  EXPECT_EQ(r.bytes, "second");
  EXPECT_EQ(folder.Names(), std::vector<std::wstring>{L"リロタブ.ini"});
  ASSERT_TRUE(fs.WriteAllAtomic(path, ""s).ok);
  EXPECT_EQ(fs.ReadAll(path).bytes, "");
}

std::uint64_t FileIndex(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info{};
  EXPECT_TRUE(GetFileInformationByHandle(h, &info));
  return std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow;
}

std::uint64_t FileIndexOf(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  const std::uint64_t index = FileIndex(h);
  CloseHandle(h);
  return index;
}

// The save puts a whole new file in the old one's place instead of rewriting the old file: the
// name then leads to another file, and the old file (kept here under a second name) still holds
// the old contents whole. Wine refuses to replace a file that is held open, even with delete
// sharing, so the old file is reached through a hard link rather than an open handle.
TEST_F(IniFileSystem, SaveReplacesTheFileInsteadOfRewritingIt) {
  const std::string old = "[Window]\r\nTop=1\r\nLeft=2\r\n\r\n";
  const std::string replacement = "[Window]\r\nTop=30\r\n\r\n[Other]\r\nRectMargin=4\r\n\r\n";
  PutBytes(file, old);
  const std::wstring oldFile = folder.File(L"old.ini");
  ASSERT_TRUE(CreateHardLinkW(oldFile.c_str(), file.c_str(), nullptr)) << GetLastError();
  const std::uint64_t oldIndex = FileIndexOf(file);
  ASSERT_NE(oldIndex, 0u);

  const FileWriteResult w = fs.WriteAllAtomic(path, replacement);
  ASSERT_TRUE(w.ok) << w.error;
  EXPECT_EQ(GetBytes(file), replacement);
  EXPECT_NE(FileIndexOf(file), oldIndex);
  EXPECT_EQ(GetBytes(oldFile), old);
}

// A save keeps the file's attributes: a hidden settings file stays hidden.
TEST_F(IniFileSystem, SaveKeepsTheFilesAttributes) {
  const DWORD cases[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
                         FILE_ATTRIBUTE_ARCHIVE};
  for (DWORD attributes : cases) {
    SCOPED_TRACE(attributes);
    PutBytes(file, "[Window]\r\nTop=1\r\n");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), attributes));
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    ASSERT_EQ(GetFileAttributesW(file.c_str()) & kept, attributes & kept);
    const FileWriteResult w = fs.WriteAllAtomic(path, "[Window]\r\nTop=2\r\n");
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(GetBytes(file), "[Window]\r\nTop=2\r\n");
    EXPECT_EQ(GetFileAttributesW(file.c_str()) & kept, attributes & kept);
    EXPECT_EQ(folder.Names(), std::vector<std::wstring>{L"リロタブ.ini"});
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// A settings file that is a symbolic link stays one: the file it leads to gets the contents.
// Wine makes no symbolic links (CreateSymbolicLinkW does nothing there); the end-to-end test
// covers a link made by the host.
TEST_F(IniFileSystem, SaveWritesThroughASymbolicLink) {
  const std::wstring real = folder.File(L"real.ini");
  PutBytes(real, "[Window]\r\nTop=1\r\n");
  const DWORD allowUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  CreateSymbolicLinkW(file.c_str(), real.c_str(), allowUnprivileged);
  const DWORD linkAttributes = GetFileAttributesW(file.c_str());
  if (linkAttributes == INVALID_FILE_ATTRIBUTES ||
      (linkAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    GTEST_SKIP() << "this system made no symbolic link";
  }
  const FileWriteResult w = fs.WriteAllAtomic(path, "[Window]\r\nTop=2\r\n");
  ASSERT_TRUE(w.ok) << w.error;
  EXPECT_NE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
  EXPECT_EQ(GetBytes(real), "[Window]\r\nTop=2\r\n");
  EXPECT_EQ(GetBytes(file), "[Window]\r\nTop=2\r\n");
}

TEST_F(IniFileSystem, ReadingSharesWithReadersButNotWriters) {
  PutBytes(file, "[Window]\r\nTop=1\r\n");
  {
    HANDLE reader = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fs.ReadAll(path).status, FileReadResult::Status::Ok);
    CloseHandle(reader);
  }
  {
    HANDLE writer = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const FileReadResult r = fs.ReadAll(path);
    EXPECT_EQ(r.status, FileReadResult::Status::Failed);
    EXPECT_FALSE(r.error.empty());
    CloseHandle(writer);
  }
  // A folder is there but is not a readable file: a failure, not a missing file.
  const FileReadResult r = fs.ReadAll(Narrow(folder.File(L"")));
  EXPECT_EQ(r.status, FileReadResult::Status::Failed);
}

TEST_F(IniFileSystem, FailedWritesLeaveTheOldFileWholeAndNoTemporaryFile) {
  const std::string old = "[Window]\r\nTop=1\r\n\r\n";
  {
    SCOPED_TRACE("read-only target");
    PutBytes(file, old);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    const FileWriteResult w = fs.WriteAllAtomic(path, "new");
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.empty());
    EXPECT_EQ(GetBytes(file), old);
    EXPECT_EQ(folder.Names(), std::vector<std::wstring>{L"リロタブ.ini"});
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  {
    SCOPED_TRACE("missing folder");
    const FileWriteResult w = fs.WriteAllAtomic(Narrow(folder.File(L"no\\such.ini")), "new");
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.empty());
  }
  {
    // Windows refuses to replace a file another process holds open; Wine may allow it. Either
    // way the target is one whole version and nothing is left beside it.
    SCOPED_TRACE("target held open by a reader");
    PutBytes(file, old);
    HANDLE reader = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const FileWriteResult w = fs.WriteAllAtomic(path, "new");
    CloseHandle(reader);
    EXPECT_EQ(GetBytes(file), w.ok ? "new" : old) << w.error;
    EXPECT_EQ(folder.Names(), std::vector<std::wstring>{L"リロタブ.ini"});
  }
}

TEST(IniSystemErrorText, IsThePlatformsMessageOnOneLine) {
  const std::string text = SystemErrorText(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(text.empty());
  EXPECT_NE(text, "Error 5");
  EXPECT_EQ(text.find_last_of("\r\n"), std::string::npos) << text;
  EXPECT_EQ(SystemErrorText(0xDEADBEEF), "Error 3735928559");
}

}  // namespace
}  // namespace rilo
