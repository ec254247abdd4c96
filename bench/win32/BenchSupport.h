// What the Wine benchmarks share: a clock, medians, and stand-in editor processes started and
// ended by id.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/EditorContract.h"

namespace rilo::bench {

inline double Now() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER c;
  ::QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) / static_cast<double>(freq.QuadPart);
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

inline int CountEditors() {
  int n = 0;
  HWND w = nullptr;
  while ((w = ::FindWindowExW(nullptr, w, kEditorWindowClassW, nullptr)) != nullptr) ++n;
  return n;
}

// Starts one stand-in editor process (RiloQuend.exe beside the benchmark) with n documents and
// the switches, and waits until already + n editor windows exist.
inline PROCESS_INFORMATION StartEditors(int n, int already = 0,
                                        const std::wstring& switches = L"") {
  wchar_t exe[MAX_PATH];
  ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring dir(exe);
  dir.resize(dir.find_last_of(L"\\/") + 1);
  std::wstring cmd = L"\"" + dir + L"RiloQuend.exe\"";
  if (!switches.empty()) cmd += L" " + switches;
  for (int i = 0; i < n; ++i) cmd += L" C:\\bench\\doc" + std::to_wstring(i) + L".txt";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
    std::fprintf(stderr, "cannot start RiloQuend.exe (%lu)\n", ::GetLastError());
    std::exit(1);
  }
  for (int i = 0; i < 400 && CountEditors() < already + n; ++i) ::Sleep(25);
  return pi;
}

inline void Stop(PROCESS_INFORMATION& pi) {
  ::TerminateProcess(pi.hProcess, 0);
  ::WaitForSingleObject(pi.hProcess, 5000);
  ::CloseHandle(pi.hProcess);
  ::CloseHandle(pi.hThread);
}

}  // namespace rilo::bench
