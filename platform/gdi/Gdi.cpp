/*
 * Answers GDI-style calls from in-memory bookkeeping and renders no pixels. One registry, guarded
 * by one mutex, maps handles to objects (pens, brushes, bitmaps and so on) and to device contexts,
 * and a context refers to its selected objects by handle. The public functions take the lock, look
 * the handle up, and read or change the record; an unknown handle gives a failure value. Drawing
 * calls leave a trace only as a bounding box, gathered between BeginPath and EndPath, which
 * SelectClipPath can turn into the clip. The mutex is not recursive, so code holding it must not
 * call another public function here.
 */
#include "platform/gdi/Gdi.h"
#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace kx::gdi {
namespace {

// Handles start above 2^32: one that went through 32 bits no longer names anything.
constexpr Handle kFirstHandle = (Handle{1} << 32) + 0x10;
constexpr int kDefaultDpi = 96;
// With both sides at most 2^20 and at most 32 bits per pixel, the size product in CreateBitmap
// stays within 2^45 and cannot overflow 64 bits.
constexpr std::int32_t kMaxBitmapSide = 1 << 20;
constexpr std::uint64_t kMaxBitmapBytes = std::uint64_t{1} << 30;

// One record serves every object kind: `type` says which of the other members means anything, and
// the rest keep their defaults. Stock objects are never erased and are left out of
// LiveObjectCount.
struct Object {
  ObjectType type = OBJ_NONE;
  bool stock = false;
  LOGPEN pen;
  EXTLOGPEN extPen;
  LOGBRUSH brush;
  BITMAP bitmap;
  std::vector<PALETTEENTRY> palette;
  std::int32_t fontHeight = 0;
  RECT region;
};

Object ofType(ObjectType type) {
  Object o;
  o.type = type;
  return o;
}

// The part of a context that SaveDC copies and RestoreDC puts back as a whole, so a new attribute
// placed here is saved without further code. Selected objects are held as handles, and
// DeleteObject keeps those alive by searching the states.
struct DcState {
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HBITMAP bitmap = 0;  // 0 for a metafile context
  HPALETTE palette = 0;
  int bkMode = OPAQUE;
  COLORREF bkColor = 0xFFFFFF;
  COLORREF textColor = 0;
  int polyFillMode = ALTERNATE;
  // Both origins are stored and handed back only; clip and path coordinates are taken as the
  // caller gives them, without a shift.
  POINT windowOrg;
  POINT viewportOrg;
  // No value means no clip was set, for which GetClipBox returns false. A rectangle without area
  // is still a clip, and GetClipBox reports it.
  std::optional<RECT> clip;
  POINT position;
};

// Path data sits outside DcState, so SaveDC and RestoreDC leave an open or finished path as it is.
struct Dc {
  bool metafile = false;
  int dpi = kDefaultDpi;
  DcState state;
  std::vector<DcState> saved;
  bool inPath = false;
  std::optional<RECT> path;  // the box of what the open or last path holds
};

// Callers hold `lock` around every member function and for as long as they use a pointer from
// object() or dc(). Adding entries does not move existing ones in an unordered_map, but erasing an
// entry ends the pointer to it.
class Registry {
 public:
  std::mutex lock;
  std::unordered_map<Handle, Object> objects;
  std::unordered_map<Handle, Dc> contexts;
  // Entries the constructor does not fill stay 0, which is never a handle because numbering starts
  // at kFirstHandle.
  Handle stock[DEFAULT_PALETTE + 1] = {};
  Handle stockBitmap = 0;

  // Member initialisers run before this body, so add() can already use m_next although it is
  // declared last. The seven stock objects take the first handles, 0x100000010 to 0x100000016.
  Registry() {
    auto makeStock = [this](Object o) {
      o.stock = true;
      return add(std::move(o));
    };
    Object white = ofType(OBJ_BRUSH);
    white.brush = {BS_SOLID, 0xFFFFFF, 0};
    stock[WHITE_BRUSH] = makeStock(white);
    Object nullBrush = ofType(OBJ_BRUSH);
    nullBrush.brush = {BS_NULL, 0, 0};
    stock[NULL_BRUSH] = makeStock(nullBrush);
    Object black = ofType(OBJ_PEN);
    black.pen = {PS_SOLID, 0, 0};
    stock[BLACK_PEN] = makeStock(black);
    Object nullPen = ofType(OBJ_PEN);
    nullPen.pen = {PS_NULL, 0, 0};
    stock[NULL_PEN] = makeStock(nullPen);
    Object font = ofType(OBJ_FONT);
    font.fontHeight = 16;
    stock[SYSTEM_FONT] = makeStock(font);
    Object palette = ofType(OBJ_PAL);
    palette.palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    stock[DEFAULT_PALETTE] = makeStock(palette);
    Object bitmap = ofType(OBJ_BITMAP);
    bitmap.bitmap = {1, 1, 1, 1};
    stockBitmap = makeStock(bitmap);
  }

