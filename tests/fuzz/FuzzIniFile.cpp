// libFuzzer target for the settings file's INI engine: any bytes load without a crash, every
// value can be read, and a document once written reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/IniFile.h"
#include "support/Cp932Codec.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string Trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const rilo::test::Cp932Codec ansi;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  rilo::TIniFile ini;
  ini.LoadFromBytes(bytes, ansi);
  for (const std::string& section : ini.SectionNames()) {
    Check(ini.SectionExists(section));
    for (const std::string& key : ini.KeyNames(section)) {
      Check(ini.ValueExists(section, key));
      ini.ReadInteger(section, key, 0);
      ini.ReadBool(section, key, false);
      ini.ReadString(section, key, "");
    }
  }

  // Parsing what we wrote changes nothing.
  const std::string text = ini.ToText();
  rilo::TIniFile reread;
  reread.Parse(text);
  Check(reread.ToText() == text);

  // Through the file's encoding the document reads back as itself: it keeps its encoding, except
  // that ANSI text the code page cannot hold is written as UTF-8, and unmarked text whose bytes
  // would not read back as itself gets a mark (or, with nothing but ASCII, reads back as ANSI).
  rilo::TIniFile once;
  once.LoadFromBytes(ini.ToBytes(ansi), ansi);
  using E = rilo::TextFileEncoding;
  const E was = ini.Encoding(), is = once.Encoding();
  Check(is == was || (was == E::Ansi && is == E::Utf8Bom) ||
        (was == E::Utf8NoMark && (is == E::Utf8Bom || is == E::Ansi)) ||
        (was == E::Utf16LENoMark && (is == E::Utf16LE || is == E::Ansi)) ||
        (was == E::Utf16BENoMark && (is == E::Utf16BE || is == E::Ansi)));
  Check(once.ToText() == text);

  // A written value reads back trimmed, whatever it holds, and cannot add lines.
  std::string value(bytes.substr(0, 256));
  ini.WriteString("Execute", "LastCommandLine", value);
  reread.Parse(ini.ToText());
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  Check(reread.ReadString("Execute", "LastCommandLine", "") == Trimmed(value));
  Check(reread.SectionNames().size() == ini.SectionNames().size());
  return 0;
}
