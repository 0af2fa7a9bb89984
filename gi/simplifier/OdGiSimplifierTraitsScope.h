// A temporary change of traits for the duration of one primitive: each setter saves the value
// it replaces the first time, and the destructor assigns every saved value back (also when an
// exception leaves the primitive). The conveyor context hears onTraitsModified after each
// change and once after the restore.
#pragma once

#include "gi/OdGiConveyorGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"

class OdGiTraitsScope {
 public:
  OdGiTraitsScope(OdGiSubEntityTraits* traits, OdGiConveyorContext* context)
      : m_traits(traits), m_context(context) {}
  ~OdGiTraitsScope() { restore(); }
  OdGiTraitsScope(const OdGiTraitsScope&) = delete;
  OdGiTraitsScope& operator=(const OdGiTraitsScope&) = delete;

  void addDrawFlags(OdUInt32 bits) {
    if (m_traits) setDrawFlags(m_traits->currentDrawFlags() | bits);
  }
  void setDrawFlags(OdUInt32 flags) {
    if (!m_traits) return;
    if (!(m_saved & kDrawFlags)) m_drawFlags = m_traits->currentDrawFlags();
    m_saved |= kDrawFlags;
    m_traits->assignDrawFlags(flags);
    notify();
  }
  void setTrueColor(const OdCmEntityColor& color) {
    if (!m_traits) return;
    if (!(m_saved & kColor)) m_color = m_traits->currentTrueColor();
    m_saved |= kColor;
    m_traits->assignTrueColor(color);
    notify();
  }
  void setTransparency(OdUInt32 transparency) {
    if (!m_traits) return;
    if (!(m_saved & kTransparency)) m_transparency = m_traits->currentTransparency();
    m_saved |= kTransparency;
    m_traits->assignTransparency(transparency);
    notify();
  }
  // The fill type together with the fill plane it is drawn in (null for none).
  void setFillType(OdGiFillType type, const OdGeVector3d* plane = nullptr) {
    if (!m_traits) return;
    // The fill type the traits already have, with no fill plane before or after (stroke text on
    // an unfilled entity): still told to the traits, which may note its use, but nothing
    // changes, so nothing is saved to put back and nobody is told of a change.
    OdGeVector3d currentPlane;
    if (!(m_saved & kFill) && !plane && m_traits->currentFillType() == type &&
        !m_traits->currentFillPlane(currentPlane)) {
      m_traits->assignFillType(type);
      return;
    }
    if (!(m_saved & kFill)) {
      m_fillType = m_traits->currentFillType();
      m_hasFillPlane = m_traits->currentFillPlane(m_fillPlane);
    }
    m_saved |= kFill;
    m_traits->assignFillType(type);
    m_traits->assignFillPlane(plane);
    notify();
  }
  void setLineWeight(OdInt32 lineweight) {
    if (!m_traits) return;
    if (!(m_saved & kLineWeight)) m_lineWeight = m_traits->currentLineWeight();
    m_saved |= kLineWeight;
    m_traits->assignLineWeight(lineweight);
    notify();
  }
  void setSelectionFlags(OdUInt8 flags) {
    if (!m_traits) return;
    if (!(m_saved & kSelectionFlags)) m_selectionFlags = m_traits->currentSelectionFlags();
    m_saved |= kSelectionFlags;
    m_traits->assignSelectionFlags(flags);
    notify();
  }
  // What the traits held before the first change of a fill type (current values when none).
  OdGiFillType savedFillType() const {
    return (m_saved & kFill) || !m_traits ? m_fillType : m_traits->currentFillType();
  }
  const OdGeVector3d* savedFillPlane() {
    if (!(m_saved & kFill) && m_traits) m_hasFillPlane = m_traits->currentFillPlane(m_fillPlane);
    return m_hasFillPlane ? &m_fillPlane : nullptr;
  }

  void restore() {
    if (!m_saved || !m_traits) return;
    if (m_saved & kDrawFlags) m_traits->assignDrawFlags(m_drawFlags);
    if (m_saved & kColor) m_traits->assignTrueColor(m_color);
    if (m_saved & kTransparency) m_traits->assignTransparency(m_transparency);
    if (m_saved & kFill) {
      m_traits->assignFillType(m_fillType);
      m_traits->assignFillPlane(m_hasFillPlane ? &m_fillPlane : nullptr);
    }
    if (m_saved & kLineWeight) m_traits->assignLineWeight(m_lineWeight);
    if (m_saved & kSelectionFlags) m_traits->assignSelectionFlags(m_selectionFlags);
    m_saved = 0;
    notify();
  }

 private:
  enum : unsigned {
    kDrawFlags = 0x1,
    kColor = 0x2,
    kTransparency = 0x4,
    kFill = 0x8,
    kLineWeight = 0x10,
    kSelectionFlags = 0x20
  };
  void notify() const {
    if (m_context) m_context->onTraitsModified();
  }

  OdGiSubEntityTraits* m_traits;
  OdGiConveyorContext* m_context;
  unsigned m_saved = 0;
  OdUInt32 m_drawFlags = 0;
  OdCmEntityColor m_color;
  OdUInt32 m_transparency = 0;
  OdGiFillType m_fillType = kOdGiFillNever;
  bool m_hasFillPlane = false;
  OdGeVector3d m_fillPlane;
  OdInt32 m_lineWeight = 0;
  OdUInt8 m_selectionFlags = 0;
};
