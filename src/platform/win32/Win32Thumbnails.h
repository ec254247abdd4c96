// The hint image list on Windows: live windows captured with PrintWindow and squeezed with
// StretchBlt; where a window draws nothing for it (another process's window under Wine), its
// pixels on the screen when nothing covers it, else a placeholder with its name.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <string>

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

  void Clear() override;
  int Count() override;
  TThumbnailSource AddCapture(WindowHandle w, const TRect& frame,
                              const std::string& label) override;
  void AddPlaceholder(const std::string& label) override;

  // Draws picture `index` with its top-left corner at (x, y); nothing for a wrong index.
  void Draw(int index, HDC dc, int x, int y);
  // The colour of picture `index` at (x, y).
  COLORREF PixelAt(int index, int x, int y);
  // Every GDI object and device context the capture code takes, and those it gives back.
  static TGdiCounts Counts();
  HIMAGELIST ImageListForTest() const { return list_; }

 private:
  // A neutral picture with the label, drawn into dc (selected bitmap of the list's size).
  void DrawPlaceholder(HDC dc, const std::string& label);
  void Append(HBITMAP thumbnail);
  // The capture surface, at least width x height.
  bool EnsureSurface(HDC screen, int width, int height);
  void ReleaseSurface();
  // The picture being made, before the list copies it.
  HBITMAP Thumbnail(HDC screen);

  HIMAGELIST list_ = nullptr;
  int count_ = 0;
  GdiFont font_;
  // The capture (32 bits per pixel, top-down) and the picture made from it. Both are kept
  // from one capture to the next: new ones for every capture cost more than the capture
  // itself (fresh pages to fault in), and the balloon's reshow captures every tab twice a
  // second. The capture grows to the largest frame met.
  GdiBitmap thumbnail_;
  GdiBitmap surface_;
  std::uint32_t* surfaceBits_ = nullptr;
  int surfaceWidth_ = 0, surfaceHeight_ = 0;
};

}  // namespace rilo
