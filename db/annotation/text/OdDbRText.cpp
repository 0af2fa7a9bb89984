/*
 * Draws and files a text entity whose m_contents is a source, either a DIESEL expression or the
 * name of a text file, as the kExpression flag tells. evaluateContents turns the source into a
 * string, and drawInWorldImpl lays that string out into m_cache and draws or measures from there.
 * m_laidOut tells whether the cache may be reused: setters, transforms, the readers and the close
 * of a modified entity clear it. The DWG and DXF methods store the source, not the evaluated text.
 */
#include "db/annotation/text/OdDbRText.h"
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>
#include "db/annotation/text/OdDbTextStyleLookup.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/annotation/fields/OdDieselEvaluator.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/core/database/OdDbFileSearchPlaces.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/entity/OdDbPlanarPart.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRegularFile.h"

ODDB_DEFINE_DRAWING_CLASS(RText, OdDbEntity, RTextImpl, u"RText")

namespace {
const OdChar* const kRTextSubclass = u"RText";
// A text file is read up to this size: what a note on a drawing shows, not a book.
constexpr std::size_t kMostFileBytes = 64 * 1024;
// DXF strings are cut into pieces of this many characters.
constexpr int kDxfPiece = 250;

RTextImpl* recordOf(const RText* text) {
  return static_cast<RTextImpl*>(OdDbObjectImpl::getImpl(text));
}

// The drawing's header variables, for "getvar".
class HeaderVariables : public OdDieselVariables {
 public:
  explicit HeaderVariables(OdDbDatabase* db) : m_db(db) {}
  // Answers false without touching text when there is no drawing or the name is no header
  // variable.
  bool value(const OdString& name, OdString& text) const override {
    if (!m_db) return false;
    const int index = odDbHeaderVarIndex(name);
    if (index < 0) return false;
    text = odDbHeaderVarText(m_db, index);
    return true;
  }

 private:
  // Not owned. It may be null, and value() then answers false for every name.
  OdDbDatabase* m_db;
};

// The text of the file a drawing names. Only the bare name is looked for, in the drawing's
// folder and then the support folders: a drawing from a stranger must not show whatever file of
// the converting machine its path points at.
bool readNamedFile(OdDbDatabase* db, const OdString& name, OdString& text) {
  std::string bare = name.toUtf8().c_str();
  // Both kinds of separator count, so "C:\notes\a.txt" and "notes/a.txt" both come down to
  // "a.txt".
  for (char& c : bare)
    if (c == '\\') c = '/';
  if (const size_t slash = bare.rfind('/'); slash != std::string::npos)
    bare = bare.substr(slash + 1);
  // A name that ends in a separator leaves nothing here, and the dot names stand for folders, not
  // files.
  if (bare.empty() || bare == "." || bare == "..") return false;
  OdDbHostAppServices* services = db ? db->appServices() : nullptr;
  if (!services) return false;
  std::vector<std::filesystem::path> folders;
  std::string drawing = OdDbDatabaseImpl::getImpl(db)->m_fileName.toUtf8().c_str();
  for (char& c : drawing)
    if (c == '\\') c = '/';
  // A drawing whose file name has no folder part adds no folder, and the search starts with the
  // support folders.
  if (const size_t slash = drawing.rfind('/'); slash != std::string::npos)
    folders.emplace_back(drawing.substr(0, slash));
  std::vector<OdString> support;
  services->supportFolders(support);
  for (const OdString& folder : support) folders.emplace_back(folder.toUtf8().c_str());
  // The name comes from the drawing: the file is taken as the named-file rule allows (a FIFO
  // by that name would stall the open for ever, a link beside the drawing may lead anywhere).
  const OdDbNamedFileFolders allowed = odDbNamedFileFoldersFor(*services, db, false);
  // The first folder that yields a file that opens decides. A refused or unopenable file moves the
  // search on, while a failed read ends it with false.
  for (const std::filesystem::path& folder : folders) {
    const OdString found =
        odDbPermittedNamedFile(OdString::fromUtf8((folder / bare).string()), allowed, services);
    if (found.isEmpty()) continue;
    const int fd = odOpenResolvedFileForReading(found.toUtf8());
    if (fd < 0) continue;
    // Whatever lies beyond the limit is dropped without notice: a file of 100,000 bytes shows its
    // first 65,536.
    std::string bytes(size_t(kMostFileBytes), '\0');
    std::size_t got = 0;
    // One read may give fewer bytes than asked for, so it is repeated until the buffer is full or
    // the file ends. An interrupted read is tried again.
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ::close(fd);
        return false;
      }
      if (n == 0) break;
      got += std::size_t(n);
    }
    ::close(fd);
    // The unread rest of the buffer is zeros and would otherwise be converted as part of the text.
    bytes.resize(got);
    const std::u16string wide = odCodePageToUtf16(bytes, odSystemCodePage());
    text = OdString(wide.c_str(), int(wide.size()));
    return true;
  }
  return false;
}

