// The settings file's INI engine: a whole-file document that is read from disk, changed in
// memory and written back in one piece.
//
// Format: lines end in CR LF (a lone LF or CR is accepted on reading). A line starting with "["
// and holding a "]" starts a section, whatever follows the last "]" (which closes the name), as
// Windows' profile reader takes it; "key=value" inside a section is an entry. Names and values are
// trimmed of blanks (space, tab and the other ASCII control characters). Empty lines, lines
// starting with ";", lines before the first section and lines without "=" are dropped on reading.
// Sections and entries keep their order; a repeated section continues the first one and a repeated
// key keeps its first value. Writing gives each section as its header, its entries and one empty
// line.
//
// Names are matched without regard to case by a fixed simple case fold (IniNameFold), not by the
// locale's linguistic comparison: the Windows profile API compares names the same simple way, the
// fold gives a hash key so that every look-up is O(1) and a hostile file with millions of keys
// still loads in linear time, and a file means the same thing on every machine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/TextEncoding.h"

namespace rilo {

class IFileSystem;
class IAnsiCodec;

// The outcome of a load or save; error holds the platform's own error text when !ok.
struct TIniStatus {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

// Parses an integer value: optional blanks, then decimal with an optional sign, or hexadecimal
// after "$", "0x" or "0X" (no sign). Decimal must fit in a signed 32-bit number; hexadecimal may
// have up to 32 significant bits and is taken as their two's-complement pattern, so
// "$FF000002" is -16777214. Anything else (empty, words, trailing characters, overflow) gives
// nothing, and the reader's default applies.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// The case fold under which section and key names are equal: ASCII, Latin-1, Greek and Cyrillic
// capitals and full-width Latin capitals to their small letters; everything else unchanged.
std::string IniNameFold(std::string_view name);

class TIniFile {
 public:
  // Replaces the document with the file's contents. A missing file gives an empty document in the
  // ANSI code page and is not an error; a file that cannot be read leaves the document empty and
  // returns the platform's error text.
  TIniStatus Load(IFileSystem& fs, const IAnsiCodec& ansi, const std::string& path);
  // Writes the whole document in its encoding (with its byte-order mark, or without one as it was
  // read) through an atomic replace, so a failure leaves the old file whole. A document without a
  // mark (a new file included) whose bytes would not read back as its text (characters the code
  // page lacks, ANSI that would look like UTF-8) gets the mark of UTF-8, or of its UTF-16.
  TIniStatus Save(IFileSystem& fs, const IAnsiCodec& ansi, const std::string& path) const;

  // The same without a file: raw bytes in, raw bytes out (by the rule of Save).
  void LoadFromBytes(std::string_view bytes, const IAnsiCodec& ansi);
  std::string ToBytes(const IAnsiCodec& ansi) const;
  // UTF-8 text in, UTF-8 text (CR LF lines) out; the encoding is left as it is.
  void Parse(std::string_view text);
  std::string ToText() const;

  TextFileEncoding Encoding() const { return encoding_; }
  void SetEncoding(TextFileEncoding encoding) { encoding_ = encoding; }
  void Clear();

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // The value as stored, or nothing when the key is absent.
  std::optional<std::string> FindValue(std::string_view section, std::string_view key) const;
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(std::string_view section) const;

  // Present but empty gives "", not the default.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;
  // An integer; non-zero is true. A word such as "true" is not an integer: the default.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // Replaces the value in place, or appends the key to the end of its section (the section to the
  // end of the document). Line breaks in names or values would split the line, so they are
  // written as spaces.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  void DeleteKey(std::string_view section, std::string_view key);
  void EraseSection(std::string_view section);

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t> index;  // folded key -> entries position
  };

  const Section* FindSection(std::string_view name) const;
  Section& SectionFor(std::string_view name);
  void ReindexSections();
  static void ReindexEntries(Section& s);

  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> sectionIndex_;  // folded name -> position
  TextFileEncoding encoding_ = TextFileEncoding::Ansi;
};

// One open-modify-write cycle on a file: a fresh read, the edit, the write-back. The write-back
// runs even when the edit throws (the exception then goes on). When the file exists but cannot be
// read nothing is written, so keys the edit does not touch are never lost; the read error is
// returned.
TIniStatus UpdateIniFile(IFileSystem& fs, const IAnsiCodec& ansi, const std::string& path,
                         const std::function<void(TIniFile&)>& edit);

}  // namespace rilo
