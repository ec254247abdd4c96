// RiloProbe: drives and observes the tab bar and the stand-in editors from outside, for the
// end-to-end scenarios. Results go to stdout as UTF-8, one item a line; diagnostics to stderr.
// Exit code 0 on success, 1 when the thing looked for is missing or a wait timed out, 2 on
// bad usage. Subcommands and output formats: tools/probe/README.md.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "../sample-editor/EditorControl.h"
#include "../sample-editor/ToolText.h"
#include "common/EditorContract.h"

namespace {

using rilotools::ParseNumber;
using rilotools::ToUtf8;

constexpr wchar_t kTabClass[] = L"SysTabControl32";
constexpr wchar_t kFakeBarClass[] = L"TRiloTabMainFormProbe";
constexpr DWORD kPollMs = 50;

void Write(DWORD which, const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(which), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void Vout(DWORD which, const char* fmt, va_list args) {
  char buf[2048];
  std::vsnprintf(buf, sizeof buf, fmt, args);
  Write(which, buf);
}

void Out(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  Vout(STD_OUTPUT_HANDLE, fmt, args);
  va_end(args);
}

void Err(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  Vout(STD_ERROR_HANDLE, fmt, args);
  va_end(args);
}

unsigned HexOf(HWND h) { return static_cast<unsigned>(reinterpret_cast<UINT_PTR>(h)); }

std::wstring ClassOf(HWND h) {
  wchar_t buf[260] = {};
  GetClassNameW(h, buf, 260);
  return buf;
}

std::string TitleOf(HWND h) {
  wchar_t buf[520] = {};
  // Another process's window: GetWindowTextW would send WM_GETTEXT and could hang on a hung
  // editor; InternalGetWindowText reads the stored caption without asking the window.
  InternalGetWindowText(h, buf, 520);
  return ToUtf8(buf);
}

struct TopLevelSearch {
  std::wstring cls;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<TopLevelSearch*>(lp);
  if (ClassOf(h) == s->cls) s->found.push_back(h);
  return TRUE;
}

// Top-level windows of a class, in enumeration (z-) order, hidden ones included.
std::vector<HWND> TopLevelOfClass(const std::wstring& cls) {
  TopLevelSearch s{cls, {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND FindBar() { return FindWindowW(rilo::kMainWindowClassW, nullptr); }

BOOL CALLBACK FindTabChild(HWND h, LPARAM lp) {
  if (lstrcmpiW(ClassOf(h).c_str(), kTabClass) == 0) {
    *reinterpret_cast<HWND*>(lp) = h;
    return FALSE;
  }
  return TRUE;
}

HWND FindBarTabs() {
  HWND bar = FindBar();
  if (!bar) return nullptr;
  HWND tab = nullptr;
  EnumChildWindows(bar, FindTabChild, reinterpret_cast<LPARAM>(&tab));
  return tab;
}

bool SendBounded(HWND h, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR* result, UINT timeoutMs = 2000) {
  DWORD_PTR r = 0;
  const LRESULT ok =
      SendMessageTimeoutW(h, msg, wp, lp, SMTO_NORMAL | SMTO_ABORTIFHUNG, timeoutMs, &r);
  if (result) *result = r;
  return ok != 0;
}

int TabCount(HWND tab) {
  DWORD_PTR n = 0;
  if (!tab || !SendBounded(tab, TCM_GETITEMCOUNT, 0, 0, &n)) return -1;
  return static_cast<int>(n);
}

// A scratch block inside the bar's process: tab-control requests that carry pointers
// (TCM_GETITEMW, TCM_GETITEMRECT) need their buffers in the control's own address space.
class RemoteTab {
 public:
  explicit RemoteTab(HWND tab) : tab_(tab) {
    DWORD pid = 0;
    GetWindowThreadProcessId(tab, &pid);
    process_ = OpenProcess(
        PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION,
        FALSE, pid);
    if (process_) {
      block_ = static_cast<char*>(
          VirtualAllocEx(process_, nullptr, kBlockSize, MEM_COMMIT, PAGE_READWRITE));
    }
  }
  ~RemoteTab() {
    if (block_) VirtualFreeEx(process_, block_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteTab(const RemoteTab&) = delete;
  RemoteTab& operator=(const RemoteTab&) = delete;

  bool Ready() const { return block_ != nullptr; }

  bool Item(int index, std::wstring* caption, LPARAM* param) {
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = reinterpret_cast<wchar_t*>(block_ + kTextOffset);
    item.cchTextMax = kTextChars;
    const wchar_t empty = 0;
    if (!Put(0, &item, sizeof item) || !Put(kTextOffset, &empty, sizeof empty)) return false;
    DWORD_PTR ok = 0;
    if (!SendBounded(tab_, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(block_), &ok) || !ok) {
      return false;
    }
    if (!Get(0, &item, sizeof item)) return false;
    if (param) *param = item.lParam;
    if (caption) {
      // The control may answer with a pointer of its own instead of filling our buffer.
      std::vector<wchar_t> text(kTextChars + 1, 0);
      SIZE_T got = 0;
      if (item.pszText) {
        ReadProcessMemory(process_, item.pszText, text.data(), kTextChars * sizeof(wchar_t), &got);
      }
      *caption = text.data();
    }
    return true;
  }

  bool ItemRect(int index, RECT* rc) {
    DWORD_PTR ok = 0;
    return SendBounded(tab_, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(block_), &ok) && ok &&
           Get(0, rc, sizeof *rc);
  }

 private:
  static constexpr SIZE_T kBlockSize = 4096;
  static constexpr SIZE_T kTextOffset = 64;
  static constexpr int kTextChars = 1000;

  bool Put(SIZE_T offset, const void* data, SIZE_T size) {
    SIZE_T n = 0;
    return WriteProcessMemory(process_, block_ + offset, data, size, &n) && n == size;
  }
  bool Get(SIZE_T offset, void* data, SIZE_T size) {
    SIZE_T n = 0;
    return ReadProcessMemory(process_, block_ + offset, data, size, &n) && n == size;
  }

  HWND tab_;
  HANDLE process_ = nullptr;
  char* block_ = nullptr;
};

bool Captions(HWND tab, std::vector<std::wstring>* out) {
  const int n = TabCount(tab);
  if (n < 0) return false;
  RemoteTab remote(tab);
  if (!remote.Ready()) return false;
  out->clear();
  for (int i = 0; i < n; ++i) {
    std::wstring caption;
    if (!remote.Item(i, &caption, nullptr)) return false;
    out->push_back(caption);
  }
  return true;
}

// Arguments -----------------------------------------------------------------------------

struct Args {
  std::vector<std::wstring> v;
  bool Has(std::size_t i) const { return i < v.size(); }
  bool Number(std::size_t i, long long* out) const { return Has(i) && ParseNumber(v[i], out); }
  bool Window(std::size_t i, HWND* out) const {
    long long n = 0;
    if (!Number(i, &n)) return false;
    *out = reinterpret_cast<HWND>(static_cast<UINT_PTR>(static_cast<unsigned long>(n)));
    return true;
  }
};

// A window named either by its handle (0x...) or as the first top-level window of a class.
HWND WindowByName(const std::wstring& name) {
  long long n = 0;
  if (ParseNumber(name, &n)) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(static_cast<unsigned long>(n)));
  }
  return FindWindowW(name.c_str(), nullptr);
}

// Polls check every 50 ms until it holds or timeoutMs have passed.
template <typename Check>
bool PollUntil(long long timeoutMs, Check check) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  for (;;) {
    if (check()) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(kPollMs);
  }
}

// Subcommands -----------------------------------------------------------------------------

// The tab control a command names after its own arguments: a handle, or the bar's.
HWND TabArg(const Args& a, std::size_t i) {
  HWND h = nullptr;
  return a.Window(i, &h) ? h : FindBarTabs();
}

int CmdTabs(const Args& a) {
  HWND tab = TabArg(a, 1);
  std::vector<std::wstring> captions;
  if (!tab || !Captions(tab, &captions)) {
    Err("no tab bar or its tab control cannot be read\n");
    return 1;
  }
  DWORD_PTR sel = 0, rows = 0;
  SendBounded(tab, TCM_GETCURSEL, 0, 0, &sel);
  SendBounded(tab, TCM_GETROWCOUNT, 0, 0, &rows);
  Out("count=%d selected=%d rows=%d\n", static_cast<int>(captions.size()),
      static_cast<int>(static_cast<LRESULT>(sel)), static_cast<int>(rows));
  for (const auto& c : captions) Out("%s\n", ToUtf8(c).c_str());
  return 0;
}

int CmdTabWindows(const Args&) {
  HWND tab = FindBarTabs();
  const int n = TabCount(tab);
  if (n < 0) return 1;
  RemoteTab remote(tab);
  if (!remote.Ready()) return 1;
  for (int i = 0; i < n; ++i) {
    LPARAM param = 0;
    if (!remote.Item(i, nullptr, &param)) return 1;
    Out("0x%08x\n", static_cast<unsigned>(param));
  }
  return 0;
}

bool TabScreenRect(int index, RECT* rc, HWND tab) {
  if (!tab) return false;
  RemoteTab remote(tab);
  if (!remote.Ready() || !remote.ItemRect(index, rc)) return false;
  MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(rc), 2);
  return true;
}

int CmdTabRect(const Args& a) {
  long long i = 0;
  if (!a.Number(1, &i)) return 2;
  RECT rc;
  if (!TabScreenRect(static_cast<int>(i), &rc, TabArg(a, 2))) return 1;
  Out("%ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
  return 0;
}

int CmdTabPoint(const Args& a) {
  long long i = 0;
  if (!a.Number(1, &i)) return 2;
  RECT rc;
  if (!TabScreenRect(static_cast<int>(i), &rc, TabArg(a, 2))) return 1;
  Out("%ld %ld\n", (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  return 0;
}

// A key by its name (down, up, left, right, return, escape, shift, control, tab, alt, a digit,
// a capital letter) or its virtual-key number; 0 for none.
WORD KeyByName(const std::wstring& name) {
  static const std::pair<const wchar_t*, WORD> kNames[] = {
      {L"down", VK_DOWN},   {L"up", VK_UP},           {L"left", VK_LEFT},
      {L"right", VK_RIGHT}, {L"return", VK_RETURN},   {L"escape", VK_ESCAPE},
      {L"shift", VK_SHIFT}, {L"control", VK_CONTROL}, {L"tab", VK_TAB},
      {L"alt", VK_MENU}};
  for (const auto& [n, code] : kNames) {
    if (name == n) return code;
  }
  if (name.size() == 1 &&
      ((name[0] >= L'0' && name[0] <= L'9') || (name[0] >= L'A' && name[0] <= L'Z'))) {
    return static_cast<WORD>(name[0]);
  }
  return static_cast<WORD>(wcstol(name.c_str(), nullptr, 0));
}

INPUT KeyInput(WORD vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

// keys NAME...: key presses through Wine's own input (SendInput), so they reach the window
// Wine has in front whatever the X server's focus. "+NAME" only presses a key and "-NAME"
// only releases it (to hold a modifier); names joined by "+" (control+shift+tab, alt+3) are a
// chord: its keys go down in order and up in reverse.
int CmdKeys(const Args& a) {
  if (a.v.size() < 2) return 2;
  for (std::size_t i = 1; i < a.v.size(); ++i) {
    const std::wstring& arg = a.v[i];
    std::vector<INPUT> in;
    if (arg.size() > 1 && (arg[0] == L'+' || arg[0] == L'-')) {
      const WORD vk = KeyByName(arg.substr(1));
      if (vk == 0) return 2;
      in.push_back(KeyInput(vk, arg[0] == L'-'));
    } else {
      std::vector<WORD> chord;
      std::wstring rest = arg;
      while (true) {
        const std::size_t plus = rest.find(L'+');
        const WORD vk = KeyByName(rest.substr(0, plus));
        if (vk == 0) return 2;
        chord.push_back(vk);
        if (plus == std::wstring::npos) break;
        rest = rest.substr(plus + 1);
      }
      for (WORD vk : chord) in.push_back(KeyInput(vk, false));
      for (auto k = chord.rbegin(); k != chord.rend(); ++k) in.push_back(KeyInput(*k, true));
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    Sleep(30);
  }
  return 0;
}

// click [KEY...]: a left click where the pointer is, with these keys held (shift, control),
// through Wine's own input, so the clicked window sees them held.
int CmdClick(const Args& a) {
  std::vector<INPUT> in;
  std::vector<WORD> held;
  for (std::size_t i = 1; i < a.v.size(); ++i) {
    const WORD vk = KeyByName(a.v[i]);
    if (vk == 0) return 2;
    held.push_back(vk);
    in.push_back(KeyInput(vk, false));
  }
  for (DWORD flag : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
    INPUT m = {};
    m.type = INPUT_MOUSE;
    m.mi.dwFlags = flag;
    in.push_back(m);
  }
  for (auto k = held.rbegin(); k != held.rend(); ++k) in.push_back(KeyInput(*k, true));
  SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
  Sleep(30);
  return 0;
}

// type TEXT: the text as typed characters (Unicode key input) to the window Wine has in front.
int CmdType(const Args& a) {
  if (!a.Has(1)) return 2;
  for (wchar_t ch : a.v[1]) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wScan = in[1].ki.wScan = ch;
    in[0].ki.dwFlags = KEYEVENTF_UNICODE;
    in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
  }
  Sleep(30);
  return 0;
}

std::string EscapedText(HWND h) {
  wchar_t buf[1024] = {};
  DWORD_PTR got = 0;
  SendMessageTimeoutW(h, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 1000,
                      &got);
  std::string out;
  for (char c : ToUtf8(buf)) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

BOOL CALLBACK PrintChildText(HWND h, LPARAM) {
  Out("%s %s\n", ToUtf8(ClassOf(h)).c_str(), EscapedText(h).c_str());
  return TRUE;
}

// texts HWND: "<class> <text>" of the window, then of each window inside it; line breaks in a
// text as \r and \n.
int CmdTexts(const Args& a) {
  HWND h = nullptr;
  if (!a.Window(1, &h)) return 2;
  if (!IsWindow(h)) return 1;
  PrintChildText(h, 0);
  EnumChildWindows(h, PrintChildText, 0);
  return 0;
}

int CmdWaitTabs(const Args& a) {
  long long want = 0, timeout = 0;
  if (!a.Number(1, &want) || !a.Number(2, &timeout)) return 2;
  int last = -1;
  const bool ok = PollUntil(timeout, [&] {
    last = TabCount(FindBarTabs());
    return last == want;
  });
  Out("%d\n", last);
  return ok ? 0 : 1;
}

int CmdWaitCaptions(const Args& a) {
  long long timeout = 0;
  if (!a.Number(1, &timeout)) return 2;
  const std::vector<std::wstring> want(a.v.begin() + 2, a.v.end());
  std::vector<std::wstring> last;
  const bool ok = PollUntil(timeout, [&] {
    HWND tab = FindBarTabs();
    return tab && Captions(tab, &last) && last == want;
  });
  for (const auto& c : last) Out("%s\n", ToUtf8(c).c_str());
  return ok ? 0 : 1;
}

struct ChildSearch {
  std::wstring cls, text;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectChild(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<ChildSearch*>(lp);
  wchar_t buf[520] = {};
  InternalGetWindowText(h, buf, 520);
  if ((s->cls.empty() || lstrcmpiW(ClassOf(h).c_str(), s->cls.c_str()) == 0) &&
      (s->text.empty() || s->text == buf)) {
    s->found.push_back(h);
  }
  return TRUE;
}

// child WINDOW CLASS [N]: the N-th (from 0) descendant of that class, in creation order.
int CmdChild(const Args& a) {
  if (!a.Has(2)) return 2;
  long long n = 0;
  if (a.Has(3) && !a.Number(3, &n)) return 2;
  ChildSearch s{a.v[2], L"", {}};
  EnumChildWindows(WindowByName(a.v[1]), CollectChild, reinterpret_cast<LPARAM>(&s));
  if (n < 0 || static_cast<std::size_t>(n) >= s.found.size()) return 1;
  Out("0x%08x\n", HexOf(s.found[static_cast<std::size_t>(n)]));
  return 0;
}

// child-text WINDOW TEXT: the first descendant whose text is TEXT.
int CmdChildText(const Args& a) {
  if (!a.Has(2)) return 2;
  ChildSearch s{L"", a.v[2], {}};
  EnumChildWindows(WindowByName(a.v[1]), CollectChild, reinterpret_cast<LPARAM>(&s));
  if (s.found.empty()) return 1;
  Out("0x%08x\n", HexOf(s.found[0]));
  return 0;
}

int CmdRect(const Args& a) {
  if (!a.Has(1)) return 2;
  HWND h = WindowByName(a.v[1]);
  RECT rc;
  if (!h || !GetWindowRect(h, &rc)) return 1;
  Out("%ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
  return 0;
}

int CmdTopmost(const Args& a) {
  if (!a.Has(1)) return 2;
  HWND h = WindowByName(a.v[1]);
  if (!h || !IsWindow(h)) return 1;
  Out("%d\n", (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0);
  return 0;
}

int CmdForeground(const Args&) {
  HWND h = GetForegroundWindow();
  if (!h) {
    Out("none 0x00000000\n");
    return 0;
  }
  Out("%s 0x%08x %s\n", ToUtf8(ClassOf(h)).c_str(), HexOf(h), TitleOf(h).c_str());
  return 0;
}

void PrintWindowLine(HWND h) {
  HWND owner = GetWindow(h, GW_OWNER);
  RECT rc{};
  GetWindowRect(h, &rc);
  Out("0x%08x 0x%08x %d %d %ld %ld %ld %ld %s\n", HexOf(h), HexOf(owner),
      owner && IsIconic(owner) ? 1 : 0, IsWindowVisible(h) ? 1 : 0, rc.left, rc.top, rc.right,
      rc.bottom, TitleOf(h).c_str());
}

int CmdEditors(const Args&) {
  for (HWND h : TopLevelOfClass(rilo::kEditorWindowClassW)) PrintWindowLine(h);
  return 0;
}

int CmdInfo(const Args& a) {
  HWND h = nullptr;
  if (!a.Window(1, &h)) return 2;
  if (!IsWindow(h)) {
    Out("gone\n");
    return 1;
  }
  Out("%s ", ToUtf8(ClassOf(h)).c_str());
  PrintWindowLine(h);
  return 0;
}

int CmdWindows(const Args& a) {
  if (!a.Has(1)) return 2;
  for (HWND h : TopLevelOfClass(a.v[1])) Out("0x%08x\n", HexOf(h));
  return 0;
}

int CmdWaitEditors(const Args& a) {
  long long want = 0, timeout = 0;
  if (!a.Number(1, &want) || !a.Number(2, &timeout)) return 2;
  std::size_t last = 0;
  const bool ok = PollUntil(timeout, [&] {
    last = TopLevelOfClass(rilo::kEditorWindowClassW).size();
    return static_cast<long long>(last) == want;
  });
  Out("%u\n", static_cast<unsigned>(last));
  return ok ? 0 : 1;
}

int CmdWaitWindow(const Args& a) {
  long long timeout = 0;
  if (!a.Has(1) || !a.Number(2, &timeout)) return 2;
  HWND h = nullptr;
  const bool ok = PollUntil(timeout, [&] { return (h = FindWindowW(a.v[1].c_str(), nullptr)); });
  if (ok) Out("0x%08x\n", HexOf(h));
  return ok ? 0 : 1;
}

// Until no top-level window of the class is left.
int CmdWaitNoWindow(const Args& a) {
  long long timeout = 0;
  if (!a.Has(1) || !a.Number(2, &timeout)) return 2;
  return PollUntil(timeout, [&] { return FindWindowW(a.v[1].c_str(), nullptr) == nullptr; }) ? 0
                                                                                             : 1;
}

// Gone the way the tab bar judges it: the window has no owner any more.
int CmdWaitGone(const Args& a) {
  HWND h = nullptr;
  long long timeout = 0;
  if (!a.Window(1, &h) || !a.Number(2, &timeout)) return 2;
  return PollUntil(timeout, [&] { return GetWindow(h, GW_OWNER) == nullptr; }) ? 0 : 1;
}

// The tab bar's own WM_COPYDATA side, for fakebar.
struct FakeBar {
  bool inPass = false;
  int reports = 0;
};
FakeBar g_fake;

LRESULT CALLBACK FakeBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_COPYDATA) return DefWindowProcW(h, msg, wp, lp);
  const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
  const unsigned from = static_cast<unsigned>(wp);
  if (cds->dwData != rilo::CD_DOCUMENT_REPORT) {
    Err("%s 0x%08x dwData=0x%08x\n", cds->dwData == rilo::CD_EDITOR_NOTICE ? "notice" : "data",
        from, static_cast<unsigned>(cds->dwData));
    return 0;
  }
  const auto* text = static_cast<const wchar_t*>(cds->lpData);
  const std::size_t chars = text ? cds->cbData / sizeof(wchar_t) : 0;
  std::size_t len = 0;
  while (len < chars && text[len] != 0) ++len;
  if (len == chars) Err("unterminated 0x%08x cbData=%lu\n", from, cds->cbData);
  const std::string path = ToUtf8(std::wstring_view(text ? text : L"", len));
  if (g_fake.inPass) {
    Out("0x%08x %s\n", from, path.c_str());
    ++g_fake.reports;
  } else {
    Err("late 0x%08x %s\n", from, path.c_str());
  }
  return 0;
}

struct PassState {
  HWND bar;
  UINT timeoutMs;
  int queried = 0;
  int timeouts = 0;
};

BOOL CALLBACK QueryEditor(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<PassState*>(lp);
  if (h == s->bar || ClassOf(h) != rilo::kEditorWindowClassW) return TRUE;
  ++s->queried;
  const ULONGLONG start = GetTickCount64();
  if (!SendBounded(h, rilo::WM_EDITOR_QUERY, reinterpret_cast<WPARAM>(s->bar), 0, nullptr,
                   s->timeoutMs)) {
    ++s->timeouts;
    Err("timeout 0x%08x error=%lu after=%llums\n", HexOf(h), GetLastError(),
        GetTickCount64() - start);
  }
  return TRUE;
}

void PumpFor(DWORD ms) {
  const ULONGLONG deadline = GetTickCount64() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
  }
}

int CmdFakeBar(const Args& a) {
  long long passes = 1, timeout = 1000, interval = 1000;
  if (a.Has(1) && !a.Number(1, &passes)) return 2;
  for (std::size_t i = 2; i < a.v.size(); ++i) {
    const std::wstring& opt = a.v[i];
    if (opt.rfind(L"--timeout=", 0) == 0) {
      if (!ParseNumber(opt.substr(10), &timeout)) return 2;
    } else if (opt.rfind(L"--interval=", 0) == 0) {
      if (!ParseNumber(opt.substr(11), &interval)) return 2;
    } else {
      return 2;
    }
  }
  WNDCLASSW wc{};
  wc.lpfnWndProc = FakeBarProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kFakeBarClass;
  RegisterClassW(&wc);
  HWND bar = CreateWindowExW(WS_EX_TOOLWINDOW, kFakeBarClass, L"fakebar", WS_POPUP, 0, 0, 0, 0,
                             nullptr, nullptr, wc.hInstance, nullptr);
  if (!bar) return 1;
  for (long long p = 1; p <= passes; ++p) {
    PassState s{bar, static_cast<UINT>(timeout)};
    g_fake.reports = 0;
    g_fake.inPass = true;
    const ULONGLONG start = GetTickCount64();
    EnumWindows(QueryEditor, reinterpret_cast<LPARAM>(&s));
    g_fake.inPass = false;
    Err("pass %lld: queried=%d reports=%d timeouts=%d ms=%llu\n", p, s.queried, g_fake.reports,
        s.timeouts, GetTickCount64() - start);
    if (p < passes) PumpFor(static_cast<DWORD>(interval));
  }
  DestroyWindow(bar);
  return 0;
}

int CmdPost(const Args& a) {
  HWND h = nullptr;
  long long msg = 0, wp = 0, lp = 0;
  if (!a.Window(1, &h) || !a.Number(2, &msg) || !a.Number(3, &wp) || !a.Number(4, &lp)) return 2;
  return PostMessageW(h, static_cast<UINT>(msg), static_cast<WPARAM>(wp), static_cast<LPARAM>(lp))
             ? 0
             : 1;
}

int CmdSend(const Args& a) {
  HWND h = nullptr;
  long long msg = 0, wp = 0, lp = 0, timeout = 2000;
  if (!a.Window(1, &h) || !a.Number(2, &msg) || !a.Number(3, &wp) || !a.Number(4, &lp)) return 2;
  if (a.Has(5) && !a.Number(5, &timeout)) return 2;
  DWORD_PTR r = 0;
  if (!SendBounded(h, static_cast<UINT>(msg), static_cast<WPARAM>(wp), static_cast<LPARAM>(lp), &r,
                   static_cast<UINT>(timeout))) {
    Err("send failed: error=%lu\n", GetLastError());
    return 1;
  }
  Out("%ld\n", static_cast<long>(r));
  return 0;
}

// How soon a window answers, again and again for a while: a no-op message every 2 ms.
int CmdAnswers(const Args& a) {
  HWND h = nullptr;
  long long ms = 0;
  if (!a.Window(1, &h) || !a.Number(2, &ms)) return 2;
  LARGE_INTEGER freq, start, now;
  QueryPerformanceFrequency(&freq);
  const auto elapsedMs = [&](const LARGE_INTEGER& from) {
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - from.QuadPart) * 1000.0 /
           static_cast<double>(freq.QuadPart);
  };
  std::vector<double> times;
  int failed = 0;
  QueryPerformanceCounter(&start);
  while (elapsedMs(start) < static_cast<double>(ms)) {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    if (!SendBounded(h, WM_NULL, 0, 0, nullptr)) ++failed;
    times.push_back(elapsedMs(t));
    Sleep(2);
  }
  if (times.empty()) return 1;
  std::sort(times.begin(), times.end());
  Out("sent=%d failed=%d median=%.1f max=%.1f\n", static_cast<int>(times.size()), failed,
      times[times.size() / 2], times.back());
  return failed ? 1 : 0;
}

int CmdActivate(const Args& a) {
  HWND h = nullptr;
  if (!a.Window(1, &h)) return 2;
  return SetForegroundWindow(h) ? 0 : 1;
}

int CmdMinimize(const Args& a) {
  HWND h = nullptr;
  if (!a.Window(1, &h)) return 2;
  return SendBounded(h, WM_SYSCOMMAND, SC_MINIMIZE, 0, nullptr) ? 0 : 1;
}

// What the tab bar does when the user clicks a tab: restore a minimised owner, else raise it
// with the input of its thread joined to the foreground thread's.
int CmdRaise(const Args& a) {
  HWND h = nullptr;
  if (!a.Window(1, &h)) return 2;
  HWND owner = GetWindow(h, GW_OWNER);
  if (!owner) return 1;
  if (IsIconic(owner)) {
    const bool ok = SendBounded(owner, WM_SYSCOMMAND, SC_RESTORE, static_cast<LPARAM>(-1), nullptr);
    Out("restore\n");
    return ok ? 0 : 1;
  }
  const DWORD t = GetWindowThreadProcessId(owner, nullptr);
  const DWORD f = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  BOOL ok;
  if (t == f) {
    ok = BringWindowToTop(owner);
  } else {
    AttachThreadInput(t, f, TRUE);
    ok = BringWindowToTop(owner);
    AttachThreadInput(t, f, FALSE);
  }
  Out("bringtotop %d\n", ok ? 1 : 0);
  return 0;
}

// A synchronous close request, as the tab bar makes it; tells whether the window is still
// open afterwards.
int CmdClose(const Args& a) {
  HWND h = nullptr;
  long long timeout = 5000;
  if (!a.Window(1, &h)) return 2;
  if (a.Has(2) && !a.Number(2, &timeout)) return 2;
  const bool answered = SendBounded(h, WM_CLOSE, 0, 0, nullptr, static_cast<UINT>(timeout));
  Out("%s\n", GetWindow(h, GW_OWNER) ? "open" : "gone");
  return answered ? 0 : 1;
}

int CmdCloseBar(const Args&) {
  HWND bar = FindBar();
  return bar && PostMessageW(bar, WM_CLOSE, 0, 0) ? 0 : 1;
}

int CmdCtl(const Args& a) {
  HWND h = nullptr;
  if (!a.Window(1, &h) || !a.Has(2)) return 2;
  struct Verb {
    const wchar_t* name;
    ULONG_PTR code;
    bool takesArg;
  };
  static const Verb kVerbs[] = {
      {L"open", rilotools::kCtlOpen, true},          {L"rename", rilotools::kCtlRename, true},
      {L"minimize", rilotools::kCtlMinimize, false}, {L"decline", rilotools::kCtlDecline, true},
      {L"silent", rilotools::kCtlSilent, true},      {L"hang", rilotools::kCtlHang, false},
  };
  const Verb* verb = nullptr;
  for (const auto& v : kVerbs) {
    if (a.v[2] == v.name) verb = &v;
  }
  if (!verb || (verb->takesArg && !a.Has(3))) return 2;
  const std::wstring arg = verb->takesArg ? a.v[3] : L"";
  COPYDATASTRUCT cds{};
  cds.dwData = verb->code;
  cds.cbData = static_cast<DWORD>((arg.size() + 1) * sizeof(wchar_t));
  cds.lpData = const_cast<wchar_t*>(arg.c_str());
  DWORD_PTR r = 0;
  if (!SendBounded(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), &r) || !r) return 1;
  if (verb->code == rilotools::kCtlOpen) Out("0x%08x\n", static_cast<unsigned>(r));
  return 0;
}

// Asks an editor window to open one more document and times, from the request, until the bar
// shows a tab with the caption: polled every 5 ms, so the figure is the bar's, not the poll's.
int CmdOpenTimed(const Args& a) {
  HWND h = nullptr;
  long long timeout = 0;
  if (!a.Window(1, &h) || !a.Has(3) || !a.Number(4, &timeout)) return 2;
  const std::wstring& path = a.v[2];
  const std::wstring& caption = a.v[3];
  LARGE_INTEGER freq, start, now;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&start);
  COPYDATASTRUCT cds{};
  cds.dwData = rilotools::kCtlOpen;
  cds.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
  cds.lpData = const_cast<wchar_t*>(path.c_str());
  DWORD_PTR r = 0;
  if (!SendBounded(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), &r) || !r) return 1;
  const auto elapsedMs = [&] {
    QueryPerformanceCounter(&now);
    return static_cast<long long>((now.QuadPart - start.QuadPart) * 1000 / freq.QuadPart);
  };
  for (;;) {
    std::vector<std::wstring> captions;
    HWND tab = FindBarTabs();
    if (tab && Captions(tab, &captions)) {
      for (const auto& c : captions) {
        if (c == caption) {
          Out("%lld\n", elapsedMs());
          return 0;
        }
      }
    }
    if (elapsedMs() >= timeout) break;
    Sleep(5);
  }
  Out("%lld\n", elapsedMs());
  return 1;
}

// A hidden, silent document window of the probe's own: the bar queries it in every pass and
// never gets a report, so it sees each pass without gaining a tab.
struct PassWatch {
  LARGE_INTEGER freq{}, start{};
  std::wstring caption;
  std::vector<long long> passes;   // ms from the start, in arrival order
  std::vector<bool> captionShown;  // whether the strip showed the caption when that pass came
  long long Now() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (now.QuadPart - start.QuadPart) * 1000 / freq.QuadPart;
  }
};
PassWatch g_watch;

LRESULT CALLBACK WatchProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != rilo::WM_EDITOR_QUERY) return DefWindowProcW(h, msg, wp, lp);
  g_watch.passes.push_back(g_watch.Now());
  // The bar waits in this query and still answers: the strip as its previous pass left it.
  std::vector<std::wstring> captions;
  HWND tab = FindBarTabs();
  bool shown = false;
  if (tab && Captions(tab, &captions)) {
    for (const auto& c : captions) shown = shown || c == g_watch.caption;
  }
  g_watch.captionShown.push_back(shown);
  return 0;
}

// Pumps (the watcher's queries come through it) until done() holds or the deadline passes.
template <typename Done>
bool PumpUntilDone(long long deadlineMs, Done done) {
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (done()) return true;
    if (g_watch.Now() >= deadlineMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

int CmdOpenPasses(const Args& a) {
  HWND h = nullptr;
  long long timeout = 0;
  if (!a.Window(1, &h) || !a.Has(3) || !a.Number(4, &timeout)) return 2;
  QueryPerformanceFrequency(&g_watch.freq);
  QueryPerformanceCounter(&g_watch.start);
  g_watch.caption = a.v[3];
  WNDCLASSW wc{};
  wc.lpfnWndProc = WatchProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = rilo::kEditorWindowClassW;
  RegisterClassW(&wc);
  HWND watcher = CreateWindowExW(WS_EX_TOOLWINDOW, rilo::kEditorWindowClassW, L"RiloProbe watcher",
                                 WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
  if (!watcher) return 1;
  // A pass of the bar's one-second rhythm: one that comes after a quiet stretch.
  const auto quiet = [] {
    const auto& p = g_watch.passes;
    return p.size() >= 2 && p.back() - p[p.size() - 2] >= 800;
  };
  if (!PumpUntilDone(timeout, quiet)) {
    Err("no quiet pass within %lld ms (%zu passes)\n", timeout, g_watch.passes.size());
    DestroyWindow(watcher);
    return 1;
  }
  const std::size_t first = g_watch.passes.size() - 1;
  const long long p0 = g_watch.passes[first];
  const long long request = g_watch.Now();
  COPYDATASTRUCT cds{};
  cds.dwData = rilotools::kCtlOpen;
  const std::wstring& path = a.v[2];
  cds.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
  cds.lpData = const_cast<wchar_t*>(path.c_str());
  DWORD_PTR r = 0;
  if (!SendBounded(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), &r) || !r) {
    DestroyWindow(watcher);
    return 1;
  }
  // Until a pass finds the caption in the strip: the pass before it brought the tab.
  const auto seen = [&] {
    for (std::size_t i = first + 1; i < g_watch.captionShown.size(); ++i) {
      if (g_watch.captionShown[i]) return true;
    }
    return false;
  };
  const bool ok = PumpUntilDone(g_watch.Now() + timeout, seen);
  DestroyWindow(watcher);
  Out("request %lld\n", request - p0);
  for (std::size_t i = first + 1; i < g_watch.passes.size(); ++i) {
    Out("pass %lld %d\n", g_watch.passes[i] - p0, g_watch.captionShown[i] ? 1 : 0);
  }
  return ok ? 0 : 1;
}

int CmdKill(const Args& a) {
  long long pid = 0;
  if (!a.Number(1, &pid)) return 2;
  HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!p) return 1;
  const bool ok = TerminateProcess(p, 1) && WaitForSingleObject(p, 5000) == WAIT_OBJECT_0;
  CloseHandle(p);
  return ok ? 0 : 1;
}

// A Unix path as Wine's Z: drive names it; any other path as it is.
std::wstring WindowsPath(std::wstring path) {
  if (path.empty() || path[0] != L'/') return path;
  for (auto& c : path) {
    if (c == L'/') c = L'\\';
  }
  return L"Z:" + path;
}

// Starts a program with a parameter string passed through untouched, as a launcher does with
// ShellExecute; a shell cannot hand Wine a quote inside an argument without it being escaped.
// EXE may be a Unix path. Prints the new process's id.
int CmdSpawn(const Args& a) {
  if (!a.Has(1)) return 2;
  std::wstring exe = WindowsPath(a.v[1]);
  std::wstring line = L"\"" + exe + L"\"";
  if (a.Has(2)) line += L" " + a.v[2];
  STARTUPINFOW si{};
  si.cb = sizeof si;
  // No standard handles: under Wine the child would otherwise keep our stdout pipe open and
  // a shell reading our output would wait for the child to end.
  si.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    Err("cannot start %s: error=%lu\n", ToUtf8(exe).c_str(), GetLastError());
    return 1;
  }
  Out("%lu\n", pi.dwProcessId);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return 0;
}

// Ends every process that owns a top-level window of one of the classes: the editors and tab
// bars a test started, directly or through a launch, hung ones included. Prints their ids.
int CmdKillClass(const Args& a) {
  if (!a.Has(1)) return 2;
  std::vector<DWORD> pids;
  for (std::size_t i = 1; i < a.v.size(); ++i) {
    for (HWND h : TopLevelOfClass(a.v[i])) {
      DWORD pid = 0;
      GetWindowThreadProcessId(h, &pid);
      bool seen = pid == GetCurrentProcessId();
      for (DWORD p : pids) seen = seen || p == pid;
      if (!seen) pids.push_back(pid);
    }
  }
  int rc = 0;
  for (DWORD pid : pids) {
    HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (!p || !TerminateProcess(p, 1) || WaitForSingleObject(p, 5000) != WAIT_OBJECT_0) rc = 1;
    if (p) CloseHandle(p);
    Out("%lu\n", pid);
  }
  return rc;
}

// Holds a file open for MS milliseconds, shared with nobody, as a virus scanner or a sync tool
// does for a moment; prints "held" once it has the file. FILE may be a Unix path.
int CmdHold(const Args& a) {
  long long ms = 0;
  if (!a.Has(1) || !a.Number(2, &ms)) return 2;
  const std::wstring path = WindowsPath(a.v[1]);
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    Err("cannot open %s: error=%lu\n", ToUtf8(path).c_str(), GetLastError());
    return 1;
  }
  Out("held\n");
  Sleep(static_cast<DWORD>(ms));
  CloseHandle(h);
  return 0;
}

