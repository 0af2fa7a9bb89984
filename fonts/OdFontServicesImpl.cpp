// Which font stands for a style's request. The attempts run in a fixed order (the mapped name,
// the file itself, the TrueType typeface, a non-shape file name taken as a typeface, the
// typeface a known file holds on the system that wrote it, the host's substitute) because that
// order decides which glyphs appear for every text of a drawing; whatever is found is shared
// through the font table under the request's key.
#include "fonts/OdFontServicesImpl.h"
#include <cstdlib>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "fonts/FontLibraries.h"
#include "fonts/OdDbTextIteratorImpl.h"
#include "fonts/OdEmbeddedFonts.h"
#include "fonts/OdFontMapper.h"
#include "fonts/OdFontTable.h"
#include "fonts/OdShxFont.h"
#include "fonts/OdTrueTypeFaceLookup.h"
#include "fonts/OdTrueTypeFont.h"
#include "fonts/OdWindowsFontFiles.h"
#include "gi/traits/OdGiTextStyle.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

using Hint = OdDbHostAppServices::FindFileHint;

struct DrawingHost {
  OdDbHostAppServices* host = nullptr;
  OdDbDatabase* database = nullptr;
  OdString fileName;
};

// The host services and the file of the drawing. A database that is neither a drawing database
// nor carries the base database extension raises "not that kind of class".
DrawingHost drawingHost(OdRxObject* database) {
  DrawingHost found;
  found.database = odCachedCrossCast<OdDbDatabase>(database);
  OdDbBaseDatabasePEPtr pe;
  if (OdRxClass* cls = database->isA(); cls && OdDbBaseDatabasePE::desc())
    pe = OdDbBaseDatabasePEPtr(cls->getX(OdDbBaseDatabasePE::desc()));
  if (!pe.isNull()) {
    found.host = odCachedCrossCast<OdDbHostAppServices>(pe->hostServicesOf(database));
    found.fileName = pe->fileNameOf(database);
  } else if (found.database) {
    found.host = found.database->appServices();
  } else {
    database->x(OdDbBaseDatabasePE::desc());  // raises
  }
  return found;
}

OdString search(const DrawingHost& at, const OdString& name, Hint hint) {
  if (!at.host || name.isEmpty()) return OdString();
  // A font the drawing carries in memory is its own path.
  if (odIsEmbeddedFontPath(name)) return name;
  return at.host->searchFile(name, at.database, hint);
}

OdString mapped(const DrawingHost& at, const OdString& name, int kind) {
  if (!at.host || name.isEmpty()) return OdString();
  return at.host->mappedFontName(name, kind);
}

OdString substitute(const DrawingHost& at, const OdString& name, int kind) {
  return at.host ? at.host->substituteFontName(name, kind) : OdString();
}

