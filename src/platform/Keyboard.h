/*
 * Asks whether the Shift or Ctrl key is held down.
 */
#pragma once

namespace rilo {

class IKeyboard {
 public:
  virtual ~IKeyboard() = default;
  virtual bool ShiftDown() = 0;
  virtual bool CtrlDown() = 0;
};

}  // namespace rilo
