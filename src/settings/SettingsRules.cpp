#include "settings/SettingsRules.h"

#include "settings/IniFile.h"

namespace rilo {

using K = TSettingKind;
using Id = TSettingId;

const std::array<TSettingKey, 22> kSettingsLoadOrder = {{
    {Id::Top, ini::kWindow, ini::kTop, K::Integer},
    {Id::Left, ini::kWindow, ini::kLeft, K::Integer},
    {Id::Width, ini::kWindow, ini::kWidth, K::Integer},
    {Id::Height, ini::kWindow, ini::kHeight, K::Integer},
    {Id::WsMaximized, ini::kWindow, ini::kWsMaximized, K::Boolean},
    {Id::TopMost, ini::kWindow, ini::kTopMost, K::Boolean},
    {Id::RiloTopMost, ini::kWindow, ini::kRiloTopMost, K::Boolean},
    {Id::TitleBarColor, ini::kWindow, ini::kTitleBarColor, K::Colour},
    {Id::DoubleSuicide, ini::kWindow, ini::kDoubleSuicide, K::Boolean},
    {Id::TakeWithAllRilo, ini::kWindow, ini::kTakeWithAllRilo, K::Boolean},
    {Id::DefaultCommandLine, ini::kExecute, ini::kDefaultCommandLine, K::Text},
    {Id::LastCommandLine, ini::kExecute, ini::kLastCommandLine, K::Text},
    {Id::FontName, ini::kTabsOptions, ini::kFontName, K::Text},
    {Id::FontSize, ini::kTabsOptions, ini::kFontSize, K::Integer},
    {Id::FontColor, ini::kTabsOptions, ini::kFontColor, K::Colour},
    {Id::FontStyle, ini::kTabsOptions, ini::kFontStyle, K::FontStyle},
    {Id::TabWidth, ini::kTabsOptions, ini::kTabWidth, K::Integer},
    {Id::MultiLine, ini::kTabsOptions, ini::kMultiLine, K::Boolean},
    {Id::TabControlSameColor, ini::kWindow, ini::kTabControlSameColor, K::Boolean},
    {Id::PositionCase, ini::kOther, ini::kPositionCase, K::Integer},
    {Id::RectMargin, ini::kOther, ini::kRectMargin, K::Integer},
    {Id::RiloHelpName, ini::kOther, ini::kRiloHelpName, K::Text},
}};

const std::array<TSettingId, 21> kSettingsSaveOrder = {
    Id::Top,
    Id::Left,
    Id::Width,
    Id::Height,
    Id::TopMost,
    Id::RiloTopMost,
    Id::TitleBarColor,
    Id::DoubleSuicide,
    Id::TakeWithAllRilo,
    Id::DefaultCommandLine,
    Id::LastCommandLine,
    Id::FontName,
    Id::FontSize,
    Id::FontColor,
    Id::FontStyle,
    Id::TabWidth,
    Id::MultiLine,
    Id::TabControlSameColor,
    Id::PositionCase,
    Id::RectMargin,
    Id::RiloHelpName,
};

const TSettingKey& SettingKey(TSettingId id) {
  for (const TSettingKey& k : kSettingsLoadOrder) {
    if (k.id == id) return k;
  }
  return kSettingsLoadOrder[0];  // unreachable: every id is in the table
}

TSettingsValues ReadSettingsValues(const TIniFile& file, const TSettingsValues& current) {
  TSettingsValues v = current;
  for (const TSettingKey& k : kSettingsLoadOrder) {
    auto integer = [&](std::int32_t def) { return file.ReadInteger(k.section, k.key, def); };
    auto boolean = [&](bool def) { return file.ReadBool(k.section, k.key, def); };
    auto text = [&](const std::string& def) { return file.ReadString(k.section, k.key, def); };
    switch (k.id) {
      case Id::Top:
        v.Top = integer(0);
        break;
      case Id::Left:
        v.Left = integer(0);
        break;
      case Id::Width:
        v.Width = integer(current.Width);
        break;
      case Id::Height:
        v.Height = integer(current.Height);
        break;
      case Id::WsMaximized:
        v.WsMaximized = boolean(false);
        break;
      case Id::TopMost:
        v.TopMost = boolean(current.TopMost);
        break;
      case Id::RiloTopMost:
        v.RiloTopMost = boolean(current.RiloTopMost);
        break;
      case Id::TitleBarColor:
        v.TitleBarColor = integer(current.TitleBarColor);
        break;
      case Id::DoubleSuicide:
        v.DoubleSuicide = boolean(current.DoubleSuicide);
        break;
      case Id::TakeWithAllRilo:
        v.TakeWithAllRilo = boolean(current.TakeWithAllRilo);
        break;
      case Id::DefaultCommandLine:
        v.DefaultCommandLine = text(current.DefaultCommandLine);
        break;
      case Id::LastCommandLine:
        v.LastCommandLine = text(current.LastCommandLine);
        break;
      case Id::FontName: {
        // A font never takes an empty name.
        std::string name = text(current.Font.Name);
        if (!name.empty()) v.Font.Name = std::move(name);
        break;
      }
      case Id::FontSize:
        v.Font.Size = integer(current.Font.Size);
        break;
      case Id::FontColor:
        v.Font.Color = integer(current.Font.Color);
        break;
      case Id::FontStyle:
        v.Font.Style = FontStyleFromInteger(integer(0));
        break;
      case Id::TabWidth:
        v.TabWidth = TabWidthFromInteger(integer(current.TabWidth));
        break;
      case Id::MultiLine:
        v.MultiLine = boolean(current.MultiLine);
        break;
      case Id::TabControlSameColor:
        v.TabControlSameColor = boolean(current.TabControlSameColor);
        break;
      case Id::PositionCase:
        v.PositionCase = PositionCaseFromInteger(integer(current.PositionCase));
        break;
      case Id::RectMargin:
        v.RectMargin = integer(current.RectMargin);
        break;
      case Id::RiloHelpName:
        v.HelpFileName = text(current.HelpFileName);
        break;
    }
  }
  return v;
}

void WriteSettingsValues(TIniFile& file, const TSettingsValues& v) {
  for (TSettingId id : kSettingsSaveOrder) {
    const TSettingKey& k = SettingKey(id);
    auto integer = [&](std::int32_t value) { file.WriteInteger(k.section, k.key, value); };
    auto boolean = [&](bool value) { file.WriteBool(k.section, k.key, value); };
    auto text = [&](const std::string& value) { file.WriteString(k.section, k.key, value); };
    switch (id) {
      case Id::Top:
        integer(v.Top);
        break;
      case Id::Left:
        integer(v.Left);
        break;
      case Id::Width:
        integer(v.Width);
        break;
      case Id::Height:
        integer(v.Height);
        break;
      case Id::WsMaximized:
        break;  // never written
      case Id::TopMost:
        boolean(v.TopMost);
        break;
      case Id::RiloTopMost:
        boolean(v.RiloTopMost);
        break;
      case Id::TitleBarColor:
        integer(v.TitleBarColor);
        break;
      case Id::DoubleSuicide:
        boolean(v.DoubleSuicide);
        break;
      case Id::TakeWithAllRilo:
        boolean(v.TakeWithAllRilo);
        break;
      case Id::DefaultCommandLine:
        text(v.DefaultCommandLine);
        break;
      case Id::LastCommandLine:
        text(v.LastCommandLine);
        break;
      case Id::FontName:
        text(v.Font.Name);
        break;
      case Id::FontSize:
        integer(v.Font.Size);
        break;
      case Id::FontColor:
        integer(v.Font.Color);
        break;
      case Id::FontStyle:
        integer(v.Font.Style);
        break;
      case Id::TabWidth:
        integer(v.TabWidth);
        break;
      case Id::MultiLine:
        boolean(v.MultiLine);
        break;
      case Id::TabControlSameColor:
        boolean(v.TabControlSameColor);
        break;
      case Id::PositionCase:
        integer(v.PositionCase);
        break;
      case Id::RectMargin:
        integer(v.RectMargin);
        break;
      case Id::RiloHelpName:
        text(v.HelpFileName);
        break;
    }
  }
}

TPoint KeepReachable(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                     std::int32_t virtualWidth, std::int32_t virtualHeight) {
  // 64-bit arithmetic: the operands come from the file and may be anything.
  auto axis = [](std::int64_t pos, std::int64_t size, std::int64_t desktop) -> std::int32_t {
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
      if (x < a.Right && x + width > a.Left && y < a.Bottom && y + height > a.Top) return true;
    }
    return false;
  };
  const TPoint single = KeepReachable(left, top, width, height, virtualWidth, virtualHeight);
  if (workAreas.size() < 2) return single;
  if (onAMonitor(left, top)) return {left, top};
  // The primary monitor's top-left corner is the screen's origin.
  return onAMonitor(single.X, single.Y) ? single : TPoint{0, 0};
}

TWindowState WindowStateFor(bool wsMaximized, bool hasShowFlag, std::uint16_t showCmd) {
  if (wsMaximized) return TWindowState::wsMaximized;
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
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFF);
}

std::int8_t PositionCaseFromInteger(std::int32_t value) {
  const auto low = static_cast<std::uint32_t>(value) & 0xFF;
  return static_cast<std::int8_t>(low >= 0x80 ? static_cast<int>(low) - 0x100 : low);
}

std::int16_t TabWidthFromInteger(std::int32_t value) {
  const auto low = static_cast<std::uint32_t>(value) & 0xFFFF;
  return static_cast<std::int16_t>(low >= 0x8000 ? static_cast<int>(low) - 0x10000 : low);
}

}  // namespace rilo
