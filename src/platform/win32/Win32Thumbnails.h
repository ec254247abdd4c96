// The hint image list on Windows: live windows captured with PrintWindow and squeezed with
// StretchBlt; where a window draws nothing for it (another process's window under Wine), its
// pixels on the screen when nothing covers it, else a placeholder with its name.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "platform/Thumbnails.h"
#include "platform/win32/Win32Widgets.h"

namespace rilo {

// Every GDI object and device context the capture code takes, and those it gives back.
// GetGuiResources reports nothing under Wine, so the capture counts for itself.
struct TGdiCounts {
  long taken = 0, released = 0;
};

class Win32Thumbnails : public IThumbnailList {
 public:
  Win32Thumbnails();
  ~Win32Thumbnails() override;
  Win32Thumbnails(const Win32Thumbnails&) = delete;
  Win32Thumbnails& operator=(const Win32Thumbnails&) = delete;

  HIMAGELIST ImageList() const { return list_; }
  void Clear() override;
  int Count() override;
  TThumbnailSource AddCapture(WindowHandle w, const TRect& frame,
                              const std::string& label) override;
  void AddPlaceholder(const std::string& label) override;

  // The colour of picture `index` at (x, y).
  COLORREF PixelAt(int index, int x, int y);
  static TGdiCounts Counts();

 private:
  // A neutral picture with the label, drawn into dc (selected bitmap of the list's size).
  void DrawPlaceholder(HDC dc, const std::string& label);
  void Append(HBITMAP thumbnail);

  HIMAGELIST list_ = nullptr;
  GdiFont font_;
};

}  // namespace rilo
