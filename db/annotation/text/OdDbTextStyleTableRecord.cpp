/*
 * Keeps a text style's values, moves them through DWG and DXF, lists its two font files among the
 * drawing's file dependencies and turns the record into the OdGiTextStyle that text is drawn with.
 * The values live in the Impl object; the readers fill it, applying the width and oblique rules,
 * and then pass the font names to the dependency holders. Closing, erasing and un-erasing the
 * record decide when those holders join or leave the list. Drawing code goes from id to record to
 * OdGiTextStyle, and while a picture is made a memo answers repeated requests.
 */
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include <cmath>
#include "db/core/entity/OdDbAnnotativeMark.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "gi/traits/OdGiLinetypeTraits.h"
#include "gi/OdGiTextServices.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbTextStyleTableRecord, OdDbSymbolTableRecord,
                          OdDbTextStyleTableRecordImpl, u"AcDbTextStyleTableRecord")

OdString OdDbTextStyleTableRecordImpl::dependencyNameOf(const OdString& fontFile) {
  const int length = fontFile.getLength();
  // The test looks only for a dot four places from the end: "txt" becomes "txt.shx", "arial.ttf"
  // stays as it is, and "font.shape" gains ".shx" too. An empty name stays empty, so a style
  // without a big font does not name a file called ".shx".
  if (length == 0 || (length >= 4 && fontFile[length - 4] == u'.')) return fontFile;
  return fontFile + OdString(u".shx");
}

OdString OdDbTextStyleTableRecordImpl::fontDependencyNameOf(const OdDbObject* style) const {
  const OdDbTextStyleTableRecord* record = OdDbTextStyleTableRecord::cast(style).get();
  OdString typeface;
  if (record) {
    bool bold = false, italic = false;
    int charset = 0, pitchAndFamily = 0;
    record->fetchTypeface(typeface, bold, italic, charset, pitchAndFamily);
  }
  // A `style` that is not a text style record leaves the typeface empty and so falls under the
  // extension rule as well.
  if (typeface.isEmpty()) return dependencyNameOf(m_fileName);
  OdDbDatabase* db = database();
  OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  OdString found;
  // An empty answer from the host counts as not found.
  if (host && host->trueTypeFileFor(style, found) && !found.isEmpty()) return found;
  return m_fileName;
}

void OdDbTextStyleTableRecordImpl::takeFileNamesAsRead(OdDbDatabase* database, bool fromFile) {
  // Only a read from a file passes the database on; with any other filer the holders get the names
  // with a null list. Both names follow the extension rule here, without a typeface lookup.
  OdDbDatabase* list = fromFile ? database : nullptr;
  m_fontDependency.changeFileName(dependencyNameOf(m_fileName), list, fromFile);
  m_bigFontDependency.changeFileName(dependencyNameOf(m_bigFontFileName), list, fromFile);
}

