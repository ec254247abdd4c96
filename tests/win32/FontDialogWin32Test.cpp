// The font dialog's Win32 side: the colour button's swatch by its pixels, the screen's
// typefaces as the prefix's font set-up gives them, and the whole dialog driven by real input,
// with a picture of it kept in the build folder (font-dialog.bmp).
#include <windows.h>

#include <gtest/gtest.h>
#include <richedit.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32Screen.h"
#include "platform/win32/Win32Text.h"
#include "settings/ColorPalette.h"
#include "settings/RiloFontDialogUnit.h"
#include "support/ShownBarTest.h"
#include "support/Win32Input.h"

namespace rilo {
namespace {

using test::ClickOn;
using test::WaitFor;

// Presses and releases one virtual key as a pair of events in a single SendInput call. The 30 ms
// pause gives the window with the focus time to take the key before the caller sends more.
void Key(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  // The second event is the release of the same key.
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, in, sizeof(INPUT));
  ::Sleep(30);
}

// The direct children of a window in creation order.
std::vector<HWND> Children(HWND parent) {
  // Only direct children are listed, so deeper controls need nested calls, as in
  // Children(Children(group).at(0)).at(0) below.
  std::vector<HWND> out;
  for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    out.push_back(c);
  }
  return out;
}

// The window's pixels as they are on the screen, frame included, as a 24-bit BMP file.
bool SaveWindowPicture(HWND h, const char* path) {
  // GetWindowRect measures the whole window, frame included, in screen coordinates, and only its
  // width and height are used.
  RECT r;
  ::GetWindowRect(h, &r);
  const int w = r.right - r.left, ht = r.bottom - r.top;
  // A window DC covers the non-client area too, so copying from (0, 0) starts at the frame's
  // corner and matches the size from GetWindowRect.
  HDC screen = ::GetWindowDC(h);
  HDC mem = ::CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  // A positive height makes the DIB bottom-up, the row order a BMP file stores, so the bits can be
  // written out unchanged.
  bi.bmiHeader.biHeight = ht;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  ::BitBlt(mem, 0, 0, w, ht, screen, 0, 0, SRCCOPY);
  ::SelectObject(mem, old);
  // Each row is padded to a multiple of 4 bytes. A width of 101 gives 303 bytes, and (303 + 3) &
  // ~3 gives 304.
  const DWORD stride = ((static_cast<DWORD>(w) * 3 + 3) & ~3u), size = stride * ht;
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  // The pixels follow straight after the two headers because a 24-bit image has no colour table.
  fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
  fh.bfSize = fh.bfOffBits + size;
  bool ok = false;
  // If the file cannot be opened, ok stays false and the GDI objects are still freed below.
  if (FILE* f = std::fopen(path, "wb")) {
    // The && chain stops at the first failed write, so ok is true only when all three writes
    // succeed.
    ok = std::fwrite(&fh, sizeof fh, 1, f) == 1 &&
         std::fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f) == 1 &&
         std::fwrite(bits, size, 1, f) == 1;
    std::fclose(f);
  }
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::ReleaseDC(h, screen);
  return ok;
}

// Each test uses the fixture's bar: its window owns the forms, and its parts build the dialog's
// ports.
struct FontDialogWin32 : test::ShownBarTest {};

