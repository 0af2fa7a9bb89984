// OdDbAttribute: the value a block reference carries for one attribute definition of its block:
// a single-line text with a tag, mode flags, a field length, a lock-position flag and, when it
// is multi-line, an embedded multiline text.
#pragma once

#include "db/annotation/text/OdDbText.h"

class OdDbMText;
struct OdMTextLineCollector;
using OdDbMTextPtr = OdSmartPtr<OdDbMText>;
class OdGiWorldDraw;
class OdGiViewportDraw;

// A new multiline text through its registered class: 255 "Not initialized yet" while the class
// is not registered.
OdDbMTextPtr odCreateMTextObject();

class OdDbDatabase;
class OdDbField;
// The evaluation options of the field and of every field below it (children open for write).
void odFieldSetOptionRecursive(OdDbField* field, OdInt32 options);
// After a read of a file of `version` up to AC1027: every multi-line attribute and definition
// that was written split takes its multiline text back (see convertAfterLoad); of newer files,
// every multi-line one with per-scale records hands them to its multiline text. A damaged one
// stays as read, with a warning.
void odDbAttributesConvertAfterLoad(OdDbDatabase* db, int version);

// ---- save side: the fields of a multi-line attribute written split ----
struct OdMTextLineCollector;
// Gives one line attribute a "TEXT" field for `lineText` (a paragraph of the split field's
// code): copies of the children of `sourceField` whose markers the line shows, counting from
// `startIndex`, renumbered from 0; evaluation options 63. No field when the line shows none.
// Answers how many child numbers the line used.
int odAssignFieldToAttributeLine(OdDbEntity* attribute, const OdString& lineText,
                                 const OdDbField* sourceField, int startIndex);

class OdDbAttributeImpl : public OdDbTextImpl {
 public:
  static OdDbAttributeImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // Mode flags.
  static constexpr OdUInt8 kInvisible = 0x01;
  static constexpr OdUInt8 kConstant = 0x02;
  static constexpr OdUInt8 kVerify = 0x04;
  static constexpr OdUInt8 kPreset = 0x08;
  static constexpr OdUInt8 kModeMask = 0x0F;

  // An attribute is multiline exactly when it holds its multiline text.
  bool isMultiline() const { return !m_mtext.isNull(); }
  bool isMultilineAttribute() const override { return isMultiline(); }
  // The text version, then the multiline texts follow: the one of the given scale record moves
  // to that record's alignment point, and the attribute's own multiline text to the attribute's
  // (unless `keepMTextLocation`, or the record is not the default one). A record that is not an
  // attribute's raises OdError_NotThatKindOfClass after the position is set.
  void setTextPositionWcs(const OdGePoint3d& point, OdDbObjectContextData* context,
                          bool keepMTextLocation);
  void setTextPositionWcs(const OdGePoint3d& point, OdDbObjectContextData* context) override {
    setTextPositionWcs(point, context, false);
  }
  void setTextPositionWcs(const OdGePoint3d& point, bool keepMTextLocation) {
    setTextPositionWcs(point, nullptr, keepMTextLocation);
  }
  void setTextPositionWcs(const OdGePoint3d& point) { setTextPositionWcs(point, nullptr, false); }

  OdSmartPtr<OdDbTextObjectContextData> newScaleRecord() const override;
  // Annotative for drawing as well when the block reference that owns the attribute is.
  bool isAnnotativeForDraw(const OdDbObject* self) const override;
  // The multiline text takes the same string, and the same transform.
  void assignTextString(OdDbObject* self, const OdString& text) override;
  OdResult transformText(OdDbObject* self, const OdGeMatrix3d& xform, bool mirrorText,
                         bool upsideDown) override;
  // Makes the attribute annotative (the annotative mark and a record of the drawing's current
  // annotation scale) or not (neither mark nor records).
  void makeAnnotative(OdDbObject* self);
  void makeNonAnnotative(OdDbObject* self);
  // A record of the drawing's current annotation scale that takes the attribute's values; the
  // default one when it is the first. Nothing without a drawing or a current scale, or when the
  // scale has a record already.
  void addCurrentScaleRecord(const OdDbObject* self);

  OdUInt8 modeFlags() const { return OdUInt8(m_attributeFlags & kModeMask); }
  void storeModeFlags(int flags) { m_attributeFlags = OdUInt8(flags & kModeMask); }
  bool hasMode(OdUInt8 bit) const { return (m_attributeFlags & bit) != 0; }

  // The DWG part shared by attributes and definitions, after the text's fields; the newest
  // files carry the embedded multiline text of a multi-line one inside it.
  OdResult readDwgAttributeData(OdDbDwgFiler* filer);
  void writeDwgAttributeData(OdDbDwgFiler* filer, const OdDbEntity* self) const;

