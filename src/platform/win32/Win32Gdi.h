// Owning holders of GDI objects and device contexts: whatever one takes it gives back on every
// path, at the end of its scope. A holder may count both into a tally: GetGuiResources reports
// nothing under Wine, so code that must show it leaks nothing counts for itself.
#pragma once

#include <windows.h>

#include <utility>

namespace rilo {

// Objects and device contexts taken, and those given back.
struct TGdiCounts {
  long taken = 0, released = 0;
};

namespace gdi_detail {
inline void Took(TGdiCounts* counts) {
  if (counts) ++counts->taken;
}
inline void Gave(TGdiCounts* counts) {
  if (counts) ++counts->released;
}
}  // namespace gdi_detail

// A brush, pen, font or bitmap, deleted with its holder (or when another replaces it).
template <typename Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle h, TGdiCounts* counts = nullptr) : counts_(counts) { Reset(h); }
  ~GdiObject() { Reset(); }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  GdiObject(GdiObject&& other) noexcept
      : h_(std::exchange(other.h_, nullptr)), counts_(other.counts_) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      h_ = std::exchange(other.h_, nullptr);
      counts_ = other.counts_;
    }
    return *this;
  }
  // Deletes the object held and takes h.
  void Reset(Handle h = nullptr) {
    if (h_) {
      ::DeleteObject(h_);
      gdi_detail::Gave(counts_);
    }
    h_ = h;
    if (h_) gdi_detail::Took(counts_);
  }
  Handle Get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  Handle h_ = nullptr;
  TGdiCounts* counts_ = nullptr;
};

using GdiBrush = GdiObject<HBRUSH>;
using GdiPen = GdiObject<HPEN>;
using GdiFont = GdiObject<HFONT>;
using GdiBitmap = GdiObject<HBITMAP>;

inline GdiBrush SolidBrush(COLORREF color, TGdiCounts* counts = nullptr) {
  return GdiBrush(::CreateSolidBrush(color), counts);
}

inline GdiPen SolidPen(int width, COLORREF color, TGdiCounts* counts = nullptr) {
  return GdiPen(::CreatePen(PS_SOLID, width, color), counts);
}

// Fills rc with a colour of its own.
inline void FillSolid(HDC dc, const RECT& rc, COLORREF color) {
  GdiBrush brush = SolidBrush(color);
  ::FillRect(dc, &rc, brush.Get());
}

// Objects selected into a device context for a scope: the first selection's predecessor is put
// back at the end, so the context leaves as it came, whatever was selected in between.
class GdiSelection {
 public:
  GdiSelection(HDC dc, HGDIOBJ object) : dc_(dc) { Select(object); }
  ~GdiSelection() { Restore(); }
  GdiSelection(const GdiSelection&) = delete;
  GdiSelection& operator=(const GdiSelection&) = delete;
  void Select(HGDIOBJ object) {
    if (!dc_ || !object) return;
    HGDIOBJ previous = ::SelectObject(dc_, object);
    if (!old_) old_ = previous;
  }
  // Puts the first predecessor back now (a bitmap must leave its context before it is used
  // elsewhere).
  void Restore() {
    if (old_) ::SelectObject(dc_, old_);
    old_ = nullptr;
  }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// A window's client-area context, its whole-window context, or the screen's (window nullptr),
// released with the holder.
class WindowDc {
 public:
  enum class Area { Client, Whole };
  explicit WindowDc(HWND w, Area area = Area::Client, TGdiCounts* counts = nullptr)
      : w_(w), dc_(area == Area::Whole && w ? ::GetWindowDC(w) : ::GetDC(w)), counts_(counts) {
    if (dc_) gdi_detail::Took(counts_);
  }
  ~WindowDc() {
    if (!dc_) return;
    ::ReleaseDC(w_, dc_);
    gdi_detail::Gave(counts_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND w_;
  HDC dc_;
  TGdiCounts* counts_;
};

// A memory context like another; what it selected is put back before it is deleted.
class MemoryDc {
 public:
  explicit MemoryDc(HDC like, TGdiCounts* counts = nullptr)
      : dc_(::CreateCompatibleDC(like)), counts_(counts), selection_(dc_, nullptr) {
    if (dc_) gdi_detail::Took(counts_);
  }
  ~MemoryDc() {
    if (!dc_) return;
    selection_.Restore();
    ::DeleteDC(dc_);
    gdi_detail::Gave(counts_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  HDC Get() const { return dc_; }
  void Select(HGDIOBJ object) { selection_.Select(object); }
  // Puts the first selection back, so the bitmap can be handed on.
  void Deselect() { selection_.Restore(); }

 private:
  HDC dc_;
  TGdiCounts* counts_;
  GdiSelection selection_;
};

// BeginPaint ... EndPaint.
class PaintDc {
 public:
  explicit PaintDc(HWND w) : w_(w), dc_(::BeginPaint(w, &ps_)) {}
  ~PaintDc() { ::EndPaint(w_, &ps_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND w_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

}  // namespace rilo