// Line ends of a text file are paragraph breaks of the multiline text.
OdString asContents(const OdString& fileText) {
  std::u16string out;
  const OdChar* chars = fileText.c_str();
  const int n = fileText.getLength();
  for (int i = 0; i < n; ++i) {
    // A CR LF pair is one break, not two: "a", CR, LF, "b", CR, "c" becomes "a\Pb\Pc".
    if (chars[i] == u'\r') {
      if (i + 1 < n && chars[i + 1] == u'\n') ++i;
      out += u"\\P";
    } else if (chars[i] == u'\n') {
      out += u"\\P";
    } else if (chars[i] != 0) {
      // Other characters, backslashes included, go through unchanged; only null characters are
      // dropped.
      out.push_back(chars[i]);
    }
  }
  return OdString(out.c_str(), int(out.size()));
}

// The direction the lines run in: a vector perpendicular to the normal, turned about the normal by
// m_rotation, which is in radians. The normal must not be zero, which drawInWorldImpl checks
// before it calls this.
OdGeVector3d textDirection(const RTextImpl& r) {
  OdGeVector3d x = r.m_normal.perpVector();
  x.rotateBy(r.m_rotation, r.m_normal.normal());
  return x;
}

}  // namespace

OdString RText::evaluateContents() const {
  assertReadEnabled();
  const RTextImpl* r = recordOf(this);
  OdDbDatabase* db = hostDatabase();
  // This flag alone decides how m_contents is understood; the same string would be a file name
  // without it.
  if (r->m_flags & kExpression) {
    HeaderVariables variables(db);
    return odEvaluateDiesel(r->m_contents, &variables);
  }
  OdString text;
  // A file that can't be found or read gives this message as the text to show instead of raising.
  // The drawing code lays it out like any other text, so it stays in the cache until m_laidOut is
  // cleared.
  if (!readNamedFile(db, r->m_contents, text)) return OdString(u"RTEXT: file open error");
  return text;
}

// Although const, this fills m_cache and sets m_laidOut in the record. The extents pass goes
// through the same layout as drawing, because the measured size comes from it.
bool RText::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  RTextImpl* r = recordOf(this);
  const OdGeVector3d normal = r->m_normal.normal();
  // Without a normal there is no plane to lay the text in, so nothing is drawn and no extents are
  // declared.
  if (normal.isZeroLength()) return true;
  // An expression shows its current value, so it is laid out at every drawing.
  if (r->m_flags & kExpression) r->m_laidOut = false;
  // Declared outside the branch because its colour is needed for drawing even when the cached
  // layout is reused.
  OdMTextLayoutParams params;
  if (!r->m_laidOut) {
    OdDbDatabase* db = hostDatabase();
    const OdDbObjectId styleId =
        r->m_styleId.isNull() && db ? db->idOfStandardTextStyle() : r->m_styleId;
    OdGiTextStyle& style = params.base.textStyle.edit();
    // Set before the style is read, so that whatever font the style lookup stores takes its place.
    style.assignFontFileName(u"txt");
    odGiTextStyleFromStyleId(styleId, style);
    // A height of practically zero leaves the size that came with the style.
    if (std::fabs(r->m_height) > 1e-10) style.setTextSize(r->m_height);
    params.attachment = 1;
    const OdString shown = evaluateContents();
    // Expressions give multiline contents as they are; a file's line ends break paragraphs.
    const OdString contents = (r->m_flags & kExpression) ? shown : asContents(shown);
    odLayOutMText(worldDraw->drawContext(), contents, params, r->m_cache);
    r->m_laidOut = true;
  }
  const OdGeVector3d x = textDirection(*r).normal();
  if (worldDraw->regenerationKind() == kOdGiForExtents) {
    // m_position is the top left corner, and the text extends along x and down from it. With x =
    // (1,0,0) and normal = (0,0,1) the product is (0,-1,0).
    const OdGeVector3d down = x.crossProduct(normal);
    const OdGePoint3d corners[4] = {
        r->m_position, r->m_position + x * r->m_cache.actualWidth,
        r->m_position + down * r->m_cache.actualHeight,
        r->m_position + x * r->m_cache.actualWidth + down * r->m_cache.actualHeight};
    // Any corner may be the extreme one once the text is turned, so all four are compared. Text 10
    // wide and 4 high at the origin of the XY plane, with x = (0,1,0), has down = (1,0,0) and a
    // box from (0,0) to (4,10).
    OdGePoint3d box[2] = {corners[0], corners[0]};
    for (const OdGePoint3d& p : corners) {
      box[0].set(std::min(box[0].x, p.x), std::min(box[0].y, p.y), std::min(box[0].z, p.z));
      box[1].set(std::max(box[1].x, p.x), std::max(box[1].y, p.y), std::max(box[1].z, p.z));
    }
    worldDraw->worldGeometry().declareExtents(box);
    return true;
  }
  odDrawMTextFragments(worldDraw, r->m_cache, params.base.color, r->m_position, x, normal);
  return true;
}