OdString trimLeft(const OdString& text) {
  int at = 0;
  while (at < text.getLength() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  return text.mid(at);
}

OdString upperLastFour(const OdString& name) {
  OdString tail = name.getLength() >= 4 ? name.right(4) : OdString();
  tail.makeUpper();
  return tail;
}

bool isGdtName(const OdString& name) {
  return name.iCompare(OdString(u"gdt")) == 0 || name.iCompare(OdString(u"gdt.shx")) == 0;
}

OdString withoutFolder(const OdString& path) {
  int cut = -1;
  for (int i = 0; i < path.getLength(); ++i)
    if (path[i] == u'/' || path[i] == u'\\') cut = i;
  return path.mid(cut + 1);
}

bool isTrueTypeFileName(const OdString& name) {
  const OdString extension = upperLastFour(name);
  return extension == u".TTF" || extension == u".TTC" || extension == u".OTF";
}

// The typeface a file name stands for when it is taken as one. Styles written by other programs
// name a TrueType font by its file alone ("arial.ttf", "C:\Windows\Fonts\times.ttf"); where
// the file is not installed, the system is asked for the family of its name ("arial", which its
// configuration may give a metric-compatible face for). Any other name is the typeface itself.
OdString typefaceOfFileName(const OdString& name) {
  if (!isTrueTypeFileName(name)) return name;
  const OdString file = withoutFolder(name);
  return file.left(file.getLength() - 4);
}

// Whether a style asks for TrueType text: a typeface, or a TrueType file.
bool asksForTrueType(const OdString& fileName, const OdString& typeface) {
  return !typeface.isEmpty() || isTrueTypeFileName(trimLeft(fileName));
}

// TrueType text that the missing text libraries leave to a substitute: the drawing's log says
// why its text looks other than asked, whether or not the font came from the table.
void reportWhenTextLibrariesMissing(const DrawingHost& at, const OdString& fileName,
                                    const OdString& typeface) {
  if (!asksForTrueType(fileName, typeface)) return;
  odReportTextLibrariesMissing(at.host, typeface.isEmpty() ? trimLeft(fileName) : typeface,
                               odTextLibrariesFailure());
}

OdFontPtr asFont(const OdRxObjectPtr& object) {
  return OdFontPtr(odCachedCrossCast<OdFont>(object.get()));
}

// The TrueType file of a style's typeface, through the face lookup (files read so far, then the
// system's fonts).
OdString trueTypeFileForStyle(const FontDescriptor& request, const OdString& hint) {
  OdString path = hint;
  return odTrueTypeFaceLookup().trueTypeFileForFace(request, path) ? path : OdString();
}

// The request a style's file name stands for when taken as a typeface of this system's: a
// file that is not a shape font by the family of its name, then a file of the system that wrote
// the drawing by the typeface it holds there ("times.ttf" is Times New Roman, "arialbd.ttf"
// Arial in bold). Empty for a style with a typeface, or whose file name is empty.
std::vector<FontDescriptor> facesForFileName(const FontDescriptor& request, const OdString& name) {
  std::vector<FontDescriptor> faces;
  if (name.isEmpty() || !request.typeface.isEmpty()) return faces;
  auto asFace = [&](const OdString& face, bool bold, bool italic) {
    FontDescriptor described = request;
    described.typeface = face;
    described.fileName = OdString();
    if (bold) described.flags |= FontDescriptor::kBold;
    if (italic) described.flags |= FontDescriptor::kItalic;
    faces.push_back(described);
  };
  if (upperLastFour(name) != u".SHX") asFace(typefaceOfFileName(name), false, false);
  if (const auto known = odWindowsFontFileFace(trimLeft(name)))
    asFace(known->typeface, known->bold, known->italic);
  return faces;
}

// The name a font keeps as the one it was asked for. The table's stand-in font, which answers
// for every shape font that could not be read, serves every drawing and keeps its own name.
void nameFont(const OdFontTable& table, const OdFontPtr& font, const OdString& name) {
  if (font.get() == table.defaultFont().get()) return;
  if (auto* shx = dynamic_cast<OdShxFont*>(font.get()))
    shx->setFileName(name);
  else if (auto* trueType = dynamic_cast<OdTrueTypeFont*>(font.get()))
    trueType->setRequestedName(name);
}

}  // namespace

FontDescriptor odStyleFontDescriptor(const OdGiTextStyle& style) {
  FontDescriptor descriptor;
  descriptor.flags = style.typefaceDescriptor();
  descriptor.fileName = style.fontFileName();
  descriptor.typeface = style.typeface();
  return descriptor;
}

OdFontPtr OdDbFontServicesImpl::defaultFont() const {
  OdFontTable& table = *odFontTable();
  OdMutexAutoLock guard(table.mutex());
  return table.defaultFont();
}

