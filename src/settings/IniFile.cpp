/*
 * Implements the INI document. Parse splits UTF-8 text into sections and entries, each kept in a
 * vector for order plus a hash map from the folded name to its position, and ToText writes them
 * back. Load and Save add file access, encoding detection and an atomic write around this, and
 * ToBytes adds a byte-order mark when unmarked bytes would not decode back to the same text. Every
 * look-up trims and folds the name with IniNameFold, so the maps are rebuilt whenever an erase
 * shifts positions. UpdateIniFile chains load, edit and save into one cycle.
 */
#include "settings/IniFile.h"

#include "platform/FileSystem.h"

namespace rilo {
namespace {

// The byte is compared as unsigned, so UTF-8 lead and continuation bytes (0x80 and above) are
// never trimmed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// A name or value as one line: a line break would start a new line in the file.
std::string OneLine(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

// Each range maps a capital to its small letter by a fixed offset, and U+00D7 and U+03A2 are left
// as they are. Results from the first four ranges stay below U+0800 and full-width ones above it,
// so a fold never changes a character's UTF-8 length.
char32_t FoldCodePoint(char32_t c) {
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;     // Latin-1
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Cyrillic with marks
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;              // full-width Latin
  return c;
}

// Encodes a code point from 0x80 to 0xFFFF as two or three UTF-8 bytes. The only callers pass
// folded two- and three-byte characters, which stay in that range.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  }
  out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// The name of a section header line (already trimmed): "[" up to the last "]" on the line,
// whatever follows it ("[Window] x", "[Window] = 1"), as Windows' profile reader takes it.
std::optional<std::string_view> SectionHeader(std::string_view line) {
  // A lone "[" is not a header, and neither is a line with no "]" after its first character; "[]"
  // gives an empty name.
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const std::size_t close = line.rfind(']');
  if (close == std::string_view::npos || close == 0) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

}  // namespace

std::string IniNameFold(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const auto b0 = static_cast<unsigned char>(name[i]);
    if (b0 < 0x80) {
      // ASCII capitals fold by adding 32, so "Window" becomes "window".
      out.push_back(b0 >= 'A' && b0 <= 'Z' ? static_cast<char>(b0 + 32) : static_cast<char>(b0));
      ++i;
      continue;
    }
    // Only two- and three-byte sequences hold letters that fold; anything else (including
    // ill-formed bytes) is copied unchanged.
    if ((b0 & 0xE0) == 0xC0 && i + 1 < name.size() &&
        IsContinuation(static_cast<unsigned char>(name[i + 1]))) {
      const char32_t c = ((b0 & 0x1F) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3F);
      // Overlong forms (a value below 0x80, or below 0x800 for three bytes) are not decoded. They
      // fall through to the byte-by-byte copy below.
      if (c >= 0x80) {
        // For "É" (bytes C3 89), c = 0xC9 folds to 0xE9 and is written as C3 A9 ("é").
        AppendUtf8(out, FoldCodePoint(c));
        i += 2;
        continue;
      }
    } else if ((b0 & 0xF0) == 0xE0 && i + 2 < name.size() &&
               IsContinuation(static_cast<unsigned char>(name[i + 1])) &&
               IsContinuation(static_cast<unsigned char>(name[i + 2]))) {
      const char32_t c = ((b0 & 0x0F) << 12) |
                         ((static_cast<unsigned char>(name[i + 1]) & 0x3F) << 6) |
                         (static_cast<unsigned char>(name[i + 2]) & 0x3F);
      if (c >= 0x800) {
        AppendUtf8(out, FoldCodePoint(c));
        i += 3;
        continue;
      }
    }
    out.push_back(name[i]);
    ++i;
  }
  return out;
}

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  std::string_view s = Trim(text);
  if (s.empty()) return std::nullopt;

