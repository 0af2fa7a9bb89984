// OdDbSpatialFilter ("SPATIAL_FILTER"): the clip of a block reference (xclip). It lives in the
// reference's extension dictionary, in the dictionary "ACAD_FILTER" under the key "SPATIAL". The
// boundary is a polygon in the xy plane of a clip coordinate system (two points stand for the
// rectangle with those opposite corners), optionally limited by a front and a back plane; an
// inverted clip keeps what lies outside the polygon.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "gi/OdGiClipBoundary.h"
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"

class OdDbFilterImpl : public OdDbObjectImpl {};

// The base of the filters of a block reference's "ACAD_FILTER" dictionary.
class OdDbFilter : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbFilter);
  // The class of the index that can serve the filter; null when none can.
  virtual OdRxClass* indexClass() const { return nullptr; }

 protected:
  explicit OdDbFilter(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbFilterPtr = OdSmartPtr<OdDbFilter>;

// Planes that are "not set" keep this distance.
inline constexpr double kOdDbSpatialFilterNoClip = 1e300;

class OdDbSpatialFilterImpl : public OdDbFilterImpl {
 public:
  OdGeVector3d m_normal{0.0, 0.0, 0.0};
  OdGePoint3d m_origin;
  OdGePoint2dArray m_boundary;
  OdGeMatrix3d m_clipMatrix;          // reference space to clip space
  OdGeMatrix3d m_inverseBlockMatrix;  // the reference's inverse transform when the clip was made
  double m_frontDistance = kOdDbSpatialFilterNoClip;
  double m_backDistance = kOdDbSpatialFilterNoClip;
  bool m_frontClip = false;
  bool m_backClip = false;
  OdGeExtents3d m_extentsCache;
  bool m_extentsValid = false;
  bool m_inverted = false;
  OdGePoint2dArray m_derivedBoundary;  // the polygon that realises an inverted clip
  bool m_enabled = true;

  // Files have no inverted flag. Before a save in `version` (above 16, SAVEROUNDTRIP on) an
  // inverted filter keeps its own boundary in the xrecord "ACAD_XREC_ROUNDTRIP" and takes the
  // derived polygon as an ordinary clip; after a read that xrecord, when its compare points
  // still match the boundary, makes it inverted again. The xrecord goes either way.
  void convertForSaveVersion(OdDbObject* filter, int version);
  void restoreInvertedClip(OdDbObject* filter);
};

// What an inverted clip hands the geometry besides the plain boundary.
struct OdDbInvertedClipData {
  OdGePoint2dArray points;
  OdGeVector3d normal;
  double elevation = 0.0;
  double frontDistance = kOdDbSpatialFilterNoClip;
  double backDistance = kOdDbSpatialFilterNoClip;
  bool enabled = true;
};

class OdDbSpatialFilter : public OdDbFilter {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSpatialFilter);

  bool isEnabled() const;
  bool isInverted() const;
  // The boundary with its clip matrix; a distance of 1e300 means no plane on that side. The
  // origin and normal come from the inverse of the clip matrix.
  void setDefinition(const OdGePoint2dArray& points, const OdGeMatrix3d& clipMatrix,
                     double frontDistance, double backDistance, bool enabled);
  // The same with the clip plane given by its normal (arbitrary-axis rule) and elevation.
  void setDefinitionByPlane(const OdGePoint2dArray& points, const OdGeVector3d& normal,
                            double elevation, double frontDistance, double backDistance,
                            bool enabled);
  OdGePoint2dArray boundary() const;
  OdGeMatrix3d clipMatrix() const;
  OdGeMatrix3d inverseBlockMatrix() const;
  void setInverseBlockMatrix(const OdGeMatrix3d& xform);

  // The record the geometry clips with. The frame is drawn after "XCLIPFRAME": for a plot when
  // it is 1, on screen when it is not 0. Degenerate matrices are handed over as the identity.
  void clipBoundaryForDraw(OdGiClipBoundary& boundary, bool& enabled, bool forPlot) const;
  OdDbInvertedClipData invertedClipData() const;
  // The clip volume in clip coordinates; 255 "Not initialized yet" below two boundary points.
  OdGeExtents3d boundaryExtents() const;
  // The polygon an inverted clip is drawn with: the region between the boundary and a frame
  // around the owning reference's extents (in clip coordinates), as one simple polygon cut open
  // by a narrow slit. Built once; the boundary itself when it cannot be built.
  OdGePoint2dArray derivedBoundaryPoints() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbSpatialFilter(OdDbObjectImpl* impl) : OdDbFilter(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbSpatialFilterImpl* filterImpl() const { return static_cast<OdDbSpatialFilterImpl*>(impl()); }
};
using OdDbSpatialFilterPtr = OdSmartPtr<OdDbSpatialFilter>;

// The region outside `boundary` (two points: the rectangle they span) and inside the frame
// `frameMin`-`frameMax`, as one polygon: a slit 0.00004 wide runs from the boundary vertex
// nearest to a frame side to that side. False when the result crosses itself or has fewer than
// three points; 28 "Invalid index" for an empty boundary.
bool odDbSlitPolygon(const OdGePoint2dArray& boundary, const OdGePoint2d& frameMin,
                     const OdGePoint2d& frameMax, OdGePoint2dArray& polygon);

// The enabled spatial filter of a block reference ("ACAD_FILTER" / "SPATIAL" of its extension
// dictionary), or null. An "ACAD_FILTER" entry that is not a dictionary, or a "SPATIAL" entry
// that is not a spatial filter, raises OdError_NotThatKindOfClass.
OdDbSpatialFilterPtr odDbSpatialFilterOf(const OdDbObject* reference);

// The filter classes, started and stopped with the core's classes.
void odDbRegisterSpatialFilterClasses();
void odDbUnregisterSpatialFilterClasses();
