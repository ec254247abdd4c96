#include "common/WMUnit.h"

#include "platform/Desktop.h"
#include "platform/Dialogs.h"

namespace rilo {

std::string QuotePath(std::string_view s) {
  if (s.empty()) return "\"\"";
  std::string out;
  if (s.front() != '"') out.push_back('"');
  out.append(s);
  if (out.back() != '"' || out.size() == 1) {
    // A lone quote is its own opening and closing: it comes back unchanged.
    if (!(s.size() == 1 && s.front() == '"')) out.push_back('"');
  }
  return out;
}

std::string GetTabField(std::string_view line, int n) {
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) return {};
    start = tab + 1;
  }
  const std::size_t end = line.find('\t', start);
  return std::string(line.substr(start, end == std::string_view::npos ? line.npos : end - start));
}

void BeepMessage(IDialogs& dialogs, std::string_view text) {
  dialogs.MessageBeepExclamation();
  dialogs.ShowMessage(std::string(text));
}

bool BringToTop(IDesktop& desktop, WindowHandle window) {
  const std::uint32_t t = desktop.GetWindowThreadId(window);
  const std::uint32_t f = desktop.GetWindowThreadId(desktop.GetForegroundWindow());
  if (t == f) return desktop.BringWindowToTop(window);
  desktop.AttachThreadInput(t, f, true);
  const bool ok = desktop.BringWindowToTop(window);
  desktop.AttachThreadInput(t, f, false);
  // Wine loses the foreground when the input is detached right after the raise; hand it to
  // the raised window. Windows keeps it, so this does nothing there.
  if (ok && !desktop.GetForegroundWindow()) desktop.SetForegroundWindow(window);
  return ok;
}

}  // namespace rilo
