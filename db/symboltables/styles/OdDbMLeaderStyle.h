// OdDbMLeaderStyle: the named style of multileaders: defaults for the leader lines, the text
// content and the block content, the overall scale and the annotative flag. Styles live in the
// dictionary "ACAD_MLEADERSTYLE"; a style's name is its key there.
#pragma once

#include "db/core/values/OdCmColor.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/ge/OdGeScale3d.h"

class OdDbMLeaderStyleImpl : public OdDbObjectImpl {
 public:
  static OdDbMLeaderStyleImpl* getImpl(const OdDbObject* style) {
    return static_cast<OdDbMLeaderStyleImpl*>(OdDbObjectImpl::getImpl(style));
  }
  OdDbMLeaderStyleImpl() { setDefaults(0, true); }

  // The constructed values; the six sizes follow the measurement unless the style is fresh.
  void setDefaults(int measurement, bool fresh);
  // Clearing the modified state also clears the changed flag.
  void setModified(bool modified) override;
  // Shorter than 255 characters and none of < > / \ " : ; * + ? | ,
  static bool isValidStyleName(const OdString& name);

  void audit(OdDbObject* style, OdDbAuditInfo* auditInfo);
  // Before a save: marks (or erases) for old versions, version extended data, round-trip data.
  void convertForSaveVersion(OdDbObject* style, int format, int version);
  // After a read or a save: the round-trip data back into the fields, then removed.
  void restoreFromRoundTrip(OdDbObject* style, int format, int version);
  // The read's once-per-object conversion: the round-trip data back into the style.
  void convertAfterLoad(OdDbObject* style, int format, int version) override;

  OdInt16 m_contentType = 2;
  OdInt16 m_drawMLeaderOrder = 1;
  OdInt16 m_drawLeaderOrder = 0;
  OdInt32 m_maxLeaderPoints = 2;
  double m_firstSegmentAngle = 0.0;
  double m_secondSegmentAngle = 0.0;
  OdInt16 m_leaderLineType = 1;
  OdCmColor m_leaderLineColor;
  OdDbObjectId m_leaderLinetypeId;
  OdInt32 m_leaderLineweight = -2;
  bool m_landingEnabled = true;
  double m_landingGap = 0.4;
  bool m_doglegEnabled = true;
  double m_doglegLength = 2.0;
  OdString m_description;
  OdDbObjectId m_arrowheadId;
  double m_arrowheadSize = 0.18;
  OdString m_defaultText;
  OdDbObjectId m_textStyleId;
  OdInt16 m_textLeftAttachment = 1;
  OdInt16 m_textRightAttachment = 6;
  OdInt16 m_textAngleType = 1;
  OdInt16 m_textAlignmentType = 0;
  OdCmColor m_textColor;
  double m_textHeight = 0.2;
  bool m_textFrame = false;
  bool m_textAlwaysLeft = false;
  double m_alignSpace = 5.0;
  OdDbObjectId m_blockId;
  OdCmColor m_blockColor;
  OdGeScale3d m_blockScale;
  bool m_blockScaleEnabled = true;
  double m_blockRotation = 0.0;
  bool m_blockRotationEnabled = true;
  OdInt16 m_blockConnectionType = 0;
  double m_scale = 1.0;
  bool m_annotative = false;
  bool m_overwritePropChanged = false;
  double m_breakGapSize = 0.125;
  OdInt16 m_textAttachmentDirection = 0;
  OdInt16 m_textTopAttachment = 9;
  OdInt16 m_textBottomAttachment = 9;
  bool m_extendLeaderToText = false;

  OdUInt32 m_bitFlags = 0;
  bool m_changed = false;
};

class OdDbMLeaderStyle : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMLeaderStyle);

  // Leader directions of the text attachment.
  enum LeaderDirection { kLeftLeader = 1, kRightLeader = 2, kTopLeader = 3, kBottomLeader = 4 };

  // ---- name and description ----
  // The key under which the owning dictionary holds the style (188 without owner, 187 when the
  // owner is not a dictionary).
  virtual OdString fetchName() const;
  // Renames the entry: 5 for an empty, refused or taken name (its own one included).
  virtual void storeName(const OdString& name);
  virtual OdString fetchDescription() const;
  virtual void storeDescription(const OdString& text);
  virtual OdUInt32 fetchBitFlags() const;
  virtual void storeBitFlags(OdUInt32 flags);

  // ---- properties (getters: read check; setters: write check and the changed flag) ----