namespace {
// The cast is unchecked, so `style` must be a text style record. The result is writable even for a
// const style, which is why each setter asserts write access before using it.
OdDbTextStyleTableRecordImpl* styleImpl(const OdDbObject* style) {
  return static_cast<OdDbTextStyleTableRecordImpl*>(OdDbObjectImpl::getImpl(style));
}

// Text is never drawn mirrored through its width: a width of zero or less stands for 1.
double widthFactorRule(double width) { return width > 0.0 ? width : 1.0; }

// Slanting beyond 85 degrees either way would lay the glyphs flat: such an angle reads as none.
double obliqueRule(double angle) {
  if (!std::isfinite(angle)) return 0.0;
  // The angle is first brought into one turn, so a slant to the left ends up between 275 and 360
  // degrees. -10 degrees comes back as 350, and 100 degrees, lying between the two limits, comes
  // back as 0.
  double reduced = std::fmod(angle, Oda2PI);
  if (reduced < 0.0) reduced += Oda2PI;
  return reduced <= 1.4835298641951802 || reduced >= 4.799655442984406 ? reduced : 0.0;
}

// One item of the style's own DXF part; false for a code the style does not keep. Group 70
// holds the record flags with the shape-file and vertical bits among them.
bool readStyleItem(OdDbTextStyleTableRecordImpl* style, OdDbDxfFiler* filer, int code) {
  switch (code) {
    case 70:
      // This replaces the whole flag byte, unlike setFlag, which the DWG reader uses to change one
      // bit at a time.
      style->setFlags(OdUInt8(filer->rdInt16()));
      return true;
    case 3:
      style->m_fileName = filer->rdString();
      return true;
    case 4:
      style->m_bigFontFileName = filer->rdString();
      return true;
    case 40:
      style->m_textSize = filer->rdDouble();
      return true;
    case 41:
      style->m_widthFactor = widthFactorRule(filer->rdDouble());
      return true;
    case 42:
      style->m_priorSize = filer->rdDouble();
      return true;
    case 50:
      style->m_oblique = obliqueRule(filer->rdDouble());
      return true;
    case 71:
      // Only the backward (2) and upside-down (4) bits are kept: a stored 7 becomes 6.
      style->m_generationFlags = OdUInt8(filer->rdInt16() & 6);
      return true;
    default:
      return false;
  }
}

// The name and the style's items up to `atEnd`; other codes are passed over.
template <class AtEnd>
void readStyleItems(OdDbTextStyleTableRecordImpl* style, OdDbDxfFiler* filer, AtEnd atEnd) {
  // The end is tested before each item, so an empty part reads nothing and the fields keep their
  // values.
  while (!atEnd()) {
    const int code = filer->nextItem();
    if (code == 2)
      style->m_name = filer->rdString();
    else
      readStyleItem(style, filer, code);
  }
  // This waits until the loop is over because groups 3 and 4 may come in either order or be
  // absent; the holders need both names in their final form.
  style->takeFileNamesAsRead(style->database(), filer->filerType() == OdDb::kFileFiler);
}

void writeStyleItems(const OdDbTextStyleTableRecordImpl* style, OdDbDxfFiler* filer) {
  // Groups 2 and 70 are read by readStyleItems but are not written here; both callers run the base
  // class writer before this one. The values go out as stored, without the width and oblique
  // rules.
  filer->wrDouble(40, style->m_textSize);
  filer->wrDouble(41, style->m_widthFactor);
  filer->wrDouble(50, style->m_oblique);
  filer->wrInt16(71, OdInt16(style->m_generationFlags));
  filer->wrDouble(42, style->m_priorSize);
  filer->wrString(3, style->m_fileName);
  filer->wrString(4, style->m_bigFontFileName);
}
}  // namespace

double OdDbTextStyleTableRecord::textSize() const {
  assertReadEnabled();
  return styleImpl(this)->m_textSize;
}
void OdDbTextStyleTableRecord::setTextSize(double size) {
  assertWriteEnabled();
  styleImpl(this)->m_textSize = size;
}
double OdDbTextStyleTableRecord::xScale() const {
  assertReadEnabled();
  return styleImpl(this)->m_widthFactor;
}
void OdDbTextStyleTableRecord::setXScale(double factor) {
  assertWriteEnabled();
  // The factor is stored as given. The rule that turns zero or less into 1 is applied when a file
  // is read, not here.
  styleImpl(this)->m_widthFactor = factor;
}
double OdDbTextStyleTableRecord::obliquingAngle() const {
  assertReadEnabled();
  return styleImpl(this)->m_oblique;
}
void OdDbTextStyleTableRecord::setObliquingAngle(double angle) {
  assertWriteEnabled();
  // Stored as given too, in radians, without the reduction and the 85 degree limit used on
  // reading.
  styleImpl(this)->m_oblique = angle;
}
double OdDbTextStyleTableRecord::lastHeightUsed() const {
  assertReadEnabled();
  return styleImpl(this)->m_priorSize;
}
void OdDbTextStyleTableRecord::setLastHeightUsed(double height) {
  assertWriteEnabled();
  styleImpl(this)->m_priorSize = height;
}
bool OdDbTextStyleTableRecord::isBackwards() const {
  assertReadEnabled();
  return (styleImpl(this)->m_generationFlags & 2) != 0;
}
void OdDbTextStyleTableRecord::setIsBackwards(bool on) {
  assertWriteEnabled();
  OdUInt8& flags = styleImpl(this)->m_generationFlags;
  // Only bit 2 changes, so the upside-down bit survives: 4 switched on becomes 6, and 6 switched
  // off goes back to 4.
  flags = OdUInt8(on ? (flags | 2) : (flags & ~2));
}
bool OdDbTextStyleTableRecord::isUpsideDown() const {
  assertReadEnabled();
  return (styleImpl(this)->m_generationFlags & 4) != 0;
}
void OdDbTextStyleTableRecord::setIsUpsideDown(bool on) {
  assertWriteEnabled();
  OdUInt8& flags = styleImpl(this)->m_generationFlags;
  // Only bit 4 changes, so the backward bit survives.
  flags = OdUInt8(on ? (flags | 4) : (flags & ~4));
}
OdString OdDbTextStyleTableRecord::fileName() const {
  assertReadEnabled();
  return styleImpl(this)->m_fileName;
}
void OdDbTextStyleTableRecord::setFileName(const OdString& name) {
  assertWriteEnabled();
  OdDbTextStyleTableRecordImpl* style = styleImpl(this);
  // The name must be stored before the next call, because fontDependencyNameOf reads it back from
  // m_fileName.
  style->m_fileName = name;
  style->m_fontDependency.changeFileName(style->fontDependencyNameOf(this), style->database(),
                                         true);
}