OdResult RText::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  RTextImpl* r = recordOf(this);
  OdGeVector3d normal = xform * r->m_normal;
  // A transform that flattens the normal to nothing is refused before any field has changed.
  if (normal.isZeroLength()) return eCannotScaleNonUniformly;
  normal.normalize();
  // The height grows by the length of the longest matrix column, the greatest stretch along an
  // axis. Scaling by 2, 3 and 1 turns a height of 5 into 15.
  double largest = 0.0;
  for (int c = 0; c < 3; ++c)
    largest = std::max(largest, std::sqrt(xform.entry[0][c] * xform.entry[0][c] +
                                          xform.entry[1][c] * xform.entry[1][c] +
                                          xform.entry[2][c] * xform.entry[2][c]));
  r->m_normal = normal;
  r->m_position = xform * r->m_position;
  r->m_height *= largest;
  r->m_laidOut = false;
  transformXdataByMatrix(xform);
  return eOk;
}

void RText::closeHook() {
  OdDbEntity::closeHook();
  // Covers changes that did not come through the setters below, which clear the mark themselves.
  if (isModified()) recordOf(this)->m_laidOut = false;
}

// ---- accessors ----

#define KX_RTEXT_ACCESSORS(Get, Set, Type, member) \
  Type RText::Get() const {                        \
    assertReadEnabled();                           \
    return recordOf(this)->member;                 \
  }                                                \
  void RText::Set(const Type& value) {             \
    assertWriteEnabled();                          \
    recordOf(this)->member = value;                \
    recordOf(this)->m_laidOut = false;             \
  }

// Differs from the macro above only in that the setter takes its argument by value, for the
// numeric fields.
#define KX_RTEXT_VALUE_ACCESSORS(Get, Set, Type, member) \
  Type RText::Get() const {                              \
    assertReadEnabled();                                 \
    return recordOf(this)->member;                       \
  }                                                      \
  void RText::Set(Type value) {                          \
    assertWriteEnabled();                                \
    recordOf(this)->member = value;                      \
    recordOf(this)->m_laidOut = false;                   \
  }

KX_RTEXT_ACCESSORS(position, setPosition, OdGePoint3d, m_position)
KX_RTEXT_ACCESSORS(contents, setContents, OdString, m_contents)
KX_RTEXT_ACCESSORS(textStyle, setTextStyle, OdDbObjectId, m_styleId)
KX_RTEXT_VALUE_ACCESSORS(rotation, setRotation, double, m_rotation)
KX_RTEXT_VALUE_ACCESSORS(height, setHeight, double, m_height)
KX_RTEXT_VALUE_ACCESSORS(flags, setFlags, OdInt16, m_flags)

OdGeVector3d RText::normal() const {
  assertReadEnabled();
  return recordOf(this)->m_normal;
}
void RText::setNormal(const OdGeVector3d& normal) {
  assertWriteEnabled();
  // Written out rather than made by the macro because it has a rule to keep: a zero vector is
  // refused and others are stored at unit length.
  if (normal.isZeroLength()) throw OdError(eInvalidInput);
  recordOf(this)->m_normal = normal.normal();
  recordOf(this)->m_laidOut = false;
}