  // Objects and contexts draw from the same counter and numbers are not reused, so a handle names
  // at most one thing and a deleted one never comes to mean a newer object.
  Handle add(Object o) {
    const Handle h = m_next++;
    objects.emplace(h, std::move(o));
    return h;
  }
  Handle addDc(Dc dc) {
    const Handle h = m_next++;
    contexts.emplace(h, std::move(dc));
    return h;
  }
  Object* object(Handle h) {
    auto found = objects.find(h);
    return found == objects.end() ? nullptr : &found->second;
  }
  Dc* dc(Handle h) {
    auto found = contexts.find(h);
    return found == contexts.end() ? nullptr : &found->second;
  }
  // A memory context starts with the 1x1 stock bitmap of one bit per pixel, so it reports a depth
  // of 1 until another bitmap is selected. A metafile context has no bitmap.
  DcState freshState(bool metafile) const {
    DcState s;
    s.pen = stock[BLACK_PEN];
    s.brush = stock[WHITE_BRUSH];
    s.font = stock[SYSTEM_FONT];
    s.palette = stock[DEFAULT_PALETTE];
    s.bitmap = metafile ? 0 : stockBitmap;
    return s;
  }
  // Saved states count too: a later RestoreDC would otherwise bring back the handle of an erased
  // object. The search visits every state of every context.
  bool isSelectedSomewhere(Handle h) const {
    auto holds = [h](const DcState& s) {
      return s.pen == h || s.brush == h || s.font == h || s.bitmap == h || s.palette == h;
    };
    for (const auto& [_, dc] : contexts) {
      if (holds(dc.state)) return true;
      for (const DcState& s : dc.saved)
        if (holds(s)) return true;
    }
    return false;
  }

 private:
  Handle m_next = kFirstHandle;
};

// Built at the first call; the language makes that initialisation safe when several threads arrive
// together.
Registry& registry() {
  static Registry instance;
  return instance;
}

using Lock = std::lock_guard<std::mutex>;

// Runs `fn` on the context's state under the lock; `fail` for an unknown context.
template <class R, class Fn>
R withDc(HDC h, R fail, Fn&& fn) {
  // `fn` runs with the mutex held, so it may touch the context it is given but must not call a
  // public function of this namespace, which would lock again.
  Registry& r = registry();
  Lock guard(r.lock);
  Dc* dc = r.dc(h);
  return dc ? fn(*dc) : fail;
}

// The first point makes a box of no size and later ones stretch it: (5,7) and then (2,9) give left
// 2, top 7, right 5, bottom 9.
void growBox(std::optional<RECT>& box, std::int32_t x, std::int32_t y) {
  if (!box) {
    box = RECT{x, y, x, y};
    return;
  }
  box->left = std::min(box->left, x);
  box->top = std::min(box->top, y);
  box->right = std::max(box->right, x);
  box->bottom = std::max(box->bottom, y);
}

// Outside an open path the points are dropped, so drawing calls then succeed without leaving
// anything behind.
void notePoints(Dc& dc, std::span<const POINT> points) {
  if (!dc.inPath) return;
  for (const POINT& p : points) growBox(dc.path, p.x, p.y);
}

// Needs the lock held by the caller. A metafile gives 0, which makes CreateCompatibleBitmap refuse
// it; a bitmap handle that is not found counts as one bit.
int bitsOf(const Registry& r, const Dc& dc) {
  if (dc.metafile) return 0;
  auto found = r.objects.find(dc.state.bitmap);
  return found == r.objects.end() ? 1 : found->second.bitmap.bitsPixel;
}

// The clip narrowed to a rectangle (given with its corners in any order).
void intersectClip(Dc& dc, const RECT& r) {
  RECT next{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
  if (dc.state.clip) {
    const RECT& c = *dc.state.clip;
    next = {std::max(c.left, next.left), std::max(c.top, next.top), std::min(c.right, next.right),
            std::min(c.bottom, next.bottom)};
    // Rectangles that do not meet would give right below left. Clip 0..10 narrowed by 20..30
    // yields left 20, right 10, and right is raised to 20: an empty clip, not an inverted one.
    next.right = std::max(next.right, next.left);
    next.bottom = std::max(next.bottom, next.top);
  }
  dc.state.clip = next;
}

// Both pen kinds share one slot, so selecting either replaces the other. Null means the type
// cannot be held in a slot; regions are among these and are handled in SelectObject.
HGDIOBJ* slotFor(DcState& s, ObjectType type) {
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      return &s.pen;
    case OBJ_BRUSH:
      return &s.brush;
    case OBJ_FONT:
      return &s.font;
    case OBJ_BITMAP:
      return &s.bitmap;
    case OBJ_PAL:
      return &s.palette;
    default:
      return nullptr;
  }
}

// Copies the picked member out while the lock is held, so the caller's copy does not depend on the
// object living on. On an unknown handle or another kind `out` is left untouched.
template <class T, class Pick>
bool readObject(HGDIOBJ h, T& out, std::initializer_list<ObjectType> kinds, Pick&& pick) {
  Registry& r = registry();
  Lock guard(r.lock);
  const Object* o = r.object(h);
  if (!o || std::find(kinds.begin(), kinds.end(), o->type) == kinds.end()) return false;
  out = pick(*o);
  return true;
}

}  // namespace

