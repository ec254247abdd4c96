// The main window as data: its controls and menus, and its actions with their handlers.
#pragma once

#include <vector>

#include "ui/FormDef.h"

namespace rilo {

class TRiloTabMainForm;

// The main window's controls and menus, the table the back ends build the window from.
const TFormDef& MainFormDef();
// The main window's actions with their handlers.
const std::vector<TActionDef<TRiloTabMainForm>>& MainFormActions();

}  // namespace rilo
