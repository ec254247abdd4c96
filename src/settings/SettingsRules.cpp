/*
 * Holds the settings file's key table and the load, save and placement rules built on it. Each row
 * of kSettingKeys ties an id to a section, a key, a kind, a function that yields a pointer into a
 * TSettingsValues, and rule flags. ReadSettingsValues, WriteSettingsValues and StoredValuesEqual
 * walk the rows in order, and std::visit on that pointer picks the read, write or comparison for
 * the field's type. Path lists live in sections of their own and are read and rewritten whole. The
 * remaining functions keep a saved window position on screen, choose the start-up window state and
 * narrow stored integers to their fields.
 */
#include "settings/SettingsRules.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "settings/IniFile.h"

namespace rilo {

using K = TSettingKind;
using Id = TSettingId;
using V = TSettingsValues;

// One row per key: its field is written as a captureless function of the values.
#define RILO_FIELD(member) [](V& v) -> TSettingField { return &v.member; }

// The field function is applied to whichever TSettingsValues is being read, written or compared,
// so one row serves any copy.
const std::array<TSettingKey, 22> kSettingKeys = {{
    {Id::Top, ini::kWindow, ini::kTop, K::Integer, RILO_FIELD(Top), srZero},
    {Id::Left, ini::kWindow, ini::kLeft, K::Integer, RILO_FIELD(Left), srZero},
    {Id::Width, ini::kWindow, ini::kWidth, K::Integer, RILO_FIELD(Width)},
    {Id::Height, ini::kWindow, ini::kHeight, K::Integer, RILO_FIELD(Height)},
    {Id::WsMaximized, ini::kWindow, ini::kWsMaximized, K::Boolean, RILO_FIELD(WsMaximized),
     srZero | srNeverWritten},
    {Id::TopMost, ini::kWindow, ini::kTopMost, K::Boolean, RILO_FIELD(TopMost)},
    {Id::RiloTopMost, ini::kWindow, ini::kRiloTopMost, K::Boolean, RILO_FIELD(RiloTopMost)},
    {Id::TitleBarColor, ini::kWindow, ini::kTitleBarColor, K::Colour, RILO_FIELD(TitleBarColor)},
    {Id::DoubleSuicide, ini::kWindow, ini::kDoubleSuicide, K::Boolean, RILO_FIELD(DoubleSuicide)},
    {Id::TakeWithAllRilo, ini::kWindow, ini::kTakeWithAllRilo, K::Boolean,
     RILO_FIELD(TakeWithAllRilo)},
    {Id::DefaultCommandLine, ini::kExecute, ini::kDefaultCommandLine, K::Text,
     RILO_FIELD(DefaultCommandLine)},
    {Id::LastCommandLine, ini::kExecute, ini::kLastCommandLine, K::Text,
     RILO_FIELD(LastCommandLine)},
    // A font never takes an empty name.
    {Id::FontName, ini::kTabsOptions, ini::kFontName, K::Text, RILO_FIELD(Font.Name), srNonEmpty},
    {Id::FontSize, ini::kTabsOptions, ini::kFontSize, K::Integer, RILO_FIELD(Font.Size)},
    {Id::FontColor, ini::kTabsOptions, ini::kFontColor, K::Colour, RILO_FIELD(Font.Color)},
    {Id::FontStyle, ini::kTabsOptions, ini::kFontStyle, K::FontStyle, RILO_FIELD(Font.Style),
     srZero},
    {Id::TabWidth, ini::kTabsOptions, ini::kTabWidth, K::Integer, RILO_FIELD(TabWidth)},
    {Id::MultiLine, ini::kTabsOptions, ini::kMultiLine, K::Boolean, RILO_FIELD(MultiLine)},
    {Id::TabControlSameColor, ini::kWindow, ini::kTabControlSameColor, K::Boolean,
     RILO_FIELD(TabControlSameColor)},
    {Id::PositionCase, ini::kOther, ini::kPositionCase, K::Integer, RILO_FIELD(PositionCase)},
    {Id::RectMargin, ini::kOther, ini::kRectMargin, K::Integer, RILO_FIELD(RectMargin)},
    {Id::RiloHelpName, ini::kOther, ini::kRiloHelpName, K::Text, RILO_FIELD(HelpFileName)},
}};

#undef RILO_FIELD

// A linear search over 22 rows; the fallback return exists only because every path must return a
// value.
const TSettingKey& SettingKey(TSettingId id) {
  for (const TSettingKey& k : kSettingKeys) {
    if (k.id == id) return k;
  }
  return kSettingKeys[0];  // unreachable: every id is in the table
}

namespace {

// Narrows a stored integer to the field's type.
template <class T>
T FromInteger(std::int32_t value) {
  // Chosen at compile time by the field's type; bool and std::string fields are handled by the
  // visitor and never reach here.
  if constexpr (std::is_same_v<T, std::uint8_t>) return FontStyleFromInteger(value);
  if constexpr (std::is_same_v<T, std::int8_t>) return PositionCaseFromInteger(value);
  if constexpr (std::is_same_v<T, std::int16_t>) return TabWidthFromInteger(value);
  if constexpr (std::is_same_v<T, std::int32_t>) return value;
}

}  // namespace

TSettingsValues ReadSettingsValues(const TIniFile& file, const TSettingsValues& current) {
  // Starts from the current values so an absent key can default to its field's present value.
  TSettingsValues v = current;
  for (const TSettingKey& k : kSettingKeys) {
    const bool zero = (k.rules & srZero) != 0;
    // v still holds the current value of this key's field: each field has one key.
    std::visit(
        [&](auto* field) {
          using T = std::remove_pointer_t<decltype(field)>;
          // An srZero boolean such as wsMaximized reads false when absent; other keys default to
          // their current value.
          if constexpr (std::is_same_v<T, bool>) {
            *field = file.ReadBool(k.section, k.key, zero ? false : *field);
          } else if constexpr (std::is_same_v<T, std::string>) {
            std::string text = file.ReadString(k.section, k.key, zero ? "" : *field);
            // For FontName (srNonEmpty) an empty value keeps the current name; an absent one
            // already defaults to it.
            if (!text.empty() || !(k.rules & srNonEmpty)) *field = std::move(text);
          } else {
            *field = FromInteger<T>(file.ReadInteger(k.section, k.key, zero ? 0 : *field));
          }
        },
        k.field(v));
  }
  // A huge size would overflow the rich edit's twips; a size below 1 means nothing.
  v.Font.Size = ClampFontSize(v.Font.Size);
  return v;
}

void WriteSettingsValues(TIniFile& file, const TSettingsValues& values,
                         const TSettingsValues* unchangedSince) {
  // Copies, because a row's field function needs a non-const TSettingsValues; before is never
  // compared when unchangedSince is null.
  TSettingsValues v = values;
  TSettingsValues before = unchangedSince ? *unchangedSince : values;
  for (const TSettingKey& k : kSettingKeys) {
    // wsMaximized is skipped, so the file keeps whatever value it had.
    if (k.rules & srNeverWritten) continue;
    std::visit(
        [&](auto* field) {
          using T = std::remove_pointer_t<decltype(field)>;
          // The same row's function gives the same variant alternative for before, so std::get
          // cannot throw; e.g. with only Width changed since then, only Width is written.
          if (unchangedSince && *field == *std::get<T*>(k.field(before))) return;
          if constexpr (std::is_same_v<T, bool>) {
            file.WriteBool(k.section, k.key, *field);
          } else if constexpr (std::is_same_v<T, std::string>) {
            file.WriteString(k.section, k.key, *field);
          } else {
            file.WriteInteger(k.section, k.key, *field);
          }
        },
        k.field(v));
  }
}

bool StoredValuesEqual(const TSettingsValues& a, const TSettingsValues& b) {
  // Covers exactly the keys a save writes: differences in wsMaximized, Keys or Documents do not
  // count.
  TSettingsValues x = a, y = b;
  for (const TSettingKey& k : kSettingKeys) {
    if (k.rules & srNeverWritten) continue;
    const bool same = std::visit(
        [&](auto* field) {
          using T = std::remove_pointer_t<decltype(field)>;
          return *field == *std::get<T*>(k.field(y));
        },
        k.field(x));
    if (!same) return false;
  }
  return true;
}

namespace {

// n of a key "Path<n>" (any letter case, decimal digits only), or nothing.
std::optional<std::uint32_t> PathKeyNumber(const std::string& key) {
  // Both names are folded alike, so "path3" and "PATH3" both give 3.
  const std::string prefix = IniNameFold(ini::kPathPrefix);
  const std::string folded = IniNameFold(key);
  // The prefix alone ("Path") has no number and is not a path key.
  if (folded.size() <= prefix.size() || folded.compare(0, prefix.size(), prefix) != 0) {
    return std::nullopt;
  }
  const std::string digits = folded.substr(prefix.size());
  // Nine digits at most always fit in 32 bits, so stoul gets a valid number; leading zeros are
  // allowed, "Path007" gives 7.
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(std::stoul(digits));
}

}  // namespace

std::vector<std::string> ReadPathList(const TIniFile& file, const char* section) {
  std::vector<std::pair<std::uint32_t, std::string>> numbered;
  for (const std::string& key : file.KeyNames(section)) {
    const auto n = PathKeyNumber(key);
    if (!n) continue;
    std::string value = file.ReadString(section, key, "");
    // Empty values are dropped, so a blanked entry leaves no gap in the list.
    if (!value.empty()) numbered.emplace_back(*n, std::move(value));
  }
  // By number, so Path10 follows Path9; two keys with one number, such as Path1 and Path01, keep
  // the section's order.
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  out.reserve(numbered.size());
  for (auto& [n, value] : numbered) out.push_back(std::move(value));
  return out;
}

void WritePathList(TIniFile& file, const char* section, const std::vector<std::string>& paths) {
  // Written afresh (one key at a time would be quadratic in a long hand-made section); keys of
  // other names come first, as they were.
  std::vector<std::pair<std::string, std::string>> others;
  for (const std::string& key : file.KeyNames(section)) {
    // Other keys are captured with their values before the erase, then written back first in their
    // old order.
    if (!PathKeyNumber(key)) others.emplace_back(key, file.ReadString(section, key, ""));
  }
  file.EraseSection(section);
  for (const auto& [key, value] : others) file.WriteString(section, key, value);
  int n = 0;
  for (const std::string& path : paths) {
    // Numbering skips empty paths: {a, "", b} is written as Path0=a, Path1=b.
    if (path.empty()) continue;
    file.WriteString(section, ini::kPathPrefix + std::to_string(n++), path);
  }
}

TDocumentLists ReadDocumentLists(const TIniFile& file) {
  TDocumentLists lists;
  lists.ClosedTabs = ReadPathList(file, ini::kClosedTabs);
  lists.TabOrder = ReadPathList(file, ini::kTabOrder);
  return lists;
}

void WriteDocumentLists(TIniFile& file, const TDocumentLists& lists) {
  WritePathList(file, ini::kTabOrder, lists.TabOrder);
  if (lists.WriteClosedTabs) WritePathList(file, ini::kClosedTabs, lists.ClosedTabs);
}

TPoint KeepReachable(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                     std::int32_t virtualWidth, std::int32_t virtualHeight) {
  // 64-bit arithmetic: the operands come from the file and may be anything.
  auto axis = [](std::int64_t pos, std::int64_t size, std::int64_t desktop) -> std::int32_t {
    // On a 1920-wide desktop Left 1911 gives 0 and 1910 stays; with width 497, Left -487 stays and
    // -488 gives 0.
    if (pos > desktop - 10) return 0;
    if (pos < 10 - size) return 0;
    return static_cast<std::int32_t>(pos);
  };
  return {axis(left, width, virtualWidth), axis(top, height, virtualHeight)};
}

TPoint KeepReachable(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                     std::int32_t virtualWidth, std::int32_t virtualHeight,
                     const std::vector<TRect>& workAreas) {
  // The single-screen rule takes the virtual desktop as starting at (0, 0), which loses a
  // monitor left of or above the primary; with several monitors, where they are decides.
  auto onAMonitor = [&](std::int64_t x, std::int64_t y) {
    for (const TRect& a : workAreas) {
      // Strict overlap: a window that only touches a work area's edge is not on it.
      if (x < a.Right && x + width > a.Left && y < a.Bottom && y + height > a.Top) return true;
    }
    return false;
  };
  const TPoint single = KeepReachable(left, top, width, height, virtualWidth, virtualHeight);
  // With fewer than two work areas the virtual-desktop rule alone decides.
  if (workAreas.size() < 2) return single;
  // A window on any monitor keeps its position, negative coordinates included, which the
  // single-screen rule would reset.
  if (onAMonitor(left, top)) return {left, top};
  // The primary monitor's top-left corner is the screen's origin.
  return onAMonitor(single.X, single.Y) ? single : TPoint{0, 0};
}

TWindowState WindowStateFor(bool wsMaximized, bool hasShowFlag, std::uint16_t showCmd) {
  if (wsMaximized) return TWindowState::wsMaximized;
  // Without the show flag the show command is ignored and treated as SW_SHOWDEFAULT, which gives
  // the normal state.
  switch (hasShowFlag ? showCmd : kShowDefault) {
    case 2:  // SW_SHOWMINIMIZED
    case 6:  // SW_MINIMIZE
    case 7:  // SW_SHOWMINNOACTIVE
      return TWindowState::wsMinimized;
    case 3:  // SW_SHOWMAXIMIZED
      return TWindowState::wsMaximized;
    default:
      return TWindowState::wsNormal;
  }
}

std::uint8_t FontStyleFromInteger(std::int32_t value) {
  // Only the low byte is kept: 257 gives 1.
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFF);
}

std::int8_t PositionCaseFromInteger(std::int32_t value) {
  const auto low = static_cast<std::uint32_t>(value) & 0xFF;
  // The low byte read as signed: 255 gives -1, 128 gives -128.
  return static_cast<std::int8_t>(low >= 0x80 ? static_cast<int>(low) - 0x100 : low);
}

std::int16_t TabWidthFromInteger(std::int32_t value) {
  const auto low = static_cast<std::uint32_t>(value) & 0xFFFF;
  // The low 16 bits read as signed: 65535 gives -1, 70000 gives 4464.
  return static_cast<std::int16_t>(low >= 0x8000 ? static_cast<int>(low) - 0x10000 : low);
}

// Indices 0..3 become codes -1..-4 and 4..8 become 0..4; e.g. index 2 gives -3.
int PositionIndexToCode(int index) { return index < 4 ? -(index + 1) : index - 4; }

// The inverse of PositionIndexToCode: -3 gives 2, 0 gives 4.
int PositionCodeToIndex(int code) { return code < 0 ? -code - 1 : code + 4; }

}  // namespace rilo
