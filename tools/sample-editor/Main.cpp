// RiloQuend stand-in: a multi-window document "editor" that keeps the editor's side of the
// tab bar's window-message contract, and can be told to misbehave for tests. See README.md.
//
// Each document has two top-level windows: the visible document window (class TRiloMainForm)
// and its owner, a zero-size popup that stands for the document on the task bar. Minimising
// the document minimises the owner and hides the document window; restoring the owner
// (SC_RESTORE) shows it again. So IsIconic(owner) is the document's minimised state, and
// raising the owner activates its document.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EditorControl.h"
#include "EditorOptions.h"
#include "ToolText.h"
#include "common/EditorContract.h"

namespace {

using rilotools::EditorOptions;
using rilotools::FileNamePart;
using rilotools::ToUtf8;

constexpr wchar_t kOwnerClass[] = L"TRiloQuendOwner";
constexpr wchar_t kControlClass[] = L"TRiloQuendControl";
constexpr wchar_t kUntitledPath[] = L"C:\\docs\\無題.txt";

// Messages and timers of the process's own message-only window.
constexpr UINT kMsgPurge = WM_APP + 1;
constexpr UINT kMsgHangNow = WM_APP + 2;
constexpr UINT kMsgForwardActivate = WM_APP + 3;
constexpr UINT_PTR kTimerHang = 1;
constexpr UINT_PTR kTimerRename = 2;
constexpr UINT_PTR kTimerOpen = 3;

constexpr int kDefaultX = 60, kDefaultY = 60, kDefaultWidth = 560, kDefaultHeight = 360;
constexpr int kCascadeStep = 60;  // clears the caption and the path line above

struct Document {
  HWND window = nullptr;
  HWND owner = nullptr;
  std::wstring path;
  bool declineClose = false;
  bool silent = false;
  bool minimised = false;
};

struct App {
  HINSTANCE instance = nullptr;
  EditorOptions options;
  HANDLE log = INVALID_HANDLE_VALUE;
  HWND control = nullptr;
  HFONT font = nullptr;
  HFONT smallFont = nullptr;
  std::vector<std::unique_ptr<Document>> documents;
  Document* first = nullptr;
  int nextX = kDefaultX, nextY = kDefaultY;
  int width = kDefaultWidth, height = kDefaultHeight;
  int opened = 0;  // documents opened by --open-every so far
};

App g_app;

std::string Hex(HWND h) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(h)));
  return buf;
}