  std::size_t hexStart = 0;
  if (s[0] == '$') {
    hexStart = 1;
  } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    hexStart = 2;
  }
  if (hexStart != 0) {
    const std::string_view digits = s.substr(hexStart);
    if (digits.empty()) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : digits) {
      if (!IsHexDigit(c)) return std::nullopt;
      // The check comes before the shift: above 0x0FFFFFFF, the next four bits would push a set
      // bit out of 32. Leading zeros never trip it, since v stays 0.
      if (v > 0x0FFFFFFFu) return std::nullopt;  // a 33rd significant bit
      v = (v << 4) | static_cast<std::uint32_t>(HexValue(c));
    }
    return static_cast<std::int32_t>(v);
  }

  // A sign is only taken here, so "-$1" fails when "$" is read as a decimal digit.
  bool negative = false;
  std::size_t i = 0;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    i = 1;
  }
  // "+" or "-" alone gives nothing.
  if (i == s.size()) return std::nullopt;
  // Accumulated as a magnitude so that -2147483648 fits.
  const std::uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  std::uint32_t v = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c < '0' || c > '9') return std::nullopt;
    const auto d = static_cast<std::uint32_t>(c - '0');
    // Rejects the digit that would pass the limit, before v can overflow. For "2147483648" the
    // last step has v = 214748364 and d = 8. When positive, (2147483647 - 8) / 10 = 214748363
    // fails. When negative, (2147483648 - 8) / 10 = 214748364 passes and ends as INT32_MIN.
    if (v > (limit - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  // Negating as unsigned avoids the signed overflow that -2147483648 would cause.
  if (negative) return static_cast<std::int32_t>(0u - v);
  return static_cast<std::int32_t>(v);
}

void TIniFile::Clear() {
  sections_.clear();
  sectionIndex_.clear();
}

void TIniFile::Parse(std::string_view text) {
  Clear();
  // current points into sections_. It is replaced after every SectionFor call, whose push_back may
  // move the vector, and new entries go only into its own vectors.
  Section* current = nullptr;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // A line ends at CR LF, or at a lone LF or CR.
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(pos, end - pos));
    // Steps past the line break. A CR followed directly by LF counts as one break, so CR LF does
    // not yield an extra empty line.
    pos = end + 1;
    if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;

    if (line.empty() || line[0] == ';') continue;
    if (const std::optional<std::string_view> name = SectionHeader(line)) {
      current = &SectionFor(*name);
      continue;
    }
    const std::size_t eq = line.find('=');
    // Entries before the first header and lines without "=" are dropped. The key is whatever
    // precedes the first "=", so a value may itself hold "=".
    if (current == nullptr || eq == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, eq));
    std::string folded = IniNameFold(key);
    if (current->index.count(folded) != 0) continue;  // only the first of a repeated key counts
    current->index.emplace(std::move(folded), current->entries.size());
    current->entries.push_back({std::string(key), std::string(Trim(line.substr(eq + 1)))});
  }
}

std::string TIniFile::ToText() const {
  std::size_t size = 0;
  for (const Section& s : sections_) {
    // Computes the exact output size: "[", "]", CR LF and the trailing empty line take 6 bytes per
    // section, and "=" with CR LF takes 3 per entry.
    size += s.name.size() + 6;
    for (const Entry& e : s.entries) size += e.key.size() + e.value.size() + 3;
  }
  std::string out;
  out.reserve(size);
  for (const Section& s : sections_) {
    out += '[';
    out += s.name;
    out += "]\r\n";
    for (const Entry& e : s.entries) {
      out += e.key;
      out += '=';
      out += e.value;
      out += "\r\n";
    }
    out += "\r\n";
  }
  return out;
}

void TIniFile::LoadFromBytes(std::string_view bytes, const IAnsiCodec& ansi) {
  DecodedText decoded = DecodeTextFile(bytes, ansi);
  encoding_ = decoded.encoding;
  Parse(decoded.text);
}

std::string TIniFile::ToBytes(const IAnsiCodec& ansi) const {
  const std::string text = ToText();
  // Without a mark the bytes must read back as this text. What the code page cannot hold would
  // come back as "?" or a look-alike, and ANSI bytes may happen to look like UTF-8; text without
  // a mark may happen to look like another encoding. Such a file gets a mark instead.
  TextFileEncoding marked = encoding_;
  // Only the unmarked encodings need the round-trip check; marked ones are encoded as they are.
  switch (encoding_) {
    case TextFileEncoding::Ansi:
    case TextFileEncoding::Utf8NoMark:
      marked = TextFileEncoding::Utf8Bom;
      break;
    case TextFileEncoding::Utf16LENoMark:
      marked = TextFileEncoding::Utf16LE;
      break;
    case TextFileEncoding::Utf16BENoMark:
      marked = TextFileEncoding::Utf16BE;
      break;
    default:
      return EncodeTextFile(text, encoding_, ansi);
  }
  std::string bytes = EncodeTextFile(text, encoding_, ansi);
  // If the unmarked bytes decode back to the same text they are kept; otherwise the mark chosen
  // above is used.
  if (DecodeTextFile(bytes, ansi).text == text) return bytes;
  return EncodeTextFile(text, marked, ansi);
}

