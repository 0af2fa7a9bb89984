// OdDbText: a single line of text drawn in one text style along a base line. It is placed by its
// insertion point and, for every justification other than left/baseline, by an alignment point
// from which the insertion point follows. Attributes and attribute definitions reuse its record,
// file fields and drawing.
#pragma once

#include <atomic>
#include <functional>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/entity/OdDbPlanarPart.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbDxfFiler;
class OdDbDwgFiler;
class OdGiContext;
class OdGiGeometry;
class OdGiCommonDraw;
class OdGiTextStyle;
class OdDbText;
class OdDbTextObjectContextData;

// A flag set once by one thread and read by many; copies of the record take its value.
struct OdDbTextOnceFlag {
  OdDbTextOnceFlag() = default;
  OdDbTextOnceFlag(const OdDbTextOnceFlag& other) : done(other.done.load()) {}
  OdDbTextOnceFlag& operator=(const OdDbTextOnceFlag& other) {
    done.store(other.done.load());
    return *this;
  }
  std::atomic<bool> done{false};
};

class OdDbTextImpl : public OdDbEntityImpl {
 public:
  // Generation flags: the only bits a text keeps.
  static constexpr OdUInt8 kBackward = 0x02;
  static constexpr OdUInt8 kUpsideDown = 0x04;
  static constexpr OdUInt8 kGenerationMask = 0x06;

  // Provided: a record made with `new T()` then runs its member initialisers alone, without
  // zeroing the whole record first.
  OdDbTextImpl() {}
  bool keepsContextData() const override { return true; }
  virtual ~OdDbTextImpl() = default;

  double thickness() const { return m_thickness; }
  void setThickness(double thickness) override { m_thickness = thickness; }
  // Moves the plane with the entity (see odDbTransformPlanarPart).
  OdResult transformPlanarPart(const OdGeMatrix3d& xform) {
    return odDbTransformPlanarPart(m_normal, m_thickness, xform);
  }

  // The position and the alignment point are kept in the text's own coordinate system when its
  // normal is not (0, 0, 1), with one elevation as their shared Z.
  // Stores a world point as the position (its Z becomes the elevation). With the record of an
  // annotation scale, that record takes the position; the text's own position follows only when
  // the record is the default one.
  virtual void setTextPositionWcs(const OdGePoint3d& point, OdDbObjectContextData* context);
  void setTextPositionWcs(const OdGePoint3d& point) { setTextPositionWcs(point, nullptr); }
  OdGePoint3d positionWcs() const;
  // The alignment point in world coordinates: a record's own when one is given and it is not
  // the default one, else the text's.
  OdGePoint3d alignmentPointWcs(const OdDbObjectContextData* context = nullptr) const;
  // Stores a world point as the alignment point (its Z becomes the shared elevation).
  void setAlignmentPointWcs(const OdGePoint3d& point);
  double elevation() const { return m_position.z; }
  void setElevation(double z) { m_position.z = m_alignmentPoint.z = z; }

  // The string measured, aligned and drawn: the text itself; an attribute definition answers
  // its tag where it is shown as one.
  virtual OdString displayString(const OdDbObject* /*self*/) const { return m_text; }
  // Stores a new string: "\U+XXXX" escapes become their characters, and a "TEXT" field typed
  // over ends.
  virtual void assignTextString(OdDbObject* self, const OdString& text);
  // The style id, with a null id read as the database's standard style.
  OdDbObjectId styleIdOrStandard(const OdDbObject* self) const;
  bool usesStandardStyle(const OdDbObject* self) const;

  // Style by name from a DXF group 7: the id of that record when the table has it; otherwise
  // the style stays and an audit line reports the name (122 "No Database" without database).
  void resolveStyleName(OdDbObject* self, const OdString& name, OdDbDxfFiler* filer);
  // The "AcDbText" groups of the DXF writer up to and including 210; attributes share them.
  void writeDxfTextPart(const OdDbObject* self, OdDbDxfFiler* filer) const;
  // The "AcDbText" groups of the reader after its marker, up to the next subclass boundary.
  void readDxfTextPart(OdDbEntity* self, OdDbDxfFiler* filer);

