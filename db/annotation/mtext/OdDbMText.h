// OdDbMText: multiline text. Contents carry format codes (OdMTextFragments.h); the text is laid
// out into lines within its reference width and placed by its attachment point.
#pragma once

#include <vector>
#include "db/annotation/mtext/OdMTextColumnSettings.h"
#include "db/annotation/mtext/OdMTextLayout.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/values/OdCmColor.h"
#include "db/entities/OdDbContextDataRecord.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdGiCommonDraw;
class OdGiContext;
class OdGiGeometry;
class OdGiTextStyle;
class OdDbDatabase;

class OdDbMTextImpl : public OdDbEntityImpl, public OdMTextColumnSettings {
 public:
  static OdDbMTextImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(object));
  }
  bool keepsContextData() const override { return true; }
  OdDbMTextImpl() {
    // No fill colour of its own until one is chosen.
    m_backgroundFillColor.setColorMethod(0xC8);
  }

  // The small fields side by side: a drawing holds a record per text, by the hundred thousand.
  OdGePoint3d m_location;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGeVector3d m_direction = OdGeVector3d::kXAxis;
  // The reference width that lines wrap at; 0 means no wrapping.
  double m_width = 0.0;
  double m_definedHeight = 0.0;
  double m_textHeight = 0.0;
  // 1..9: top, middle, bottom rows of left, centre, right.
  OdUInt8 m_attachment = 1;
  // 1 left to right, 3 top to bottom, 5 by style.
  OdUInt8 m_flowDirection = 1;
  // 1 at least, 2 exactly.
  OdInt16 m_lineSpacingStyle = 1;
  // 0x01 fill, 0x02 fill with the background colour, 0x10 text frame.
  OdUInt8 m_backgroundFlags = 0;
  bool m_embeddedFlag = false;
  OdInt16 m_embeddedVersion = 0;
  OdUInt32 m_backgroundTransparency = 0;
  // Whether the filed per-scale records were taken into memory.
  mutable OdDbScaleRecordsTaken m_scaleRecordsTaken;
  double m_actualHeight = 0.0;
  double m_actualWidth = 0.0;
  OdString m_contents;
  OdDbObjectId m_styleId;
  double m_lineSpacingFactor = 1.0;
  double m_backgroundScaleFactor = 1.5;
  OdCmColor m_backgroundFillColor;
  OdDbObjectId m_embeddedObjectId;

  // The laid-out fragments of the last layout; emptied whenever the text moves or changes.
  std::vector<OdRxObjectPtr> m_cachedLayout;

  // Older file versions: the checksum of the contents as they came out of the file (wide or
  // 8-bit, see OdDbMTextRoundTrip.h), matched against the checksum a round-trip record keeps;
  // and the contents in the form an older version holds them. While the contents keep the
  // checksum, `m_columnContents` still belongs to them and a save reuses it.
  double m_contentsChecksum = 0.0;
  OdString m_legacyContents;

  // The contents of each column, in column order, for versions that keep a text per column.
  std::vector<OdString> m_columnContents;

  // Fills `m_columnContents` from the column layout, each column's lines written back with
  // their format codes; paragraph codes lead each paragraph and each column for `version` above
  // 23, in the extended form from 28 on. Answers the first column's contents.
  OdString splitColumnContents(OdGiContext* context, OdDbDatabase* db, int version);
  // The contents laid out without columns and written back line by line for an older version:
  // mode 0 keeps tabs and writes plain paragraph codes (up to 2004), mode 1 turns paragraph
  // codes, indents and tabs into blanks and breaks (up to 2000).
  OdString rewriteContentsForVersion(OdGiContext* context, OdDbDatabase* db, int mode);

  // One per-scale record's place, size and columns become the text's own (the record stands
  // for the previous scale too, so the text height stays).
  OdResult applyContextData(OdDbObject* entity, OdDbObjectContextData* context) override;
  // The record's place and box, and the text height the drawing would give it at that scale.
  OdResult applyContextForDecomposition(OdDbObject* entity, OdDbObjectContextData* context,
                                        OdDbObjectContextData* reference) override;

  // Normalised, or the x axis for a direction of zero length.
  void setDirectionValidated(const OdGeVector3d& direction);
  // The text height a zero-height record takes: the database's TEXTSIZE.
  void repairZeroHeight(OdDbObject* object, OdDbAuditInfo* auditInfo);

  // The contents the text shows: the value of its "TEXT" field, each child field's value marked
  // by "%<" and ">%" (`fromField` set), or else its own contents.
  OdString shownContents(const OdDbObject* self, bool& fromField) const;

  // What the layout needs of this text: its style's fonts at its height, width, attachment,
  // spacing and columns (the colour is the caller's).
  OdMTextLayoutParams layoutParams(const OdDbDatabase* db) const;
  // The same without the base formatting (left as `params` has it): for a caller that takes its
  // style's fonts, loaded already, from elsewhere.
  void layoutBoxParams(const OdDbDatabase* db, OdMTextLayoutParams& params) const;

  // Moves, turns and scales the text by `xform`; a mirror either negates the normal (mirrorText)
  // or keeps the text readable by turning it round or swapping the attachment's rows.
  void transformData(const OdGeMatrix3d& xform, bool mirrorText);

  void readDwgBody(OdDbDwgFiler* filer, OdDbObject* object);
  void writeDwgBody(OdDbDwgFiler* filer, const OdDbObject* object) const;
  OdResult readDxfBody(OdDbDxfFiler* filer, OdDbEntity* entity);
  void writeDxfBody(OdDbDxfFiler* filer, const OdDbEntity* entity) const;
  void readDxfColumns(OdDbDxfFiler* filer);
  void writeDxfColumns(OdDbDxfFiler* filer) const;

  // R12 and older get the exploded pieces in the text's place; versions up to 2013 get what they
  // cannot hold as round-trip data (OdDbMTextRoundTrip.h), after the entity-level conversion.
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;
};