TIniStatus TIniFile::Load(IFileSystem& fs, const IAnsiCodec& ansi, const std::string& path) {
  // Cleared and reset to ANSI before reading, so a missing or unreadable file leaves an empty ANSI
  // document.
  Clear();
  encoding_ = TextFileEncoding::Ansi;
  FileReadResult r = fs.ReadAll(path);
  switch (r.status) {
    case FileReadResult::Status::NotFound:
      return {};
    case FileReadResult::Status::Failed:
      return {false, std::move(r.error)};
    case FileReadResult::Status::Ok:
      break;
  }
  LoadFromBytes(r.bytes, ansi);
  return {};
}

TIniStatus TIniFile::Save(IFileSystem& fs, const IAnsiCodec& ansi, const std::string& path) const {
  FileWriteResult w = fs.WriteAllAtomic(path, ToBytes(ansi));
  return {w.ok, std::move(w.error)};
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
  // The name is trimmed and folded like the stored names, so " WINDOW " finds [Window].
  auto it = sectionIndex_.find(IniNameFold(Trim(name)));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

TIniFile::Section& TIniFile::SectionFor(std::string_view name) {
  const std::string trimmed = OneLine(Trim(name));
  // A name already present keeps the spelling it first had; only a new name is appended, with this
  // spelling.
  auto [it, added] = sectionIndex_.emplace(IniNameFold(trimmed), sections_.size());
  if (added) sections_.push_back({trimmed, {}, {}});
  return sections_[it->second];
}

// An erase shifts every later position, so the whole index is rebuilt, at O(n) per erase.
void TIniFile::ReindexSections() {
  sectionIndex_.clear();
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    sectionIndex_.emplace(IniNameFold(sections_[i].name), i);
  }
}

// After an erase every later entry moves down one place, so its index is rebuilt from the vector.
void TIniFile::ReindexEntries(Section& s) {
  s.index.clear();
  for (std::size_t k = 0; k < s.entries.size(); ++k) {
    s.index.emplace(IniNameFold(s.entries[k].key), k);
  }
}

bool TIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindValue(section, key).has_value();
}

std::optional<std::string> TIniFile::FindValue(std::string_view section,
                                               std::string_view key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return std::nullopt;
  auto it = s->index.find(IniNameFold(Trim(key)));
  if (it == s->index.end()) return std::nullopt;
  return s->entries[it->second].value;
}

std::vector<std::string> TIniFile::SectionNames() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> TIniFile::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  if (const Section* s = FindSection(section)) {
    names.reserve(s->entries.size());
    for (const Entry& e : s->entries) names.push_back(e.key);
  }
  return names;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  std::optional<std::string> v = FindValue(section, key);
  return v ? std::move(*v) : std::string(defaultValue);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
  std::optional<std::string> v = FindValue(section, key);
  if (!v) return defaultValue;
  // A present value that does not parse also gives the default.
  return ParseIniInteger(*v).value_or(defaultValue);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  // The default goes in as 1 or 0, so an unparsable value gives back defaultValue.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section& s = SectionFor(section);
  const std::string name = OneLine(Trim(key));
  // emplace both looks up the key and reserves a position. A new key gets the index of the entry
  // pushed next; an existing key keeps its spelling and position.
  auto [it, added] = s.index.emplace(IniNameFold(name), s.entries.size());
  if (added) {
    s.entries.push_back({name, OneLine(value)});
  } else {
    s.entries[it->second].value = OneLine(value);
  }
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  auto si = sectionIndex_.find(IniNameFold(Trim(section)));
  // Unknown sections and keys are ignored.
  if (si == sectionIndex_.end()) return;
  Section& s = sections_[si->second];
  auto ki = s.index.find(IniNameFold(Trim(key)));
  if (ki == s.index.end()) return;
  s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(ki->second));
  ReindexEntries(s);
}

void TIniFile::EraseSection(std::string_view section) {
  auto si = sectionIndex_.find(IniNameFold(Trim(section)));
  if (si == sectionIndex_.end()) return;
  sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(si->second));
  ReindexSections();
}

TIniStatus UpdateIniFile(IFileSystem& fs, const IAnsiCodec& ansi, const std::string& path,
                         const std::function<void(TIniFile&)>& edit) {
  TIniFile ini;
  if (TIniStatus read = ini.Load(fs, ansi, path); !read) return read;
  try {
    edit(ini);
  } catch (...) {
    ini.Save(fs, ansi, path);
    throw;
  }
  return ini.Save(fs, ansi, path);
}

}  // namespace rilo