  // The embedded multiline text, null for a single line.
  OdDbMText* mtext() const;
  // Brings the multiline text (made when missing) up to date from the single-line fields: place,
  // plane, direction, height, style, the attachment the text modes stand for, a "TEXT" field.
  // `context` is the current scale's record or null.
  void syncMText(OdDbEntity* self, const OdDbObjectContextData* context);
  // The text record of the current annotation scale (or the default one), or null.
  OdDbTextObjectContextData* currentTextRecord() const;
  // The multiline text's record inside the DWG attribute part, with the annotative block after
  // it (skipped on reading; a negative size is a damaged record).
  OdResult readDwgEmbeddedMText(OdDbDwgFiler* filer);
  void writeDwgEmbeddedMText(OdDbDwgFiler* filer, const OdDbEntity* self) const;
  // The groups after 101 "Embedded Object"; written for the bag filer and the newest files only.
  void readDxfEmbeddedMText(OdDbEntity* self, OdDbDxfFiler* filer);
  void writeDxfEmbeddedMText(OdDbDxfFiler* filer) const;
  // After reading an older file: the "AcDbAttr" lock bit, and the multiline text rebuilt from
  // the "ACAD_MLATT" record with its secondary single-line attributes erased.
  void convertAfterLoad(OdDbObject* object, int format, int version) override;
  // Before saving in a version without multi-line attributes (AC1027 and older): the multiline
  // text becomes one single-line attribute per laid-out line, numbered from the tag, plus the
  // "ACAD_MLATT" and height records a later load rebuilds it from; the "TEXT" field waits
  // under "MATT_ATTR_FIELDS". The "AcDbAttr" lock bit goes to xdata for AC1018 and older.
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;
  // ---- save side ----
  // After the split of `object`: each line attribute of the collector takes a field for its
  // paragraph of the field kept under "MATT_ATTR_FIELDS" and shows it; line attributes past the
  // last paragraph are erased and leave the list.
  void distributeMultilineFields(OdDbObject* object, OdMTextLineCollector& collector);
  // From the close hooks, after a change: the rebuilt-from-file mark goes (outside undo), and
  // the multiline text drops its cached older-version copy and layout and shows its "TEXT"
  // field's value.
  void refreshMTextFromField(OdDbObject* self);
  // The multiline text's per-scale records become the ones the attribute's records carry (when
  // the attribute has records and a multiline text).
  void copyScaleDataToMText();
  // Draws the multiline text; false when there is none.
  bool drawMText(OdGiWorldDraw* worldDraw) const;
  void drawMText(OdGiViewportDraw* viewportDraw) const;
  // Reads DXF groups up to the next boundary; `definition` adds the prompt (3).
  void readDxfAttributeGroups(OdDbEntity* self, OdDbDxfFiler* filer, bool definition);
  // Skips the groups of an embedded object this filer does not read.
  static void skipEmbeddedObject(OdDbDxfFiler* filer);

  // ---- load side of older versions (convertAfterLoad; of every version it also hands the
  // per-scale records to the multiline text, leaving the attribute unmodified) ----
  // The multi-line attribute back from its split form: the "AcDbAttr" lock bit, the multiline
  // text from "ACAD_MLATT" (rebuilt from the single lines an older program edited), its place,
  // the line fields joined, the secondary attributes erased. `loadKind` is the file format.
  void restoreSplitAttribute(OdDbObject* object, int loadKind, int version);
  // Justification and points from the multiline text's attachment and location; `firstLine`
  // is the attribute's own text as read, `lines` what the multiline text's lines say (where its
  // first stretch stands). Ends with the multiline text kept in step, its contents unchanged.
  void placeFromMText(OdDbEntity* self, int loadKind, const OdString& firstLine,
                      const OdMTextLineCollector& lines);
  // The per-scale records a multi-line attribute files, taken into memory during the read (the
  // text otherwise takes them when first drawn); true when it has any.
  bool takeScaleRecordsOnLoad(const OdDbObject* self);

  OdString m_tag;
  OdRxObjectPtr m_mtext;
  OdUInt8 m_attributeFlags = 0;
  OdInt16 m_fieldLength = 0;
  OdUInt8 m_recordVersion = 0;
  OdUInt8 m_attributeKind = 1;  // 1 single line, 2 multi-line attribute, 4 multi-line definition
  bool m_lockPosition = false;
  bool m_perViewport = false;
  // Set when the multi-line state was rebuilt from an older file's records: until the attribute
  // changes, a save in such a version puts back the position it was read with.
  bool m_restored = false;
  OdGePoint3d m_restoredPosition;
  // The registered application the annotative block of a multi-line attribute names.
  OdDbObjectId m_annotationAppId;
};

class OdDbAttribute : public OdDbText {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAttribute);

  OdString fetchTag() const;
  void storeTag(const OdString& tag);
  bool fetchInvisible() const;
  void storeInvisible(bool on);
  bool fetchConstant() const;
  bool needsVerification() const;
  bool fetchPreset() const;
  bool isPositionLocked() const;
  void storePositionLocked(bool on);
  OdInt16 fetchFieldLength() const;
  bool isMultiline() const;
  // The embedded multiline text (null for a single line), and its replacement.
  OdDbMTextPtr fetchMTextPtr() const;
  void storeMText(OdDbMText* mtext);
  // Brings the embedded multiline text up to date from the text's fields (makes it when absent).
  void syncMTextForCurrentScale();

  // Fills this attribute (open for write) from a definition and the transform of the block
  // reference that inserts it.
  void initFromDefinition(const OdDbEntity* definition, const OdGeMatrix3d& blockTransform);
  // Transforms the attribute at its current annotation scale, leaving the values of its other
  // scales alone: the current scale's record takes the transformed values, and the attribute
  // keeps its default ones when that record is not the default. Mirrors follow MIRRTEXT.
  void transformKeepingScaleData(const OdGeMatrix3d& transform);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  void closeHook() override;

 protected:
  explicit OdDbAttribute(OdDbObjectImpl* impl) : OdDbText(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbAttributeImpl* attributeImpl() const {
    return static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbAttributePtr = OdSmartPtr<OdDbAttribute>;

// The R12 DXF record of an attribute, or with `definition` of an attribute definition (which
// adds the prompt and keeps a height of 0 or less where an attribute takes TEXTSIZE).
void odReadR12AttributeRecord(OdDbEntity* self, OdDbAttributeImpl* impl, OdDbDxfFiler* filer,
                              bool definition);