class OdDbMText : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMText);

  enum AttachmentPoint {
    kTopLeft = 1,
    kTopCenter,
    kTopRight,
    kMiddleLeft,
    kMiddleCenter,
    kMiddleRight,
    kBottomLeft,
    kBottomCenter,
    kBottomRight
  };
  // The single-line justification an attachment stands for: horizontal 0 left, 1 centre,
  // 2 right; vertical 1 bottom, 2 middle, 3 top.
  static OdInt16 horizontalModeFromAttachment(int attachment);
  static OdInt16 verticalModeFromAttachment(int attachment);

  OdGePoint3d location() const;
  void setLocation(const OdGePoint3d& location);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  OdGeVector3d direction() const;
  void setDirection(const OdGeVector3d& direction);
  double rotation() const;
  void setRotation(double angle);
  // With columns: the width of all of them and their gutters.
  double width() const;
  // Raises 5 "Invalid input" for a negative or non-finite width; widths up to 1e-10 become 0.
  // Changes nothing on a text with columns, whose width follows from them.
  void setWidth(double width);
  double textHeight() const;
  // Raises 5 "Invalid input" for a height not above 0 or not finite.
  void setTextHeight(double height);
  int attachment() const;
  // Raises 5 "Invalid input" outside 1..9.
  void setAttachment(int attachment);
  // 1 left to right, 3 top to bottom, 5 as the text style says; others raise 5 "Invalid input".
  int flowDirection() const;
  void setFlowDirection(int direction);
  OdString contents() const;
  void setContents(const OdString& contents);
  // The contents with their format codes resolved: the characters alone, a line or paragraph
  // break as "\r\n", a tab as a tab, a stack as its two halves around its separator ("1/2", "1^2").
  void fetchPlainText(OdString& text) const;
  OdDbObjectId textStyle() const;
  void setTextStyle(const OdDbObjectId& styleId);
  int lineSpacingStyle() const;
  void setLineSpacingStyle(int style);
  double lineSpacingFactor() const;
  // Raises 5 "Invalid input" outside 0.25..4.
  void setLineSpacingFactor(double factor);
  // The height of the text box (of each column of static or automatic-height columns); 0: none.
  double definedHeight() const;
  // Raises 5 "Invalid input" for a negative or non-finite height.
  void setDefinedHeight(double height);

  bool backgroundFillOn() const;
  // Switching the fill on with no fill colour chosen fills with the drawing's background colour.
  void setBackgroundFill(bool on);
  OdCmColor backgroundFillColor() const;
  // A colour of method None fills with the drawing's background colour.
  void setBackgroundFillColor(const OdCmColor& color);
  bool useBackgroundColorOn() const;
  void setUseBackgroundColor(bool on);
  double backgroundScaleFactor() const;
  // 1..5, or one of the box styles -1.1, -1.25 (extended left) and -2.2, -2.5 (extended up);
  // anything else raises 5 "Invalid input".
  void setBackgroundScaleFactor(double factor);
  // The frame drawn around the text.
  bool showBorders() const;
  void setShowBorders(bool on);

  // Columns: 0 none, 1 static, 2 dynamic.
  int columnType() const;
  // Switching columns off keeps the overall width as the reference width.
  void setColumnType(int type);
  void setStaticColumns(double columnWidth, double gutter, int count);
  void setDynamicColumns(double columnWidth, double gutter, bool autoHeight);
  int columnCount() const;
  // Raises 5 "Invalid input" outside 1..100 and 4 "Not applicable" for a text without columns.
  void setColumnCount(int count);
  double columnWidth() const;
  double columnGutterWidth() const;
  bool columnAutoHeight() const;
  double columnHeight(int index) const;
  // Raises 5 "Invalid input" for a negative height and 4 "Not applicable" unless the columns are
  // dynamic with manual heights; an index beyond the stored heights changes nothing.
  void setColumnHeight(int index, double height);
  double actualWidth() const;
  double actualHeight() const;
  // The width and height the text's own data lays out to now (measured with the drawing's
  // fonts when there are font services, estimated otherwise); the stored actual size may be
  // missing or stale.
  void laidOutSize(double& width, double& height) const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // The same groups without subclass markers (the record of a file from R13 on written without
  // them; R12 files hold no multiline text).
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;

  // After a change the older-version form of the contents and the layout are stale, and a text
  // whose contents come from a field "TEXT" shows that field's value again.
  // A new text added without a style takes the drawing's current text style (TEXTSTYLE) when it
  // is first closed, as it would from the drawing's defaults.
  void closeHook() override;
  // The drawing's current text style for a text without one, and its TEXTSIZE for a text
  // without a height.
  void applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate) override;

  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  // Annotative text at the viewport's annotation scale: the place, box and columns of that
  // scale's record, the height by the ratio of the default record's scale to it.
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  // The same through any pass: its annotation scale's record, or nothing without one (unless
  // every scale shows).
  void drawAtAnnotationScale(const OdGiCommonDraw* draw, OdGiGeometry& geometry) const;
  // Moves the per-scale records with the text.
  void transformScaleRecords(const OdGeMatrix3d& xform);
  // The corners of the text box (top left, top right, bottom left, bottom right) in the world:
  // the reference width and defined height where set, else the measured size, placed by the
  // attachment point.
  void boundingPoints(OdGePoint3d points[4]) const;
  // The corners of the measured text within that box, grown by the margins.
  void boxCorners(OdGePoint3d points[4], double xMargin, double yMargin) const;
  // Changes the attachment point and moves the location so the text stays where it is; 5
  // "Invalid input" (returned) outside 1..9.
  OdResult setAttachmentKeepPosition(int attachment);
  bool isPlanar() const override { return true; }
  OdResult planeOf(OdGePlane& plane) const override;
  void objectCoordinateSystem(OdGeMatrix3d& xform) const override;

  // 122 "No Database" is raised for a text outside a database (MIRRTEXT decides mirrors).
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  // Reports (and, when fixing, repairs) a line spacing style, attachment or drawing direction
  // out of range, a text style that is not one, and a round-trip entry that is no record.
  void auditObject(OdDbAuditInfo* auditInfo) override;
  // Single-line texts for the words, lines for stack bars and the frame; no fill.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;

 protected:
  explicit OdDbMText(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;

 private:
  // The text's groups after the markers, where both forms meet.
  OdResult readDxfText(OdDbDxfFiler* filer);
};
using OdDbMTextPtr = OdSmartPtr<OdDbMText>;