OdString OdDbTextStyleTableRecord::bigFontFileName() const {
  assertReadEnabled();
  return styleImpl(this)->m_bigFontFileName;
}
void OdDbTextStyleTableRecord::setBigFontFileName(const OdString& name) {
  assertWriteEnabled();
  OdDbTextStyleTableRecordImpl* style = styleImpl(this);
  style->m_bigFontFileName = name;
  // The big font follows the extension rule alone; the typeface is not consulted for it.
  style->m_bigFontDependency.changeFileName(OdDbTextStyleTableRecordImpl::dependencyNameOf(name),
                                            style->database(), true);
}

void OdDbTextStyleTableRecord::closeHook() {
  OdDbSymbolTableRecord::closeHook();
  OdDbTextStyleTableRecordImpl* style = styleImpl(this);
  // An erased style must not join the list at its close, since eraseHook has just taken its files
  // off.
  if (isMarkedErased()) return;
  // The name a style joins the list under is taken at that moment: its typeface may have been
  // set after its font file name.
  if (!style->m_fontDependency.isRegistered())
    style->m_fontDependency.changeFileName(style->fontDependencyNameOf(this), nullptr, true);
  // The database is passed here because the renaming above was given none.
  style->m_fontDependency.registerEntry(style->database());
  style->m_bigFontDependency.registerEntry(style->database());
}

OdResult OdDbTextStyleTableRecord::eraseHook(bool erasing) {
  // If the base class refuses, neither holder is touched, and the dependency list still agrees
  // with the state of the record.
  const OdResult refused = OdDbSymbolTableRecord::eraseHook(erasing);
  if (refused != eOk) return refused;
  OdDbTextStyleTableRecordImpl* style = styleImpl(this);
  // Un-erased, the style joins the list again under the name its font has now.
  if (!erasing)
    style->m_fontDependency.changeFileName(style->fontDependencyNameOf(this), nullptr, true);
  // The same call serves both directions: with `erasing` true the files leave the list, with false
  // they return. That is why the font had to be renamed before this line.
  style->m_fontDependency.unregisterEntry(erasing, style->database());
  style->m_bigFontDependency.unregisterEntry(erasing, style->database());
  return eOk;
}
bool OdDbTextStyleTableRecord::isShapeFile() const {
  assertReadEnabled();
  return (styleImpl(this)->flags() & OdDbTextStyleTableRecordImpl::kShapeFile) != 0;
}
bool OdDbTextStyleTableRecord::isVertical() const {
  assertReadEnabled();
  return (styleImpl(this)->flags() & OdDbTextStyleTableRecordImpl::kVertical) != 0;
}

void OdDbTextStyleTableRecord::fetchTypeface(OdString& typeface, bool& bold, bool& italic,
                                             int& charset, int& pitchAndFamily) const {
  assertReadEnabled();
  // Cleared first because the loop accepts a face name only while `typeface` is empty; a name left
  // in it by the caller would block the one in the record.
  typeface.empty();
  OdInt32 flags = 0;
  OdResBufPtr chain = xdataForApplication(u"ACAD");
  for (OdResBuf* item = chain.get(); item; item = item->next()) {
    // The first non-empty string is taken as the face, while the last of several 1071 items
    // supplies the flags. Flags of 0x02000122 give bold, not italic, character set 1 and pitch and
    // family 0x22. Without such an item the flags stay 0, and so do all four results.
    if (item->restype() == 1000 && typeface.isEmpty())
      typeface = item->getString();
    else if (item->restype() == 1071)
      flags = item->getInt32();
  }
  bold = (flags & 0x2000000) != 0;
  italic = (flags & 0x1000000) != 0;
  charset = (flags >> 8) & 0xFF;
  pitchAndFamily = flags & 0xFF;
}

