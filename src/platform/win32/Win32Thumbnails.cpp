#include "platform/win32/Win32Thumbnails.h"

#include <algorithm>
#include <cstdint>

#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Text.h"
#include "ui/HintBalloon.h"

namespace rilo {
namespace {

TGdiCounts g_counts;

// Filled in before the capture: a picture still all of it was not painted. Alpha 0, as GDI
// leaves it, so that a partly painted capture carries no stray alpha.
constexpr std::uint32_t kSentinel = 0x0002FE01;
constexpr COLORREF kPlaceholderBack = RGB(0xE4, 0xE4, 0xE4);
constexpr COLORREF kPlaceholderText = RGB(0x50, 0x50, 0x50);

// The capture's sample points: a grid, enough for a window that paints at all (its
// background alone covers it). Only they get the sentinel: filling every pixel would cost
// more than the capture.
template <typename Fn>
bool EverySample(std::uint32_t* px, int stride, int w, int h, Fn&& fn) {
  const int stepX = std::max(1, w / 32), stepY = std::max(1, h / 32);
  for (int y = stepY / 2; y < h; y += stepY) {
    std::uint32_t* row = px + static_cast<std::size_t>(y) * stride;
    for (int x = stepX / 2; x < w; x += stepX) {
      if (!fn(row[x])) return false;
    }
  }
  return true;
}

void FillSentinel(std::uint32_t* px, int stride, int w, int h) {
  EverySample(px, stride, w, h, [](std::uint32_t& p) {
    p = kSentinel;
    return true;
  });
}

bool Unpainted(std::uint32_t* px, int stride, int w, int h) {
  return EverySample(px, stride, w, h,
                     [](std::uint32_t& p) { return (p & 0x00FFFFFF) == kSentinel; });
}

// Nothing of another program lies over the window, so its screen pixels are its own. The
// program's own windows (the bar docks on the editor's frame, the balloon) are let pass: a
// corner of the bar in the picture beats no picture.
bool Uncovered(HWND w) {
  if (!::IsWindowVisible(w) || ::IsIconic(w)) return false;
  RECT r;
  if (!::GetWindowRect(w, &r)) return false;
  const DWORD self = ::GetCurrentProcessId();
  for (HWND above = ::GetWindow(w, GW_HWNDPREV); above; above = ::GetWindow(above, GW_HWNDPREV)) {
    if (!::IsWindowVisible(above)) continue;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(above, &pid);
    if (pid == self) continue;
    RECT a, overlap;
    if (::GetWindowRect(above, &a) && ::IntersectRect(&overlap, &a, &r)) return false;
  }
  return true;
}

}  // namespace

Win32Thumbnails::Win32Thumbnails() {
  list_ = ::ImageList_Create(kThumbnailWidth, kThumbnailHeight, ILC_COLOR24, 8, 8);
  TFontDesc font;
  font.Size = 10;
  font_.Reset(CreateFontFor(font));
}

Win32Thumbnails::~Win32Thumbnails() {
  if (list_) ::ImageList_Destroy(list_);
}

HBITMAP Win32Thumbnails::Thumbnail(HDC screen) {
  if (!thumbnail_) {
    thumbnail_ =
        GdiBitmap(::CreateCompatibleBitmap(screen, kThumbnailWidth, kThumbnailHeight), &g_counts);
  }
  return thumbnail_.Get();
}

void Win32Thumbnails::ReleaseSurface() {
  surface_.Reset();
  surfaceBits_ = nullptr;
  surfaceWidth_ = surfaceHeight_ = 0;
}

bool Win32Thumbnails::EnsureSurface(HDC screen, int width, int height) {
  if (surface_ && width <= surfaceWidth_ && height <= surfaceHeight_) return true;
  const int w = std::max(width, surfaceWidth_), h = std::max(height, surfaceHeight_);
  ReleaseSurface();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  surface_ =
      GdiBitmap(::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0), &g_counts);
  if (!surface_) return false;
  if (!bits) {
    ReleaseSurface();
    return false;
  }
  surfaceBits_ = static_cast<std::uint32_t*>(bits);
  surfaceWidth_ = w;
  surfaceHeight_ = h;
  return true;
}

TGdiCounts Win32Thumbnails::Counts() { return g_counts; }

// The list's images stay and are overwritten by the next pass: emptying the image list
// would make it allocate its storage afresh at every pass.
void Win32Thumbnails::Clear() { count_ = 0; }

int Win32Thumbnails::Count() { return count_; }