// ---- device contexts ----

HDC CreateDiscardingMetaFileDC() {
  Registry& r = registry();
  Lock guard(r.lock);
  Dc dc;
  dc.metafile = true;
  dc.state = r.freshState(true);
  return r.addDc(std::move(dc));
}

HDC CreateCompatibleDC(HDC reference) {
  Registry& r = registry();
  Lock guard(r.lock);
  Dc dc;
  if (reference) {
    // Only the resolution is inherited from the reference; pens, colours, clip and bitmap start
    // fresh. Without a reference the default of 96 stands.
    const Dc* ref = r.dc(reference);
    if (!ref) return 0;
    dc.dpi = ref->dpi;
  }
  dc.state = r.freshState(false);
  return r.addDc(std::move(dc));
}

bool DeleteDC(HDC h) {
  Registry& r = registry();
  Lock guard(r.lock);
  // The saved states go with the context, so objects selected only there become deletable. The
  // objects themselves remain until DeleteObject.
  return r.contexts.erase(h) != 0;
}

int GetDeviceCaps(HDC h, int index) {
  Registry& r = registry();
  Lock guard(r.lock);
  const Dc* dc = r.dc(h);
  if (!dc) return 0;
  switch (index) {
    case TECHNOLOGY:
      return dc->metafile ? DT_METAFILE : DT_RASDISPLAY;
    case BITSPIXEL:
      return bitsOf(r, *dc);
    case PLANES:
      return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return dc->dpi;
    default:
      return 0;
  }
}

ObjectType GetObjectType(HGDIOBJ h) {
  Registry& r = registry();
  Lock guard(r.lock);
  if (const Dc* dc = r.dc(h)) return dc->metafile ? OBJ_METADC : OBJ_MEMDC;
  const Object* o = r.object(h);
  return o ? o->type : OBJ_NONE;
}

int SaveDC(HDC h) {
  return withDc(h, 0, [](Dc& dc) {
    dc.saved.push_back(dc.state);
    // The depth after the push doubles as the number RestoreDC accepts: the first save returns 1,
    // and 0 is left for failure.
    return static_cast<int>(dc.saved.size());
  });
}

bool RestoreDC(HDC h, int saved) {
  return withDc(h, false, [saved](Dc& dc) {
    const int depth = static_cast<int>(dc.saved.size());
    // A negative number counts back from the newest save. With three saves, -1 gives 3 + (-1) + 1
    // = 3, the newest, and -3 gives 1, the oldest; -4 gives 0 and is refused.
    const int target = saved < 0 ? depth + saved + 1 : saved;
    if (saved == 0 || target < 1 || target > depth) return false;
    dc.state = dc.saved[static_cast<std::size_t>(target - 1)];
    // The restored state is removed along with all saved after it: restoring 1 out of three leaves
    // none. The copy on the line before must come first, since this destroys its source.
    dc.saved.resize(static_cast<std::size_t>(target - 1));
    return true;
  });
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ object) {
  Registry& r = registry();
  Lock guard(r.lock);
  Dc* dc = r.dc(h);
  const Object* o = r.object(object);
  if (!dc || !o) return 0;
  if (o->type == OBJ_REGION) {
    // A region selected as the clip: the previous clip is dropped, as the call does.
    dc->state.clip = o->region;
    // There is no slot and so no previous handle to return. The rectangle was copied, so the
    // region may be deleted while the clip stays in force.
    return object;
  }
  if (o->type == OBJ_BITMAP && dc->metafile) return 0;
  HGDIOBJ* slot = slotFor(dc->state, o->type);
  if (!slot) return 0;
  const HGDIOBJ previous = *slot;
  *slot = object;
  return previous;
}

