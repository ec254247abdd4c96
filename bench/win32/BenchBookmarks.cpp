// The bookmark menu under Wine: from the bookmark action (the button, Ctrl+B) to its menu on the
// screen, for large files of three shapes: entries at one level, folders each nested in the one
// before, and folders side by side each with one document. While the menu is up, how long the
// bar takes to answer a message from another thread. Beside them, the file read and the menu
// tree built alone, without a Win32 menu.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "support/Win32Bar.h"

namespace {

using namespace rilo;
using namespace rilo::bench;

const char kExe[] = "C:\\rilo\\RiloTab.exe";
const char kBookmarks[] = "C:\\rilo\\RiloQuend.rbm";

// A tagged bookmark file; each node is (level, is a folder).
std::string BookmarkFile(const std::vector<std::pair<int, bool>>& nodes) {
  std::string f = "\t<Version>2\r\n\t<Tree>\r\n";
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    f += std::string(static_cast<std::size_t>(nodes[i].first), '\t') + "項目 " + std::to_string(i) +
         (nodes[i].second ? "\t" : "") + "\r\n";
  }
  f += "\t</Tree>\r\n";
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    f += nodes[i].second ? "\t<Path>/\r\n" : "\t<Path>C:\\docs\\d" + std::to_string(i) + ".rla\r\n";
  }
  return f;
}

HWND VisibleMenu() {
  for (HWND w = ::FindWindowExW(nullptr, nullptr, L"#32768", nullptr); w;
       w = ::FindWindowExW(nullptr, w, L"#32768", nullptr)) {
    if (::IsWindowVisible(w)) return w;
  }
  return nullptr;
}

struct Opening {
  double open = -1;    // s from the action to the menu on the screen; -1: never
  double answer = -1;  // s for the bar to answer a message while the menu is up
};

Opening OpenOnce(test::Win32Bar& bar, HWND barWindow) {
  Opening o;
  std::atomic<double> start{0};
  std::thread user([&] {
    while (start.load() == 0) ::Sleep(0);
    HWND menu = nullptr;
    const double give_up = start.load() + 120;
    while (!(menu = VisibleMenu()) && Now() < give_up) ::Sleep(1);
    if (!menu) return;
    o.open = Now() - start.load();
    const double asked = Now();
    DWORD_PTR r;
    if (::SendMessageTimeoutW(barWindow, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &r)) {
      o.answer = Now() - asked;
    }
    ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    for (int i = 0; i < 500 && VisibleMenu(); ++i) {
      ::Sleep(10);
      if (i % 50 == 49) ::PostMessageW(barWindow, WM_CANCELMODE, 0, 0);
    }
  });
  TAction& action = *bar.form.FindAction("BookMarksAction");
  bar.form.Update(action);
  start = Now();
  bar.form.Execute(action);
  user.join();
  return o;
}

}  // namespace

int main() {
  test::Win32Bar bar(kExe);
  if (!bar.created) return 1;
  bar.window.Timer().SetEnabled(false);
  bar.window.Show();
  HWND barWindow = ::FindWindowW(L"TRiloTabMainForm", nullptr);

  struct Shape {
    const char* name;
    std::vector<std::pair<int, bool>> nodes;
  };
  std::vector<Shape> shapes;
  for (int n : {1000, 5000, 30000}) {
    Shape s{n == 30000  ? "30,000 at one level"
            : n == 5000 ? "5,000 at one level"
                        : "1,000 at one level",
            {}};
    for (int i = 0; i < n; ++i) s.nodes.push_back({0, false});
    shapes.push_back(std::move(s));
  }
  Shape nested{"10,000 nested folders", {}};
  for (int i = 0; i < 10000; ++i) nested.nodes.push_back({i, true});
  shapes.push_back(std::move(nested));
  Shape side{"10,000 folders with a document each", {}};
  for (int i = 0; i < 10000; ++i) {
    side.nodes.push_back({0, true});
    side.nodes.push_back({1, false});
  }
  shapes.push_back(std::move(side));

  const int runs = std::getenv("RILO_BENCH_RUNS") ? std::atoi(std::getenv("RILO_BENCH_RUNS")) : 3;
  std::printf("Bookmark menu: from the action to the menu on the screen (median of %d)\n", runs);
  std::printf("%-38s %12s %16s %18s\n", "file", "open (ms)", "bar answers (ms)", "read+build (ms)");
  for (const Shape& s : shapes) {
    bar.files.Put(kBookmarks, BookmarkFile(s.nodes));
    std::vector<double> open, answer, logic;
    for (int i = 0; i < runs; ++i) {
      const double t0 = Now();
      bar.form.BookMarksPopupMenuPopup();
      logic.push_back((Now() - t0) * 1000);
      const Opening o = OpenOnce(bar, barWindow);
      open.push_back(o.open * 1000);
      answer.push_back(o.answer * 1000);
    }
    std::printf("%-38s %12.1f %16.1f %18.1f\n", s.name, Median(open), Median(answer),
                Median(logic));
    std::fflush(stdout);
  }
  return 0;
}
