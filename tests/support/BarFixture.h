// The tab bar's main window on the simulated desktop, ready for a test to drive.
#pragma once

#include <string>
#include <vector>

#include "app/RiloTabMainFormUnit.h"
#include "main/PortBundle.h"
#include "platform/memory/MemoryDesktop.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryScreen.h"
#include "platform/memory/MemoryText.h"
#include "platform/memory/MemoryThumbnails.h"
#include "platform/memory/MemoryWidgets.h"
#include "platform/memory/MemoryWindowEvents.h"
#include "settings/PeVersionResource.h"
#include "support/Cp932Codec.h"

namespace rilo::test {

inline constexpr char kExePath[] = "C:\\Tools\\RiloTab\\RiloTab.exe";

// The in-memory port objects of the main form.
struct MemoryPorts {
  MemoryDesktop desktop;
  // The simulated desktop keeps the simulated time.
  MemoryDesktop& clock = desktop;
  MemoryDialogs dialogs;
  MemoryKeyboard keyboard;
  MemoryShell shell;
  MemoryFileSystem files;
  Cp932Codec ansi;
  PortableTextCompare compare;
  PeVersionResource version{files, ansi};
  MemoryHintPointer pointer;
  MemoryThumbnails thumbnails;
  MemoryFontList fonts;
  MemorySystemColors colors;
  MemoryWindowEvents events{desktop};
};

struct BarFixture : MemoryPorts {
  explicit BarFixture(std::vector<std::string> args = {}, bool create = true,
                      TStartupShow startup = {})
      : form(PortsOf(*this, startup), view, kExePath, std::move(args)) {
    view.Attach(form);
    view.dialogs = &dialogs;
    if (create) form.FormCreate();
  }

  // One discovery pass, as the timer runs it.
  void Tick() { form.TimerTimer(); }
  std::vector<std::string> Captions() const { return view.tabs.Captions(); }
  std::vector<WindowHandle> TabObjects() {
    std::vector<WindowHandle> out;
    for (int i = 0; i < view.tabs.Count(); ++i) out.push_back(view.tabs.Object(i));
    return out;
  }

  MemoryMainWindowView view{desktop, MainFormDef()};
  TRiloTabMainForm form;
};

}  // namespace rilo::test