HGDIOBJ GetCurrentObject(HDC h, ObjectType kind) {
  Registry& r = registry();
  Lock guard(r.lock);
  Dc* dc = r.dc(h);
  if (!dc) return 0;
  HGDIOBJ* slot = slotFor(dc->state, kind);
  return slot ? *slot : 0;
}

HGDIOBJ GetStockObject(int which) {
  if (which < 0 || which > DEFAULT_PALETTE) return 0;
  // Needs no lock: the array is written only by the constructor, which has finished once
  // registry() returns.
  return registry().stock[which];
}

bool DeleteObject(HGDIOBJ h) {
  Registry& r = registry();
  Lock guard(r.lock);
  const Object* o = r.object(h);
  if (!o) return false;
  // Deleting a stock object reports success but keeps it, since new contexts go on selecting it.
  if (o->stock) return true;
  if (r.isSelectedSomewhere(h)) return false;
  r.objects.erase(h);
  return true;
}

std::size_t LiveObjectCount() {
  Registry& r = registry();
  Lock guard(r.lock);
  std::size_t count = r.contexts.size();
  for (const auto& [_, o] : r.objects) count += o.stock ? 0 : 1;
  return count;
}

// ---- objects ----

HPEN CreatePen(std::uint32_t style, std::int32_t width, COLORREF color) {
  Object o = ofType(OBJ_PEN);
  // Negative widths become 0, and only the style and the 24 colour bits are kept, so GetObject may
  // return other values than were passed in.
  o.pen = {style & PS_STYLE_MASK, std::max(width, 0), color & 0xFFFFFF};
  Registry& r = registry();
  Lock guard(r.lock);
  return r.add(std::move(o));
}