struct Command {
  const wchar_t* name;
  int (*run)(const Args&);
  const char* usage;
};

const Command kCommands[] = {
    {L"tabs", CmdTabs, "tabs [TAB]"},
    {L"child", CmdChild, "child WINDOW CLASS [N]"},
    {L"child-text", CmdChildText, "child-text WINDOW TEXT"},
    {L"tab-windows", CmdTabWindows, "tab-windows"},
    {L"tab-rect", CmdTabRect, "tab-rect INDEX [TAB]"},
    {L"tab-point", CmdTabPoint, "tab-point INDEX [TAB]"},
    {L"keys", CmdKeys, "keys NAME|+NAME|-NAME|NAME+NAME..."},
    {L"click", CmdClick, "click [shift|control...]"},
    {L"type", CmdType, "type TEXT"},
    {L"texts", CmdTexts, "texts HWND"},
    {L"wait-tabs", CmdWaitTabs, "wait-tabs COUNT TIMEOUTMS"},
    {L"wait-captions", CmdWaitCaptions, "wait-captions TIMEOUTMS [CAPTION...]"},
    {L"rect", CmdRect, "rect CLASS|HWND"},
    {L"topmost", CmdTopmost, "topmost CLASS|HWND"},
    {L"foreground", CmdForeground, "foreground"},
    {L"editors", CmdEditors, "editors"},
    {L"info", CmdInfo, "info HWND"},
    {L"windows", CmdWindows, "windows CLASS"},
    {L"wait-editors", CmdWaitEditors, "wait-editors COUNT TIMEOUTMS"},
    {L"wait-window", CmdWaitWindow, "wait-window CLASS TIMEOUTMS"},
    {L"wait-no-window", CmdWaitNoWindow, "wait-no-window CLASS TIMEOUTMS"},
    {L"wait-gone", CmdWaitGone, "wait-gone HWND TIMEOUTMS"},
    {L"fakebar", CmdFakeBar, "fakebar [PASSES] [--timeout=MS] [--interval=MS]"},
    {L"open-timed", CmdOpenTimed, "open-timed HWND PATH CAPTION TIMEOUTMS"},
    {L"open-passes", CmdOpenPasses, "open-passes HWND PATH CAPTION TIMEOUTMS"},
    {L"post", CmdPost, "post HWND MSG WPARAM LPARAM"},
    {L"send", CmdSend, "send HWND MSG WPARAM LPARAM [TIMEOUTMS]"},
    {L"answers", CmdAnswers, "answers HWND MS"},
    {L"activate", CmdActivate, "activate HWND"},
    {L"minimize", CmdMinimize, "minimize HWND"},
    {L"raise", CmdRaise, "raise HWND"},
    {L"close", CmdClose, "close HWND [TIMEOUTMS]"},
    {L"close-bar", CmdCloseBar, "close-bar"},
    {L"ctl", CmdCtl, "ctl HWND open|rename PATH | minimize | decline|silent 1|0 | hang"},
    {L"spawn", CmdSpawn, "spawn EXE [PARAMETERS]"},
    {L"kill", CmdKill, "kill WINPID"},
    {L"kill-class", CmdKillClass, "kill-class CLASS..."},
    {L"hold", CmdHold, "hold FILE MS"},
};

}  // namespace

int main() {
  Args args;
  args.v = rilotools::SplitCrtCommandLine(GetCommandLineW());
  if (!args.v.empty()) args.v.erase(args.v.begin());
  if (!args.v.empty()) {
    for (const auto& c : kCommands) {
      if (args.v[0] != c.name) continue;
      const int rc = c.run(args);
      if (rc == 2) Err("usage: RiloProbe %s\n", c.usage);
      return rc;
    }
  }
  Err("usage: RiloProbe COMMAND ...\n");
  for (const auto& c : kCommands) Err("  %s\n", c.usage);
  return 2;
}
