// OdDbSectionSettings ("AcDbSectionSettings", DXF "SECTION_SETTINGS"): what a section generates
// for each section type, and how each kind of generated geometry looks (visibility, colour,
// layer, linetype, plot style, lineweight, transparencies, hatch). The object keeps the settings
// the drawing stores and answers everything else from built-in defaults; only the stored ones
// are filed.
#pragma once

#include <map>
#include <vector>
#include "db/core/values/OdCmColor.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

// Section types (keys of the type records).
enum OdDbSectionType : OdInt32 { kOdDbLiveSection = 1, kOdDbSection2d = 2, kOdDbSection3d = 4 };
// Kinds of generated geometry; operations that take several take a bit set of them.
enum OdDbSectionGeometry : OdInt32 {
  kOdDbIntersectionBoundary = 1,
  kOdDbIntersectionFill = 2,
  kOdDbBackgroundGeometry = 4,
  kOdDbForegroundGeometry = 8,
  kOdDbCurveTangencyLines = 16,
};

struct OdDbSectionGeometrySettings {
  OdInt32 kind = 1;
  bool visible = false;       // flag 1
  bool hatchVisible = false;  // flag 2
  bool extraFlag4 = false;    // flag 4
  bool extraFlag8 = true;     // flag 8
  OdCmColor color;            // by layer
  OdString layer = u"0";
  OdString linetype = u"Continuous";
  double linetypeScale = 1.0;
  OdString plotStyleName = u"ByColor";
  OdInt32 lineweight = -1;
  OdInt32 faceTransparency = 0;
  OdInt32 edgeTransparency = 0;
  OdInt32 hatchPatternType = 0;
  OdString hatchPatternName;
  double hatchAngle = 0.0;
  double hatchSpacing = 1.0;
  double hatchScale = 1.0;

  OdUInt32 flags() const;
  void setFlags(OdUInt32 flags);
};

struct OdDbSectionTypeSettings {
  OdInt32 type = 2;
  OdUInt32 generationOptions = 17;
  std::vector<OdDbObjectId> sourceObjectIds;
  OdDbObjectId destinationBlockId;
  OdString destinationFileName;
  std::map<OdInt32, OdDbSectionGeometrySettings> geometries;
};

class OdDbSectionSettingsImpl : public OdDbObjectImpl {
 public:
  OdDbSectionSettingsImpl();

  // The record that answers for `type` and `kind` (one kind of the bit set; 0 or less: any):
  // for reading the stored one when it holds the kind, else the built-in one; for writing the
  // stored one, made (from the built-in kind) when missing. A missing kind is added fresh.
  OdDbSectionGeometrySettings& geometryFor(OdInt32 type, OdInt32 kind, bool forWrite);

  OdInt32 m_currentSectionType = 2;
  std::map<OdInt32, OdDbSectionTypeSettings> m_stored;
  std::map<OdInt32, OdDbSectionTypeSettings> m_builtIn;
};

class OdDbSectionSettings : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSectionSettings);

  OdInt32 currentSectionType() const;
  bool visibility(OdInt32 type, OdInt32 kinds) const;
  bool hatchVisibility(OdInt32 type, OdInt32 kinds) const;
  OdCmColor color(OdInt32 type, OdInt32 kinds) const;
  OdString layer(OdInt32 type, OdInt32 kinds) const;
  OdString linetype(OdInt32 type, OdInt32 kinds) const;
  double linetypeScale(OdInt32 type, OdInt32 kinds) const;
  OdString plotStyleName(OdInt32 type, OdInt32 kinds) const;
  OdInt32 lineweight(OdInt32 type, OdInt32 kinds) const;
  OdInt32 faceTransparency(OdInt32 type, OdInt32 kinds) const;
  OdInt32 edgeTransparency(OdInt32 type, OdInt32 kinds) const;
  double hatchAngle(OdInt32 type, OdInt32 kinds) const;
  double hatchSpacing(OdInt32 type, OdInt32 kinds) const;
  double hatchScale(OdInt32 type, OdInt32 kinds) const;
  // The pattern of the lowest kind of the set; false (nothing given) for a set of none.
  bool hatchPattern(OdInt32 type, OdInt32 kinds, OdInt32& patternType, OdString& name) const;

  // Stored in the record of every kind of the set.
  void setVisibility(OdInt32 type, OdInt32 kinds, bool visible);
  void setHatchVisibility(OdInt32 type, OdInt32 kinds, bool visible);
  void setFaceTransparency(OdInt32 type, OdInt32 kinds, OdInt32 transparency);
  void setEdgeTransparency(OdInt32 type, OdInt32 kinds, OdInt32 transparency);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbSectionSettings(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbSectionSettingsPtr = OdSmartPtr<OdDbSectionSettings>;
