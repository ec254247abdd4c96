#include "settings/PeVersionResource.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "common/TextEncoding.h"
#include "platform/FileSystem.h"
#include "platform/TextPorts.h"

namespace rilo {
namespace {

using u64 = std::uint64_t;

constexpr std::uint16_t kResourceTypeVersion = 16;  // RT_VERSION
constexpr std::uint16_t kVersionResourceId = 1;     // VS_VERSION_INFO
// Languages asked for before falling back to the first one listed.
constexpr std::uint16_t kLanguages[] = {0x0000, 0x0409};

std::uint32_t Le(std::string_view s, u64 at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

bool Has(std::string_view s, u64 at, u64 n) { return at <= s.size() && n <= s.size() - at; }

// Little-endian fields of the PE headers; bytes past the end of the file read as zero, as the
// loader reads a short header.
std::uint32_t HeaderField(std::string_view file, u64 at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) {
    v = v << 8 | (at + i < file.size() ? static_cast<unsigned char>(file[at + i]) : 0u);
  }
  return v;
}

struct Section {
  u64 virtualAddress;
  u64 virtualSize;
  u64 rawSize;
  u64 rawOffset;
  bool Holds(u64 rva) const { return rva >= virtualAddress && rva < virtualAddress + rawSize; }
};

// The resource section as the loader lays it out: its raw bytes, then zeros up to its virtual
// size. Offsets are relative to the resource directory's root.
class ResourceTree {
 public:
  ResourceTree(std::string_view file, const Section& s, u64 rootInSection)
      : file_(file),
        section_(s),
        root_(rootInSection),
        size_(std::max(s.rawSize, s.virtualSize) - rootInSection) {}

  bool Has(u64 at, u64 n) const { return at <= size_ && n <= size_ - at; }
  std::uint32_t Field(u64 at, int bytes) const {  // caller checked Has(at, bytes)
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | Byte(at + i);
    return v;
  }