// One line per call, written at once, so a log shared by several processes stays readable
// and a test polling it never sees half a line.
void LogLine(const std::string& text) {
  if (g_app.log == INVALID_HANDLE_VALUE) return;
  const std::string line = text + "\n";
  DWORD written = 0;
  WriteFile(g_app.log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void OpenLog(const std::wstring& path) {
  if (path.empty()) return;
  g_app.log = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void WritePidFile(const std::wstring& path) {
  if (path.empty()) return;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  const std::string text = std::to_string(GetCurrentProcessId()) + "\n";
  DWORD written = 0;
  WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(f);
}

// The document a window belongs to, kept in its user data from creation on.
Document* DocumentOf(HWND hwnd, UINT msg, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  return reinterpret_cast<Document*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

std::wstring FullPath(const std::wstring& path) {
  wchar_t buf[MAX_PATH * 2];
  const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH * 2, buf, nullptr);
  return n > 0 && n < MAX_PATH * 2 ? std::wstring(buf, n) : path;
}

void SetTitles(Document* doc) {
  const std::wstring title = FileNamePart(doc->path);
  SetWindowTextW(doc->window, title.c_str());
  SetWindowTextW(doc->owner, title.c_str());
}

void Rename(Document* doc, const std::wstring& path) {
  doc->path = path;
  SetTitles(doc);
  InvalidateRect(doc->window, nullptr, TRUE);
  LogLine("RENAME " + Hex(doc->window) + " " + ToUtf8(path));
}

void Minimise(Document* doc) {
  LogLine("MINIMIZE " + Hex(doc->owner));
  ShowWindow(doc->owner, SW_MINIMIZE);
}

// Stops serving messages for good; the process stays until it is killed.
[[noreturn]] void Hang() {
  LogLine("HANG");
  for (;;) Sleep(INFINITE);
}

LRESULT SendCopyData(HWND to, HWND from, ULONG_PTR code, const std::wstring& payload) {
  COPYDATASTRUCT cds{};
  cds.dwData = code;
  cds.cbData = static_cast<DWORD>((payload.size() + 1) * sizeof(wchar_t));
  cds.lpData = const_cast<wchar_t*>(payload.c_str());
  return SendMessageW(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                      reinterpret_cast<LPARAM>(&cds));
}

void AnswerQuery(Document* doc, HWND bar) {
  LogLine("QUERY " + Hex(doc->window) + " " + Hex(bar));
  if (doc->silent || !IsWindow(bar)) return;
  const EditorOptions& o = g_app.options;
  if (o.replyDelayMs > 0) Sleep(static_cast<DWORD>(o.replyDelayMs));
  if (o.notice) SendCopyData(bar, doc->window, rilo::CD_EDITOR_NOTICE, L"notice");
  std::wstring report = doc->path;
  if (o.hasReportTail) {
    report.push_back(L'\0');
    report += o.reportTail;
  }
  for (int i = 0; i < (o.reportTwice ? 2 : 1); ++i) {
    SendCopyData(bar, doc->window, rilo::CD_DOCUMENT_REPORT, report);
  }
}

Document* OpenDocument(const std::wstring& path);

LRESULT HandleControl(Document* doc, const COPYDATASTRUCT* cds) {
  std::wstring arg;
  if (cds->lpData && cds->cbData >= sizeof(wchar_t)) {
    arg.assign(static_cast<const wchar_t*>(cds->lpData), cds->cbData / sizeof(wchar_t));
    const std::size_t nul = arg.find(L'\0');
    if (nul != std::wstring::npos) arg.resize(nul);
  }
  switch (cds->dwData) {
    case rilotools::kCtlOpen: {
      Document* opened = OpenDocument(arg);
      return opened ? reinterpret_cast<LRESULT>(opened->window) : 0;
    }
    case rilotools::kCtlRename:
      Rename(doc, arg);
      return 1;
    case rilotools::kCtlMinimize:
      Minimise(doc);
      return 1;
    case rilotools::kCtlDecline:
      doc->declineClose = arg == L"1";
      LogLine("DECLINE " + Hex(doc->window) + (doc->declineClose ? " 1" : " 0"));
      return 1;
    case rilotools::kCtlSilent:
      doc->silent = arg == L"1";
      LogLine("SILENT " + Hex(doc->window) + (doc->silent ? " 1" : " 0"));
      return 1;
    case rilotools::kCtlHang:
      PostMessageW(g_app.control, kMsgHangNow, 0, 0);
      return 1;
    default:
      return 0;
  }
}

// The client area, on the screen and for PrintWindow (WM_PRINTCLIENT) alike.
void PaintTo(Document* doc, HDC dc) {
  RECT rc;
  GetClientRect(doc->window, &rc);
  const EditorOptions& o = g_app.options;
  if (o.hasFill) {
    HBRUSH fill = CreateSolidBrush(RGB(o.fill >> 16, (o.fill >> 8) & 0xFF, o.fill & 0xFF));
    FillRect(dc, &rc, fill);
    DeleteObject(fill);
  } else {
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0x20, 0x20, 0x40));
  HGDIOBJ old = SelectObject(dc, g_app.font);
  RECT text = rc;
  InflateRect(&text, -12, -10);
  DrawTextW(dc, doc->path.c_str(), -1, &text, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
  std::wstring notes;
  if (g_app.options.readOnly) notes += L"読み取り専用\n";
  if (g_app.options.hasLink) notes += L"リンク: " + g_app.options.link + L"\n";
  if (!notes.empty()) {
    text.top += 64;
    DrawTextW(dc, notes.c_str(), -1, &text, DT_LEFT | DT_TOP | DT_NOPREFIX);
  }
  SelectObject(dc, g_app.smallFont);
  SetTextColor(dc, RGB(0x80, 0x80, 0x80));
  wchar_t footer[96];
  std::swprintf(footer, 96, L"window 0x%08x  owner 0x%08x  pid %lu",
                static_cast<unsigned>(reinterpret_cast<UINT_PTR>(doc->window)),
                static_cast<unsigned>(reinterpret_cast<UINT_PTR>(doc->owner)),
                GetCurrentProcessId());
  RECT bottom = rc;
  InflateRect(&bottom, -12, -8);
  DrawTextW(dc, footer, -1, &bottom, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
}

void Paint(Document* doc) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(doc->window, &ps);
  PaintTo(doc, dc);
  EndPaint(doc->window, &ps);
}

LRESULT CALLBACK DocumentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Document* doc = DocumentOf(hwnd, msg, lp);
  if (!doc) return DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case rilo::WM_EDITOR_QUERY:
      AnswerQuery(doc, reinterpret_cast<HWND>(wp));
      return 0;
    case WM_COPYDATA:
      return HandleControl(doc, reinterpret_cast<const COPYDATASTRUCT*>(lp));
    case WM_CLOSE:
      if (g_app.options.closeDelayMs > 0) Sleep(static_cast<DWORD>(g_app.options.closeDelayMs));
      if (doc->declineClose) {
        LogLine("CLOSE-DECLINED " + Hex(hwnd));
        return 0;
      }
      LogLine("CLOSE " + Hex(hwnd));
      // The owner takes its document window with it; the tab bar counts the document as open
      // for as long as the document window still has an owner.
      DestroyWindow(doc->owner);
      return 0;
    case WM_SYSCOMMAND:
      if ((wp & 0xFFF0) == SC_MINIMIZE) {
        Minimise(doc);
        return 0;
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE) LogLine("ACTIVATE " + Hex(hwnd));
      break;
    case WM_PAINT:
      Paint(doc);
      return 0;
    case WM_PRINTCLIENT:
      PaintTo(doc, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_NCDESTROY:
      doc->window = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Document* doc = DocumentOf(hwnd, msg, lp);
  if (!doc) return DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_SYSCOMMAND:
      if ((wp & 0xFFF0) == SC_RESTORE) LogLine("RESTORE " + Hex(hwnd));
      break;
    case WM_SIZE:
      // Windows hides owned windows with their minimised owner by itself; Wine does not, so
      // the document window is hidden and shown here.
      if (wp == SIZE_MINIMIZED && doc->window) {
        doc->minimised = true;
        ShowWindow(doc->window, SW_HIDE);
      } else if (wp == SIZE_RESTORED && doc->minimised && doc->window) {
        doc->minimised = false;
        ShowWindow(doc->window, SW_SHOW);
        SetForegroundWindow(doc->window);
      }
      break;
    case WM_ACTIVATE:
      // Raising the owner means raising the document: hand the activation on, after the
      // activation change in progress has finished.
      if (LOWORD(wp) != WA_INACTIVE && !doc->minimised) {
        PostMessageW(g_app.control, kMsgForwardActivate, 0, reinterpret_cast<LPARAM>(hwnd));
      }
      break;
    case WM_CLOSE:
      if (doc->window) return SendMessageW(doc->window, WM_CLOSE, 0, 0);
      break;
    case WM_NCDESTROY:
      doc->owner = nullptr;
      doc->window = nullptr;
      PostMessageW(g_app.control, kMsgPurge, 0, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void Purge() {
  auto& docs = g_app.documents;
  for (auto it = docs.begin(); it != docs.end();) {
    if (!(*it)->owner) {
      if (it->get() == g_app.first) g_app.first = nullptr;
      it = docs.erase(it);
    } else {
      ++it;
    }
  }
  if (docs.empty()) {
    LogLine("EXIT");
    PostQuitMessage(0);
  }
}

// One more document, named after the moment its window is made (the performance counter, which
// every process on the machine shares), so that an observer can tell how long it took to see it.
void OpenTimed() {
  if (++g_app.opened < g_app.options.openCount) {
    SetTimer(g_app.control, kTimerOpen, static_cast<UINT>(g_app.options.openEveryMs), nullptr);
  }
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  OpenDocument(L"C:\\opened\\" + std::to_wstring(now.QuadPart) + L".txt");
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case kMsgPurge:
      Purge();
      return 0;
    case kMsgHangNow:
      Hang();
      return 0;
    case kMsgForwardActivate:
      // The owner was activated, so its document takes the activation. The foreground need not
      // show the owner yet when this runs (the activation may still be on its way), so it is
      // not consulted.
      for (auto& doc : g_app.documents) {
        if (doc->owner == reinterpret_cast<HWND>(lp) && doc->window && !doc->minimised) {
          SetForegroundWindow(doc->window);
        }
      }
      return 0;
    case WM_TIMER:
      KillTimer(hwnd, wp);
      if (wp == kTimerHang) Hang();
      if (wp == kTimerRename && g_app.first) Rename(g_app.first, g_app.options.renamePath);
      if (wp == kTimerOpen) OpenTimed();
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

Document* OpenDocument(const std::wstring& path) {
  auto doc = std::make_unique<Document>();
  doc->path = path;
  doc->declineClose = g_app.options.declineClose;
  doc->silent = g_app.options.silent;
  const int x = g_app.nextX, y = g_app.nextY;
  doc->owner =
      CreateWindowExW(0, kOwnerClass, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x,
                      y, 0, 0, nullptr, nullptr, g_app.instance, doc.get());
  if (!doc->owner) return nullptr;
  doc->window =
      CreateWindowExW(0, rilo::kEditorWindowClassW, L"", WS_OVERLAPPEDWINDOW, x, y, g_app.width,
                      g_app.height, doc->owner, nullptr, g_app.instance, doc.get());
  if (!doc->window) {
    DestroyWindow(doc->owner);
    return nullptr;
  }
  SetTitles(doc.get());
  g_app.nextX += kCascadeStep;
  g_app.nextY += kCascadeStep;
  LogLine("OPEN " + Hex(doc->window) + " " + Hex(doc->owner) + " " + ToUtf8(path));
  Document* raw = doc.get();
  g_app.documents.push_back(std::move(doc));
  if (!g_app.first) g_app.first = raw;
  ShowWindow(raw->owner, SW_SHOWNOACTIVATE);
  ShowWindow(raw->window, SW_SHOW);
  UpdateWindow(raw->window);
  return raw;
}

bool RegisterClasses(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  wc.lpfnWndProc = DocumentProc;
  wc.lpszClassName = rilo::kEditorWindowClassW;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  if (!RegisterClassExW(&wc)) return false;
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = kOwnerClass;
  wc.style = 0;
  if (!RegisterClassExW(&wc)) return false;
  wc.lpfnWndProc = ControlProc;
  wc.lpszClassName = kControlClass;
  wc.hIcon = nullptr;
  return RegisterClassExW(&wc) != 0;
}

HFONT MakeFont(int height) {
  return CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH,
                     L"メイリオ");
}

std::wstring ExtraSwitches() {
  wchar_t buf[4096];
  const DWORD n = GetEnvironmentVariableW(L"RILOQUEND_TEST_SWITCHES", buf, 4096);
  return n > 0 && n < 4096 ? std::wstring(buf, n) : std::wstring();
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  g_app.instance = instance;
  g_app.options = rilotools::ParseEditorOptions(GetCommandLineW(), ExtraSwitches());
  const EditorOptions& o = g_app.options;
  OpenLog(o.logFile);
  WritePidFile(o.pidFile);
  LogLine("ARGS " + ToUtf8(o.rawArgs));
  if (o.readOnly) LogLine("SWITCH /RO");
  if (o.hasLink) LogLine("SWITCH /L " + ToUtf8(o.link));
  for (const auto& u : o.unknown) LogLine("UNKNOWN " + ToUtf8(u));

  if (!RegisterClasses(instance)) return 1;
  g_app.control = CreateWindowExW(0, kControlClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  instance, nullptr);
  g_app.font = MakeFont(20);
  g_app.smallFont = MakeFont(13);
  if (o.hasPos) {
    g_app.nextX = o.x;
    g_app.nextY = o.y;
    g_app.width = o.width;
    g_app.height = o.height;
  }

  std::vector<std::wstring> paths;
  for (const auto& d : o.documents) paths.push_back(FullPath(d));
  if (paths.empty()) paths.push_back(kUntitledPath);
  for (const auto& p : paths) OpenDocument(p);
  if (g_app.documents.empty()) return 1;
  LogLine("READY");

  if (o.hangAfterMs >= 0) SetTimer(g_app.control, kTimerHang, o.hangAfterMs, nullptr);
  if (o.renameAfterMs >= 0) SetTimer(g_app.control, kTimerRename, o.renameAfterMs, nullptr);
  if (o.openEveryMs > 0 && o.openCount > 0) {
    SetTimer(g_app.control, kTimerOpen, static_cast<UINT>(o.openEveryMs), nullptr);
  }

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DeleteObject(g_app.font);
  DeleteObject(g_app.smallFont);
  if (g_app.log != INVALID_HANDLE_VALUE) CloseHandle(g_app.log);
  return 0;
}
