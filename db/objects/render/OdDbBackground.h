// The backgrounds a view shows behind its geometry: a solid colour, a three-colour gradient, a
// picture, a six-colour ground plane, a sky made from a sun, and an image-based-lighting
// background with an optional second one. A background draws nothing itself: the graphics
// system asks it for its drawable type, makes the background traits of that type and lets the
// background fill them.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "gi/traits/OdCmEntityColor.h"

class OdDbAuditInfo;

// Colours of a background start black, as true colours.
inline OdCmEntityColor odDbBackgroundBlack() { return OdCmEntityColor(0, 0, 0); }

class OdDbSolidBackgroundImpl : public OdDbObjectImpl {
 public:
  OdCmEntityColor m_color = odDbBackgroundBlack();
};

class OdDbGradientBackgroundImpl : public OdDbObjectImpl {
 public:
  OdCmEntityColor m_colors[3] = {odDbBackgroundBlack(), odDbBackgroundBlack(),
                                 odDbBackgroundBlack()};
  // Horizon, height and rotation of the gradient.
  double m_values[3] = {0.0, 0.0, 0.0};
};

class OdDbImageBackgroundImpl : public OdDbObjectImpl {
 public:
  OdString m_imageFileName;
  // Fit to screen, keep the aspect ratio, tile.
  bool m_flags[3] = {false, false, false};
  double m_xOffset = 0.0, m_yOffset = 0.0;
  double m_xScale = 1.0, m_yScale = 1.0;
};

class OdDbGroundPlaneBackgroundImpl : public OdDbObjectImpl {
 public:
  static constexpr int kColorCount = 6;
  OdCmEntityColor m_colors[kColorCount] = {odDbBackgroundBlack(), odDbBackgroundBlack(),
                                           odDbBackgroundBlack(), odDbBackgroundBlack(),
                                           odDbBackgroundBlack(), odDbBackgroundBlack()};
};

class OdDbSkyBackgroundImpl : public OdDbObjectImpl {
 public:
  OdDbObjectId m_sunId;
};

class OdDbIBLBackgroundImpl : public OdDbObjectImpl {
 public:
  bool m_flag1 = false;  // image-based lighting on
  OdString m_imageName;
  double m_rotation = 0.0;  // degrees
  bool m_flag2 = true;      // the image shows as the background
  OdDbObjectId m_secondaryBackground;
};

class OdDbBackground : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBackground);

 protected:
  explicit OdDbBackground(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbBackgroundPtr = OdSmartPtr<OdDbBackground>;

// One concrete kind: its drawable type, traits and the four field operations.
#define KX_DB_BACKGROUND_KIND(Name)                                    \
 public:                                                               \
  ODRX_DECLARE_MEMBERS(Name);                                          \
  int drawableType() const override;                                   \
  OdResult readDwgFields(OdDbDwgFiler* filer) override;                \
  void writeDwgFields(OdDbDwgFiler* filer) const override;             \
  OdResult readDxfFields(OdDbDxfFiler* filer) override;                \
  void writeDxfFields(OdDbDxfFiler* filer) const override;             \
                                                                       \
 protected:                                                            \
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override; \
  explicit Name(OdDbObjectImpl* impl) : OdDbBackground(impl) {}        \
  template <class, class>                                              \
  friend class OdObjectWithImpl;

class OdDbSolidBackground : public OdDbBackground {
  KX_DB_BACKGROUND_KIND(OdDbSolidBackground)
};
class OdDbGradientBackground : public OdDbBackground {
  KX_DB_BACKGROUND_KIND(OdDbGradientBackground)
};
class OdDbImageBackground : public OdDbBackground {
  KX_DB_BACKGROUND_KIND(OdDbImageBackground)
};
class OdDbGroundPlaneBackground : public OdDbBackground {
  KX_DB_BACKGROUND_KIND(OdDbGroundPlaneBackground)
};

// The sky of the sun it names; without a sun it has nothing to show, and a fixing audit erases
// it.
class OdDbSkyBackground : public OdDbBackground {
  KX_DB_BACKGROUND_KIND(OdDbSkyBackground)

 public:
  void auditObject(OdDbAuditInfo* auditInfo) override;
};

class OdDbIBLBackground : public OdDbBackground {
  KX_DB_BACKGROUND_KIND(OdDbIBLBackground)

 public:
  virtual void setFlag1(bool on);
  virtual bool flag1() const;
  virtual void setImageName(const OdString& name);
  virtual OdString imageName() const;
  // Degrees, brought into -180..180.
  virtual void setRotation(double degrees);
  virtual double rotation() const;
  virtual void setFlag2(bool on);
  virtual bool flag2() const;
  // Stored as given; the audit checks it.
  virtual void setSecondaryBackground(const OdDbObjectId& id);
  virtual OdDbObjectId secondaryBackground() const;
  // All five values of another one; a null source raises 417 "Null Ptr".
  using OdDbBackground::copyFrom;
  virtual void copyFrom(const OdDbIBLBackground* source);

  void auditObject(OdDbAuditInfo* auditInfo) override;
};

#undef KX_DB_BACKGROUND_KIND

using OdDbSolidBackgroundPtr = OdSmartPtr<OdDbSolidBackground>;
using OdDbGradientBackgroundPtr = OdSmartPtr<OdDbGradientBackground>;
using OdDbImageBackgroundPtr = OdSmartPtr<OdDbImageBackground>;
using OdDbGroundPlaneBackgroundPtr = OdSmartPtr<OdDbGroundPlaneBackground>;
using OdDbSkyBackgroundPtr = OdSmartPtr<OdDbSkyBackground>;
using OdDbIBLBackgroundPtr = OdSmartPtr<OdDbIBLBackground>;

// A rotation in degrees brought into -180..180 (values inside kept as they are).
double odDbNormalizeBackgroundRotation(double degrees);

// The background classes, base first, and away again in reverse.
void odDbRegisterBackgroundClasses();
void odDbUnregisterBackgroundClasses();