void OdDbTextStyleTableRecord::setFont(const OdString& typeface, bool bold, bool italic,
                                       int charset, int pitchAndFamily) {
  assertWriteEnabled();
  // Extended data belongs to a registered application, so the name is entered in the drawing
  // before the data is attached. A record outside a database skips this step.
  if (OdDbDatabase* db = hostDatabase()) db->addRegisteredApplication(u"ACAD");
  // Packs the values in the layout fetchTypeface unpacks. The masks keep an oversized number from
  // spilling into its neighbours: a character set of 0x101 is stored as 1 and leaves the italic
  // and bold bits alone.
  const OdInt32 flags = (bold ? 0x2000000 : 0) | (italic ? 0x1000000 : 0) |
                        ((charset & 0xFF) << 8) | (pitchAndFamily & 0xFF);
  // The 1001 item must lead the chain, because it names the application that the items after it
  // belong to.
  OdResBufPtr chain = OdResBuf::newRb(1001, OdString(u"ACAD"));
  OdResBufPtr face = OdResBuf::newRb(1000, typeface);
  chain->setNext(face.get());
  face->setNext(OdResBuf::newRb(1071, OdInt64(flags)).get());
  setXData(chain.get());
}

void OdDbTextStyleTableRecord::setIsVertical(bool on) {
  assertWriteEnabled();
  styleImpl(this)->setFlag(OdDbTextStyleTableRecordImpl::kVertical, on);
}

namespace {
// A file of a TrueType or OpenType font, named directly in place of a face.
bool namesTrueTypeFile(const OdString& name) {
  // Only what follows the last dot counts, in either case: "Arial.TTF" qualifies, "arial" and
  // "txt.shx" do not.
  const int dot = name.reverseFind(u'.');
  if (dot < 0) return false;
  OdString extension = name.mid(dot + 1);
  extension.makeLower();
  return extension == OdString(u"ttf") || extension == OdString(u"ttc") ||
         extension == OdString(u"otf");
}
}  // namespace

void odGiTextStyleFromStyleRecord(const OdDbTextStyleTableRecord* record, OdGiTextStyle& style) {
  if (!record) return;
  const OdDbTextStyleTableRecordImpl* impl = styleImpl(record);
  // The style is built in a fresh object and copied over at the end, so no font, flag or face the
  // caller's `style` held before is mixed into the result.
  OdGiTextStyle made;
  OdString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitchAndFamily = 0;
  record->fetchTypeface(typeface, bold, italic, charset, pitchAndFamily);
  // A typeface takes precedence: when there is one, neither font file name is passed on.
  if (!typeface.isEmpty()) {
    made.assignTypeface(typeface, bold, italic, charset, pitchAndFamily);
  } else {
    made.assignFontFileName(impl->m_fileName);
    if (!impl->m_bigFontFileName.isEmpty()) made.assignBigFontFileName(impl->m_bigFontFileName);
    // A font file given directly has no typeface to show that it is TrueType, so the style is told
    // that it is not a shape font.
    if (namesTrueTypeFile(impl->m_fileName)) made.markShxFont(false);
  }
  made.setTextSize(impl->m_textSize);
  made.assignXScale(impl->m_widthFactor);
  made.assignObliqueAngle(impl->m_oblique);
  made.markBackward((impl->m_generationFlags & 2) != 0);
  made.markUpsideDown((impl->m_generationFlags & 4) != 0);
  made.markVertical((impl->flags() & OdDbTextStyleTableRecordImpl::kVertical) != 0);
  made.markShapeFile((impl->flags() & OdDbTextStyleTableRecordImpl::kShapeFile) != 0);
  // A record outside a database leaves the code page at the default of the new style.
  if (OdDbDatabase* db = record->hostDatabase()) made.setCodePage(OdInt32(db->getDWGCODEPAGE()));
  made.setStyleName(impl->m_name);
  style = made;
}

