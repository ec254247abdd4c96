// The portable version reader against version.dll itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32VersionResource.h"
#include "settings/PeVersionResource.h"
#include "settings/VersionInfo.h"
#include "unit/PeImageBuilder.h"

namespace rilo {
namespace {

// Reads whole files for the portable reader.
class PlainFiles : public IFileSystem {
 public:
  // Any attributes at all count as existing, so a folder of that name passes too; only a failed
  // attribute lookup gives false.
  bool FileExists(const std::string& path) override {
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  // Reads the whole file with one ReadFile call sized by GetFileSizeEx; when the file cannot be
  // opened, the result is returned as default-constructed.
  FileReadResult ReadAll(const std::string& path) override {
    FileReadResult r;
    HANDLE h = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return r;
    LARGE_INTEGER size{};
    GetFileSizeEx(h, &size);
    r.bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    // An empty file skips ReadFile and still counts as read, since got stays 0 and matches the
    // size 0; a read that returns fewer bytes than the size is reported as Failed.
    const bool ok = r.bytes.empty() ||
                    ReadFile(h, r.bytes.data(), static_cast<DWORD>(r.bytes.size()), &got, nullptr);
    CloseHandle(h);
    r.status =
        ok && got == r.bytes.size() ? FileReadResult::Status::Ok : FileReadResult::Status::Failed;
    return r;
  }
  // The comparison only reads, so writing just returns the default result.
  FileWriteResult WriteAllAtomic(const std::string&, const std::string&) override { return {}; }
};

using Fields = std::array<std::string, 7>;

// Both back ends pass through the same TFileInfo, so any difference in the seven fields comes from
// the resource reader alone. ProductVersion is placed first because the first test counts files by
// it.
Fields Read(IVersionResource& resource, const std::string& path) {
  TFileInfo i(resource);
  i.SetFileName(path);
  return {i.ProductVersion(),  i.ProductName(), i.CompanyName(), i.OriginalFilename(),
          i.FileDescription(), i.FileVersion(), i.InternalName()};
}

// Bracketing each field keeps empty fields visible in failure messages: "2.0", "" and "x" give
// "[2.0][][x]".
std::string Join(const Fields& f) {
  std::string s;
  for (const std::string& v : f) s += "[" + v + "]";
  return s;
}

// GetSystemDirectoryW returns the number of characters it copied, which sets the string's length
// without the terminating null; a failing call returns 0 and gives an empty string.
std::string SystemFolder() {
  wchar_t buf[MAX_PATH];
  return Narrow(std::wstring(buf, GetSystemDirectoryW(buf, MAX_PATH)));
}

// The temporary folder path ends in a backslash, which is why the fixture's file name is appended
// directly, with no separator.
std::string TempFolder() {
  wchar_t buf[MAX_PATH];
  return Narrow(std::wstring(buf, GetTempPathW(MAX_PATH, buf)));
}

// Lists plain file names (not paths) directly inside folder, skipping directories; when nothing
// matches, the result is empty.
std::vector<std::string> FilesIn(const std::string& folder, const wchar_t* pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW(Widen(folder + "\\").append(pattern).c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(Narrow(d.cFileName));
  } while (FindNextFileW(h, &d));
  FindClose(h);
  return names;
}

// portable_ is declared after files_ and ansi_ and takes references to them, so member order makes
// sure both exist before it is built.
class VersionInfoWin32 : public ::testing::Test {
 protected:
  PlainFiles files_;
  Win32AnsiCodec ansi_;
  PeVersionResource portable_{files_, ansi_};
  Win32VersionResource versionDll_;
};

TEST_F(VersionInfoWin32, PortableReaderAgreesOnEverySystemFile) {
  const std::string system = SystemFolder();
  std::vector<std::string> names = FilesIn(system, L"*.dll");
  for (const std::string& n : FilesIn(system, L"*.exe")) names.push_back(n);
  // With fewer than 51 files, the folder lookup or the patterns went wrong and agreement would
  // prove little.
  ASSERT_GT(names.size(), 50u) << system;

  int withStrings = 0;
  std::vector<std::string> differing;
  // Differences are collected rather than asserted at once, so the summary line prints first and
  // then each differing file gets its own failure.
  for (const std::string& name : names) {
    const std::string path = system + "\\" + name;
    const Fields expected = Read(versionDll_, path);
    const Fields actual = Read(portable_, path);
    if (actual != expected) {
      differing.push_back(name + ": version.dll " + Join(expected) + ", portable " + Join(actual));
    }
    // expected[0] is version.dll's ProductVersion; a non-empty one means the file has readable
    // version strings.
    if (!expected[0].empty()) ++withStrings;
  }
  std::cout << "compared " << names.size() << " files in " << system << ", " << withStrings
            << " with version strings, " << differing.size() << " differing\n";
  for (const std::string& d : differing) ADD_FAILURE() << d;
}

// Images like those of the native tests, read by both back ends from real files. Cases where
// Wine 8's version.dll answers by accident are left out: a data entry declaring 2 GB makes its
// buffer size wrap to 2 bytes (the portable reader takes the bytes that are there); and a value
// that would begin past the end of its block (an empty value ending its table, a block claiming
// length 0) is read from whatever follows, where Windows and later Wine, like the portable
// reader, give an empty text.
TEST_F(VersionInfoWin32, PortableReaderAgreesOnMadeImages) {
  using namespace test;
  const Strings full = {{u"CompanyName", u"Rilo Works"},
                        {u"FileVersion", u"2.0.0.7"},
                        {u"ProductName", u"Some Tool"},
                        {u"ProductVersion", u"2.0"}};
  // The string table and the only translation both name language 0x0411 with code page 932, so
  // lookup succeeds; the patches below edit copies of this image.
  const std::string image =
      PeImage(VersionResource({StringTable(u"041103A4", full)}, {{0x0411, 932}}));
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"full", image},
      {"without resources", PeImage("")},
      {"two translations",
       PeImage(VersionResource({StringTable(u"040904B0", {{u"ProductVersion", u"en"}}),
                                StringTable(u"041103A4", {{u"ProductVersion", u"ja"}})},
                               {{0x0411, 932}, {0x0409, 1200}}))},
      {"no such table",
       PeImage(VersionResource({StringTable(u"041103A4", full)}, {{0x0407, 1252}}))},
      {"other language",
       PeImage(VersionResource({StringTable(u"041103A4", full)}, {{0x0411, 932}}), 0x0407)},
      {"16-bit image",
       NeImage(AnsiVersionResource(
           "040904E4", {{"ProductVersion", "1.2"}, {"FileVersion", "1.2.0.0"}}, 0x0409, 1252))},
      {"16-bit image, other resource types first",
       NeImage(AnsiVersionResource("040904E4", {{"ProductVersion", "1.2"}}, 0x0409, 1252),
               std::size(kNeOtherTypes))},
      {"16-bit image, two-byte translation",
       NeImage(AnsiVersionResource("04090000", {{"ProductVersion", "1.2"}}, 0x0409, 0, 2))},
      {"child names running past their blocks", PeImage(LongNamesVersionData())},
  };
  const struct {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    int bytes;
  } patches[] = {
      {"data size a little past the end", kDataEntry + 4,
       static_cast<std::uint32_t>(image.size() - kVersionData + 64), 4},
      {"root block longer than the data", kVersionData, 0xFFFF, 2},
      {"language entry leads back to the root", kLanguageEntry + 4, 0x80000000, 4},
  };
  // Each patch writes value as p.bytes little-endian bytes at p.at into a fresh copy of image, so
  // the patches never combine.
  for (const auto& p : patches) {
    std::string patched = image;
    PatchLe(patched, p.at, p.value, p.bytes);
    cases.push_back({p.name, patched});
  }

