// The hint ports as plain state: a pointer a test puts where it likes over tab strips it
// declares, and a thumbnail list that records each picture's source and every capture.
#pragma once

#include <map>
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
    WindowHandle window;  // none for a dropped picture
    TRect frame;          // of the capture shown (kept ones too)
    std::string label;
    TThumbnailSource source = TThumbnailSource::Placeholder;
  };
  void Assign(const std::vector<TTabPicture>& windows) override {
    std::map<std::uint32_t, Picture> keep;
    pictures.clear();
    for (const auto& [w, caption] : windows) {
      const auto last = good.find(w.Value());
      if (last != good.end()) {
        keep.insert(*last);
        pictures.push_back({w, last->second.frame, caption, TThumbnailSource::Kept});
      } else {
        pictures.push_back({w, {}, caption, TThumbnailSource::Placeholder});
      }
    }
    good = std::move(keep);
  }
  int Count() override { return static_cast<int>(pictures.size()); }
  TThumbnailSource Capture(int k, const TRect& frame) override {
    if (k < 0 || k >= Count()) return TThumbnailSource::Placeholder;
    Picture& p = pictures[k];
    const std::uint32_t w = p.window.Value();
    captured.push_back(p.window);
    // Windows of another process draw nothing for the capture under Wine; so do these.
    TThumbnailSource source = TThumbnailSource::Printed;
    if (minimised.count(w) || (unpainted.count(w) && covered.count(w))) {
      source = TThumbnailSource::Placeholder;
    } else if (unpainted.count(w)) {
      source = TThumbnailSource::Screen;
    }
    if (source == TThumbnailSource::Placeholder) {
      const auto last = good.find(w);
      if (last == good.end()) return p.source = TThumbnailSource::Placeholder;
      p.frame = last->second.frame;
      return p.source = TThumbnailSource::Kept;
    }
    p.frame = frame;
    p.source = source;
    good[w] = p;
    return source;
  }
  void Drop(int k, const std::string& label) override {
    if (k < 0 || k >= Count()) return;
    good.erase(pictures[k].window.Value());
    pictures[k] = {WindowHandle(), {}, label, TThumbnailSource::Placeholder};
  }

  std::vector<Picture> pictures;
  std::map<std::uint32_t, Picture> good;  // each window's last good picture
  std::vector<WindowHandle> captured;     // the window of every capture, in order
  std::set<std::uint32_t> unpainted, covered, minimised;
};

}  // namespace rilo