// Reports the size found by the last layout and does not start one. After a setter call the figure
// is still the earlier one until the entity is drawn or measured again. The same holds for
// actualHeight.
double RText::actualWidth() const {
  assertReadEnabled();
  return recordOf(this)->m_cache.actualWidth;
}
double RText::actualHeight() const {
  assertReadEnabled();
  return recordOf(this)->m_cache.actualHeight;
}

// ---- DWG ----

OdResult RText::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  RTextImpl* r = recordOf(this);
  r->m_laidOut = false;
  // These fields carry no codes in DWG, so their order and types must match writeDwgFields
  // exactly.
  r->m_position = filer->rdPoint3d();
  r->m_normal = filer->rdVector3d();
  r->m_rotation = filer->rdDouble();
  r->m_height = filer->rdDouble();
  r->m_flags = filer->rdInt16();
  r->m_contents = filer->rdString();
  r->m_styleId = filer->rdHardPointerId();
  return eOk;
}

void RText::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDwgFields(filer);
  const RTextImpl* r = recordOf(this);
  filer->wrPoint3d(r->m_position);
  filer->wrVector3d(r->m_normal);
  filer->wrDouble(r->m_rotation);
  filer->wrDouble(r->m_height);
  filer->wrInt16(r->m_flags);
  filer->wrString(r->m_contents);
  OdDbObjectId style = r->m_styleId;
  // A null style goes out as the Standard style's id; the record itself keeps its null.
  if (style.isNull() && hostDatabase()) style = hostDatabase()->idOfStandardTextStyle();
  filer->wrHardPointerId(style);
}

// ---- DXF ----

OdResult RText::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // An object without this subclass section keeps the values it has, and that is not an error.
  if (!filer->atSubclassData(kRTextSubclass)) return eOk;
  RTextImpl* r = recordOf(this);
  r->m_laidOut = false;
  // The pieces in groups 3 and 1 are appended as they come, so text held from before must go
  // first.
  r->m_contents.empty();
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 1:
      case 3:
        r->m_contents += filer->rdString();
        break;
      case 7: {
        OdDbDatabase* db = hostDatabase() ? hostDatabase() : filer->database();
        const OdDbObjectId id = odTextStyleIdByName(db, filer->rdString());
        // A style name the drawing doesn't know leaves the present style in place.
        if (!id.isNull()) r->m_styleId = id;
        break;
      }
      case 10:
        r->m_position = filer->rdPoint3d();
        break;
      case 40:
        r->m_height = filer->rdDouble();
        break;
      case 50:
        // DXF holds degrees and the record radians, so 180 is stored as about 3.14159.
        // writeDxfFields converts back.
        r->m_rotation = filer->rdDouble() / OdaDegreesPerRadian;
        break;
      case 70:
        r->m_flags = filer->rdInt16();
        break;
      case 210:
        r->m_normal = odCheckNormal(filer->rdVector3d(), filer->auditInfo(), this);
        break;
      default:
        r->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  return eOk;
}

void RText::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDxfFields(filer);
  const RTextImpl* r = recordOf(this);
  filer->wrSubclassMarker(kRTextSubclass);
  filer->wrPoint3d(10, r->m_position);
  // The Z axis is left out as the default. On reading, a missing group 210 leaves the normal the
  // entity already has.
  if (r->m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, r->m_normal);
  filer->wrDouble(50, r->m_rotation * OdaDegreesPerRadian);
  filer->wrDouble(40, r->m_height);
  OdDbObjectId style = r->m_styleId;
  if (style.isNull() && hostDatabase()) style = hostDatabase()->idOfStandardTextStyle();
  filer->wrString(7, odTextStyleNameOf(style));
  filer->wrInt16(70, r->m_flags);
  const OdString& text = r->m_contents;
  int at = 0;
  // Full pieces go out as group 3 and the rest as a closing group 1, which is written even when
  // empty. A text of 600 characters gives 250, 250 and 100; one of exactly 250 gives a single
  // group 3 and an empty group 1. Where a surrogate pair would be cut, the piece has 249.
  while (text.getLength() - at >= kDxfPiece) {
    int take = kDxfPiece;
    // A surrogate pair stays in one piece.
    if (text[at + take - 1] >= 0xD800 && text[at + take - 1] < 0xDC00) --take;
    filer->wrString(3, text.mid(at, take));
    at += take;
  }
  filer->wrString(1, text.mid(at));
}
