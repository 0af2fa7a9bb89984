// Plain view data shared by the records of the viewport entity, the viewport table record and
// the view table record: the UCS that goes with a view (OdUCSInfo) and the view itself (OdViInfo),
// plus the viewport entity's status word. The store operations check no open mode, record no
// undo and notify nobody: the records use them when they rebuild themselves from data kept in
// an older form, after their own checks.
#pragma once

#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdTypes.h"

class OdUCSInfo {
 public:
  // Copies the three coordinates as they are (bit for bit; a negative zero stays one).
  void copyThreeDoubles(const double point[3]) {
    m_ucsOrigin.x = point[0];
    m_ucsOrigin.y = point[1];
    m_ucsOrigin.z = point[2];
  }
  void copyThreeDoubles(const OdGePoint3d& point) {
    const double values[3] = {point.x, point.y, point.z};
    copyThreeDoubles(values);
  }

  OdGePoint3d m_ucsOrigin;
  OdGeVector3d m_ucsXAxis = OdGeVector3d(1, 0, 0);
  OdGeVector3d m_ucsYAxis = OdGeVector3d(0, 1, 0);
  double m_elevation = 0.0;
  OdInt16 m_orthographicType = 0;
};

class OdViInfo : public OdUCSInfo {
 public:
  // Render modes 0 to 6; anything else is stored as 0.
  void storeRenderMode(OdUInt8 mode) { m_renderMode = mode < 7 ? mode : 0; }
  OdUInt8 renderMode() const { return m_renderMode; }

  OdUInt8 m_renderMode = 0;
};

// The viewport entity's status word (DWG status field, DXF group 90). Each operation changes
// only its own bit.
class OdViewportStatusWord {
 public:
  static constexpr OdUInt32 kPerspective = 0x1;
  static constexpr OdUInt32 kFrontClip = 0x2;
  static constexpr OdUInt32 kBackClip = 0x4;
  static constexpr OdUInt32 kUcsFollow = 0x8;
  static constexpr OdUInt32 kFrontClipNotAtEye = 0x10;
  static constexpr OdUInt32 kUcsIconVisible = 0x20;
  static constexpr OdUInt32 kUcsIconAtOrigin = 0x40;

  void storePerspective(bool on) { set(kPerspective, on); }
  void storeFrontClip(bool on) { set(kFrontClip, on); }
  void storeBackClip(bool on) { set(kBackClip, on); }
  void storeUcsFollow(bool on) { set(kUcsFollow, on); }
  // Opposite sense: the bit says the front clipping plane is not at the eye.
  void storeFrontClipAtEye(bool atEye) { set(kFrontClipNotAtEye, !atEye); }
  void storeUcsIconVisible(bool on) { set(kUcsIconVisible, on); }
  void storeUcsIconAtOrigin(bool on) { set(kUcsIconAtOrigin, on); }

  // The view-mode and UCS-icon items of the older viewport description, in their calling order.
  void storeFromOldDescription(OdInt16 viewMode, OdInt16 ucsIcon) {
    storePerspective(viewMode & 0x1);
    storeFrontClip(viewMode & 0x2);
    storeBackClip(viewMode & 0x4);
    storeUcsFollow(viewMode & 0x8);
    storeFrontClipAtEye(!(viewMode & 0x10));
    storeUcsIconVisible(ucsIcon & 0x1);
    storeUcsIconAtOrigin(ucsIcon & 0x2);
  }

  OdUInt32 m_bits = 0;

 private:
  void set(OdUInt32 bit, bool on) { m_bits = on ? (m_bits | bit) : (m_bits & ~bit); }
};