void odGiTextStyleFromStyleId(const OdDbObjectId& styleId, OdGiTextStyle& style) {
  if (styleId.isNull()) return;
  // While a picture is made the drawing does not change: its memo keeps each record's style.
  OdDbPictureMemo* memo = OdDbPictureMemo::servingDrawing(styleId.databaseOfStub());
  if (memo) {
    // A hit returns the kept copy without opening the record.
    if (const OdGiTextStyle* kept = memo->textStyle(styleId)) {
      style = *kept;
      return;
    }
  }
  OdDbTextStyleTableRecordPtr record =
      OdDbTextStyleTableRecord::cast(styleId.openObject(OdDb::kForRead, true).get());
  // Leaving before the memo is written means an id that leads to no text style gets no entry.
  // odGiTextStyleWithFontsFromStyleId depends on this when it asks whether the memo holds the
  // style.
  if (record.isNull()) return;
  odGiTextStyleFromStyleRecord(record.get(), style);
  if (memo) memo->keepTextStyle(styleId, style);
}

namespace {
// Whether loading the fonts left the request as it was: names, face and the style's switches
// other than the loaded marks.
bool loadKeptRequest(const OdGiTextStyle& before, const OdGiTextStyle& after) {
  // The loaded copy carries these marks after a load while the request does not. They are masked
  // out on both sides, since comparing them would reject every style that was loaded.
  constexpr OdUInt16 kLoadMarks = OdGiTextStyle::kLoaded | OdGiTextStyle::kShapeLoaded;
  return before.fontFileName() == after.fontFileName() &&
         before.bigFontFileName() == after.bigFontFileName() &&
         before.typeface() == after.typeface() &&
         before.typefaceDescriptor() == after.typefaceDescriptor() &&
         (before.flags() & ~kLoadMarks) == (after.flags() & ~kLoadMarks);
}
}  // namespace

void odGiTextStyleWithFontsFromStyleId(const OdDbObjectId& styleId, OdGiTextStyle& style) {
  // The database is asked for only when the id is not null. Without a database there is no memo,
  // and the function then gives the plain style.
  OdDbDatabase* db = styleId.isNull() ? nullptr : styleId.databaseOfStub();
  OdDbPictureMemo* memo = db ? OdDbPictureMemo::servingDrawing(db) : nullptr;
  if (memo) {
    if (const OdGiTextStyle* kept = memo->textStyleWithFonts(styleId)) {
      style = *kept;
      return;
    }
  }
  // Runs before the memo test, so the caller gets the plain style even when no fonts are loaded
  // here. It also makes the memo entry that the next test looks for.
  odGiTextStyleFromStyleId(styleId, style);
  // Only a style the memo keeps (its record opened) is loaded and kept with its fonts.
  if (!memo || !memo->textStyle(styleId)) return;
  // The fonts are loaded into a copy, which leaves `style` as the unchanged request that
  // loadKeptRequest compares against.
  OdGiTextStyle loaded = style;
  const OdGiTextServicesPtr services = odGiTextServices();
  if (!style.isLoaded() && !style.isShape() && !services.isNull()) {
    services->loadStyleFonts(loaded, db);
    loaded.setLoadedFlag(true);
  }
  // A load the text services would not use as it is, or that changed the request, is left to
  // them for each text, as without the memo.
  if (loaded.font().isNull() || !loadKeptRequest(style, loaded)) loaded = style;
  // The entry is made even when the load was dropped and `loaded` is the plain style again. The
  // next text with this style then finds it at the top of the function and does not repeat a
  // failed search.
  memo->keepTextStyleWithFonts(styleId, loaded);
  style = loaded;
}

bool OdDbTextStyleTableRecord::isAnnotative() const { return odDbHasAnnotativeMark(this); }

