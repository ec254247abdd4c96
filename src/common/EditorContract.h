// The window-message contract with RiloQuend's document windows. One place for every code.
#pragma once

#include <cstdint>

namespace rilo {

// Class of an editor document window (exact, case-sensitive).
inline constexpr char kEditorWindowClass[] = "TRiloMainForm";
inline constexpr wchar_t kEditorWindowClassW[] = L"TRiloMainForm";
// Class of the tab bar's own main window.
inline constexpr char kMainWindowClass[] = "TRiloTabMainForm";
inline constexpr wchar_t kMainWindowClassW[] = L"TRiloTabMainForm";

inline constexpr std::uint32_t WM_APP_BASE = 0x8000;
// Sent to an editor window with wParam = the tab bar's main window; the editor answers with
// WM_COPYDATA before it returns.
inline constexpr std::uint32_t WM_EDITOR_QUERY = WM_APP_BASE + 100;  // 0x8064
// dwData of the WM_COPYDATA report: lpData holds the document's full path (UTF-16, NUL-ended).
inline constexpr std::uint32_t CD_DOCUMENT_REPORT = WM_APP_BASE + 101;  // 0x8065
// dwData of a notice the tab bar accepts and ignores.
inline constexpr std::uint32_t CD_EDITOR_NOTICE = WM_APP_BASE + 105;  // 0x8069

inline constexpr std::uint32_t kWM_NULL = 0x0000;
inline constexpr std::uint32_t kWM_CLOSE = 0x0010;
inline constexpr std::uint32_t kWM_SYSCOMMAND = 0x0112;
inline constexpr std::uint32_t kWM_COPYDATA = 0x004A;
inline constexpr std::uint32_t kSC_RESTORE = 0xF120;
inline constexpr std::uint32_t kSC_DRAGMOVE = 0xF012;

// Single-instance mutex name.
inline constexpr wchar_t kInstanceMutexName[] = L"Sukzx2372";
inline constexpr char kStartSwitch[] = "/rilo";

// How long one query may take. An editor answers in well under a millisecond (measured
// 0.3 ms); 200 ms covers a busy editor while keeping a hung one from stalling the pass for
// long, and SMTO_ABORTIFHUNG makes a window that has stopped pumping cost nothing at all.
inline constexpr std::uint32_t kQueryTimeoutMs = 200;

}  // namespace rilo
