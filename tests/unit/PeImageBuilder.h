// Small executable images with a version resource, made in memory for the version reader's tests
// and for the seeds of its fuzz target: 32-bit PE images, and 16-bit NE ones whose texts are in
// the ANSI code page. The PE layout is fixed so that tests can patch single fields.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rilo::test {

// One block of version information; its declared value length follows from value and text.
struct VersionBlock {
  std::u16string name;
  std::string value;  // raw bytes
  bool text = false;
  std::vector<VersionBlock> children;
};

// Appends v in bytes little-endian bytes; bytes past the fourth are zero.
inline void PutLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(i < 4 ? static_cast<char>(v >> (8 * i)) : '\0');
}

inline void PatchLe(std::string& out, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>(v >> (8 * i));
}

inline void PadTo4(std::string& out) {
  while (out.size() % 4) out.push_back('\0');
}

inline std::string Utf16z(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) PutLe(out, c, 2);
  PutLe(out, 0, 2);
  return out;
}

inline std::string Encode(const VersionBlock& b) {
  std::string out;
  PutLe(out, 0, 2);  // length, patched below
  PutLe(out, static_cast<std::uint32_t>(b.text ? b.value.size() / 2 : b.value.size()), 2);
  PutLe(out, b.text ? 1 : 0, 2);
  out += Utf16z(b.name);
  PadTo4(out);
  out += b.value;
  for (const VersionBlock& child : b.children) {
    PadTo4(out);
    out += Encode(child);
  }
  PatchLe(out, 0, static_cast<std::uint32_t>(out.size()), 2);
  return out;
}

inline VersionBlock Text(std::u16string name, std::u16string_view value) {
  return {std::move(name), Utf16z(value), true, {}};
}

using Strings = std::vector<std::pair<std::u16string, std::u16string>>;

inline VersionBlock StringTable(std::u16string name, const Strings& strings) {
  VersionBlock table{std::move(name), {}, true, {}};
  for (const auto& [key, value] : strings) table.children.push_back(Text(key, value));
  return table;
}

// The whole resource: a fixed-info value, the given string tables and the translation table
// (language, code page) pairs.
inline std::string VersionResource(std::vector<VersionBlock> tables,
                                   const std::vector<std::pair<int, int>>& translations) {
  std::string fixed;
  PutLe(fixed, 0xFEEF04BD, 4);  // signature
  PutLe(fixed, 0x00010000, 4);  // structure version
  for (int i = 0; i < 11; ++i) PutLe(fixed, 0, 4);
  std::string pairs;
  for (const auto& [language, codePage] : translations) {
    PutLe(pairs, static_cast<std::uint32_t>(language), 2);
    PutLe(pairs, static_cast<std::uint32_t>(codePage), 2);
  }
  VersionBlock root{u"VS_VERSION_INFO", fixed, false, {}};
  root.children.push_back({u"StringFileInfo", {}, true, std::move(tables)});
  root.children.push_back({u"VarFileInfo", {}, true, {{u"Translation", pairs, false, {}}}});
  return Encode(root);
}

// Version data whose children are four bytes long and whose names all run on to the zero at the
// very end of its 64 KiB: a lookup must stay linear in the data's size.
inline std::string LongNamesVersionData() {
  std::string data;
  PutLe(data, 0xFFFF, 2);
  PutLe(data, 0, 2);
  PutLe(data, 1, 2);
  data += Utf16z(u"VS_VERSION_INFO");
  PadTo4(data);
  while (data.size() < 0x10000) data += std::string("\x04\0AA", 4);
  PatchLe(data, data.size() - 2, 0, 2);
  return data;
}

// Offsets of the image below.
constexpr std::size_t kNtHeaders = 0x40;
constexpr std::size_t kResourceDirectoryEntry = kNtHeaders + 24 + 96 + 2 * 8;
constexpr std::size_t kSectionHeader = kNtHeaders + 24 + 224;
constexpr std::size_t kSection = 0x200;              // in the file; at RVA 0x1000
constexpr std::size_t kTypeEntry = kSection + 16;    // RT_VERSION in the root directory
constexpr std::size_t kNameEntry = kSection + 0x28;  // id 1
constexpr std::size_t kLanguageEntry = kSection + 0x40;
constexpr std::size_t kDataEntry = kSection + 0x48;
constexpr std::size_t kVersionData = kSection + 0x58;