// The style's own part of a DWG record. The shape-file and vertical bits join the record's flags,
// where DXF group 70 keeps them: a shape-file style has no name, and its table keeps it apart.
OdResult OdDbTextStyleTableRecord::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbSymbolTableRecord::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbTextStyleTableRecordImpl* style = styleImpl(this);
  // DWG fields carry no codes, so this order is the format itself and must match writeDwgFields
  // item for item. The two booleans are set bit by bit so that the other record flags stay as the
  // base class left them.
  style->setFlag(OdDbTextStyleTableRecordImpl::kShapeFile, filer->rdBool());
  style->setFlag(OdDbTextStyleTableRecordImpl::kVertical, filer->rdBool());
  style->m_textSize = filer->rdDouble();
  // The values pass through the same rules and the same mask of 6 as in readStyleItem, so a style
  // reads alike from DWG and DXF.
  style->m_widthFactor = widthFactorRule(filer->rdDouble());
  style->m_oblique = obliqueRule(filer->rdDouble());
  style->m_generationFlags = OdUInt8(filer->rdUInt8() & 6);
  style->m_priorSize = filer->rdDouble();
  style->m_fileName = filer->rdString();
  style->m_bigFontFileName = filer->rdString();
  // Must follow both name reads, as it hands the two names to their holders together.
  style->takeFileNamesAsRead(style->database(), filer->filerType() == OdDb::kFileFiler);
  return eOk;
}

void OdDbTextStyleTableRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTableRecord::writeDwgFields(filer);
  const OdDbTextStyleTableRecordImpl* style = styleImpl(this);
  // The two bits leave the flag byte as separate booleans; the order from here on is the one
  // readDwgFields expects.
  filer->wrBool((style->flags() & OdDbTextStyleTableRecordImpl::kShapeFile) != 0);
  filer->wrBool((style->flags() & OdDbTextStyleTableRecordImpl::kVertical) != 0);
  filer->wrDouble(style->m_textSize);
  filer->wrDouble(style->m_widthFactor);
  filer->wrDouble(style->m_oblique);
  filer->wrUInt8(style->m_generationFlags);
  filer->wrDouble(style->m_priorSize);
  filer->wrString(style->m_fileName);
  filer->wrString(style->m_bigFontFileName);
}

OdResult OdDbTextStyleTableRecord::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbSymbolTableRecord::readDxfFields(filer);
  if (base != eOk) return base;
  // Without this class's part the style keeps the values it has, and the read still succeeds.
  if (!filer->atSubclassData(desc()->name())) return eOk;
  readStyleItems(styleImpl(this), filer, [filer] { return OdDbStyleFiling::atSubclassEnd(filer); });
  return eOk;
}

void OdDbTextStyleTableRecord::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbSymbolTableRecord::writeDxfFields(filer);
  writeStyleItems(styleImpl(this), filer);
}

OdResult OdDbTextStyleTableRecord::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  // R12 has no subclass parts, so the base class reader is not called and readStyleItems takes the
  // name from group 2 itself. Reading also stops at the extended data, which is not part of the
  // style's own items.
  readStyleItems(styleImpl(this), filer,
                 [filer] { return filer->atEndOfObject() || filer->atExtendedData(); });
  return eOk;
}

void OdDbTextStyleTableRecord::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbSymbolTableRecord::writeDxfR12Fields(filer);
  writeStyleItems(styleImpl(this), filer);
}

OdUInt32 OdDbTextStyleTableRecord::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  const OdUInt32 flags = OdDbSymbolTableRecord::applyTraitsImpl(traits);
  // Traits of any other kind receive nothing from the style, and the caller gets just the base
  // class's flags.
  OdGiTextStyleTraits* sink = traits ? OdGiTextStyleTraits::cast(traits) : nullptr;
  if (!sink) return flags;
  assertReadEnabled();
  const OdDbTextStyleTableRecordImpl* style = styleImpl(this);
  OdGiTextStyle gi;
  gi.assignFontFileName(style->m_fileName);
  if (!style->m_bigFontFileName.isEmpty()) gi.assignBigFontFileName(style->m_bigFontFileName);
  gi.setTextSize(style->m_textSize);
  gi.assignXScale(style->m_widthFactor);
  gi.assignObliqueAngle(style->m_oblique);
  gi.markBackward((style->m_generationFlags & 2) != 0);
  gi.markUpsideDown((style->m_generationFlags & 4) != 0);
  gi.markVertical((style->flags() & OdDbTextStyleTableRecordImpl::kVertical) != 0);
  gi.markShapeFile((style->flags() & OdDbTextStyleTableRecordImpl::kShapeFile) != 0);
  gi.setStyleName(getName());
  sink->setTextStyle(gi);
  return flags;
}