void OdDbFontServicesImpl::loadStyleFonts(OdGiTextStyle& style, OdRxObject* database) {
  // Every text asks here, and a batch's threads load the fonts of their drawings at once, each
  // without waiting for the others: the table guards its own entries, a conversion's entries
  // are its own thread's (OdFontTableScope), so no other thread adds this key between lookup
  // and add, and what a load makes (the font, its name, the big font linked to it) is that
  // conversion's own. What threads share guards itself: the built-in fonts, which a font that
  // cannot be read is answered by, are never named by a load; FreeType, fontconfig and the face
  // lookup each have their lock. (Loads made one at a time had every worker whose drawing
  // needed a font wait while another searched, read or asked fontconfig for its own.)
  OdFontTable& table = *odFontTable();
  const FontDescriptor request = odStyleFontDescriptor(style);
  OdString cachedPath;
  const OdFontPtr cached = table.lookupStyle(request, cachedPath);

  if (!database) {
    if (!cached.isNull()) {
      style.setFont(cached);
      style.setResolvedPaths(cachedPath, style.resolvedBigFontPath());
      // The stand-in for a shape file not found is no loaded shape file.
      if (style.isShape()) style.markShapeLoaded(cached.get() != table.defaultShapeFont().get());
    } else if (style.isShape()) {
      style.setFont(table.defaultShapeFont());
      style.markShapeLoaded(true);
    } else {
      style.setFont(isGdtName(style.fontFileName()) ? table.defaultGdtFont() : table.defaultFont());
    }
    style.setLoadedFlag(true);
    return;
  }

  if (!cached.isNull()) {
    // The drawing's host is needed only to report missing text libraries; a database of no
    // known kind is refused, as finding the host refuses it.
    if (!odCachedCrossCast<OdDbDatabase>(database)) (void)drawingHost(database);
    if (odTextLibrariesFoundMissing())
      reportWhenTextLibrariesMissing(drawingHost(database), style.fontFileName(), style.typeface());
    style.setFont(cached);
    style.setResolvedPaths(cachedPath, style.resolvedBigFontPath());
    if (style.isShape()) {
      style.markShapeLoaded(cached.get() != table.defaultShapeFont().get());
      return;
    }
    loadBigFont(style, database);
    return;
  }

  const DrawingHost at = drawingHost(database);
  const OdString key = OdFontTable::styleKey(request);
  if (style.isShape()) {
    if (style.flags() & OdGiTextStyle::kShapeLoaded) return;
    const OdString name = style.fontFileName();
    OdString path = fontFilePath(style, database);
    OdFontPtr font = path.isEmpty() ? OdFontPtr() : table.loadFontFile(path);
    if (!font.isNull()) {
      style.markShapeLoaded(true);
    } else {
      path = OdString();
      if (name.find(OdString(u"ltypeshp")) >= 0) {
        font = odCreateBuiltinLinetypeShapes();
        style.markShapeLoaded(true);
      } else {
        font = table.defaultShapeFont();
      }
    }
    style.setFont(font);
    style.setResolvedPaths(path, style.resolvedBigFontPath());
    style.setLoadedFlag(true);
    table.add(key, font, name);
    if (auto* shx = dynamic_cast<OdShxFont*>(font.get());
        shx && !path.isEmpty() && font.get() != table.defaultFont().get())
      shx->setFileName(path);
    return;
  }

  OdString name = trimLeft(style.fontFileName());
  name.replace(OdString(u".shp"), OdString(u".shx"));
  const OdString& typeface = request.typeface;
  OdFontPtr font;
  OdString used;

  // The mapped name.
  const OdString mappedName = !name.isEmpty() ? mapped(at, name, 1) : mapped(at, typeface, 2);
  if (!mappedName.isEmpty()) {
    const OdString path = search(at, mappedName, OdDbHostAppServices::kFontFile);
    if (!path.isEmpty()) font = table.loadFontFile(path);
    if (!font.isNull()) {
      odReportFontSubstitution(at.host, name.isEmpty() ? typeface : name, mappedName, path);
      used = mappedName;
    }
  }
  // The file itself.
  if (font.isNull() && !name.isEmpty()) {
    const OdString path = search(at, name, OdDbHostAppServices::kFontFile);
    if (!path.isEmpty()) {
      if (typeface.isEmpty()) {
        font = table.loadFontFile(path);
        if (!font.isNull() && (font->flags() & kOdFontBig)) {
          // A big font named as the main font: it serves as the big font.
          style.setBigFont(font);
          style.setResolvedPaths(OdString(), path);
          style.assignBigFontFileName(name);
          style.setFont(table.defaultFont());
          table.add(key, table.defaultFont(), OdString());
          style.setLoadedFlag(true);
          return;
        }
      } else {
        font = table.loadTrueTypeFont(path, request);
        if (font.isNull()) {
          FontDescriptor bare = request;
          bare.typeface = OdString();
          font = table.loadTrueTypeFont(path, bare);
        }
      }
      if (!font.isNull()) used = name;
    }
  }
  // The TrueType typeface.
  if (font.isNull() && !typeface.isEmpty()) {
    OdString ttPath = trueTypeFileForStyle(request, OdString());
    const OdString full = search(at, ttPath, OdDbHostAppServices::kTrueTypeFontFile);
    font = table.loadTrueTypeFont(full, request);
    if (!font.isNull()) used = full.isEmpty() ? ttPath : withoutFolder(ttPath);
    if (used.isEmpty() && !font.isNull()) used = typeface;
  }
  // The style's file name standing for a typeface of this system's, in the style given.
  if (font.isNull()) {
    for (const FontDescriptor& asFace : facesForFileName(request, name)) {
      font = table.loadTrueTypeFont(trueTypeFileForStyle(asFace, OdString()), asFace);
      if (!font.isNull()) {
        used = name;
        break;
      }
    }
  }
  if (font.isNull()) reportWhenTextLibrariesMissing(at, name, typeface);
  // The host's substitute.
  if (font.isNull()) {
    OdString requested;
    int kind = 0;
    if (!typeface.isEmpty()) {
      requested = typeface;
      kind = 2;
    } else if (!name.isEmpty()) {
      requested = name;
      if (isTrueTypeFileName(name)) {
        kind = 2;
      } else {
        kind = 1;
        if (upperLastFour(name) != u".SHX") requested += u".shx";
      }
    }
    const OdString sub = substitute(at, requested, kind);
    const OdString path = search(at, sub, OdDbHostAppServices::kFontFile);
    if (!path.isEmpty()) {
      odReportFontSubstitution(at.host, requested, sub, path);
      font = table.loadFontFile(path);
      if (!font.isNull()) used = requested;
    }
  }

  if (!font.isNull()) {
    style.setFont(font);
    style.setResolvedPaths(fontFilePath(style, database), style.resolvedBigFontPath());
    table.add(key, font, style.resolvedFontPath());
    nameFont(table, font, used);
  } else {
    const bool gdt = isGdtName(style.fontFileName());
    font = gdt ? table.defaultGdtFont() : table.defaultFont();
    style.setFont(font);
    odReportDefaultFontSubstitution(at.host, name.isEmpty() ? typeface : style.fontFileName(), gdt);
    style.setResolvedPaths(fontFilePath(style, database), style.resolvedBigFontPath());
    table.add(key, font, style.resolvedFontPath());
  }
  loadBigFont(style, database);
}

