// The tab hints' platform side: where the pointer is and what is under it, and the thumbnail
// list with its capture of live windows.
#pragma once

#include <string>
#include <vector>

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
  Kept,        // no picture now (minimised, hidden, covered): its last good one
  Placeholder  // neither: a neutral picture with the label
};

// A tab's window as the pictures know it: the window and the label of its placeholder.
struct TTabPicture {
  WindowHandle Window;
  std::string Caption;
};

// The hint image list: kThumbnailWidth x kThumbnailHeight pictures, picture k belonging to the
// k-th window assigned. Each window keeps its last good picture (one it drew itself, or its
// screen pixels, taken while it was shown and not minimised) until it is no longer assigned.
class IThumbnailList {
 public:
  virtual ~IThumbnailList() = default;
  // The windows the pictures belong to, in order. Picture k shows the last good picture of
  // windows[k], or the placeholder with its caption; nothing is captured. Windows no longer
  // listed lose their pictures.
  virtual void Assign(const std::vector<TTabPicture>& windows) = 0;
  virtual int Count() = 0;
  // Captures picture k's window: its frame rectangle (screen coordinates) as the window draws
  // itself from its top-left corner, squeezed to the list's size, rows and columns that do not
  // fit dropped. Where it draws nothing, its screen pixels when nothing covers it. A capture
  // that gives neither, or a minimised or hidden window, leaves the last good picture (Kept)
  // or the placeholder. Nothing for a wrong index (Placeholder).
  virtual TThumbnailSource Capture(int k, const TRect& frame) = 0;
  // Picture k becomes a neutral picture with the label, its window's last picture forgotten.
  virtual void Drop(int k, const std::string& label) = 0;
};

}  // namespace rilo
