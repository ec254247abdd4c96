// The hint image list on Windows: live windows captured with PrintWindow and squeezed with
// StretchBlt; where a window draws nothing for it (another process's window under Wine), its
// pixels on the screen when nothing covers it, else a placeholder with its name.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Thumbnails.h"
#include "platform/win32/Win32Gdi.h"
#include "platform/win32/Win32Widgets.h"

namespace rilo {

class Win32Thumbnails : public IThumbnailList {
 public:
  Win32Thumbnails();
  ~Win32Thumbnails() override;
  Win32Thumbnails(const Win32Thumbnails&) = delete;
  Win32Thumbnails& operator=(const Win32Thumbnails&) = delete;

  void Assign(const std::vector<TTabPicture>& windows) override;
  int Count() override;
  TThumbnailSource Capture(int k, const TRect& frame) override;
  void Drop(int k, const std::string& label) override;

  // Draws picture `index` with its top-left corner at (x, y); nothing for a wrong index.
  void Draw(int index, HDC dc, int x, int y);
  // The colour of picture `index` at (x, y).
  COLORREF PixelAt(int index, int x, int y);
  // Every GDI object and device context the capture code takes, and those it gives back.
  static TGdiCounts Counts();
  // The capture surface's size now (0 x 0: none), and the most bytes it ever held.
  TPoint SurfaceSize() const { return {surfaceWidth_, surfaceHeight_}; }
  std::size_t PeakSurfaceBytes() const { return peakSurfaceBytes_; }
  // What the pictures hold now: the capture surface, the picture being made and the list.
  std::size_t ResidentBytes() const;
  HIMAGELIST ImageListForTest() const { return list_; }

 private:
  struct Slot {
    HWND window;
    std::string label;
  };
  // A neutral picture with the label, drawn into dc at (x, y).
  void DrawPlaceholder(HDC dc, int x, int y, const std::string& label);
  // What picture k shows without a new capture: its window's last good picture, or none.
  TThumbnailSource Unchanged(int k) const;
  // The window's last good picture becomes thumbnail.
  void Keep(HWND window, HBITMAP thumbnail);
  void Forget(HWND window);
  // The capture surface, exactly width x height: one left from an earlier capture of another
  // size is given back first.
  bool EnsureSurface(HDC screen, int width, int height);
  void ReleaseSurface();
  // The picture being made, before the list copies it.
  HBITMAP Thumbnail(HDC screen);

  HIMAGELIST list_ = nullptr;
  std::vector<Slot> slots_;
  // Each window's last good picture: an image of list_. Images no window holds any more are
  // used again before the list grows.
  std::map<HWND, int> pictures_;
  std::vector<int> freeImages_;
  GdiFont font_;
  // The capture (32 bits per pixel, top-down) and the picture made from it. The capture is
  // kept while windows of one size follow each other (fresh pages to fault in cost more than
  // the capture itself), and made anew for any other size: the most it holds is one frame.
  GdiBitmap thumbnail_;
  GdiBitmap surface_;
  std::uint32_t* surfaceBits_ = nullptr;
  int surfaceWidth_ = 0, surfaceHeight_ = 0;
  std::size_t peakSurfaceBytes_ = 0;
};

}  // namespace rilo