void Win32Thumbnails::Append(HBITMAP thumbnail) {
  const int slots = ::ImageList_GetImageCount(list_);
  bool ok = false;
  if (thumbnail) {
    ok = count_ < slots ? ::ImageList_Replace(list_, count_, thumbnail, nullptr) != FALSE
                        : ::ImageList_Add(list_, thumbnail, nullptr) >= 0;
  }
  // A picture that cannot be stored leaves an empty one: picture k stays with tab k.
  if (!ok && count_ >= slots) ::ImageList_SetImageCount(list_, static_cast<UINT>(count_ + 1));
  ++count_;
}

void Win32Thumbnails::Draw(int index, HDC dc, int x, int y) {
  if (index >= 0 && index < count_) ::ImageList_Draw(list_, index, dc, x, y, ILD_NORMAL);
}

void Win32Thumbnails::DrawPlaceholder(HDC dc, const std::string& label) {
  RECT rc{0, 0, kThumbnailWidth, kThumbnailHeight};
  FillSolid(dc, rc, kPlaceholderBack);
  if (label.empty()) return;
  const std::wstring text = Widen(label);
  GdiSelection font(dc, font_.Get());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, kPlaceholderText);
  ::InflateRect(&rc, -8, 0);
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void Win32Thumbnails::AddPlaceholder(const std::string& label) {
  WindowDc screen(nullptr, WindowDc::Area::Client, &g_counts);
  HBITMAP thumbnail = Thumbnail(screen.Get());
  if (thumbnail) {
    MemoryDc dc(screen.Get(), &g_counts);
    dc.Select(thumbnail);
    DrawPlaceholder(dc.Get(), label);
    dc.Deselect();
  }
  Append(thumbnail);
}

TThumbnailSource Win32Thumbnails::AddCapture(WindowHandle w, const TRect& frame,
                                             const std::string& label) {
  HWND hwnd = ToHwnd(w);
  const int width = frame.Width(), height = frame.Height();
  if (width <= 0 || height <= 0 || !::IsWindow(hwnd)) {
    AddPlaceholder(label);
    return TThumbnailSource::Placeholder;
  }
  WindowDc screen(nullptr, WindowDc::Area::Client, &g_counts);
  if (!EnsureSurface(screen.Get(), width, height)) {
    AddPlaceholder(label);
    return TThumbnailSource::Placeholder;
  }
  std::uint32_t* px = surfaceBits_;
  const int stride = surfaceWidth_;
  FillSentinel(px, stride, width, height);
  MemoryDc captureDc(screen.Get(), &g_counts);
  captureDc.Select(surface_.Get());
  ::PrintWindow(hwnd, captureDc.Get(), 0);
  ::GdiFlush();
  TThumbnailSource source = TThumbnailSource::Printed;
  if (Unpainted(px, stride, width, height)) {
    if (!Uncovered(hwnd)) {
      AddPlaceholder(label);
      return TThumbnailSource::Placeholder;
    }
    WindowDc own(hwnd, WindowDc::Area::Whole, &g_counts);
    if (!own.Get() || !::BitBlt(captureDc.Get(), 0, 0, width, height, own.Get(), 0, 0, SRCCOPY)) {
      AddPlaceholder(label);
      return TThumbnailSource::Placeholder;
    }
    source = TThumbnailSource::Screen;
  }
  HBITMAP thumbnail = Thumbnail(screen.Get());
  if (thumbnail) {
    MemoryDc thumbDc(screen.Get(), &g_counts);
    thumbDc.Select(thumbnail);
    // Rows and columns that do not fit are dropped, not blended: cheap, and sharp enough.
    ::SetStretchBltMode(thumbDc.Get(), COLORONCOLOR);
    ::StretchBlt(thumbDc.Get(), 0, 0, kThumbnailWidth, kThumbnailHeight, captureDc.Get(), 0, 0,
                 width, height, SRCCOPY);
    thumbDc.Deselect();
  }
  Append(thumbnail);
  return source;
}

COLORREF Win32Thumbnails::PixelAt(int index, int x, int y) {
  WindowDc screen(nullptr, WindowDc::Area::Client, &g_counts);
  GdiBitmap target(::CreateCompatibleBitmap(screen.Get(), kThumbnailWidth, kThumbnailHeight),
                   &g_counts);
  MemoryDc dc(screen.Get(), &g_counts);
  dc.Select(target.Get());
  Draw(index, dc.Get(), 0, 0);
  return ::GetPixel(dc.Get(), x, y);
}

}  // namespace rilo
