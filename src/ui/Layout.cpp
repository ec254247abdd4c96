/*
 * LayoutForm walks the form from its root (the empty parent name) through Arranger::Children,
 * which gives every child except image lists a rectangle in its parent's client area and then
 * recurses into containers. Docked controls take slices of the remaining free area, once at the
 * actual size and once at the design size, so that a nested container knows both. Unaligned
 * controls keep their designed place and size, or move or stretch by the growth from design size
 * to actual size. SplitterTarget and MoveSplitter work on the same definitions and change only the
 * designed size of the control a splitter resizes.
 */
#include "ui/Layout.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace rilo {
namespace {

struct TBox {
  int Left, Top, Right, Bottom;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// Takes an aligned control's place out of the free area.
TBox Dock(const TControlDef& c, TBox& free) {
  // The slice starts as the whole free area and is clamped to it. With free top 0, bottom 100 and
  // an alTop control of height 130, it gets 0..100 and the free area becomes empty rather than
  // inverted. Client and unaligned controls take the whole free area and leave it as it is.
  TBox r = free;
  switch (c.Align) {
    case TAlign::alTop:
      r.Bottom = std::min(free.Bottom, free.Top + c.Height);
      free.Top = r.Bottom;
      break;
    case TAlign::alBottom:
      r.Top = std::max(free.Top, free.Bottom - c.Height);
      free.Bottom = r.Top;
      break;
    case TAlign::alLeft:
      r.Right = std::min(free.Right, free.Left + c.Width);
      free.Left = r.Right;
      break;
    case TAlign::alRight:
      r.Left = std::max(free.Left, free.Right - c.Width);
      free.Right = r.Left;
      break;
    case TAlign::alClient:
    case TAlign::alNone:
      break;
  }
  return r;
}

// One axis of an unaligned control: kept at its start, moved with the far edge, or stretched.
void Anchor(bool nearSide, bool farSide, int pos, int size, int grow, int& outPos, int& outSize) {
  outPos = pos;
  outSize = size;
  if (nearSide && farSide) {
    outSize = size + grow;
  } else if (farSide) {
    outPos = pos + grow;
  }
}

class Arranger {
 public:
  Arranger(const TFormDef& form, const TLayoutMetrics& m, TLayoutResult& out)
      : form_(form), m_(m), out_(out) {}