HPEN ExtCreatePen(std::uint32_t style, std::uint32_t width, const LOGBRUSH& brush,
                  std::span<const std::uint32_t> dashes) {
  const bool user = (style & PS_STYLE_MASK) == PS_USERSTYLE;
  // A user style needs its dashes (at most 16), and only a user style takes any.
  if (user != !dashes.empty() || dashes.size() > 16) return 0;
  // The width is kept as a signed 32-bit number, so larger values are refused rather than turning
  // negative.
  if (width > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return 0;
  Object o = ofType(OBJ_EXTPEN);
  o.extPen.style = style;
  o.extPen.width = static_cast<std::int32_t>(width);
  o.extPen.brush = brush;
  o.extPen.dashes.assign(dashes.begin(), dashes.end());
  Registry& r = registry();
  Lock guard(r.lock);
  return r.add(std::move(o));
}

bool GetObject(HGDIOBJ h, LOGPEN& out) {
  return readObject(h, out, {OBJ_PEN}, [](const Object& o) { return o.pen; });
}
bool GetObject(HGDIOBJ h, EXTLOGPEN& out) {
  return readObject(h, out, {OBJ_EXTPEN}, [](const Object& o) { return o.extPen; });
}
bool GetObject(HGDIOBJ h, LOGBRUSH& out) {
  return readObject(h, out, {OBJ_BRUSH}, [](const Object& o) { return o.brush; });
}
bool GetObject(HGDIOBJ h, BITMAP& out) {
  return readObject(h, out, {OBJ_BITMAP}, [](const Object& o) { return o.bitmap; });
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& brush) {
  Registry& r = registry();
  Lock guard(r.lock);
  if (brush.style == BS_PATTERN) {
    // The bitmap is checked under the same lock that adds the brush, so no other thread can delete
    // it in between. For a pattern brush `hatch` carries the bitmap's handle.
    const Object* pattern = r.object(brush.hatch);
    if (!pattern || pattern->type != OBJ_BITMAP) return 0;
  } else if (brush.style > BS_PATTERN) {
    return 0;
  }
  Object o = ofType(OBJ_BRUSH);
  o.brush = brush;
  return r.add(std::move(o));
}

HBRUSH CreateSolidBrush(COLORREF color) { return CreateBrushIndirect({BS_SOLID, color, 0}); }

HFONT CreateFont(std::int32_t height, const char* /*face*/) {
  Object o = ofType(OBJ_FONT);
  o.fontHeight = height;
  Registry& r = registry();
  Lock guard(r.lock);
  return r.add(std::move(o));
}

HRGN CreateRectRgn(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  Object o = ofType(OBJ_REGION);
  // Corners may come in any order; storing them sorted lets SelectObject use the rectangle as a
  // clip unchanged.
  o.region = {std::min(left, right), std::min(top, bottom), std::max(left, right),
              std::max(top, bottom)};
  Registry& r = registry();
  Lock guard(r.lock);
  return r.add(std::move(o));
}

HPALETTE CreatePalette(std::span<const PALETTEENTRY> entries) {
  if (entries.empty() || entries.size() > 65536) return 0;
  Object o = ofType(OBJ_PAL);
  o.palette.assign(entries.begin(), entries.end());
  Registry& r = registry();
  Lock guard(r.lock);
  return r.add(std::move(o));
}

std::vector<PALETTEENTRY> GetPaletteEntries(HPALETTE h) {
  Registry& r = registry();
  Lock guard(r.lock);
  const Object* o = r.object(h);
  // CreatePalette refuses an empty list, so an empty result means the handle was not a palette.
  return o && o->type == OBJ_PAL ? o->palette : std::vector<PALETTEENTRY>{};
}

HBITMAP CreateBitmap(std::int32_t width, std::int32_t height, std::uint32_t planes,
                     std::uint32_t bitsPerPixel) {
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return 0;
  if (planes != 1 || bitsPerPixel == 0 || bitsPerPixel > 32) return 0;
  // No row padding is counted. 16384 x 16384 at 32 bits is exactly 2^30 bytes and still passes.
  // Only the dimensions are stored; no pixel memory is allocated.
  const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * bitsPerPixel / 8;
  if (bytes > kMaxBitmapBytes) return 0;
  Object o = ofType(OBJ_BITMAP);
  o.bitmap = {width, height, 1, static_cast<std::uint16_t>(bitsPerPixel)};
  Registry& r = registry();
  Lock guard(r.lock);
  return r.add(std::move(o));
}

HBITMAP CreateCompatibleBitmap(HDC h, std::int32_t width, std::int32_t height) {
  // The lock is taken and released here and again in CreateBitmap, as one hold across both would
  // deadlock. The depth is that of the selected bitmap, so a fresh memory context gives a one-bit
  // bitmap.
  const int bits = GetDeviceCaps(h, BITSPIXEL);
  if (bits <= 0) return 0;
  return CreateBitmap(width, height, 1, static_cast<std::uint32_t>(bits));
}

// ---- context attributes ----

int SetBkMode(HDC h, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return withDc(h, 0, [mode](Dc& dc) { return std::exchange(dc.state.bkMode, mode); });
}
int GetBkMode(HDC h) {
  return withDc(h, 0, [](Dc& dc) { return dc.state.bkMode; });
}
COLORREF SetBkColor(HDC h, COLORREF color) {
  // Stored colours are cut to 24 bits, so the failure value 0xFFFFFFFF can never be mistaken for a
  // previous colour.
  return withDc(h, COLORREF{0xFFFFFFFF},
                [color](Dc& dc) { return std::exchange(dc.state.bkColor, color & 0xFFFFFF); });
}
COLORREF SetTextColor(HDC h, COLORREF color) {
  return withDc(h, COLORREF{0xFFFFFFFF},
                [color](Dc& dc) { return std::exchange(dc.state.textColor, color & 0xFFFFFF); });
}
COLORREF GetTextColor(HDC h) {
  return withDc(h, COLORREF{0xFFFFFFFF}, [](Dc& dc) { return dc.state.textColor; });
}
int SetPolyFillMode(HDC h, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return withDc(h, 0, [mode](Dc& dc) { return std::exchange(dc.state.polyFillMode, mode); });
}
int GetPolyFillMode(HDC h) {
  return withDc(h, 0, [](Dc& dc) { return dc.state.polyFillMode; });
}
bool SetWindowOrgEx(HDC h, std::int32_t x, std::int32_t y, POINT* previous) {
  return withDc(h, false, [&](Dc& dc) {
    if (previous) *previous = dc.state.windowOrg;
    dc.state.windowOrg = {x, y};
    return true;
  });
}
bool GetWindowOrgEx(HDC h, POINT& out) {
  return withDc(h, false, [&](Dc& dc) {
    out = dc.state.windowOrg;
    return true;
  });
}
bool SetViewportOrgEx(HDC h, std::int32_t x, std::int32_t y, POINT* previous) {
  return withDc(h, false, [&](Dc& dc) {
    if (previous) *previous = dc.state.viewportOrg;
    dc.state.viewportOrg = {x, y};
    return true;
  });
}

bool IntersectClipRect(HDC h, std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom) {
  return withDc(h, false, [&](Dc& dc) {
    intersectClip(dc, {left, top, right, bottom});
    return true;
  });
}

bool GetClipBox(HDC h, RECT& out) {
  return withDc(h, false, [&](Dc& dc) {
    if (!dc.state.clip) return false;
    out = *dc.state.clip;
    return true;
  });
}

// ---- drawing ----

bool MoveToEx(HDC h, std::int32_t x, std::int32_t y, POINT* previous) {
  return withDc(h, false, [&](Dc& dc) {
    if (previous) *previous = dc.state.position;
    dc.state.position = {x, y};
    const POINT p{x, y};
    // A move inside an open path already counts as a point, so it alone gives the path a box.
    notePoints(dc, {&p, 1});
    return true;
  });
}

// With nothing rendered, a line's effect is its new current position and one more path point, the
// same as a move.
bool LineTo(HDC h, std::int32_t x, std::int32_t y) { return MoveToEx(h, x, y, nullptr); }

bool GetCurrentPositionEx(HDC h, POINT& out) {
  return withDc(h, false, [&](Dc& dc) {
    out = dc.state.position;
    return true;
  });
}

bool Polyline(HDC h, std::span<const POINT> points) {
  if (points.size() < 2) return false;
  return withDc(h, false, [&](Dc& dc) {
    notePoints(dc, points);
    return true;
  });
}

bool Polygon(HDC h, std::span<const POINT> points) {
  if (points.size() < 2) return false;
  return withDc(h, false, [&](Dc& dc) {
    notePoints(dc, points);
    return true;
  });
}

bool PolyPolygon(HDC h, std::span<const POINT> points, std::span<const std::int32_t> counts) {
  std::uint64_t total = 0;
  for (std::int32_t c : counts) {
    if (c < 2) return false;
    // Summed in 64 bits so that many large counts do not wrap round to a matching total. Counts of
    // 3 and 4 need exactly 7 points.
    total += static_cast<std::uint64_t>(c);
  }
  if (counts.empty() || total != points.size()) return false;
  // The grouping no longer matters, since only the common box is kept.
  return Polygon(h, points);
}

bool Rectangle(HDC h, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom) {
  // Two opposite corners are enough for a bounding box, in whichever order they come.
  const POINT corners[2] = {{left, top}, {right, bottom}};
  return withDc(h, false, [&](Dc& dc) {
    notePoints(dc, corners);
    return true;
  });
}

bool BeginPath(HDC h) {
  return withDc(h, false, [](Dc& dc) {
    dc.inPath = true;
    // Starting again discards an earlier path, whether still open or finished but unused.
    dc.path.reset();
    return true;
  });
}

bool EndPath(HDC h) {
  return withDc(h, false, [](Dc& dc) {
    if (!dc.inPath) return false;
    dc.inPath = false;
    return true;
  });
}

bool SelectClipPath(HDC h) {
  return withDc(h, false, [](Dc& dc) {
    // The path must be closed by EndPath and hold at least one point. Using it clears it, so a
    // second call without a new path fails.
    if (dc.inPath || !dc.path) return false;
    intersectClip(dc, *dc.path);
    dc.path.reset();
    return true;
  });
}

bool StrokeAndFillPath(HDC h) {
  return withDc(h, false, [](Dc& dc) {
    if (dc.inPath || !dc.path) return false;
    dc.path.reset();
    return true;
  });
}

bool BitBlt(HDC target, std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t width,
            std::int32_t height, HDC source, std::int32_t /*sourceX*/, std::int32_t /*sourceY*/) {
  if (width < 0 || height < 0) return false;
  Registry& r = registry();
  Lock guard(r.lock);
  // Nothing is copied; the answer says only whether both contexts exist, looked up under one lock.
  return r.dc(target) && r.dc(source);
}

}  // namespace kx::gdi