// Three colour buttons: one with no colour, one plain green, and one with a system colour that
// must resolve when it is painted.
TEST_F(FontDialogWin32, ColorButtonShowsItsSwatchOrAWhiteSquareCrossedInRed) {
  TFormDef def;
  def.Name = "Swatches";
  def.ClientWidth = 200;
  def.ClientHeight = 60;
  def.FontName = "Tahoma";
  def.Controls = {ColorButton("NoneButton").At(10, 10, 40, 30).Colored(clNone),
                  ColorButton("GreenButton").At(60, 10, 40, 30).Colored(0x00FF00),
                  ColorButton("SystemButton").At(110, 10, 40, 30).Colored(clActiveCaption)};
  Win32Form form;
  ASSERT_TRUE(form.Create(def, bar.window.Hwnd(), L"RiloTabDialog", WS_POPUP | WS_CAPTION, 0));
  ::ShowWindow(form.Hwnd(), SW_SHOWNA);
  ::RedrawWindow(form.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The DC is the control's own, so coordinates are relative to the button's client area.
  auto pixel = [&](const char* name, int x, int y) {
    HWND h = form.Control(name)->Hwnd();
    HDC dc = ::GetDC(h);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(h, dc);
    return c;
  };
  // Inset 4, 4, 5, 5 of 40 x 30: the swatch is (4, 4)-(35, 25); the line runs from (35, 4)
  // to (4, 25).
  auto onLine = [&](const char* name, int y) {
    // The line falls 31 pixels across over 21 rows. At y = 15, x = 35 - 11 * 31 / 21 = 35 - 16 =
    // 19.
    const int x = 35 - (y - 4) * 31 / 21;
    // One pixel either side allows for rounding in both this formula and the line drawing.
    for (int dx = -1; dx <= 1; ++dx) {
      if (pixel(name, x + dx, y) == RGB(255, 0, 0)) return true;
    }
    return false;
  };
  for (int y : {6, 10, 15, 20, 23}) EXPECT_TRUE(onLine("NoneButton", y)) << "red at y " << y;
  // At y = 6 the line is at x = 33, so (6, 6) lies above it.
  EXPECT_EQ(pixel("NoneButton", 6, 6), RGB(255, 255, 255)) << "white above the line";
  // At y = 22 the line is at x = 9, so (32, 22) lies below it.
  EXPECT_EQ(pixel("NoneButton", 32, 22), RGB(255, 255, 255)) << "white below the line";
  EXPECT_NE(pixel("NoneButton", 2, 2), RGB(255, 255, 255)) << "the button's own face outside";
  EXPECT_EQ(pixel("GreenButton", 20, 15), RGB(0, 255, 0));
  EXPECT_EQ(pixel("GreenButton", 4, 4), RGB(0, 255, 0)) << "from the inset's corner";
  // The swatch's right and bottom edges are exclusive, so (35, 25) is the first pixel outside it.
  EXPECT_NE(pixel("GreenButton", 35, 25), RGB(0, 255, 0)) << "up to 5 short of the far edges";
  EXPECT_EQ(pixel("SystemButton", 20, 15), ::GetSysColor(COLOR_ACTIVECAPTION));

  // A COLORREF holds its bytes as 0x00BBGGRR, so 0xFF0000 is blue, which is what the check below
  // expects.
  form.SetColor("NoneButton", 0xFF0000);
  ::UpdateWindow(form.Control("NoneButton")->Hwnd());
  // UpdateWindow paints any pending invalid area at once, so this read sees the new colour.
  EXPECT_EQ(pixel("NoneButton", 6, 6), RGB(0, 0, 255)) << "a new colour repaints the swatch";
  // Once the button has a real colour, it no longer has the red line.
  EXPECT_FALSE(onLine("NoneButton", 15));
}

// Entries of an owner-drawn list are drawn in their own style and in the colours the form's
// logic asks for: here the font dialog's style list.
TEST_F(FontDialogWin32, StyleEntriesAreDrawnInTheirStyleAndTheSelectedOneInBlue) {
  test::NoKeysHeld keys;
  Win32FontList fontList;
  Win32SystemColors systemColors;
  TFontDialogPorts ports{
      bar.window.ModalForms(), keys, bar.compare, bar.dialogs, fontList, systemColors};
  TRiloFontDialog dialog(ports, TFontDesc{});
  Win32Form form;
  ASSERT_TRUE(form.Create(RiloFontDialogDef(), bar.window.Hwnd(), L"RiloTabDialog",
                          WS_POPUP | WS_CAPTION, 0));
  // The logic is attached before FormCreate. After FormCreate the style list holds the four
  // entries read next.
  form.SetLogic(&dialog);
  dialog.FormCreate(form);
  // The same text in two styles.
  std::vector<TListItem> entries = form.ListItems("FontStyleComboBox");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[2].FontStyle, fsBold);
  // Entries 0 and 2 get the same text, so any difference in ink comes only from their styles.
  entries[0].Text = entries[2].Text = "太字 Bold";
  form.SetListItems("FontStyleComboBox", entries);
  HWND box = form.Control("FontStyleComboBox")->Hwnd();
  constexpr int kW = 140, kH = 16;
  struct Drawn {
    int ink = 0, blue = 0, white = 0;
  };
  // Draws one entry into a 140 x 16 memory bitmap by sending WM_DRAWITEM to the form as the combo
  // box would, then counts the pixels by colour.
  auto draw = [&](UINT index, bool selected) {
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, kW, kH);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0)));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    // The real control ID lets the form send the message on to the style list's drawing.
    dis.CtlID = static_cast<UINT>(::GetDlgCtrlID(box));
    dis.itemID = index;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = selected ? ODS_SELECTED : 0;
    dis.hwndItem = box;
    dis.hDC = dc;
    dis.rcItem = {0, 0, kW, kH};
    ::SendMessageW(form.Hwnd(), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    Drawn d;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const COLORREF c = ::GetPixel(dc, x, y);
        if (c == RGB(255, 255, 255)) ++d.white;
        if (c != RGB(255, 255, 255)) ++d.ink;  // smoothed edges count too
        // Blue means a strong blue channel with weak red and green, which allows for smoothed
        // text.
        if (GetBValue(c) > 200 && GetRValue(c) < 80 && GetGValue(c) < 80) ++d.blue;
      }
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
    return d;
  };
  // The regular entry is index 0 unselected; the bold entry is index 2, drawn unselected and then
  // with ODS_SELECTED.
  const Drawn regular = draw(0, false), bold = draw(2, false), selected = draw(2, true);
  EXPECT_GT(regular.white, kW * kH / 2) << "white behind an entry that is not selected";
  // Bold must have over a quarter more ink: with 400 regular pixels, bold needs more than 500.
  EXPECT_GT(bold.ink, regular.ink + regular.ink / 4) << "the bold entry in bold";
  // Text covers less than a quarter of the 2240 pixels; a filled box would cover far more.
  EXPECT_LT(regular.ink, kW * kH / 4) << "text, not a filled box";
  EXPECT_GT(selected.blue, 0) << "the selected entry's text in blue";
  // No white pixel may remain: the highlight fills the whole rectangle behind the text.
  EXPECT_EQ(selected.white, 0) << "on the highlight";
}

