// Shared value types of the tab bar. No operating-system headers here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rilo {

// A 32-bit top-level window handle, as a plain value: only ever compared for equality.
// It owns nothing; the window it names may be gone.
class WindowHandle {
 public:
  constexpr WindowHandle() = default;
  constexpr explicit WindowHandle(std::uint32_t value) : value_(value) {}
  constexpr std::uint32_t Value() const { return value_; }
  constexpr explicit operator bool() const { return value_ != 0; }
  friend constexpr bool operator==(WindowHandle a, WindowHandle b) { return a.value_ == b.value_; }
  friend constexpr bool operator!=(WindowHandle a, WindowHandle b) { return a.value_ != b.value_; }

 private:
  std::uint32_t value_ = 0;
};

struct TRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  std::int32_t Width() const { return Right - Left; }
  std::int32_t Height() const { return Bottom - Top; }
  friend bool operator==(const TRect& a, const TRect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
  }
};

struct TPoint {
  std::int32_t X = 0, Y = 0;
  friend bool operator==(const TPoint& a, const TPoint& b) { return a.X == b.X && a.Y == b.Y; }
};

// One tracked editor window: the document it shows and its handle (the identity).
struct TWindowEntry {
  std::string Path;
  WindowHandle Window;
  friend bool operator==(const TWindowEntry& a, const TWindowEntry& b) {
    return a.Path == b.Path && a.Window == b.Window;
  }
};

using TWindowList = std::vector<TWindowEntry>;

// Colour value: 0x00BBGGRR, or 0xFF0000nn for system colour nn.
using TColor = std::int32_t;
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
constexpr TColor clActiveCaption = static_cast<TColor>(0xFF000002);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
constexpr TColor clHighlight = static_cast<TColor>(0xFF00000D);
constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000E);
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFontDesc {
  std::string Name = "メイリオ";
  int Size = 8;  // points
  std::uint8_t Style = 0;
  TColor Color = clWindowText;
  std::uint8_t Charset = 1;  // DEFAULT_CHARSET
  friend bool operator==(const TFontDesc& a, const TFontDesc& b) {
    return a.Name == b.Name && a.Size == b.Size && a.Style == b.Style && a.Color == b.Color &&
           a.Charset == b.Charset;
  }
};

// The point sizes the system's font dialogs accept. Beyond them a size means nothing on a screen
// and overflows a rich edit's height in twips (size * 20).
inline constexpr int kMinFontSize = 1, kMaxFontSize = 1638;
constexpr int ClampFontSize(int points) {
  return points < kMinFontSize ? kMinFontSize : points > kMaxFontSize ? kMaxFontSize : points;
}

// The window system keeps window positions in this range (Windows and Wine clamp there).
inline constexpr std::int32_t kMinWindowCoordinate = -32768, kMaxWindowCoordinate = 32767;

// WM_COPYDATA's payload as it arrived: nothing in it is trusted.
struct TCopyData {
  std::uint32_t dwData = 0;
  const void* lpData = nullptr;
  std::uint32_t cbData = 0;
};

}  // namespace rilo

template <>
struct std::hash<rilo::WindowHandle> {
  std::size_t operator()(rilo::WindowHandle w) const noexcept { return w.Value(); }
};