  // One of the groups the DXF and R12 records share (1, 7, 39, 40, 41, 50, 51, 71, 72, 73);
  // false for any other code.
  bool readTextGroup(OdDbEntity* self, OdDbDxfFiler* filer, int code);
  // The R12 DXF record: `ownGroup` takes the groups of a derived class first (true when it took
  // one); `wholePoints` reads 10, 11 and 210 as whole points (bag filers); with
  // `heightFromTextSize` a height of 0 or less becomes TEXTSIZE. The elevation is the Z of the
  // last of 30 and 31, else a 38 that is not about 0.
  void readR12Record(OdDbEntity* self, OdDbDxfFiler* filer, bool wholePoints,
                     bool heightFromTextSize, const std::function<bool(int)>& ownGroup);

  // Fills `style` from the text's style record and its own size, width and mirror flags (the
  // oblique angle taken as `oblique`). With `withFonts`, while a picture of the drawing is made,
  // the style comes with its fonts loaded (see odGiTextStyleWithFontsFromStyleId).
  void fillGiStyle(const OdDbObject* self, OdDbDatabase* db, OdGiTextStyle& style, double size,
                   double oblique, bool withFonts = false) const;
  // Draws `text` at the text's place through `geometry`. With `annotation`, an annotative text
  // is drawn at the pass's annotation scale (its size, place and rotation at that scale), and
  // not at all when it has no record for the scale and the drawing hides other scales.
  // With a field-marked string (its fields' texts between "%<" and ">%"), the fields' texts get
  // light grey boxes behind them.
  void drawTextString(const OdDbObject* self, OdGiGeometry& geometry, const OdGiCommonDraw* draw,
                      const OdString& text, bool annotation = false,
                      const OdString& marked = OdString()) const;
  // The grey boxes behind the fields of `marked`, drawn in the text's place and direction.
  void drawFieldBackgrounds(const OdGiCommonDraw* draw, OdGiGeometry& geometry,
                            const OdString& marked, const OdGiTextStyle& style,
                            const OdGePoint3d& position, const OdGeVector3d& direction,
                            const OdGeVector3d& normal) const;
  // The text, or the display of its "TEXT" field when fields are shown.
  void drawText(const OdDbObject* self, OdGiGeometry& geometry, const OdGiCommonDraw* draw,
                bool annotation = false) const;

  // ---- annotation scales ----
  // The records a drawing files for the text's annotation scales become its in-memory records,
  // once, when the text is first drawn or measured (the records are read after the text). A
  // text that has records in memory already keeps them.
  void ensureScaleRecords(const OdDbObject* self) const;
  // A new, empty in-memory record of this kind of text.
  virtual OdSmartPtr<OdDbTextObjectContextData> newScaleRecord() const;
  // Makes the text take a scale's record: its rotation, place and horizontal mode, and the
  // height scaled from `other`'s scale to the record's (kept when either ratio is unknown).
  void applyTextContext(const OdDbTextObjectContextData& record,
                        const OdDbObjectContextData* other);
  OdResult applyContextData(OdDbObject* entity, OdDbObjectContextData* context) override;
  // The record takes the text's rotation, place and horizontal mode.
  void storeIntoContext(OdDbTextObjectContextData& record) const;
  // Transforms every per-scale record the way the text itself is about to be transformed; the
  // text keeps its own values.
  OdResult transformContextData(OdDbObject* self, const OdGeMatrix3d& xform, bool mirrorText,
                                bool upsideDown);
  // Whether the text leaves its world drawing to the viewport pass as an annotative one: its own
  // annotative test; an attribute also follows the block reference that owns it.
  virtual bool isAnnotativeForDraw(const OdDbObject* self) const { return isAnnotative(self); }
  // Makes this text a copy of the text fields of `source` (a text, attribute or definition): its
  // fields, and a copy of each per-scale record in place of this text's own. A record that is not
  // a text's raises OdError_NotThatKindOfClass.
  void copyTextFrom(const OdDbObject* source);
  // The height shown at the current annotation scale from the stored one, and back.
  double heightAtCurrentScale(const OdDbObject* self, double stored) const;
  double storedHeightFor(const OdDbObject* self, double shown) const;