// A 32-bit PE image with one section, ".rsrc", holding the version resource under language.
// Without a resource the image has no resource directory at all.
inline std::string PeImage(const std::string& resource, int language = 0x0411) {
  std::string f(kNtHeaders, '\0');
  PatchLe(f, 0, 0x5A4D, 2);  // "MZ"
  PatchLe(f, 0x3C, kNtHeaders, 4);
  PutLe(f, 0x00004550, 4);  // "PE\0\0"
  PutLe(f, 0x014C, 2);      // i386
  PutLe(f, 1, 2);           // one section
  PutLe(f, 0, 12);
  PutLe(f, 224, 2);  // optional header size
  PutLe(f, 0x0102, 2);
  std::string opt(224, '\0');
  PatchLe(opt, 0, 0x10B, 2);  // PE32
  PatchLe(opt, 28, 0x400000, 4);
  PatchLe(opt, 32, 0x1000, 4);
  PatchLe(opt, 36, 0x200, 4);
  PatchLe(opt, 56, 0x2000, 4);
  PatchLe(opt, 60, 0x200, 4);
  PatchLe(opt, 68, 2, 2);
  PatchLe(opt, 92, 16, 4);
  f += opt;

  std::string rsrc;
  if (!resource.empty()) {
    const auto directory = [&](std::uint32_t id, std::uint32_t target) {
      PutLe(rsrc, 0, 12);
      PutLe(rsrc, 0, 2);  // named entries
      PutLe(rsrc, 1, 2);  // id entries
      PutLe(rsrc, id, 4);
      PutLe(rsrc, target, 4);
    };
    directory(16, 0x80000018);
    directory(1, 0x80000030);
    directory(static_cast<std::uint32_t>(language), 0x48);
    PutLe(rsrc, 0x1058, 4);
    PutLe(rsrc, static_cast<std::uint32_t>(resource.size()), 4);
    PutLe(rsrc, 0, 8);
    rsrc += resource;
    PatchLe(f, kResourceDirectoryEntry, 0x1000, 4);
    PatchLe(f, kResourceDirectoryEntry + 4, static_cast<std::uint32_t>(rsrc.size()), 4);
  }

  std::string section(40, '\0');
  section.replace(0, 5, ".rsrc");
  PatchLe(section, 8, static_cast<std::uint32_t>(rsrc.size()), 4);
  PatchLe(section, 12, 0x1000, 4);
  PatchLe(section, 16, static_cast<std::uint32_t>(rsrc.size()), 4);
  PatchLe(section, 20, kSection, 4);
  PatchLe(section, 36, 0x40000040, 4);
  f += section;
  f.resize(kSection, '\0');
  return f + rsrc;
}

// A block of a 16-bit resource: no type word, names and texts are bytes in the ANSI code page.
struct AnsiBlock {
  std::string name;
  std::string value;  // raw bytes
  std::vector<AnsiBlock> children;
};

inline std::string Encode(const AnsiBlock& b) {
  std::string out;
  PutLe(out, 0, 2);  // length, patched below
  PutLe(out, static_cast<std::uint32_t>(b.value.size()), 2);
  out += b.name;
  out.push_back('\0');
  PadTo4(out);
  out += b.value;
  for (const AnsiBlock& child : b.children) {
    PadTo4(out);
    out += Encode(child);
  }
  PatchLe(out, 0, static_cast<std::uint32_t>(out.size()), 2);
  return out;
}

// A 16-bit resource with one string table and one translation; strings are (key, ANSI text).
// translationBytes cuts the translation table short.
inline std::string AnsiVersionResource(
    const std::string& tableName, const std::vector<std::pair<std::string, std::string>>& strings,
    int language, int codePage, std::size_t translationBytes = 4) {
  AnsiBlock table{tableName, {}, {}};
  for (const auto& [key, text] : strings) table.children.push_back({key, text + '\0', {}});
  std::string pair;
  PutLe(pair, static_cast<std::uint32_t>(language), 2);
  PutLe(pair, static_cast<std::uint32_t>(codePage), 2);
  pair.resize(translationBytes);
  AnsiBlock root{"VS_VERSION_INFO", std::string(52, '\0'), {}};
  root.children.push_back({"StringFileInfo", {}, {table}});
  root.children.push_back({"VarFileInfo", {}, {{"Translation", pair, {}}}});
  return Encode(root);
}

// Resource types an NE image may list before its version resource: an icon, a type known by name
// (its word is the offset of the name, 16 like RT_VERSION but without the high bit) and a string
// table. Each has two resources (ids 1 and 2) whose data is the image's first 16 bytes.
constexpr std::uint16_t kNeOtherTypes[] = {0x8003, 0x0010, 0x8006};

// A 16-bit NE image whose resource table lists the first otherTypes of kNeOtherTypes and then the
// version resource, in 16-byte units. With no other types the table is at 0x80 and the version
// entry at 0x8A.
inline std::string NeImage(const std::string& resource, std::size_t otherTypes = 0) {
  constexpr std::size_t kNe = 0x40, kTable = 0x40;
  const std::size_t tableSize = 2 + otherTypes * (8 + 2 * 12) + (8 + 12) + 2;
  const std::size_t data = (kNe + kTable + tableSize + 15) & ~std::size_t{15};
  std::string f(kNe, '\0');
  PatchLe(f, 0, 0x5A4D, 2);  // "MZ"
  PatchLe(f, 0x3C, kNe, 4);
  std::string ne(kTable, '\0');
  PatchLe(ne, 0, 0x454E, 2);  // "NE"
  PatchLe(ne, 0x24, kTable, 2);
  PatchLe(ne, 0x26, static_cast<std::uint32_t>(kTable + tableSize), 2);
  f += ne;
  PutLe(f, 4, 2);  // alignment shift
  for (std::size_t t = 0; t < otherTypes; ++t) {
    PutLe(f, kNeOtherTypes[t], 2);
    PutLe(f, 2, 2);
    PutLe(f, 0, 4);
    for (std::uint32_t id : {0x8001u, 0x8002u}) {
      PutLe(f, 0, 2);  // offset
      PutLe(f, 1, 2);  // length
      PutLe(f, 0x30, 2);
      PutLe(f, id, 2);
      PutLe(f, 0, 4);
    }
  }
  PutLe(f, 0x8010, 2);
  PutLe(f, 1, 2);
  PutLe(f, 0, 4);
  PutLe(f, static_cast<std::uint32_t>(data >> 4), 2);
  PutLe(f, static_cast<std::uint32_t>((resource.size() + 15) >> 4), 2);
  PutLe(f, 0x30, 2);
  PutLe(f, 0x8001, 2);
  PutLe(f, 0, 4);
  PutLe(f, 0, 2);  // end of types
  f.resize(data, '\0');
  f += resource;
  f.resize((f.size() + 15) & ~std::size_t{15}, '\0');
  return f;
}

}  // namespace rilo::test