TEST_F(FontDialogWin32, TheScreensTypefacesIncludeTheJapaneseFacesOnce) {
  const std::vector<TFontFace> faces = Win32FontList().ScreenFonts();
  std::set<std::string> names;
  // insert returns false in .second for a name already in the set, which flags a duplicate face.
  for (const auto& f : faces) EXPECT_TRUE(names.insert(f.Name).second) << "twice: " << f.Name;
  EXPECT_TRUE(names.count("IPAPGothic")) << "the CJK font the prefix installs";
  for (const auto& f : faces) {
    if (f.Name == "IPAPGothic") {
      EXPECT_EQ(f.Type, TFontType::TrueType);
    }
  }
  std::string all;
  for (const auto& n : names) all += n + "|";
  // Prints the full list to the test log for diagnosis.
  std::printf("screen typefaces (%zu): %s\n", names.size(), all.c_str());
}

// ExecuteFontDialog blocks this thread while a second thread drives the dialog with real mouse
// clicks.
TEST_F(FontDialogWin32, TheDialogTakesAColourFromItsPaletteAndReturnsTheChosenFont) {
  test::NoKeysHeld keys;
  Win32FontList fontList;
  Win32SystemColors systemColors;
  TFontDialogPorts ports{
      bar.window.ModalForms(), keys, bar.compare, bar.dialogs, fontList, systemColors};
  TFontDesc font;
  font.Name = "IPAPGothic";
  font.Size = 14;
  font.Style = fsBold;
  font.Color = clWindowText;

  // The user thread sets these; they, sampleFace and sampleHeight are read only after join.
  std::atomic<bool> shown{false}, paletteShown{false}, pictured{false};
  std::wstring sampleFace;
  LONG sampleHeight = 0;
  std::thread user([&] {
    HWND dialog = nullptr;
    // If the dialog never shows, the thread leaves without input; shown stays false, and the
    // assertion after join reports it.
    if (!WaitFor([&] {
          dialog = ::FindWindowW(L"RiloTabDialog", L"RiloFontDialog");
          return dialog && ::IsWindowVisible(dialog);
        })) {
      return;
    }
    shown = true;
    const std::vector<HWND> controls = Children(dialog);
    // In creation order: Label1, font box, Label2, style box, Label3, size box, GroupBox1, ...
    HWND group = controls.at(6), ok = ::GetDlgItem(dialog, IDOK);
    // The picker is the group box's third child.
    HWND picker = Children(group).at(2);
    ClickOn(picker);
    HWND palette = nullptr;
    if (WaitFor([&] {
          palette = ::FindWindowW(L"RiloTabDialog", L"Color Window");
          return palette && ::IsWindowVisible(palette);
        })) {
      paletteShown = true;
      // The first two children of the palette come before the grid, so child 18 is grid cell 16,
      // the same index the colour check at the end reads from PaletteColors().
      ClickOn(Children(palette).at(2 + 16));  // the grid's red
      // The thread waits for the palette to close, so that later clicks reach the dialog.
      WaitFor([&] { return !::IsWindow(palette) || !::IsWindowVisible(palette); });
    }
    // GroupBox2 (after Label4, Edit1, ... Edit3) holds SamplePanel, which holds the rich edit.
    HWND sample = Children(Children(controls.at(13)).at(0)).at(0);
    {
      CHARFORMAT2W cf{};
      // cbSize tells the rich edit which structure it is filling.
      cf.cbSize = sizeof cf;
      ::SendMessageW(sample, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
      sampleFace = cf.szFaceName;
      // yHeight is in twips, 20 per point, so 14 pt gives 280.
      sampleHeight = cf.yHeight;
    }
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::Sleep(100);  // let the rich edit finish its own painting before the picture
    pictured = SaveWindowPicture(dialog, "font-dialog.bmp");
    ClickOn(ok);
    // If OK does not close the dialog, WM_CLOSE makes it close, so ExecuteFontDialog returns and
    // join does not wait forever.
    if (!WaitFor([&] { return !::IsWindowVisible(dialog); })) {
      ::PostMessageW(dialog, WM_CLOSE, 0, 0);
    }
  });
  const bool chosen = ExecuteFontDialog(ports, font);
  // The join comes before any check, so the thread's results are complete when they are read.
  user.join();
  ASSERT_TRUE(shown) << "the dialog never appeared";
  EXPECT_TRUE(paletteShown) << "the picker's palette never dropped down";
  EXPECT_TRUE(pictured);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(font.Name, "IPAPGothic");
  EXPECT_EQ(font.Size, 14);
  EXPECT_EQ(font.Style, fsBold);
  EXPECT_EQ(font.Color, PaletteColors()[16].Color);
  EXPECT_EQ(font.Charset, 1);
  EXPECT_EQ(Narrow(sampleFace), "IPAPGothic") << "the sample shows the font";
  EXPECT_EQ(sampleHeight, 14 * 20);
}

TEST_F(FontDialogWin32, EscapeLeavesTheFontAsItWas) {
  test::NoKeysHeld keys;
  Win32FontList fontList;
  Win32SystemColors systemColors;
  TFontDialogPorts ports{
      bar.window.ModalForms(), keys, bar.compare, bar.dialogs, fontList, systemColors};
  TFontDesc font;
  const TFontDesc before = font;
  std::thread user([&] {
    HWND dialog = nullptr;
    if (!WaitFor([&] {
          dialog = ::FindWindowW(L"RiloTabDialog", L"RiloFontDialog");
          return dialog && ::IsWindowVisible(dialog);
        })) {
      return;
    }
    // The selection moves to another face before Escape, so an unchanged font shows that the
    // cancel discarded the change.
    Key(VK_DOWN);  // the font box has the focus: the next face
    Key(VK_ESCAPE);
    if (!WaitFor([&] { return !::IsWindowVisible(dialog); })) {
      ::PostMessageW(dialog, WM_CLOSE, 0, 0);
    }
  });
  EXPECT_FALSE(ExecuteFontDialog(ports, font));
  user.join();
  // The whole description is compared with the copy made before the dialog opened.
  EXPECT_EQ(font, before);
}

}  // namespace
}  // namespace rilo
