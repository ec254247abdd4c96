// A form's keyboard from its description: the letter a caption underlines, the order Tab walks
// the controls in, and what a letter does (focus a control or press a button). Both back ends
// read the controls' state through IFormControls, so the rules are tested on plain objects.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/FormHost.h"
#include "ui/FormDef.h"

namespace rilo {

// The character after the caption's accelerator mark "&" ("&&" is a literal "&"), as a code
// point; 0 when the caption has none.
char32_t MnemonicOf(const std::string& caption);

// Whether Tab stops at a control of this description.
bool IsTabStop(const TControlDef& c);

// Names of the form's controls in keyboard order: each parent before its children, siblings in
// the order of the description.
std::vector<std::string> KeyboardOrder(const TFormDef& form);

// Whether the user can reach the control now: it and every parent shown and enabled, and a page
// the selected one of its page control.
bool Reachable(const TFormDef& form, IFormControls& controls, const std::string& name);

struct TMnemonicTarget {
  std::string Control;
  bool Press = false;  // press the button or check box; otherwise give the control the focus
};

// What the accelerator key does, searching from the control after focused (the first control
// when it is empty) round the form, so a letter shared by two controls goes to each in turn.
// A label focuses the control it names (FocusControl) or the next tab stop after it; a group
// box its first tab stop; buttons and check boxes are pressed. None: nothing has that letter.
std::optional<TMnemonicTarget> FindMnemonic(const TFormDef& form, IFormControls& controls,
                                            char32_t key, const std::string& focused = {});

}  // namespace rilo
