// The tab strip brought in line with a list of tabs by its differences: a new window is one
// insert, a gone one one delete, a renamed one one caption, so a change costs about one tab
// whatever the number of tabs (re-adding every tab re-lays the strip out once per tab).
#pragma once

#include <string>
#include <vector>

#include "common/Types.h"

namespace rilo {

class ITabStrip;

struct TStripItem {
  std::string Caption;
  WindowHandle Object;
  bool operator==(const TStripItem& o) const { return Caption == o.Caption && Object == o.Object; }
  bool operator!=(const TStripItem& o) const { return !(*this == o); }
};

struct TStripEdit {
  enum TKind { Delete, Insert, SetCaption, SetObject };
  TKind Kind;
  int Index;
  std::string Caption;  // Insert, SetCaption
  WindowHandle Object;  // Insert, SetObject
  bool operator==(const TStripEdit& o) const {
    return Kind == o.Kind && Index == o.Index && Caption == o.Caption && Object == o.Object;
  }
};

// Edits that turn from into to when applied in order, each index valid at its turn. Tabs are
// matched by their window in the longest common order, so the tabs that stay are never touched
// beyond a changed caption; an unmatched tab facing an unmatched one is rewritten in place.
std::vector<TStripEdit> StripEdits(const std::vector<TStripItem>& from,
                                   const std::vector<TStripItem>& to);

std::vector<TStripItem> StripItemsOf(ITabStrip& strip);
void ApplyStripEdits(ITabStrip& strip, const std::vector<TStripEdit>& edits);

// Brings the strip to items inside one batch; the tab of selected stays selected, else the first
// (none when empty). A strip that already shows items with that selection is not touched at all.
void UpdateStrip(ITabStrip& strip, const std::vector<TStripItem>& items, WindowHandle selected);

}  // namespace rilo
