// Our GDI layer: device contexts with their whole state, and pens, brushes, fonts, regions,
// palettes and bitmaps as handles, in the calling shapes the graphics devices were written
// against. It keeps state only: no call here lights a pixel. The pictures themselves are drawn
// by the converter's own routines on platform/gfx surfaces.
//
// Handles are 64-bit values above 2^32, so that a handle squeezed through a 32-bit value is
// caught at once instead of naming another object. Every call checks its handles: an unknown or
// wrong-kind handle makes the call fail (0, false or the documented error value), never crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kx::gdi {

using Handle = std::uint64_t;  // 0 is no object
using HGDIOBJ = Handle;
using HDC = Handle;
using HPEN = Handle;
using HBRUSH = Handle;
using HFONT = Handle;
using HRGN = Handle;
using HPALETTE = Handle;
using HBITMAP = Handle;
using COLORREF = std::uint32_t;  // red in the low byte

struct POINT {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};
struct RECT {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

// Object kinds, with the values GetObjectType answers.
enum ObjectType : std::uint32_t {
  OBJ_NONE = 0,
  OBJ_PEN = 1,
  OBJ_BRUSH = 2,
  OBJ_DC = 3,
  OBJ_METADC = 4,
  OBJ_PAL = 5,
  OBJ_FONT = 6,
  OBJ_BITMAP = 7,
  OBJ_REGION = 8,
  OBJ_MEMDC = 10,
  OBJ_EXTPEN = 11,
};

// GetDeviceCaps indexes and the technologies it answers.
enum DeviceCap : int {
  TECHNOLOGY = 2,
  BITSPIXEL = 12,
  PLANES = 14,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90
};
enum Technology : int { DT_RASDISPLAY = 1, DT_METAFILE = 5 };

// Pen styles (low bits), end caps, joins and the geometric bit.
enum PenStyle : std::uint32_t {
  PS_SOLID = 0,
  PS_DASH = 1,
  PS_DOT = 2,
  PS_NULL = 5,
  PS_USERSTYLE = 7,
  PS_STYLE_MASK = 0xF,
  PS_ENDCAP_ROUND = 0x000,
  PS_ENDCAP_SQUARE = 0x100,
  PS_ENDCAP_FLAT = 0x200,
  PS_ENDCAP_MASK = 0xF00,
  PS_JOIN_ROUND = 0x0000,
  PS_JOIN_BEVEL = 0x1000,
  PS_JOIN_MITER = 0x2000,
  PS_JOIN_MASK = 0xF000,
  PS_GEOMETRIC = 0x10000,
};
enum BrushStyle : std::uint32_t { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2, BS_PATTERN = 3 };
enum HatchStyle : std::uint32_t {
  HS_HORIZONTAL = 0,
  HS_VERTICAL = 1,
  HS_FDIAGONAL = 2,
  HS_BDIAGONAL = 3,
  HS_CROSS = 4,
  HS_DIAGCROSS = 5,
};
enum BackgroundMode : int { TRANSPARENT = 1, OPAQUE = 2 };
enum PolyFillMode : int { ALTERNATE = 1, WINDING = 2 };
enum StockObject : int {
  WHITE_BRUSH = 0,
  NULL_BRUSH = 5,
  BLACK_PEN = 7,
  NULL_PEN = 8,
  SYSTEM_FONT = 13,
  DEFAULT_PALETTE = 15
};

struct LOGPEN {
  std::uint32_t style = PS_SOLID;
  std::int32_t width = 0;
  COLORREF color = 0;
};
struct LOGBRUSH {
  std::uint32_t style = BS_SOLID;
  COLORREF color = 0;
  std::uint64_t hatch = 0;  // hatch style, or the pattern bitmap's handle
  friend bool operator==(const LOGBRUSH&, const LOGBRUSH&) = default;
};
// What GetObject reads back from a pen made by ExtCreatePen.
struct EXTLOGPEN {
  std::uint32_t style = 0;
  std::int32_t width = 0;
  LOGBRUSH brush;
  std::vector<std::uint32_t> dashes;
};
struct PALETTEENTRY {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t flags = 0;
  friend bool operator==(const PALETTEENTRY&, const PALETTEENTRY&) = default;
};
struct BITMAP {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 1;
  std::uint16_t bitsPixel = 1;
};

// ---- device contexts ----
// The discarding metafile context: a metafile device (DT_METAFILE, 0 bits per pixel, no bitmap)
// whose drawing is recorded nowhere. A batch makes one and hands it to the devices, so that what
// they draw with GDI never reaches a picture.
HDC CreateDiscardingMetaFileDC();
// A memory context; its technology is a raster display of `reference`'s resolution (96 dots per
// inch without one) and its depth that of the bitmap selected into it (1 for the stock bitmap).
// 0 when `reference` is given but unknown.
HDC CreateCompatibleDC(HDC reference);
// Deletes the context; objects selected into it stay (they were never its own).
bool DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
ObjectType GetObjectType(HGDIOBJ object);

// The whole state, saved and restored: selected objects, colours, modes, origin, clip and
// current position. SaveDC answers the new depth (0 on failure); RestoreDC takes a depth, or a
// negative count relative to the top, and fails for one that is not saved.
int SaveDC(HDC dc);
bool RestoreDC(HDC dc, int saved);

// Selecting answers the object it replaces (0 on failure: unknown context or object, an object
// kind a context cannot hold, a bitmap into a metafile context).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, ObjectType kind);
HGDIOBJ GetStockObject(int which);
// Stock objects survive deletion; an object selected into some context is refused.
bool DeleteObject(HGDIOBJ object);

// The objects and contexts alive now (stock objects not counted): what a user of the layer
// watches to see that it gives back everything it makes.
std::size_t LiveObjectCount();

// ---- objects ----
HPEN CreatePen(std::uint32_t style, std::int32_t width, COLORREF color);
HPEN ExtCreatePen(std::uint32_t style, std::uint32_t width, const LOGBRUSH& brush,
                  std::span<const std::uint32_t> dashes);
bool GetObject(HGDIOBJ object, LOGPEN& out);
bool GetObject(HGDIOBJ object, EXTLOGPEN& out);
bool GetObject(HGDIOBJ object, LOGBRUSH& out);
bool GetObject(HGDIOBJ object, BITMAP& out);
HBRUSH CreateBrushIndirect(const LOGBRUSH& brush);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFont(std::int32_t height, const char* face);
HRGN CreateRectRgn(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
HPALETTE CreatePalette(std::span<const PALETTEENTRY> entries);
std::vector<PALETTEENTRY> GetPaletteEntries(HPALETTE palette);
// Sizes are bounded (each side at most 1 << 20 and the bits at most 1 GiB); 0 beyond.
HBITMAP CreateBitmap(std::int32_t width, std::int32_t height, std::uint32_t planes,
                     std::uint32_t bitsPerPixel);
// Of the context's depth; a metafile context has none and makes none.
HBITMAP CreateCompatibleBitmap(HDC dc, std::int32_t width, std::int32_t height);

// ---- context attributes (each answers the previous value, or the error value 0) ----
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
bool SetWindowOrgEx(HDC dc, std::int32_t x, std::int32_t y, POINT* previous);
bool GetWindowOrgEx(HDC dc, POINT& out);
bool SetViewportOrgEx(HDC dc, std::int32_t x, std::int32_t y, POINT* previous);
// Clip: IntersectClipRect narrows the clip box; SelectClipPath takes the box of the closed path.
// GetClipBox answers false while nothing clips.
bool IntersectClipRect(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom);
bool GetClipBox(HDC dc, RECT& out);

// ---- drawing: moves the current position and keeps the path; lights no pixel ----
bool MoveToEx(HDC dc, std::int32_t x, std::int32_t y, POINT* previous);
bool LineTo(HDC dc, std::int32_t x, std::int32_t y);
bool GetCurrentPositionEx(HDC dc, POINT& out);
bool Polyline(HDC dc, std::span<const POINT> points);
bool Polygon(HDC dc, std::span<const POINT> points);
bool PolyPolygon(HDC dc, std::span<const POINT> points, std::span<const std::int32_t> counts);
bool Rectangle(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom);
bool BeginPath(HDC dc);
bool EndPath(HDC dc);
bool SelectClipPath(HDC dc);
bool StrokeAndFillPath(HDC dc);
bool BitBlt(HDC target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            HDC source, std::int32_t sourceX, std::int32_t sourceY);

}  // namespace kx::gdi