// Big fonts are kept in the font table under their own key: a style is drawn many times and
// the file need not be searched and read again each time.
void OdDbFontServicesImpl::loadBigFont(OdGiTextStyle& style, OdRxObject* database) {
  style.setBigFont(OdRxObjectPtr());
  const OdFontPtr main = asFont(style.font());
  if (main.isNull() || !main->isShxKind() || style.bigFontFileName().isEmpty()) return;
  OdString bname = trimLeft(style.bigFontFileName());
  if (bname.find(u'.') < 0) bname += u".shx";
  FontDescriptor bigRequest;
  bigRequest.fileName = bname;
  const OdString bigKey = OdFontTable::styleKey(bigRequest);
  OdFontTable& table = *odFontTable();
  OdString path;
  OdFontPtr big = table.lookup(bigKey, path);
  if (big.isNull()) {
    path = bigFontFilePath(style, database);
    if (path.isEmpty()) return;
    big = table.loadFontFile(path);
    if (big.isNull()) return;
    if (big->flags() & kOdFontBig) table.add(bigKey, big, path);
  }
  if (big->flags() & kOdFontBig) {
    style.setBigFont(big);
    style.setResolvedPaths(style.resolvedFontPath(), path);
    if (auto* shx = dynamic_cast<OdShxFont*>(big.get())) {
      shx->setFileName(bname);
      if (auto* shxMain = dynamic_cast<OdShxFont*>(main.get()); shxMain && shxMain != shx)
        shx->setLinkedFont(OdShxFontPtr(shxMain));
    }
  } else {
    // The big-font file holds an ordinary font: it serves as the main font.
    style.setFont(big);
  }
}

