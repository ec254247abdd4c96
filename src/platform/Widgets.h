// The widgets the main window's logic works with. The Win32 back end realises them as real
// controls; the in-memory back end as plain objects that tests can inspect.
#pragma once

#include <cstdint>
#include <string>

#include "common/Types.h"

namespace rilo {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Shift state of a mouse or key event.
struct TShiftState {
  bool Shift = false, Ctrl = false, Alt = false;
  bool Left = false, Right = false, Middle = false;
  bool Double = false;  // second press of a double click
  // Exactly the left button, nothing else held, not a double click.
  bool IsExactlyLeft() const {
    return Left && !Right && !Middle && !Shift && !Ctrl && !Alt && !Double;
  }
};

// The tab strip: one item per tab, caption plus the editor window it stands for.
class ITabStrip {
 public:
  virtual ~ITabStrip() = default;
  virtual int Count() = 0;
  virtual std::string Caption(int index) = 0;
  virtual WindowHandle Object(int index) = 0;
  // A batch of changes is shown once, at EndUpdate.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void Clear() = 0;
  virtual void Add(const std::string& caption, WindowHandle object) = 0;
  // One tab each. A tab inserted at or before the selected one, or deleted before it, moves the
  // selection with it; deleting the selected tab leaves none selected.
  virtual void Insert(int index, const std::string& caption, WindowHandle object) = 0;
  virtual void Delete(int index) = 0;
  virtual void SetCaption(int index, const std::string& caption) = 0;
  virtual void SetObject(int index, WindowHandle object) = 0;
  // Takes the item at from out and inserts it at to.
  virtual void Move(int from, int to) = 0;
  // Selected tab, -1 for none. Setting it runs no change handler.
  virtual int TabIndex() = 0;
  virtual void SetTabIndex(int index) = 0;
  // Tab under a point in the strip's client coordinates; -1 outside the client area or tabs.
  virtual int IndexOfTabAt(TPoint client) = 0;
  virtual TPoint ClientToScreen(TPoint client) = 0;
  virtual TPoint ScreenToClient(TPoint screen) = 0;
  // The strip's hint string (for the hint machinery: title|text|image index).
  virtual std::string Hint() = 0;
  virtual void SetHint(const std::string& hint) = 0;

  virtual bool MultiLine() = 0;
  virtual void SetMultiLine(bool on) = 0;
  virtual int TabWidth() = 0;  // 0: as wide as the caption
  virtual void SetTabWidth(int width) = 0;
  virtual TFontDesc Font() = 0;
  virtual void SetFont(const TFontDesc& font) = 0;
  virtual void SetOwnerDraw(bool on) = 0;
};

class ITimer {
 public:
  virtual ~ITimer() = default;
  virtual std::uint32_t Interval() = 0;
  virtual void SetInterval(std::uint32_t ms) = 0;
  virtual bool Enabled() = 0;
  virtual void SetEnabled(bool on) = 0;
};

}  // namespace rilo