  // The directory (or data entry) that entry id of the directory at dir leads to.
  std::optional<u64> FindById(u64 dir, std::uint16_t id) const {
    if (!Has(dir, 16)) return std::nullopt;
    const u64 named = Field(dir + 12, 2), ids = Field(dir + 14, 2);
    if (!Has(dir + 16, (named + ids) * 8)) return std::nullopt;
    // Id entries follow the named ones, sorted by id.
    u64 lo = named, hi = named + ids;
    while (lo < hi) {
      const u64 mid = lo + (hi - lo) / 2;
      const std::uint32_t entryId = Field(dir + 16 + mid * 8, 2);
      if (entryId == id) return Target(dir, mid);
      if (entryId > id) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return std::nullopt;
  }

  std::optional<u64> First(u64 dir) const {
    if (!Has(dir, 16) || Field(dir + 12, 2) + Field(dir + 14, 2) == 0) return std::nullopt;
    return Target(dir, 0);
  }

 private:
  unsigned Byte(u64 at) const {
    const u64 inSection = root_ + at;
    return inSection < section_.rawSize
               ? static_cast<unsigned char>(file_[section_.rawOffset + inSection])
               : 0u;
  }
  std::optional<u64> Target(u64 dir, u64 index) const {
    const u64 offset = Field(dir + 16 + index * 8 + 4, 4) & 0x7FFFFFFF;
    // Room for a whole directory header or data entry. The walk has a fixed depth (type, name,
    // language), so an entry that points back up cannot make it loop.
    if (!Has(offset, 16)) return std::nullopt;
    return offset;
  }

  std::string_view file_;
  Section section_;
  u64 root_;
  u64 size_;
};

struct Location {
  u64 offset;  // in the file
  u64 size;    // as the resource entry declares it
  bool wide;   // a PE resource, with UTF-16 names and texts; else an NE one, in the ANSI code page
};

std::optional<Location> FindPeResource(std::string_view file, u64 nt) {
  if (!Has(file, nt, 20)) return std::nullopt;

  u64 directories = 0;
  switch (HeaderField(file, nt + 24, 2)) {
    case 0x10B:
      directories = nt + 24 + 96;
      break;
    case 0x20B:
      directories = nt + 24 + 112;
      break;
    default:
      return std::nullopt;
  }
  const u64 resourceRva = HeaderField(file, directories + 2 * 8, 4);
  if (HeaderField(file, directories + 2 * 8 + 4, 4) == 0) return std::nullopt;

  const u64 count = HeaderField(file, nt + 6, 2);
  const u64 table = nt + 24 + HeaderField(file, nt + 20, 2);
  if (!Has(file, table, count * 40)) return std::nullopt;
  std::vector<Section> sections;
  for (u64 i = 0; i < count; ++i) {
    const u64 h = table + i * 40;
    sections.push_back(
        {Le(file, h + 12, 4), Le(file, h + 8, 4), Le(file, h + 16, 4), Le(file, h + 20, 4)});
  }
  auto holding = [&](u64 rva) -> const Section* {
    for (const Section& s : sections) {
      if (s.Holds(rva)) return &s;
    }
    return nullptr;
  };

  const Section* rsrc = holding(resourceRva);
  if (!rsrc || !Has(file, rsrc->rawOffset, rsrc->rawSize)) return std::nullopt;
  const ResourceTree tree(file, *rsrc, resourceRva - rsrc->virtualAddress);

  std::optional<u64> entry = tree.FindById(0, kResourceTypeVersion);
  if (entry) entry = tree.FindById(*entry, kVersionResourceId);
  if (!entry) return std::nullopt;
  std::optional<u64> data;
  for (std::uint16_t language : kLanguages) {
    if ((data = tree.FindById(*entry, language))) break;
  }
  if (!data) data = tree.First(*entry);
  if (!data) return std::nullopt;

  const u64 dataRva = tree.Field(*data, 4);
  const Section* home = holding(dataRva);
  if (!home) return std::nullopt;
  return Location{dataRva - home->virtualAddress + home->rawOffset, tree.Field(*data + 4, 4), true};
}

// The resource table of a 16-bit image: an alignment shift, then types (id, count, reserved) each
// followed by its resources (offset, length, flags, id, two reserved words), up to a type id 0.
std::optional<Location> FindNeResource(std::string_view file, u64 ne) {
  if (!Has(file, ne, 64)) return std::nullopt;
  const u64 start = Le(file, ne + 0x24, 2), end = Le(file, ne + 0x26, 2);
  if (end <= start || !Has(file, ne + start, end - start)) return std::nullopt;
  const std::string_view table = file.substr(ne + start, end - start);
  if (!Has(table, 0, 2)) return std::nullopt;
  const std::uint32_t shift = Le(table, 0, 2);
  if (shift > 16) return std::nullopt;
  for (u64 type = 2; Has(table, type, 8) && Le(table, type, 2) != 0;) {
    const u64 count = Le(table, type + 2, 2);
    if (Le(table, type, 2) == (0x8000 | kResourceTypeVersion)) {
      for (u64 i = 0; i < count && Has(table, type + 8 + i * 12, 12); ++i) {
        const u64 entry = type + 8 + i * 12;
        if (Le(table, entry + 6, 2) == (0x8000 | kVersionResourceId)) {
          return Location{u64{Le(table, entry, 2)} << shift, u64{Le(table, entry + 2, 2)} << shift,
                          false};
        }
      }
      return std::nullopt;
    }
    type += 8 + count * 12;
  }
  return std::nullopt;
}

std::optional<Location> FindVersionResource(std::string_view file) {
  if (!Has(file, 0, 64) || Le(file, 0, 2) != 0x5A4D) return std::nullopt;  // "MZ"
  const u64 header = Le(file, 0x3C, 4);
  if (!Has(file, header, 2)) return std::nullopt;
  switch (Le(file, header, 2)) {
    case 0x4550:  // "PE"
      return FindPeResource(file, header);
    case 0x454E:  // "NE"
      return FindNeResource(file, header);
    default:
      return std::nullopt;
  }
}

// How much of the resource the file holds: one declared longer than the file is as long as the
// bytes that are there.
u64 BytesThere(std::string_view file, const Location& at) {
  if (at.offset >= file.size()) return 0;
  return std::min<u64>(at.size, file.size() - at.offset);
}

// One block of the version information: length, value length, in PE resources a type (1 text,
// 0 binary), a zero-terminated name (UTF-16, or ANSI in NE resources), then the value and the
// child blocks, each on a 4-byte boundary.
struct Block {
  bool wide;
  u64 at;
  u64 length;
  u64 valueLength;
  bool text;
  u64 nameUnits;