OdString OdDbFontServicesImpl::fontFilePath(const OdGiTextStyle& style, OdRxObject* database) {
  if (!database) return OdString();
  const DrawingHost at = drawingHost(database);
  const OdString name = trimLeft(style.fontFileName());
  const OdString& typeface = style.typeface();
  if (style.isShape() && !(style.flags() & OdGiTextStyle::kShapeLoaded)) {
    OdString path = search(at, mapped(at, name, 3), OdDbHostAppServices::kCompiledShapeFile);
    if (path.isEmpty()) path = search(at, name, OdDbHostAppServices::kCompiledShapeFile);
    if (path.isEmpty())
      path = search(at, substitute(at, name, 3), OdDbHostAppServices::kCompiledShapeFile);
    return path;
  }
  const OdString mappedName = !name.isEmpty() ? mapped(at, name, 1) : mapped(at, typeface, 2);
  if (OdString path = search(at, mappedName, OdDbHostAppServices::kFontFile); !path.isEmpty())
    return path;
  if (OdString path = search(at, name, OdDbHostAppServices::kFontFile); !path.isEmpty())
    return path;
  if (!typeface.isEmpty()) {
    const OdString ttPath = trueTypeFileForStyle(odStyleFontDescriptor(style), OdString());
    if (OdString path = search(at, ttPath, OdDbHostAppServices::kTrueTypeFontFile); !path.isEmpty())
      return path;
    return search(at, substitute(at, typeface, 2), OdDbHostAppServices::kFontFile);
  }
  // A file name the loading took as a typeface has that face's file: the host is asked for a
  // substitute only for a font that is not there (its asking is what names it substituted).
  for (const FontDescriptor& asFace : facesForFileName(odStyleFontDescriptor(style), name)) {
    const OdString ttPath = trueTypeFileForStyle(asFace, OdString());
    if (OdString path = search(at, ttPath, OdDbHostAppServices::kTrueTypeFontFile); !path.isEmpty())
      return path;
  }
  return search(at, substitute(at, name, name.isEmpty() ? 0 : 1), OdDbHostAppServices::kFontFile);
}

OdString OdDbFontServicesImpl::bigFontFilePath(const OdGiTextStyle& style, OdRxObject* database) {
  const OdString name = trimLeft(style.bigFontFileName());
  if (name.isEmpty() || !database) return OdString();
  const DrawingHost at = drawingHost(database);
  OdString path = search(at, mapped(at, name, 4), OdDbHostAppServices::kFontFile);
  if (path.isEmpty()) path = search(at, name, OdDbHostAppServices::kCompiledShapeFile);
  if (path.isEmpty()) path = search(at, substitute(at, name, 4), OdDbHostAppServices::kFontFile);
  return path;
}

bool OdDbFontServicesImpl::supportPathsFromEnvironment(std::vector<OdString>& paths) {
  paths.clear();
  const char* value = std::getenv("ACAD");
  const std::string text = value ? value : "";
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find(';', from);
    if (end == std::string::npos) end = text.size();
    std::size_t first = from, last = end;
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    if (last > first) paths.push_back(OdString(text.substr(first, last - first).c_str()));
    from = end + 1;
  }
  return !paths.empty();
}

// ---- what the host services ask ----

