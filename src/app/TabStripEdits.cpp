#include "app/TabStripEdits.h"

#include <algorithm>
#include <cstddef>

#include "platform/Widgets.h"

namespace rilo {

namespace {

// Pairs (i, j), i in from and j in to, of one longest common subsequence of the windows, both
// increasing. Common ends are matched directly: a pass usually changes one tab, so the table
// below covers only the few tabs in between (all of them after a drag reversed the strip).
std::vector<std::pair<int, int>> MatchedWindows(const std::vector<TStripItem>& from,
                                                const std::vector<TStripItem>& to) {
  const int n = static_cast<int>(from.size()), m = static_cast<int>(to.size());
  int head = 0;
  while (head < n && head < m && from[head].Object == to[head].Object) ++head;
  int tail = 0;
  while (tail < n - head && tail < m - head &&
         from[n - 1 - tail].Object == to[m - 1 - tail].Object) {
    ++tail;
  }
  std::vector<std::pair<int, int>> pairs;
  for (int k = 0; k < head; ++k) pairs.emplace_back(k, k);

  // lcs[a][b]: longest common length of from[head + a ..] and to[head + b ..] in the middle.
  const int rows = n - head - tail, cols = m - head - tail;
  const auto width = static_cast<std::size_t>(cols + 1);
  std::vector<int> lcs(static_cast<std::size_t>(rows + 1) * width, 0);
  auto at = [&](int a, int b) -> int& { return lcs[static_cast<std::size_t>(a) * width + b]; };
  for (int a = rows - 1; a >= 0; --a) {
    for (int b = cols - 1; b >= 0; --b) {
      at(a, b) = from[head + a].Object == to[head + b].Object
                     ? at(a + 1, b + 1) + 1
                     : std::max(at(a + 1, b), at(a, b + 1));
    }
  }
  for (int a = 0, b = 0; a < rows && b < cols;) {
    if (from[head + a].Object == to[head + b].Object) {
      pairs.emplace_back(head + a, head + b);
      ++a;
      ++b;
    } else if (at(a + 1, b) >= at(a, b + 1)) {
      ++a;
    } else {
      ++b;
    }
  }
  for (int k = tail; k > 0; --k) pairs.emplace_back(n - k, m - k);
  return pairs;
}

}  // namespace

std::vector<TStripEdit> StripEdits(const std::vector<TStripItem>& from,
                                   const std::vector<TStripItem>& to) {
  std::vector<TStripEdit> edits;
  std::vector<std::pair<int, int>> pairs = MatchedWindows(from, to);
  // A sentinel pair past both ends closes the last gap.
  pairs.emplace_back(static_cast<int>(from.size()), static_cast<int>(to.size()));

  // Left of at the strip already is to; each gap between matched tabs is rewritten in place as
  // far as both sides reach, then shortened or lengthened.
  int at = 0, i = 0, j = 0;
  for (const auto& [pi, pj] : pairs) {
    for (; i < pi && j < pj; ++i, ++j, ++at) {
      edits.push_back({TStripEdit::SetObject, at, {}, to[j].Object});
      if (from[i].Caption != to[j].Caption) {
        edits.push_back({TStripEdit::SetCaption, at, to[j].Caption, {}});
      }
    }
    for (; i < pi; ++i) edits.push_back({TStripEdit::Delete, at, {}, {}});
    for (; j < pj; ++j, ++at)
      edits.push_back({TStripEdit::Insert, at, to[j].Caption, to[j].Object});
    if (pj == static_cast<int>(to.size())) break;
    if (from[pi].Caption != to[pj].Caption) {
      edits.push_back({TStripEdit::SetCaption, at, to[pj].Caption, {}});
    }
    ++i;
    ++j;
    ++at;
  }
  return edits;
}

std::vector<TStripItem> StripItemsOf(ITabStrip& strip) {
  std::vector<TStripItem> items;
  const int n = strip.Count();
  items.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) items.push_back({strip.Caption(k), strip.Object(k)});
  return items;
}

void ApplyStripEdits(ITabStrip& strip, const std::vector<TStripEdit>& edits) {
  for (const TStripEdit& e : edits) {
    switch (e.Kind) {
      case TStripEdit::Delete:
        strip.Delete(e.Index);
        break;
      case TStripEdit::Insert:
        strip.Insert(e.Index, e.Caption, e.Object);
        break;
      case TStripEdit::SetCaption:
        strip.SetCaption(e.Index, e.Caption);
        break;
      case TStripEdit::SetObject:
        strip.SetObject(e.Index, e.Object);
        break;
    }
  }
}

void UpdateStrip(ITabStrip& strip, const std::vector<TStripItem>& items, WindowHandle selected) {
  const std::vector<TStripEdit> edits = StripEdits(StripItemsOf(strip), items);
  int keep = -1;
  for (std::size_t k = 0; k < items.size() && keep < 0; ++k) {
    if (items[k].Object == selected) keep = static_cast<int>(k);
  }
  const int want = keep >= 0 ? keep : (items.empty() ? -1 : 0);
  if (edits.empty() && strip.TabIndex() == want) return;
  strip.BeginUpdate();
  try {
    ApplyStripEdits(strip, edits);
    if (strip.TabIndex() != want) strip.SetTabIndex(want);
  } catch (...) {
    strip.EndUpdate();
    throw;
  }
  strip.EndUpdate();
}

}  // namespace rilo
