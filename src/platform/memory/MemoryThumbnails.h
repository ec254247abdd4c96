// The hint ports as plain state: a pointer a test puts where it likes over tab strips it
// declares, and a thumbnail list that records each picture's source.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/Thumbnails.h"

namespace rilo {

class MemoryHintPointer : public IHintPointer {
 public:
  TPoint CursorPos() override { return cursor; }
  bool TabStripAt(TPoint p) override {
    for (const TRect& r : tabStrips) {
      if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) return true;
    }
    return false;
  }
  TPoint cursor;
  std::vector<TRect> tabStrips;  // screen rectangles of the tab strips
};

class MemoryThumbnails : public IThumbnailList {
 public:
  struct Picture {
    WindowHandle window;  // none for a placeholder added as such
    TRect frame;
    std::string label;
    TThumbnailSource source = TThumbnailSource::Placeholder;
  };
  void Clear() override { pictures.clear(); }
  int Count() override { return static_cast<int>(pictures.size()); }
  TThumbnailSource AddCapture(WindowHandle w, const TRect& frame,
                              const std::string& label) override {
    // Windows of another process draw nothing for the capture under Wine; so do these.
    TThumbnailSource source = TThumbnailSource::Printed;
    if (unpainted.count(w.Value())) {
      source = covered.count(w.Value()) ? TThumbnailSource::Placeholder : TThumbnailSource::Screen;
    }
    pictures.push_back({w, frame, label, source});
    return source;
  }
  void AddPlaceholder(const std::string& label) override {
    pictures.push_back({WindowHandle(), {}, label, TThumbnailSource::Placeholder});
  }
  std::vector<Picture> pictures;
  std::set<std::uint32_t> unpainted, covered;
};

}  // namespace rilo