  u64 Unit() const { return wide ? 2 : 1; }
  u64 Header() const { return wide ? 6 : 4; }
  u64 End(std::string_view data) const { return std::min<u64>(at + length, data.size()); }
  u64 NameEnd() const { return at + Header() + Unit() * nameUnits; }
  u64 Value() const { return at + ((Header() + Unit() * (nameUnits + 1) + 3) & ~u64{3}); }
  u64 Children() const { return Value() + ((valueLength * (wide && text ? 2 : 1) + 3) & ~u64{3}); }
  // Where the value starts; a block that ends before its value has an empty one, found at the
  // zero that ends its name.
  u64 ValueStart() const { return Value() < at + length ? Value() : NameEnd(); }
};

// The block's header; its name is measured separately (nameUnits is 0 here).
std::optional<Block> ReadHeader(std::string_view data, u64 at, bool wide) {
  Block b{wide, at, 0, 0, false, 0};
  if (!Has(data, at, b.Header())) return std::nullopt;
  b.length = Le(data, at, 2);
  b.valueLength = Le(data, at + 2, 2);
  b.text = wide && Le(data, at + 4, 2) != 0;
  return b;
}

// The block with its name measured up to the zero that ends it; nothing when the data ends first.
std::optional<Block> ReadBlock(std::string_view data, u64 at, bool wide) {
  std::optional<Block> b = ReadHeader(data, at, wide);
  for (; b; ++b->nameUnits) {
    const u64 unit = b->NameEnd();
    if (!Has(data, unit, b->Unit())) return std::nullopt;
    if (Le(data, unit, static_cast<int>(b->Unit())) == 0) return b;
  }
  return b;
}

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; }

// Whether the block's name is name in any letter case. Only the units that can decide are read
// (name's length and one more): a crafted name may run far past its block, and measuring it for
// every sibling made a lookup quadratic in the data's size.
bool NameIs(std::string_view data, const Block& b, std::u16string_view name) {
  const auto unitAt = [&](u64 i) -> std::optional<char16_t> {
    const u64 at = b.at + b.Header() + b.Unit() * i;
    if (!Has(data, at, b.Unit())) return std::nullopt;
    return static_cast<char16_t>(Le(data, at, static_cast<int>(b.Unit())));
  };
  for (u64 i = 0; i < name.size(); ++i) {
    const std::optional<char16_t> unit = unitAt(i);
    if (!unit || *unit == 0 || FoldAscii(*unit) != FoldAscii(name[i])) return false;
  }
  return unitAt(name.size()) == char16_t{0};
}

// The 16-bit layout has no type word: its root's name begins where the type would be.
bool IsWide(std::string_view data) { return static_cast<unsigned char>(data[4]) < 0x20; }

// Follows the path's names (empty ones skipped) from the root block down.
std::optional<Block> FindBlock(std::string_view data, const std::string& subBlock) {
  if (!Has(data, 0, 6)) return std::nullopt;
  const bool wide = IsWide(data);
  std::optional<Block> block = ReadBlock(data, 0, wide);
  const std::u16string path = Utf8ToUtf16(subBlock);
  std::size_t pos = 0;
  while (block && pos < path.size()) {
    const std::size_t slash = std::min(path.find(u'\\', pos), path.size());
    const std::u16string_view name = std::u16string_view(path).substr(pos, slash - pos);
    pos = slash + 1;
    if (name.empty()) continue;
    std::optional<Block> found;
    // Each step moves forward by at least four bytes and stays inside the parent.
    for (u64 at = block->Children(); !found && at < block->End(data);) {
      std::optional<Block> child = ReadHeader(data, at, wide);
      if (!child) break;
      if (NameIs(data, *child, name)) {
        child->nameUnits = name.size();
        found = child;
      } else if (child->length == 0) {
        break;
      } else {
        at += (child->length + 3) & ~u64{3};
      }
    }
    block = found;
  }
  return block;
}

}  // namespace

std::uint32_t PeVersionResource::GetSize(const std::string& path) {
  const FileReadResult file = files_.ReadAll(path);
  if (file.status != FileReadResult::Status::Ok) return 0;
  const std::optional<Location> at = FindVersionResource(file.bytes);
  if (!at) return 0;
  // The sizes version.dll asks for, room for converted texts included. No block reaches past
  // 64 KiB, so a longer resource is not worth the memory.
  const u64 length = std::min<u64>(BytesThere(file.bytes, *at), UINT16_MAX);
  if (!at->wide) {
    return static_cast<std::uint32_t>(length > 52 ? std::max<u64>(length, (length - 52) * 4)
                                                  : length);
  }
  return static_cast<std::uint32_t>(length * 2 + 4);
}

// The resource as version.dll hands it out; in a PE one, "FE2X" follows where the root ends.
bool PeVersionResource::GetInfo(const std::string& path, std::string& data) {
  const FileReadResult file = files_.ReadAll(path);
  if (file.status != FileReadResult::Status::Ok) return false;
  const std::optional<Location> at = FindVersionResource(file.bytes);
  if (!at) return false;
  const u64 n = std::min<u64>(BytesThere(file.bytes, *at), data.size());
  if (n > 0) std::memcpy(data.data(), file.bytes.data() + at->offset, n);
  const u64 rootLength = data.size() >= 2 ? Le(data, 0, 2) : 0;
  if (at->wide && Has(data, rootLength, 4)) std::memcpy(data.data() + rootLength, "FE2X", 4);
  return true;
}

std::optional<std::string> PeVersionResource::QueryBinary(const std::string& data,
                                                          const std::string& subBlock) const {
  const std::optional<Block> b = FindBlock(data, subBlock);
  if (!b) return std::nullopt;
  const u64 start = b->ValueStart();
  if (start >= data.size()) return std::string();
  return data.substr(start, std::min<u64>(b->valueLength, data.size() - start));
}

std::optional<std::string> PeVersionResource::QueryText(const std::string& data,
                                                        const std::string& subBlock) const {
  const std::optional<Block> b = FindBlock(data, subBlock);
  if (!b) return std::nullopt;
  if (!b->wide) {
    const std::string_view rest =
        std::string_view(data).substr(std::min<u64>(b->ValueStart(), data.size()));
    return ansi_.ToUtf8(rest.substr(0, rest.find('\0')));
  }
  std::u16string text;
  for (u64 at = b->ValueStart(); Has(data, at, 2) && Le(data, at, 2) != 0; at += 2) {
    text.push_back(static_cast<char16_t>(Le(data, at, 2)));
  }
  return Utf16ToUtf8(text);
}

}  // namespace rilo
