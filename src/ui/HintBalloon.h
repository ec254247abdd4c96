// The balloon hint, free of any window: the picture size, how it reads a hint string and
// where it goes beside the pointer.
#pragma once

#include <string>

#include "common/Types.h"

namespace rilo {

// Size of every thumbnail (the hint image list's pictures).
inline constexpr int kThumbnailWidth = 300, kThumbnailHeight = 200;

// A hint string as the balloon reads it: the title before the first "|", then the text and
// the image index (-1 when it is not a number) split at the next "|".
struct THintParts {
  std::string Title, Text;
  int ImageIndex = -1;
};
THintParts SplitHint(const std::string& hint);

// Top-left of a balloon of the given size beside the pointer: below and right of it, moved
// above or left of it where it would leave the work area, and kept inside the work area.
TPoint BalloonPlace(TPoint pointer, TPoint size, const TRect& workArea);

}  // namespace rilo
