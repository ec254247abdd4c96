#include "settings/PeVersionResource.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "common/TextEncoding.h"
#include "platform/FileSystem.h"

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
};

std::optional<Location> FindVersionResource(std::string_view file) {
  if (!Has(file, 0, 64) || Le(file, 0, 2) != 0x5A4D) return std::nullopt;  // "MZ"
  const u64 nt = Le(file, 0x3C, 4);
  if (!Has(file, nt, 20) || Le(file, nt, 2) != 0x4550) return std::nullopt;  // "PE"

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
  return Location{dataRva - home->virtualAddress + home->rawOffset, tree.Field(*data + 4, 4)};
}

// The version information as version.dll hands it out: the resource, then "FE2X" where the
// root block ends, in a buffer twice the resource's size plus four bytes.
u64 BytesThere(std::string_view file, const Location& at) {
  if (at.offset >= file.size()) return 0;
  return std::min<u64>(at.size, file.size() - at.offset);
}

// One block of the version information: length, value length, type (1 text, 0 binary), a
// zero-terminated UTF-16 name, then the value and the child blocks, each on a 4-byte boundary.
struct Block {
  u64 at;
  u64 length;
  u64 valueLength;
  bool text;
  u64 nameUnits;

  u64 End(std::string_view data) const { return std::min<u64>(at + length, data.size()); }
  u64 NameEnd() const { return at + 6 + 2 * nameUnits; }
  u64 Value() const { return at + ((6 + 2 * (nameUnits + 1) + 3) & ~u64{3}); }
  u64 Children() const { return Value() + ((valueLength * (text ? 2 : 1) + 3) & ~u64{3}); }
};

std::optional<Block> ReadBlock(std::string_view data, u64 at) {
  if (!Has(data, at, 6)) return std::nullopt;
  Block b{at, Le(data, at, 2), Le(data, at + 2, 2), Le(data, at + 4, 2) != 0, 0};
  for (;; ++b.nameUnits) {
    const u64 unit = at + 6 + 2 * b.nameUnits;
    if (!Has(data, unit, 2)) return std::nullopt;
    if (Le(data, unit, 2) == 0) return b;
  }
}

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; }

bool NameIs(std::string_view data, const Block& b, std::u16string_view name) {
  if (b.nameUnits != name.size()) return false;
  for (u64 i = 0; i < name.size(); ++i) {
    const auto unit = static_cast<char16_t>(Le(data, b.at + 6 + 2 * i, 2));
    if (FoldAscii(unit) != FoldAscii(name[i])) return false;
  }
  return true;
}

// Follows the path's names (empty ones skipped) from the root block down.
std::optional<Block> FindBlock(std::string_view data, const std::string& subBlock) {
  // A root whose type field is not 0 or 1 is the 16-bit layout, which is not read.
  if (!Has(data, 0, 6) || static_cast<unsigned char>(data[4]) >= 0x20) return std::nullopt;
  std::optional<Block> block = ReadBlock(data, 0);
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
      const std::optional<Block> child = ReadBlock(data, at);
      if (!child) break;
      if (NameIs(data, *child, name)) {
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

// Where a block's value starts; a block that ends before its value has an empty one, found at
// the zero that ends its name.
u64 ValueStart(const Block& b) { return b.Value() < b.at + b.length ? b.Value() : b.NameEnd(); }

}  // namespace

std::uint32_t PeVersionResource::GetSize(const std::string& path) {
  const FileReadResult file = files_.ReadAll(path);
  if (file.status != FileReadResult::Status::Ok) return 0;
  const std::optional<Location> at = FindVersionResource(file.bytes);
  if (!at) return 0;
  // A resource declared longer than the file is as long as the bytes that are there.
  const u64 length = std::min<u64>(BytesThere(file.bytes, *at), (UINT32_MAX - 4) / 2);
  return static_cast<std::uint32_t>(length * 2 + 4);
}

bool PeVersionResource::GetInfo(const std::string& path, std::string& data) {
  const FileReadResult file = files_.ReadAll(path);
  if (file.status != FileReadResult::Status::Ok) return false;
  const std::optional<Location> at = FindVersionResource(file.bytes);
  if (!at) return false;
  const u64 n = std::min<u64>(BytesThere(file.bytes, *at), data.size());
  if (n > 0) std::memcpy(data.data(), file.bytes.data() + at->offset, n);
  const u64 rootLength = data.size() >= 2 ? Le(data, 0, 2) : 0;
  if (Has(data, rootLength, 4)) std::memcpy(data.data() + rootLength, "FE2X", 4);
  return true;
}

std::optional<std::string> PeVersionResource::QueryBinary(const std::string& data,
                                                          const std::string& subBlock) const {
  const std::optional<Block> b = FindBlock(data, subBlock);
  if (!b) return std::nullopt;
  const u64 start = ValueStart(*b);
  if (start >= data.size()) return std::string();
  return data.substr(start, std::min<u64>(b->valueLength, data.size() - start));
}

std::optional<std::string> PeVersionResource::QueryText(const std::string& data,
                                                        const std::string& subBlock) const {
  const std::optional<Block> b = FindBlock(data, subBlock);
  if (!b) return std::nullopt;
  std::u16string text;
  for (u64 at = ValueStart(*b); Has(data, at, 2) && Le(data, at, 2) != 0; at += 2) {
    text.push_back(static_cast<char16_t>(Le(data, at, 2)));
  }
  return Utf16ToUtf8(text);
}

}  // namespace rilo
