// The program's own name, shown as the title of its windows and message boxes.
#pragma once

namespace rilo {

inline constexpr char kApplicationTitle[] = "リロタブ(仮)";

}  // namespace rilo
