// The discovery pass's own logic on the simulated desktop: an idle pass (nothing changed) and a
// pass that must rebuild, against the floor of enumerating and querying the same editors. The
// ratio column is what to read; absolute times depend on the machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/WindowEventPasses.h"
#include "common/EditorContract.h"
#include "launch/BookmarkMenu.h"
#include "launch/BookmarkReader.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryText.h"
#include "support/BarFixture.h"
#include "support/Cp932Codec.h"

namespace {

using rilo::WindowHandle;
using rilo::test::BarFixture;

void AddEditors(BarFixture& bar, int n) {
  for (int i = 0; i < n; ++i) bar.desktop.AddEditor("C:\\docs\\doc" + std::to_string(i) + ".txt");
}

// The floor: the same enumeration and the same query per editor, answered into a list.
void BM_Floor(benchmark::State& state) {
  BarFixture bar;
  AddEditors(bar, static_cast<int>(state.range(0)));
  const WindowHandle self = bar.view.Handle();
  for (auto _ : state) {
    bar.desktop.EnumWindows([&](WindowHandle w) {
      if (w != self && bar.desktop.GetClassName(w) == rilo::kEditorWindowClass) {
        bar.desktop.SendMessageTimeout(w, rilo::WM_EDITOR_QUERY, self.Value(), 0, 200);
      }
      return true;
    });
  }
}

void BM_IdlePass(benchmark::State& state) {
  BarFixture bar;
  AddEditors(bar, static_cast<int>(state.range(0)));
  bar.Tick();
  const int rebuilds = bar.form.RebuildCount();
  for (auto _ : state) bar.Tick();
  state.counters["rebuilds"] = bar.form.RebuildCount() - rebuilds;
}

void BM_RenamePass(benchmark::State& state) {
  BarFixture bar;
  AddEditors(bar, static_cast<int>(state.range(0)));
  const WindowHandle first = bar.desktop.GetForegroundWindow();
  (void)first;
  bar.Tick();
  WindowHandle some;
  bar.desktop.EnumWindows([&](WindowHandle w) {
    if (bar.desktop.GetClassName(w) == rilo::kEditorWindowClass) some = w;
    return !some;
  });
  int i = 0;
  for (auto _ : state) {
    bar.desktop.SetPath(some, (++i % 2) ? "C:\\a.txt" : "C:\\b.txt");
    bar.Tick();
  }
}

// From a change on the desktop to the strip showing it, in simulated milliseconds (counter
// "ms"), beside 10 editors: kind 0 a foreground change, 1 a rename, 2 a close; events on (1) or
// the one-second pass alone (0). The real time is what the event handling and the pass cost.
void BM_EventToStrip(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const bool events = state.range(1) != 0;
  BarFixture bar;
  AddEditors(bar, 10);
  if (events) {
    bar.form.FormShow();
  } else {
    bar.Tick();
  }
  bar.view.RunFor(1);
  std::vector<WindowHandle> tabs = bar.TabObjects();
  double total = 0;
  int n = 0, i = 0;
  for (auto _ : state) {
    ++i;
    WindowHandle target = tabs[i % 2];
    std::function<bool()> shown;
    state.PauseTiming();
    if (kind == 2) {
      target = bar.desktop.AddEditor("C:\\docs\\extra.txt");
      while (bar.view.tabs.Count() < 11) bar.view.RunFor(1);
    }
    // The changes come at every phase of the one-second pass.
    bar.view.RunFor(static_cast<std::uint32_t>(i * 137 % 1000));
    state.ResumeTiming();
    const std::uint32_t start = bar.desktop.TickCount();
    const std::string caption = "doc-" + std::to_string(i) + ".txt";
    switch (kind) {
      case 0:
        bar.desktop.SetForeground(target);
        shown = [&] { return bar.form.SelectedWindow() == target; };
        break;
      case 1:
        bar.desktop.SetPath(target, "C:\\docs\\" + caption);
        shown = [&] { return bar.view.tabs.Caption(i % 2) == caption; };
        break;
      default:
        bar.desktop.DestroyWindow(target);
        shown = [&] { return bar.view.tabs.Count() == 10; };
        break;
    }
    while (!shown()) bar.view.RunFor(1);
    total += bar.desktop.TickCount() - start;
    ++n;
  }
  state.counters["ms"] = total / n;
}

// A bookmark file of n nodes (UTF-8 with its mark): groups of a top-level folder, nine folders
// below it and ten documents in each, every fifth document with a link.
std::string BookmarkFile(int n) {
  std::string tree, paths;
  for (int i = 0; i < n; ++i) {
    const int k = i % 100;
    const bool top = k == 0, folder = top || (k - 1) % 11 == 0;
    const std::string title = "資料 " + std::to_string(i);
    tree += std::string(top ? 0 : folder ? 1 : 2, '\t') + title + (folder ? "\t\r\n" : "\r\n");
    paths += "\t<Number>" + std::to_string(i + 1) + "\r\n\t<Path>";
    paths += folder ? "/" : "C:\\文書\\" + title + ".rla";
    paths += "\r\n";
    if (!folder && i % 5 == 0) paths += "\t<Link>第 " + std::to_string(i) + " 章\r\n";
  }
  return "\xEF\xBB\xBF\t<Version>2\r\n\t<Tree>\r\n" + tree + "\t</Tree>\r\n" + paths;
}

// Heap and inline bytes of a menu: the entries (by their vectors' capacity) and their captions.
std::size_t MenuBytes(const std::vector<rilo::TMenuItem>& items, std::size_t& count) {
  std::size_t bytes = items.capacity() * sizeof(rilo::TMenuItem);
  for (const rilo::TMenuItem& m : items) {
    ++count;
    if (m.Caption.capacity() > std::string().capacity()) bytes += m.Caption.capacity() + 1;
    bytes += MenuBytes(m.Items, count);
  }
  return bytes;
}

// What opening the bookmark menu costs: the file read and parsed, the menu built.
void BM_BookmarkMenuOpen(benchmark::State& state) {
  rilo::MemoryFileSystem files;
  files.Put("RiloQuend.rbm", BookmarkFile(static_cast<int>(state.range(0))));
  rilo::test::Cp932Codec ansi;
  rilo::PortableTextCompare compare;
  std::vector<std::string> tree, paths;
  std::vector<rilo::TMenuItem> menu;
  for (auto _ : state) {
    rilo::LoadBookmarkFile(files, ansi, compare, "RiloQuend.rbm", tree, paths);
    menu = rilo::BuildBookmarkMenu(tree, paths);
    benchmark::DoNotOptimize(menu.data());
  }
  std::size_t items = 0;
  const std::size_t bytes = MenuBytes(menu, items);
  state.counters["items"] = static_cast<double>(items);
  state.counters["menuKiB"] = static_cast<double>(bytes) / 1024;
}

// The menu alone from lists already read.
void BM_BookmarkMenuBuild(benchmark::State& state) {
  rilo::MemoryFileSystem files;
  files.Put("RiloQuend.rbm", BookmarkFile(static_cast<int>(state.range(0))));
  rilo::test::Cp932Codec ansi;
  rilo::PortableTextCompare compare;
  std::vector<std::string> tree, paths;
  rilo::LoadBookmarkFile(files, ansi, compare, "RiloQuend.rbm", tree, paths);
  for (auto _ : state) benchmark::DoNotOptimize(rilo::BuildBookmarkMenu(tree, paths).data());
}

BENCHMARK(BM_BookmarkMenuOpen)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookmarkMenuBuild)->Arg(10000)->Unit(benchmark::kMillisecond);