namespace {
// A loaded TrueType font as the host services see it.
class HostFont : public OdDbHostFont {
 public:
  explicit HostFont(OdTrueTypeFontPtr font) : m_font(std::move(font)) {}
  OdUInt32 fontFlags() const override { return m_font->flags(); }
  bool hasCharacter(OdUInt32 code) const override {
    return code <= 0xFFFF && m_font->hasCharacter(OdUInt16(code));
  }
  OdString typeface() const override { return m_font->requestDescriptor().typeface; }
  OdString proposedFontFor(OdUInt32 code) const override {
    return code <= 0xFFFF ? m_font->linkedFaceFor(OdUInt16(code)) : OdString();
  }
  bool acceptsSubstitute() const override { return true; }

 private:
  OdTrueTypeFontPtr m_font;
};
}  // namespace

OdDbHostFontPtr OdDbFontServicesImpl::loadTrueTypeFont(const OdDbTrueTypeFace& face,
                                                       OdDbDatabase* /*database*/) {
  FontDescriptor request;
  request.typeface = face.typeface;
  request.flags = (face.bold ? FontDescriptor::kBold : 0) |
                  (face.italic ? FontDescriptor::kItalic : 0) |
                  (OdUInt32(face.charset & 0xff) << 8) | OdUInt32(face.pitchAndFamily & 0xff);
  OdFontTable& table = *odFontTable();
  OdMutexAutoLock guard(table.mutex());
  OdString path;
  const OdString key = OdFontTable::styleKey(request);
  OdFontPtr font = table.lookup(key, path);
  if (font.isNull()) {
    font = table.loadTrueTypeFont(OdString(), request);
    if (font.isNull()) return OdDbHostFontPtr();
    table.add(key, font, OdString());
  }
  auto* trueType = dynamic_cast<OdTrueTypeFont*>(font.get());
  if (!trueType) return OdDbHostFontPtr();
  return OdRxObjectImpl<HostFont, OdDbHostFont>::createObject(OdTrueTypeFontPtr(trueType));
}

bool OdDbFontServicesImpl::trueTypeFileFor(const OdDbObject* /*textStyle*/,
                                           OdString& /*fileName*/) {
  // Text style records reach the fonts as Gi text styles (fontFilePath); a database record
  // carries nothing more here.
  return false;
}

OdDbTextIteratorPtr OdDbFontServicesImpl::makeTextIterator(const OdChar* text, int length, bool raw,
                                                           int codePage,
                                                           const OdGiTextStyle* style) {
  return OdDbTextIteratorImpl::createObject(text, length, raw, codePage, style);
}

OdString OdDbFontServicesImpl::mappedFontName(const OdString& fontName) {
  const OdFontMapperPtr mapper = odFontMapper();
  return mapper.isNull() ? OdString() : mapper->mapName(fontName);
}

namespace {
// The shape font the style loads to, or null when its font is not a shape file. The caller's
// style stays as it was: only a copy gets loaded.
OdSmartPtr<OdShxFont> loadedShapeFont(OdDbFontServicesImpl& services, const OdGiTextStyle& style,
                                      OdRxObject* database) {
  OdGiTextStyle loaded = style;
  services.loadStyleFonts(loaded, database);
  if (!loaded.isShape()) return OdSmartPtr<OdShxFont>();
  return OdSmartPtr<OdShxFont>(dynamic_cast<OdShxFont*>(loaded.font().get()));
}
}  // namespace

OdString OdDbFontServicesImpl::shapeNameByNumber(const OdGiTextStyle& style, OdRxObject* database,
                                                 OdUInt16 number) {
  const OdSmartPtr<OdShxFont> font = loadedShapeFont(*this, style, database);
  return font.isNull() ? OdString() : font->getShapeName(number);
}

OdUInt16 OdDbFontServicesImpl::shapeNumberByName(const OdGiTextStyle& style, OdRxObject* database,
                                                 const OdString& name) {
  if (name.isEmpty()) return 0;
  const OdSmartPtr<OdShxFont> font = loadedShapeFont(*this, style, database);
  return font.isNull() ? 0 : font->findShapeByName(name);
}