  // The insertion point from the alignment point and the justification, the strings measured
  // by `context` (see OdDbText::recomputeAlignmentPoints).
  void justify(OdDbText* self, OdDbDatabase* db, OdGiContext* context);

  // Maps the text through `xform`: points, height, width, rotation and oblique follow how the
  // matrix maps the base line and the up direction. `mirrorText` keeps mirrored text mirrored
  // (else it is kept readable); `upsideDown` mirrors through the upside-down flag instead.
  virtual OdResult transformText(OdDbObject* self, const OdGeMatrix3d& xform, bool mirrorText,
                                 bool upsideDown);

  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_thickness = 0.0;
  OdGePoint3d m_position;  // z is the elevation
  OdGePoint3d m_alignmentPoint;
  double m_height = 0.0;
  double m_rotation = 0.0;
  double m_widthFactor = 1.0;
  double m_oblique = 0.0;
  OdString m_text;
  OdDbObjectId m_styleId;
  OdInt16 m_horizontalMode = 0;
  OdInt16 m_verticalMode = 0;
  OdUInt8 m_generationFlags = 0;
  OdInt32 m_styleStamp = 0;

 protected:
  void takeFiledScaleRecords(const OdDbObject* self) const;

 private:
  mutable OdDbTextOnceFlag m_scaleRecordsTaken;
};

class OdDbText : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbText);

  enum HorizontalMode { kLeft = 0, kCenter = 1, kRight = 2, kAligned = 3, kMiddle = 4, kFit = 5 };
  enum VerticalMode { kBaseline = 0, kBottom = 1, kVerticalMiddle = 2, kTop = 3 };

  OdString fetchTextString() const;
  void storeTextString(const OdString& text);
  // A null style reads as the standard record of the drawing (and is kept).
  OdDbObjectId fetchTextStyle() const;
  void storeTextStyle(const OdDbObjectId& styleId);
  OdGePoint3d fetchPosition() const;
  void storePosition(const OdGePoint3d& position);
  OdGePoint3d fetchAlignmentPoint() const;
  void storeAlignmentPoint(const OdGePoint3d& point);
  double fetchHeight() const;
  // 5 "Invalid input" for a height of 0 or less.
  void storeHeight(double height);
  double fetchRotation() const;
  // A rotation beyond 1e16 is stored as 0.
  void storeRotation(double rotation);
  OdInt16 fetchHorizontalMode() const;
  void storeHorizontalMode(OdInt16 mode);
  OdInt16 fetchVerticalMode() const;
  void storeVerticalMode(OdInt16 mode);
  double fetchWidthFactor() const;
  void storeWidthFactor(double factor);
  double fetchObliqueAngle() const;
  // Reduced into [-pi, pi); beyond 85 degrees either way 5 "Invalid input".
  void storeObliqueAngle(double angle);
  OdGeVector3d fetchNormal() const;
  // 5 "Invalid input" for a vector not longer than 1e-10; stored unit.
  void storeNormal(const OdGeVector3d& normal);
  double fetchThickness() const;
  void storeThickness(double thickness);
  bool fetchBackward() const;
  void storeBackward(bool on);
  bool fetchUpsideDown() const;
  void storeUpsideDown(bool on);

  // Works out the insertion point from the alignment point and the justification (or rotation
  // and height / width for aligned and fit texts) by measuring the string. 122 "No Database"
  // when neither the argument nor the text has one.
  virtual void recomputeAlignmentPoints(OdDbDatabase* db = nullptr);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  double thicknessForDraw() const override;
  void closeHook() override;
  void applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate) override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  OdResult getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const override;
  // The copy also takes the source's per-scale records, which no filer carries.
  void duplicateContentsFrom(const OdRxObject* source) override;
  bool isPlanar() const override { return true; }
  OdResult planeOf(OdGePlane& plane) const override;

 protected:
  explicit OdDbText(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbTextImpl* textImpl() const {
    return static_cast<OdDbTextImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbTextPtr = OdSmartPtr<OdDbText>;

// The text with every "\U+" followed by four hexadecimal digits replaced by the UTF-16 unit it
// names; anything else stays.
OdString odDecodeUnicodeEscapes(const OdString& text);