  // Places the children of parent, whose client area is actual now and was design when drawn.
  void Children(const std::string& parent, TPoint actual, TPoint design) {
    std::vector<const TControlDef*> kids;
    for (const auto& c : form_.Controls) {
      if (c.Parent == parent && c.Kind != TControlKind::ImageList) kids.push_back(&c);
    }
    TBox freeNow{0, 0, actual.X, actual.Y}, freeDesign{0, 0, design.X, design.Y};
    // Both boxes shrink by the group box frame, clamped so that each edge stays on its own side of
    // the opposite edge.
    if (const TControlDef* p = form_.Find(parent); p && p->Kind == TControlKind::GroupBox) {
      for (TBox* b : {&freeNow, &freeDesign}) {
        b->Left = std::min(b->Right, b->Left + m_.GroupInsetLeft);
        b->Top = std::min(b->Bottom, b->Top + m_.GroupInsetTop);
        b->Right = std::max(b->Left, b->Right - m_.GroupInsetRight);
        b->Bottom = std::max(b->Top, b->Bottom - m_.GroupInsetBottom);
      }
    }
    std::map<const TControlDef*, std::pair<TBox, TBox>> placed;
    // Docking goes by alignment first and by order in Controls second, so every top control is
    // placed before any bottom control, wherever they stand in the list. Tab sheets are skipped
    // here because they fill their page control.
    for (TAlign a :
         {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
      for (const TControlDef* c : kids) {
        if (c->Align != a || c->Kind == TControlKind::TabSheet) continue;
        placed[c] = {Dock(*c, freeNow), Dock(*c, freeDesign)};
      }
    }
    for (const TControlDef* c : kids) {
      TBox now, was;
      if (c->Kind == TControlKind::TabSheet) {
        now = Page(actual);
        was = Page(design);
      } else if (c->Align != TAlign::alNone) {
        // Every aligned control that is not a tab sheet was placed by the passes above, so this
        // entry always exists.
        std::tie(now, was) = placed[c];
      } else {
        int x, y, w, h;
        Anchor(c->Anchors & akLeft, c->Anchors & akRight, c->Left, c->Width, actual.X - design.X, x,
               w);
        Anchor(c->Anchors & akTop, c->Anchors & akBottom, c->Top, c->Height, actual.Y - design.Y, y,
               h);
        now = {x, y, x + w, y + h};
        was = {c->Left, c->Top, c->Left + c->Width, c->Top + c->Height};
      }
      // Minimum sizes apply only to the actual rectangle and never let it go negative; the design
      // box is left as it was.
      now.Right = now.Left + std::max({0, now.Width(), c->MinWidth});
      now.Bottom = now.Top + std::max({0, now.Height(), c->MinHeight});
      out_[c->Name] = TRect{now.Left, now.Top, now.Right, now.Bottom};
      // A container's children grow by the difference between its actual and design client sizes.
      if (IsContainer(c->Kind)) {
        Children(c->Name, {now.Width(), now.Height()},
                 {std::max(0, was.Width()), std::max(0, was.Height())});
      }
    }
  }

 private:
  TBox Page(TPoint control) const {
    // Clamped so that a page control smaller than its insets gives an empty page rather than an
    // inverted one.
    const int right = std::max(m_.PageInsetLeft, control.X - m_.PageInsetRight);
    const int bottom = std::max(m_.PageInsetTop, control.Y - m_.PageInsetBottom);
    return {m_.PageInsetLeft, m_.PageInsetTop, right, bottom};
  }

  const TFormDef& form_;
  const TLayoutMetrics& m_;
  TLayoutResult& out_;
};

}  // namespace

TLayoutResult LayoutForm(const TFormDef& form, int clientWidth, int clientHeight,
                         const TLayoutMetrics& metrics) {
  TLayoutResult out;
  // Negative client sizes count as zero; the form's designed client size is the design reference.
  Arranger(form, metrics, out)
      .Children("", {std::max(0, clientWidth), std::max(0, clientHeight)},
                {form.ClientWidth, form.ClientHeight});
  return out;
}

const TControlDef* SplitterTarget(const TFormDef& form, const std::string& splitter) {
  const TControlDef* s = form.Find(splitter);
  if (!s || s->Kind != TControlKind::Splitter || s->Align == TAlign::alNone ||
      s->Align == TAlign::alClient) {
    return nullptr;
  }
  const TControlDef* target = nullptr;
  for (const auto& c : form.Controls) {
    // Only controls listed before the splitter count, and the last match wins, so the target is
    // the nearest such sibling.
    if (&c == s) break;
    if (c.Parent == s->Parent && c.Align == s->Align && c.Visible) target = &c;
  }
  return target;
}

bool MoveSplitter(TFormDef& form, const std::string& splitter, int delta,
                  const TLayoutResult& now) {
  const TControlDef* found = SplitterTarget(form, splitter);
  if (!found || delta == 0) return false;
  TControlDef& target = const_cast<TControlDef&>(*found);
  const TAlign a = target.Align;
  const bool vertical = a == TAlign::alTop || a == TAlign::alBottom;
  const auto sizeOf = [&](const std::string& name) {
    auto it = now.find(name);
    if (it == now.end()) return 0;
    return vertical ? it->second.Height() : it->second.Width();
  };
  const int current = sizeOf(target.Name);
  // Moving towards the target's edge shrinks it.
  const int grow = (a == TAlign::alBottom || a == TAlign::alRight) ? -delta : delta;
  // With no visible client-aligned sibling, room equals grow and does not cap it. Otherwise the
  // last such sibling sets room: at height 50 it leaves 20, so a growth of 40 is cut to 20.
  int room = grow;
  for (const auto& c : form.Controls) {
    if (c.Parent == target.Parent && c.Align == TAlign::alClient && c.Visible) {
      room = sizeOf(c.Name) - kMinSplitSize;
    }
  }
  // Shrinking is limited only by the minimum: from 100 by -90 the result is 30.
  const int next = std::max(kMinSplitSize, current + std::min(grow, std::max(0, room)));
  if (next == current) return false;
  (vertical ? target.Height : target.Width) = next;
  return true;
}

}  // namespace rilo
