#include "platform/win32/Win32Thumbnails.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Text.h"
#include "ui/HintBalloon.h"

namespace rilo {
namespace {

TGdiCounts g_counts;

// Put at the capture's sample points before it: a picture still all of it was not painted.
// Alpha 0, as GDI leaves it, so that a partly painted capture carries no stray alpha.
constexpr std::uint32_t kSentinel = 0x0002FE01;
constexpr COLORREF kPlaceholderBack = RGB(0xE4, 0xE4, 0xE4);
constexpr COLORREF kPlaceholderText = RGB(0x50, 0x50, 0x50);

// The capture's sample points: a grid, enough for a window that paints at all (its
// background alone covers it).
template <typename Fn>
bool EverySample(std::uint32_t* px, int w, int h, Fn&& fn) {
  const int stepX = std::max(1, w / 32), stepY = std::max(1, h / 32);
  for (int y = stepY / 2; y < h; y += stepY) {
    std::uint32_t* row = px + static_cast<std::size_t>(y) * w;
    for (int x = stepX / 2; x < w; x += stepX) {
      if (!fn(row[x])) return false;
    }
  }
  return true;
}

bool IsSentinel(std::uint32_t p) { return (p & 0x00FFFFFF) == kSentinel; }

// The whole capture area black (what a window leaves unpainted, as the frame outside the
// window's drawing shows on Windows), the sample points marked.
void ClearSurface(std::uint32_t* px, int w, int h) {
  std::memset(px, 0, static_cast<std::size_t>(w) * h * sizeof *px);
  EverySample(px, w, h, [](std::uint32_t& p) {
    p = kSentinel;
    return true;
  });
}

bool Unpainted(std::uint32_t* px, int w, int h) {
  return EverySample(px, w, h, [](std::uint32_t& p) { return IsSentinel(p); });
}

// Sample points the window left alone go back to the unpainted black.
void UnmarkSamples(std::uint32_t* px, int w, int h) {
  EverySample(px, w, h, [](std::uint32_t& p) {
    if (IsSentinel(p)) p = 0;
    return true;
  });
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
  if (surface_ && width == surfaceWidth_ && height == surfaceHeight_) return true;
  ReleaseSurface();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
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
  surfaceWidth_ = width;
  surfaceHeight_ = height;
  peakSurfaceBytes_ = std::max(peakSurfaceBytes_, static_cast<std::size_t>(width) * height * 4);
  return true;
}

TGdiCounts Win32Thumbnails::Counts() { return g_counts; }

std::size_t Win32Thumbnails::ResidentBytes() const {
  constexpr std::size_t picture = static_cast<std::size_t>(kThumbnailWidth) * kThumbnailHeight;
  return static_cast<std::size_t>(surfaceWidth_) * surfaceHeight_ * 4 +
         (thumbnail_ ? picture * 4 : 0) +
         static_cast<std::size_t>(::ImageList_GetImageCount(list_)) * picture * 3;
}

void Win32Thumbnails::Assign(const std::vector<TTabPicture>& windows) {
  std::vector<Slot> slots;
  slots.reserve(windows.size());
  for (const auto& [w, caption] : windows) slots.push_back({ToHwnd(w), caption});
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    const bool listed = std::any_of(slots.begin(), slots.end(),
                                    [&](const Slot& s) { return s.window == it->first; });
    if (listed) {
      ++it;
    } else {
      freeImages_.push_back(it->second);
      it = pictures_.erase(it);
    }
  }
  slots_ = std::move(slots);
}

int Win32Thumbnails::Count() { return static_cast<int>(slots_.size()); }

void Win32Thumbnails::Drop(int k, const std::string& label) {
  if (k < 0 || k >= Count()) return;
  Forget(slots_[k].window);
  slots_[k] = {nullptr, label};
}

void Win32Thumbnails::Forget(HWND window) {
  const auto it = pictures_.find(window);
  if (it == pictures_.end()) return;
  freeImages_.push_back(it->second);
  pictures_.erase(it);
}

void Win32Thumbnails::Keep(HWND window, HBITMAP thumbnail) {
  const auto it = pictures_.find(window);
  if (it != pictures_.end()) {
    ::ImageList_Replace(list_, it->second, thumbnail, nullptr);
    return;
  }
  int image = -1;
  if (!freeImages_.empty()) {
    image = freeImages_.back();
    freeImages_.pop_back();
    if (!::ImageList_Replace(list_, image, thumbnail, nullptr)) {
      freeImages_.push_back(image);
      image = -1;
    }
  } else {
    image = ::ImageList_Add(list_, thumbnail, nullptr);
  }
  if (image >= 0) pictures_[window] = image;
}

TThumbnailSource Win32Thumbnails::Unchanged(int k) const {
  if (k < 0 || k >= static_cast<int>(slots_.size())) return TThumbnailSource::Placeholder;
  return slots_[k].window && pictures_.count(slots_[k].window) ? TThumbnailSource::Kept
                                                               : TThumbnailSource::Placeholder;
}

void Win32Thumbnails::Draw(int index, HDC dc, int x, int y) {
  if (index < 0 || index >= Count()) return;
  const Slot& slot = slots_[index];
  const auto it = slot.window ? pictures_.find(slot.window) : pictures_.end();
  if (it != pictures_.end()) {
    ::ImageList_Draw(list_, it->second, dc, x, y, ILD_NORMAL);
  } else {
    DrawPlaceholder(dc, x, y, slot.label);
  }
}

void Win32Thumbnails::DrawPlaceholder(HDC dc, int x, int y, const std::string& label) {
  RECT rc{x, y, x + kThumbnailWidth, y + kThumbnailHeight};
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

TThumbnailSource Win32Thumbnails::Capture(int k, const TRect& frame) {
  if (k < 0 || k >= Count()) return TThumbnailSource::Placeholder;
  HWND hwnd = slots_[k].window;
  const int width = frame.Width(), height = frame.Height();
  // A minimised window draws its caption bar at best, a hidden one nothing of use: the last
  // picture taken while it was shown stays.
  if (width <= 0 || height <= 0 || !hwnd || !::IsWindow(hwnd) || !::IsWindowVisible(hwnd) ||
      ::IsIconic(hwnd)) {
    return Unchanged(k);
  }
  WindowDc screen(nullptr, WindowDc::Area::Client, &g_counts);
  if (!EnsureSurface(screen.Get(), width, height)) return Unchanged(k);
  std::uint32_t* px = surfaceBits_;
  ClearSurface(px, width, height);
  MemoryDc captureDc(screen.Get(), &g_counts);
  captureDc.Select(surface_.Get());
  ::PrintWindow(hwnd, captureDc.Get(), 0);
  ::GdiFlush();
  TThumbnailSource source = TThumbnailSource::Printed;
  if (Unpainted(px, width, height)) {
    if (!Uncovered(hwnd)) return Unchanged(k);
    WindowDc own(hwnd, WindowDc::Area::Whole, &g_counts);
    if (!own.Get() || !::BitBlt(captureDc.Get(), 0, 0, width, height, own.Get(), 0, 0, SRCCOPY)) {
      return Unchanged(k);
    }
    source = TThumbnailSource::Screen;
  } else {
    UnmarkSamples(px, width, height);
  }
  HBITMAP thumbnail = Thumbnail(screen.Get());
  if (!thumbnail) return Unchanged(k);
  {
    MemoryDc thumbDc(screen.Get(), &g_counts);
    thumbDc.Select(thumbnail);
    // Rows and columns that do not fit are dropped, not blended: cheap, and sharp enough.
    ::SetStretchBltMode(thumbDc.Get(), COLORONCOLOR);
    ::StretchBlt(thumbDc.Get(), 0, 0, kThumbnailWidth, kThumbnailHeight, captureDc.Get(), 0, 0,
                 width, height, SRCCOPY);
  }
  Keep(hwnd, thumbnail);
  return pictures_.count(hwnd) ? source : TThumbnailSource::Placeholder;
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
