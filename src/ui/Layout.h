// Where each control of a form goes for a given client size: align, anchors, nested parents and
// minimum sizes. Pure arithmetic, shared by the Win32 and in-memory back ends.
#pragma once

#include <map>
#include <string>

#include "common/Types.h"
#include "ui/FormSpec.h"

namespace rilo {

struct TLayoutMetrics {
  // A page control's pages fill its client area less the tab row and the border.
  int PageInsetLeft = 4, PageInsetTop = 24, PageInsetRight = 4, PageInsetBottom = 4;
};

// Rectangles relative to each control's parent client area, by control name. Controls without
// a window (image lists) have none.
using TLayoutResult = std::map<std::string, TRect>;

TLayoutResult LayoutForm(const TFormSpec& form, int clientWidth, int clientHeight,
                         const TLayoutMetrics& metrics = {});

}  // namespace rilo
