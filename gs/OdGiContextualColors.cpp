/*
 * Supplies the default colours for view kinds 0 to 4 and the indexed access to a view's stored
 * colours and byte values. Setting a kind only remembers it; resetToDefaults() then turns that
 * kind's table row into colours, so the kind has to be set first. The stored accessors raise on an
 * index out of range, while the base class versions refuse every call. The redirecting class
 * reaches its object through target(), which raises when none is set.
 */
#include "gs/OdGiContextualColors.h"
#include <algorithm>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdGiContextualColorsImpl, OdGiContextualColors, OdGiContextualColorsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiContextualColorsRedir, OdGiContextualColors, OdGiContextualColorsRedir)

OdCmEntityColor OdGiContextualColors::colorAt(int) const { throw OdError(eNotApplicable); }
OdUInt8 OdGiContextualColors::valueAt(int) const { throw OdError(eNotApplicable); }
void OdGiContextualColors::setFlags(OdUInt32, bool) { throw OdError(eNotApplicable); }
bool OdGiContextualColors::testFlags(OdUInt32) const { throw OdError(eNotApplicable); }

namespace {
// One default: a true colour, or an ACI index when `aci` is set.
struct Default {
  OdUInt8 r = 0, g = 0, b = 0;
  // Chooses the form: when nonzero, color() uses this index and ignores r, g and b. Index 0
  // therefore cannot be expressed as a default.
  OdInt16 aci = 0;
  OdCmEntityColor color() const {
    OdCmEntityColor c;
    if (aci)
      c.setColorIndex(aci);
    else
      c.setRgbBytes(r, g, b);
    return c;
  }
};
constexpr Default rgb(OdUInt8 r, OdUInt8 g, OdUInt8 b) { return {r, g, b, 0}; }
constexpr Default aci(OdInt16 index) { return {0, 0, 0, index}; }

struct KindDefaults {
  Default colors[15];
  OdUInt8 values[3];
};

constexpr Default kYellow = rgb(255, 229, 0), kSteel = rgb(32, 105, 160),
                  kSlate = rgb(102, 102, 153), kSky = rgb(157, 176, 234), kBlue = rgb(51, 102, 255),
                  kRose = rgb(255, 102, 102), kPale = rgb(166, 202, 240);

// The row number is the kind and the position in a row is the colour index, so neither order can
// change freely. Kind 1, for example, gives colour 0 as RGB 157, 176, 234 and colour 3 as colour
// index 153.
const KindDefaults kDefaults[5] = {
    {{rgb(73, 79, 105), rgb(50, 55, 72), rgb(71, 77, 93), kSteel, kYellow, aci(153), aci(153),
      aci(153), kYellow, aci(43), kSteel, aci(1), kSteel, kRose, aci(153)},
     {0, 0, 1}},
    {{kSky, kSky, kSky, aci(153), aci(153), kSlate, kSlate, kSlate, kYellow, aci(43), kYellow,
      aci(1), kBlue, kRose, kPale},
     {0, 0, 0}},
    {{rgb(220, 220, 220), rgb(202, 202, 202), aci(7), aci(7), aci(7), aci(153), aci(153), aci(153),
      kYellow, aci(43), kYellow, aci(1), kBlue, kRose, kPale},
     {0, 0, 1}},
    {{rgb(230, 230, 230), rgb(215, 215, 215), aci(7), aci(153), aci(153), kSlate, kSlate, kSlate,
      kYellow, aci(43), kYellow, aci(1), kBlue, kRose, kPale},
     {0, 0, 1}},
    {{kSky, kSky, rgb(140, 140, 140), aci(153), aci(153), kSlate, kSlate, kSlate, kYellow, aci(43),
      kYellow, aci(1), kBlue, kRose, kPale},
     {0, 0, 1}},
};

void checkIndex(int index, int count) {
  if (index < 0 || index >= count) throw OdError(eInvalidIndex);
}
}  // namespace

void OdGiContextualColorsImpl::resetToDefaults() {
  // setContextKind() stores any int unchecked, and the kind starts at -1, so this test is what
  // keeps the table lookup in range.
  if (m_kind < 0 || m_kind > 4) return;
  const KindDefaults& d = kDefaults[m_kind];
  for (int i = 0; i < 15; ++i) m_colors[i] = d.colors[i].color();
  for (int i = 0; i < 3; ++i) m_values[i] = d.values[i];
}

OdCmEntityColor OdGiContextualColorsImpl::colorAt(int index) const {
  checkIndex(index, 15);
  return m_colors[index];
}
OdUInt8 OdGiContextualColorsImpl::valueAt(int index) const {
  checkIndex(index, 3);
  return m_values[index];
}
void OdGiContextualColorsImpl::setColorAt(int index, const OdCmEntityColor& color) {
  checkIndex(index, 15);
  m_colors[index] = color;
}
void OdGiContextualColorsImpl::setValueAt(int index, OdUInt8 value) {
  checkIndex(index, 3);
  m_values[index] = value;
}
void OdGiContextualColorsImpl::setRgbAt(int index, OdUInt32 rgb) {
  OdCmEntityColor color;
  // Bytes are taken from the low end up: 0x0000E5FF gives red 255, green 229, blue 0. The top byte
  // is ignored.
  color.setRgbBytes(OdUInt8(rgb), OdUInt8(rgb >> 8), OdUInt8(rgb >> 16));
  setColorAt(index, color);
}

void OdGiContextualColorsImpl::copyFrom(const OdRxObject* source) {
  OdSmartPtr<OdGiContextualColors> from = OdGiContextualColors::cast(source);
  if (from.isNull()) throw OdError(eNotApplicable);
  // Everything is read into locals first because the source's getters can raise, as the base class
  // ones do. A failure part way then leaves the colours and values here as they were.
  OdCmEntityColor colors[15];
  OdUInt8 values[3];
  for (int i = 0; i < 15; ++i) colors[i] = from->colorAt(i);
  for (int i = 0; i < 3; ++i) values[i] = from->valueAt(i);
  std::copy(colors, colors + 15, m_colors);
  std::copy(values, values + 3, m_values);
}

OdGiContextualColors& OdGiContextualColorsRedir::target() const {
  if (m_target.isNull()) throw OdError(eNullObjectPointer);
  return *m_target;
}
