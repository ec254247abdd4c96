// The stand-in editor's control channel: WM_COPYDATA sent to one of its document windows with
// one of these dwData codes. lpData, when a code takes an argument, is UTF-16 text (the
// terminating zero optional). The codes lie far from the tab bar's own WM_COPYDATA codes
// (0x8065, 0x8069), so a control request is never mistaken for a report or a notice.
//
//   code         argument         effect on the receiving window / process      result
//   kCtlOpen     document path    opens one more document window (cascaded)     its handle
//   kCtlRename   document path    the window now shows that path, verbatim      1
//   kCtlMinimize -                minimises the window through its owner        1
//   kCtlDecline  "1" or "0"       declines (1) or accepts (0) later WM_CLOSE    1
//   kCtlSilent   "1" or "0"       ignores (1) or answers (0) later queries      1
//   kCtlHang     -                the whole process stops pumping for good      1
//
// kCtlHang answers first and stops right after, so the sender is not caught in the hang.
#pragma once

#include <cstdint>

namespace rilotools {

inline constexpr std::uint32_t kCtlOpen = 0x52510001;
inline constexpr std::uint32_t kCtlRename = 0x52510002;
inline constexpr std::uint32_t kCtlMinimize = 0x52510003;
inline constexpr std::uint32_t kCtlDecline = 0x52510004;
inline constexpr std::uint32_t kCtlSilent = 0x52510005;
inline constexpr std::uint32_t kCtlHang = 0x52510006;

}  // namespace rilotools
