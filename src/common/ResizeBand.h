// The borderless main window's resize band: 7 pixels (0–6) inside each edge. One definition
// for the main form's hit test and for the controls that let the band through to the window.
#pragma once

#include "common/Types.h"

namespace rilo {

inline constexpr int kResizeBand = 7;

inline constexpr int kHTLEFT = 10, kHTRIGHT = 11, kHTTOP = 12, kHTTOPLEFT = 13, kHTTOPRIGHT = 14,
                     kHTBOTTOM = 15, kHTBOTTOMLEFT = 16, kHTBOTTOMRIGHT = 17;

// The pointer (screen) is in the band of a window with these outer bounds.
bool InResizeBand(TPoint pointer, const TRect& bounds);

// The edge or corner code of the band at the pointer; defaultResult outside the band.
int NCHitTestBand(int defaultResult, TPoint pointer, const TRect& bounds);

}  // namespace rilo
