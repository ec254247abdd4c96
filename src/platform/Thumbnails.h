// The tab hints' platform side: where the pointer is and what is under it, and the thumbnail
// list with its capture of live windows.
#pragma once

#include <string>

#include "common/Types.h"

namespace rilo {

class IHintPointer {
 public:
  virtual ~IHintPointer() = default;
  // The pointer in screen coordinates.
  virtual TPoint CursorPos() = 0;
  // The control under a screen point (disabled ones included) is a tab strip of this program.
  virtual bool TabStripAt(TPoint screen) = 0;
};

// How a picture came about.
enum class TThumbnailSource {
  Printed,     // the window drew itself into the capture
  Screen,      // it drew nothing; its pixels on the screen, where nothing covers it
  Placeholder  // neither: a neutral picture with the label
};

// The hint image list: kThumbnailWidth x kThumbnailHeight pictures, in the order added.
class IThumbnailList {
 public:
  virtual ~IThumbnailList() = default;
  virtual void Clear() = 0;
  virtual int Count() = 0;
  // Appends a picture of window w: its frame rectangle (screen coordinates) as the window
  // draws itself from its top-left corner, squeezed to the list's size, rows and columns that
  // do not fit dropped. Where it draws nothing, its screen pixels when nothing covers it, else
  // a placeholder with the label. Always appends exactly one picture.
  virtual TThumbnailSource AddCapture(WindowHandle w, const TRect& frame,
                                      const std::string& label) = 0;
  // Appends a neutral picture with the label (which may be empty).
  virtual void AddPlaceholder(const std::string& label) = 0;
};

}  // namespace rilo
