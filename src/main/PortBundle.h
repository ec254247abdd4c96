// The main form's ports in the one order it takes them. The program and the test bars each keep
// a bundle of their own port objects and hand the form its ports through PortsOf, so the wiring
// is written once.
#pragma once

#include "app/RiloTabMainFormUnit.h"

namespace rilo {

// Bundle: any object whose members are named after the ports (desktop, clock, keyboard, shell,
// files, dialogs, ansi, compare, version, pointer, thumbnails, fonts, colors, events).
template <class Bundle>
TMainFormPorts PortsOf(Bundle& b, TStartupShow startup = {}) {
  return {b.desktop, b.clock,   b.keyboard,   b.shell, b.files,  b.dialogs, b.ansi, b.compare,
          b.version, b.pointer, b.thumbnails, b.fonts, b.colors, b.events,  startup};
}

}  // namespace rilo
