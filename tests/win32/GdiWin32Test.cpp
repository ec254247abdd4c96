// The GDI holders on real objects: each gives back exactly what it took, once, whichever way
// it ends (scope, replacement, move), and a device context leaves as it came.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/win32/Win32Gdi.h"
#include "platform/win32/Win32Widgets.h"

namespace rilo::test {
namespace {

// A raw brush that no tally counts; the tests below hand it to a holder.
HBRUSH NewBrush() { return ::CreateSolidBrush(RGB(10, 20, 30)); }

TEST(GdiWin32, EveryHolderGivesBackWhatItTookOnce) {
  struct Case {
    const char* name;
    // The number of objects the holders in this case must count as taken; every one of them must
    // also be released.
    long taken;
    // Uses the holders with the tally; returns the objects they held, all gone afterwards.
    std::function<std::vector<HGDIOBJ>(TGdiCounts&)> use;
  };
  const Case cases[] = {
      {"brush", 1,
       [](TGdiCounts& n) {
         // The holder dies when the lambda returns, so its release is counted before the loop
         // checks the tally.
         const GdiBrush b = SolidBrush(RGB(1, 2, 3), &n);
         return std::vector<HGDIOBJ>{b.Get()};
       }},
      {"pen", 1,
       [](TGdiCounts& n) {
         const GdiPen p = SolidPen(2, RGB(1, 2, 3), &n);
         return std::vector<HGDIOBJ>{p.Get()};
       }},
      {"font", 1,
       [](TGdiCounts& n) {
         const GdiFont f(CreateFontFor(TFontDesc{}), &n);
         return std::vector<HGDIOBJ>{f.Get()};
       }},
      {"replaced", 2,
       [](TGdiCounts& n) {
         GdiBrush b(NewBrush(), &n);
         HGDIOBJ first = b.Get();
         // Reset deletes the first brush at once, so this case takes two objects and releases two.
         b.Reset(NewBrush());
         EXPECT_EQ(::GetObjectType(first), 0u) << "the first goes when replaced";
         return std::vector<HGDIOBJ>{first, b.Get()};
       }},
      {"moved", 1,
       [](TGdiCounts& n) {
         GdiBrush a(NewBrush(), &n);
         const GdiBrush b = std::move(a);
         // The moved-from holder is empty, so only b releases the brush, and the case takes one
         // object.
         EXPECT_FALSE(a);
         return std::vector<HGDIOBJ>{b.Get()};
       }},
      {"moved onto one held", 2,
       [](TGdiCounts& n) {
         GdiBrush a(NewBrush(), &n), b(NewBrush(), &n);
         HGDIOBJ old = b.Get();
         // Move-assignment deletes the brush b held before it takes a's brush.
         b = std::move(a);
         EXPECT_EQ(::GetObjectType(old), 0u);
         return std::vector<HGDIOBJ>{old, b.Get()};
       }},
      {"memory dc with a bitmap", 3,
       [](TGdiCounts& n) {
         const WindowDc screen(nullptr, WindowDc::Area::Client, &n);
         const GdiBitmap bmp(::CreateCompatibleBitmap(screen.Get(), 8, 8), &n);
         // Screen DC, bitmap and memory DC make three objects taken. The locals go in reverse
         // order, so dc ends before bmp and the bitmap is no longer selected when it is deleted.
         MemoryDc dc(screen.Get(), &n);
         dc.Select(bmp.Get());
         EXPECT_EQ(::GetCurrentObject(dc.Get(), OBJ_BITMAP), bmp.Get());
         return std::vector<HGDIOBJ>{bmp.Get(), dc.Get()};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGdiCounts n;
    const std::vector<HGDIOBJ> held = c.use(n);
    EXPECT_EQ(n.taken, c.taken);
    EXPECT_EQ(n.released, n.taken);
    for (HGDIOBJ h : held) {
      ASSERT_NE(h, nullptr);
      // GetObjectType returns 0 once the handle no longer names a GDI object.
      EXPECT_EQ(::GetObjectType(h), 0u) << "still alive";
    }
  }
}

TEST(GdiWin32, ASelectionPutsBackWhatWasThereBeforeItsFirstObject) {
  const WindowDc screen(nullptr);
  MemoryDc dc(screen.Get());
  const GdiBrush a(NewBrush()), b(NewBrush());
  // The memory DC's default brush, which both blocks below must leave or put back.
  HGDIOBJ before = ::GetCurrentObject(dc.Get(), OBJ_BRUSH);
  {
    GdiSelection s(dc.Get(), a.Get());
    // A second Select does not replace what is put back: the end of the scope restores before, not
    // a.
    s.Select(b.Get());
    EXPECT_EQ(::GetCurrentObject(dc.Get(), OBJ_BRUSH), b.Get());
  }
  EXPECT_EQ(::GetCurrentObject(dc.Get(), OBJ_BRUSH), before);
  {
    // Put back early: what is selected after that stays.
    GdiSelection s(dc.Get(), a.Get());
    // After Restore, the selection has nothing more to undo, so b stays selected when the scope
    // ends.
    s.Restore();
    ::SelectObject(dc.Get(), b.Get());
  }
  EXPECT_EQ(::GetCurrentObject(dc.Get(), OBJ_BRUSH), b.Get());
  ::SelectObject(dc.Get(), before);
}

}  // namespace
}  // namespace rilo::test
