// Where each control of a form goes for a given client size: align, anchors, nested parents and
// minimum sizes. Pure arithmetic, shared by the Win32 and in-memory back ends.
#pragma once

#include <map>
#include <string>

#include "common/Types.h"
#include "ui/FormDef.h"

namespace rilo {

struct TLayoutMetrics {
  // A page control's pages fill its client area less the tab row and the border.
  int PageInsetLeft = 4, PageInsetTop = 24, PageInsetRight = 4, PageInsetBottom = 4;
  // Aligned controls inside a group box stay clear of its frame and caption.
  int GroupInsetLeft = 2, GroupInsetTop = 17, GroupInsetRight = 2, GroupInsetBottom = 2;
};

// Rectangles relative to each control's parent client area, by control name. Controls without
// a window (image lists) have none.
using TLayoutResult = std::map<std::string, TRect>;

TLayoutResult LayoutForm(const TFormDef& form, int clientWidth, int clientHeight,
                         const TLayoutMetrics& metrics = {});

// A splitter resizes the control docked just before it on the same edge (its target), never
// below kMinSplitSize, and leaves at least that much to a client-aligned sibling.
inline constexpr int kMinSplitSize = 30;
const TControlDef* SplitterTarget(const TFormDef& form, const std::string& splitter);
// Moves the splitter by delta pixels (right or down positive) from where the layout now has
// the controls; changes the target's designed size. True when anything changed.
bool MoveSplitter(TFormDef& form, const std::string& splitter, int delta, const TLayoutResult& now);

}  // namespace rilo