  // One fixture path serves every case: CREATE_ALWAYS truncates it each time, and it is deleted
  // after the loop.
  const std::string path = TempFolder() + "rilo-version-fixture.exe";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HANDLE h =
        CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, c.bytes.data(), static_cast<DWORD>(c.bytes.size()), &written, nullptr);
    CloseHandle(h);
    // Both readers open the file just written and closed, so they see the same bytes.
    EXPECT_EQ(Join(Read(portable_, path)), Join(Read(versionDll_, path)));
  }
  DeleteFileW(Widen(path).c_str());
}

TEST_F(VersionInfoWin32, RiloTabExeThroughVersionDll) {
  wchar_t self[MAX_PATH];
  std::string exe = Narrow(std::wstring(self, GetModuleFileNameW(nullptr, self, MAX_PATH)));
  exe = exe.substr(0, exe.find_last_of("\\/") + 1) + "RiloTab.exe";
  wchar_t env[MAX_PATH];
  // GetEnvironmentVariableW returns 0 when the variable is unset and the needed size when the
  // buffer is too small, so only a value that fits replaces the default path beside the test
  // executable.
  if (DWORD n = GetEnvironmentVariableW(L"RILO_TAB_EXE", env, MAX_PATH); n && n < MAX_PATH) {
    exe = Narrow(std::wstring(env, n));
  }
  if (GetFileAttributesW(Widen(exe).c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no RiloTab.exe at " << exe << " (build it or set RILO_TAB_EXE)";
  }
  TSysInfo sys(versionDll_);
  sys.FileInfo().SetFileName(exe);
  // VersionText goes through the system reader here, checking what the application shows and not
  // just the raw fields.
  EXPECT_EQ(VersionText(sys.FileInfo()), "Version 1.4\r\n(1.4.1.0)");
  EXPECT_EQ(sys.FileInfo().ProductName(), "リロタブ(仮)");
  EXPECT_EQ(Join(Read(portable_, exe)), Join(Read(versionDll_, exe)));
}

}  // namespace
}  // namespace rilo