// The bookmark file with one path followed by n link lines: reading it must stay linear in n
// (the per-link time in the summary stays flat).
void BM_BookmarkLinks(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  std::string file = "\t<Version>2\r\n\t<Tree>\r\nA\r\n\t</Tree>\r\n\t<Path>C:\\docs\\a.txt\r\n";
  for (int i = 0; i < n; ++i) file += "\t<Link>chapter\r\n";
  rilo::MemoryFileSystem files;
  files.Put("RiloQuend.rbm", file);
  const rilo::test::Cp932Codec ansi;
  const rilo::PortableTextCompare compare;
  std::vector<std::string> tree, paths;
  for (auto _ : state) {
    rilo::LoadBookmarkFile(files, ansi, compare, "RiloQuend.rbm", tree, paths);
    benchmark::DoNotOptimize(paths.data());
  }
  state.SetComplexityN(n);
}

BENCHMARK(BM_EventToStrip)->ArgsProduct({{0, 1, 2}, {1, 0}});
BENCHMARK(BM_Floor)->Arg(1)->Arg(10)->Arg(50);
BENCHMARK(BM_IdlePass)->Arg(1)->Arg(10)->Arg(50);
BENCHMARK(BM_RenamePass)->Arg(1)->Arg(10)->Arg(50);
BENCHMARK(BM_BookmarkLinks)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Collect the runs, then print each pass against the floor measured in the same run.
  struct Collect : benchmark::ConsoleReporter {
    std::map<std::string, double> times, ms;
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (const auto& r : runs) {
        times[r.benchmark_name()] = r.GetAdjustedCPUTime();
        if (auto c = r.counters.find("ms"); c != r.counters.end())
          ms[r.benchmark_name()] = c->second;
      }
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-8s %14s %14s\n", "editors", "idle/floor", "rename/floor");
  for (int n : {1, 10, 50}) {
    const std::string arg = "/" + std::to_string(n);
    const double floor = reporter.times["BM_Floor" + arg];
    std::printf("%-8d %14.2f %14.2f\n", n, reporter.times["BM_IdlePass" + arg] / floor,
                reporter.times["BM_RenamePass" + arg] / floor);
  }
  std::printf("\nchange to strip, simulated ms (coalescing interval %u ms)\n",
              rilo::TWindowEventPasses::kCoalesceMs);
  std::printf("%-12s %14s %14s\n", "change", "events", "pass only");
  const char* kinds[] = {"foreground", "rename", "close"};
  for (int k = 0; k < 3; ++k) {
    const std::string name = "BM_EventToStrip/" + std::to_string(k);
    std::printf("%-12s %14.1f %14.1f\n", kinds[k], reporter.ms[name + "/1"],
                reporter.ms[name + "/0"]);
  }
  std::printf("\n%-8s %14s\n", "links", "ns per link");
  for (int n : {1000, 10000, 100000}) {
    // Times are in the benchmark's unit, milliseconds.
    std::printf("%-8d %14.1f\n", n,
                reporter.times["BM_BookmarkLinks/" + std::to_string(n)] * 1e6 / n);
  }
  benchmark::Shutdown();
  return 0;
}