#define ODDB_MLEADERSTYLE_PROPERTY(Type, Name) \
  Type fetch##Name() const;                    \
  void store##Name(const Type& value);
  ODDB_MLEADERSTYLE_PROPERTY(OdInt16, ContentType)
  ODDB_MLEADERSTYLE_PROPERTY(OdInt16, DrawMLeaderOrderType)
  ODDB_MLEADERSTYLE_PROPERTY(OdInt16, DrawLeaderOrderType)
  ODDB_MLEADERSTYLE_PROPERTY(OdInt32, MaxLeaderSegmentsPoints)
  ODDB_MLEADERSTYLE_PROPERTY(double, FirstSegmentAngleConstraint)
  ODDB_MLEADERSTYLE_PROPERTY(double, SecondSegmentAngleConstraint)
  ODDB_MLEADERSTYLE_PROPERTY(OdCmColor, LeaderLineColor)
  ODDB_MLEADERSTYLE_PROPERTY(OdDbObjectId, LeaderLineTypeId)
  ODDB_MLEADERSTYLE_PROPERTY(OdInt32, LeaderLineWeight)
  ODDB_MLEADERSTYLE_PROPERTY(bool, EnableLanding)
  ODDB_MLEADERSTYLE_PROPERTY(double, LandingGap)
  ODDB_MLEADERSTYLE_PROPERTY(bool, EnableDogleg)
  ODDB_MLEADERSTYLE_PROPERTY(double, DoglegLength)
  ODDB_MLEADERSTYLE_PROPERTY(OdDbObjectId, ArrowSymbolId)
  ODDB_MLEADERSTYLE_PROPERTY(double, ArrowSize)
  ODDB_MLEADERSTYLE_PROPERTY(OdString, DefaultMText)
  ODDB_MLEADERSTYLE_PROPERTY(OdDbObjectId, TextStyleId)
  ODDB_MLEADERSTYLE_PROPERTY(OdInt16, TextAngleType)
  ODDB_MLEADERSTYLE_PROPERTY(OdInt16, TextAlignmentType)
  ODDB_MLEADERSTYLE_PROPERTY(double, TextHeight)
  ODDB_MLEADERSTYLE_PROPERTY(bool, EnableFrameText)
  ODDB_MLEADERSTYLE_PROPERTY(bool, TextAlignAlwaysLeft)
  ODDB_MLEADERSTYLE_PROPERTY(double, AlignSpace)
  ODDB_MLEADERSTYLE_PROPERTY(OdDbObjectId, BlockId)
  ODDB_MLEADERSTYLE_PROPERTY(OdCmColor, BlockColor)
  ODDB_MLEADERSTYLE_PROPERTY(OdGeScale3d, BlockScale)
  ODDB_MLEADERSTYLE_PROPERTY(bool, EnableBlockScale)
  ODDB_MLEADERSTYLE_PROPERTY(double, BlockRotation)
  ODDB_MLEADERSTYLE_PROPERTY(bool, EnableBlockRotation)
  ODDB_MLEADERSTYLE_PROPERTY(OdInt16, BlockConnectionType)
  ODDB_MLEADERSTYLE_PROPERTY(double, Scale)
  ODDB_MLEADERSTYLE_PROPERTY(bool, Annotative)
  ODDB_MLEADERSTYLE_PROPERTY(bool, OverwritePropChanged)
  ODDB_MLEADERSTYLE_PROPERTY(double, BreakSize)
  ODDB_MLEADERSTYLE_PROPERTY(OdInt16, TextAttachmentDirection)
  ODDB_MLEADERSTYLE_PROPERTY(bool, ExtendLeaderToText)
#undef ODDB_MLEADERSTYLE_PROPERTY
  // The leader line type leaves the changed flag alone.
  OdInt16 fetchLeaderLineType() const;
  void storeLeaderLineType(OdInt16 type);
  // The text colour getter runs no read check.
  OdCmColor fetchTextColor() const;
  void storeTextColor(const OdCmColor& color);
  // By leader direction (1 left, 2 right, 3 top, 4 bottom); another direction: 5.
  OdInt16 fetchTextAttachment(int direction) const;
  void storeTextAttachment(OdInt16 attachment, int direction);
  bool isChanged() const;

  // ---- database ----
  // The sizes follow MEASUREMENT (for a style that has an id), the text style becomes the
  // standard one and the leader linetype ByBlock. 122 without database.
  void setDefaultsFromDatabase(OdDbDatabase* db = nullptr);
  // Stores the style under `name` in "ACAD_MLEADERSTYLE" (5 for an empty name); a resident
  // style answers its id and changes nothing.
  OdDbObjectId addToDatabase(OdDbDatabase* db, const OdString& name);

  // ---- filing ----
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  void auditObject(OdDbAuditInfo* auditInfo) override;

 protected:
  explicit OdDbMLeaderStyle(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbMLeaderStylePtr = OdSmartPtr<OdDbMLeaderStyle>;

// Whether the style's changed flag is set (false when the id does not open).
bool odMLeaderStyleHasChanged(const OdDbObjectId& styleId);
// Styles named by their dictionary key: the key of `style` in its owning dictionary.
OdString odDbStyleNameInOwner(const OdDbObject* style);
// Renames `style`'s entry in its owning dictionary after the checks of the named styles.
void odDbRenameStyleInOwner(OdDbObject* style, const OdString& name);
// Stores a free-standing style in the dictionary `dictionaryId` (see addToDatabase).
OdDbObjectId odDbAddStyleToDictionary(OdDbObject* style, const OdDbObjectId& dictionaryId,
                                      const OdString& name);
