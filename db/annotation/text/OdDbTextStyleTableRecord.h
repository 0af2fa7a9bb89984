// OdDbTextStyleTableRecord: a text style: its font files, fixed height, width, slant, generation
// flags and the last height used, with their DWG and DXF fields.
#pragma once

#include "db/core/database/FileDependencyHolder.h"
#include "db/core/OdDbContainers.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"

class OdGiTextStyle;

class OdDbTextStyleTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  // The style's own bits of the record flags, as DXF group 70 has them.
  static constexpr OdUInt8 kShapeFile = 0x01;
  static constexpr OdUInt8 kVertical = 0x04;

  double m_textSize = 0.0;
  double m_widthFactor = 1.0;
  double m_oblique = 0.0;
  double m_priorSize = 0.2;
  OdUInt8 m_generationFlags = 0;  // 2 backward, 4 upside down
  OdString m_fileName;
  OdString m_bigFontFileName;
  // The two font files in the drawing's file dependency list, under "Acad:Text".
  FileDependencyHolder m_fontDependency;
  FileDependencyHolder m_bigFontDependency;

  OdDbTextStyleTableRecordImpl() {
    m_fontDependency.init(u"Acad:Text");
    m_bigFontDependency.init(u"Acad:Text");
  }
  // Names read: from a file they join the database's list now; copies and undo only carry them.
  void takeFileNamesAsRead(OdDbDatabase* database, bool fromFile);
  // The font files as the list names them: a name without a three-letter extension is a shape
  // file, listed with ".shx".
  static OdString dependencyNameOf(const OdString& fontFile);
  // The font file as the list names it for the style (open): the rule above without a
  // typeface; with one, the TrueType file the host services find for the style, else the font
  // file name as it stands (a TrueType name never gains ".shx").
  OdString fontDependencyNameOf(const OdDbObject* style) const;

  // A shape-file style (flag 0x01) has no name of its own, in files as in the table.
  bool requiresNameInDxf() const override { return (flags() & 0x01) == 0; }
};

class OdDbTextStyleTableRecord : public OdDbSymbolTableRecord, public OdDbTextHeightRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTextStyleTableRecord);

  // Whether the style carries the annotative mark (read check).
  bool isAnnotative() const;

  double textSize() const;
  void setTextSize(double size);
  double xScale() const;
  void setXScale(double factor);
  double obliquingAngle() const;
  void setObliquingAngle(double angle);
  // The height text last took with the style (DXF group 42; not the fixed height of group 40).
  double lastHeightUsed() const override;
  void setLastHeightUsed(double height) override;
  bool isBackwards() const;
  void setIsBackwards(bool on);
  bool isUpsideDown() const;
  void setIsUpsideDown(bool on);
  OdString fileName() const;
  void setFileName(const OdString& name);
  OdString bigFontFileName() const;
  void setBigFontFileName(const OdString& name);
  bool isShapeFile() const;
  bool isVertical() const;
  // The TrueType face a style names in its "ACAD" extended data (1000 the face, 1071 its flags:
  // 0x2000000 bold, 0x1000000 italic, bits 8-15 the character set, bits 0-7 pitch and family).
  // Empty without one.
  void fetchTypeface(OdString& typeface, bool& bold, bool& italic, int& charset,
                     int& pitchAndFamily) const;
  // Names the TrueType face in that extended data (the record's own "ACAD" items replaced).
  void setFont(const OdString& typeface, bool bold, bool italic, int charset, int pitchAndFamily);
  void setIsVertical(bool on);

  // Given a linetyper's text style traits, hands them the style as text and shapes draw with it.
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;

  // The font files join the drawing's file dependency list at the first close, leave it with an
  // erase and come back with an un-erase.
  void closeHook() override;
  OdResult eraseHook(bool erasing) override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbTextStyleTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbTextStyleTableRecordPtr = OdSmartPtr<OdDbTextStyleTableRecord>;

// The style that the geometry pipeline draws with, made from a style record: font and big-font
// files or the TrueType face, fixed size, width factor, oblique angle, mirror, vertical and
// shape-file flags, the drawing's code page and the style's name. The fonts themselves are left
// for the drawing context to load. A null record leaves `style` as it is.
void odGiTextStyleFromStyleRecord(const OdDbTextStyleTableRecord* record, OdGiTextStyle& style);
// The same from an id (erased records too); an id that is not a text style changes nothing.
void odGiTextStyleFromStyleId(const OdDbObjectId& styleId, OdGiTextStyle& style);
// odGiTextStyleFromStyleId for a text about to be drawn: while a picture of the drawing is made,
// the style comes with the fonts the text services load for it, loaded at its first such use and
// kept with the style from then on, so that its texts do not each have them found again. A
// shape-file style, and one whose load changed more than its fonts, comes as it is.
void odGiTextStyleWithFontsFromStyleId(const OdDbObjectId& styleId, OdGiTextStyle& style);
