// Creating TrueType fonts, their metrics, character coverage, font linking and shaping.
#include "fonts/OdTrueTypeFont.h"
#include <fontconfig/fontconfig.h>
#include <fribidi.h>
#include <hb-ft.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>
#include "fonts/FontLibraries.h"
#include "fonts/OdEmbeddedFonts.h"
#include "fonts/OdFontSupport.h"
#include "fonts/OdFontTable.h"
#include "fonts/OdTrueTypeFace.h"
#include FT_TRUETYPE_TABLES_H
#include "fonts/OdTrueTypeFaceLookup.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdRegularFile.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

std::mutex& odFreeTypeLibraryLock() {
  static std::mutex lock;
  return lock;
}

std::mutex& odFontconfigLock() {
  static std::mutex lock;
  return lock;
}

FT_Library odFreeTypeLibrary() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (odTextLibraries() == nullptr || odText().FT_Init_FreeType(&made) != 0) made = nullptr;
    return made;
  }();
  return library;
}

namespace {

// A face's file is read with pread into FreeType's own blocks, never mapped (FreeType's own file
// access maps it): were a font replaced or cut short while drawings are converted, the first
// glyph read through the mapping past the file's new end would end the process (SIGBUS). A
// read that comes up short is a glyph FreeType cannot load instead.
unsigned long readFaceFile(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                           unsigned long count) {
  // A count of 0 asks for a seek: 0 when it can be done.
  if (count == 0) return offset <= stream->size ? 0 : 1;
  const int fd = int(stream->descriptor.value);
  unsigned long done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd, buffer + done, count - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<unsigned long>(n);
  }
  return done;
}

// FreeType calls this once it is done with the stream, also when the face cannot be opened.
void closeFaceFile(FT_Stream stream) {
  const std::unique_ptr<FT_StreamRec> owned(stream);
  ::close(int(owned->descriptor.value));
}

// The capital height, over the em, of a face whose metric-compatible stand-ins do not share
// it, as the face's own font file records it (OS/2 sCapHeight over the em); 0 for any other
// face. Text set in such a face and drawn in a stand-in is scaled by this, not by the
// stand-in's own capitals, so that it keeps the widths and line breaks it was laid out with.
double knownCapitalHeightOfFace(const OdString& typeface) {
  // Arial: sCapHeight 1467 in an em of 2048 units. Its stand-in Liberation Sans draws its
  // capitals 1409 units tall in the same em; scaled by them, Arial text came out 4 % wide.
  struct KnownFace {
    const char* family;  // lower case
    double capitalsPerEm;
  };
  static constexpr KnownFace kKnownCapitalHeights[] = {{"arial", 1467.0 / 2048.0}};
  const std::string family = odLowerAscii(typeface.toUtf8());
  for (const KnownFace& known : kKnownCapitalHeights)
    if (family == known.family) return known.capitalsPerEm;
  return 0.0;
}

}  // namespace

namespace {

// The bytes a face read from memory needs while it lives: FreeType ends them with the face.
void releaseEmbeddedFaceBytes(void* object) {
  auto* face = static_cast<FT_Face>(object);
  delete static_cast<std::shared_ptr<const std::vector<std::uint8_t>>*>(face->generic.data);
  face->generic.data = nullptr;
}

// A face of a font held in memory (odRegisterEmbeddedFont), or null; under the library lock.
FT_Face openEmbeddedFreeTypeFace(FT_Library library,
                                 std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                 long index) {
  if (bytes->empty() || bytes->size() > std::numeric_limits<FT_Long>::max()) return nullptr;
  FT_Open_Args open{};
  open.flags = FT_OPEN_MEMORY;
  open.memory_base = bytes->data();
  open.memory_size = static_cast<FT_Long>(bytes->size());
  FT_Face face = nullptr;
  if (odText().FT_Open_Face(library, &open, index, &face) != 0) return nullptr;
  face->generic.data = new std::shared_ptr<const std::vector<std::uint8_t>>(std::move(bytes));
  face->generic.finalizer = &releaseEmbeddedFaceBytes;
  if (!FT_IS_SCALABLE(face)) {
    odText().FT_Done_Face(face);
    return nullptr;
  }
  return face;
}

}  // namespace

FT_Face odOpenFreeTypeFace(const std::string& path, long index) {
  std::lock_guard guard(odFreeTypeLibraryLock());
  FT_Library library = odFreeTypeLibrary();
  if (!library) return nullptr;
  if (auto embedded = odEmbeddedFontBytes(path))
    return openEmbeddedFreeTypeFace(library, std::move(embedded), index);
  const int fd = odOpenRegularFileForReading(path);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size <= 0 ||
      OdUInt64(info.st_size) > std::numeric_limits<unsigned long>::max()) {
    ::close(fd);
    return nullptr;
  }
  auto stream = std::make_unique<FT_StreamRec>();
  stream->size = static_cast<unsigned long>(info.st_size);
  stream->descriptor.value = fd;
  stream->read = &readFaceFile;
  stream->close = &closeFaceFile;
  FT_Open_Args open{};
  open.flags = FT_OPEN_STREAM;
  // From here FreeType owns the stream: closeFaceFile ends it, the face opened or not.
  open.stream = stream.release();
  FT_Face face = nullptr;
  if (odText().FT_Open_Face(library, &open, index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face)) {
    odText().FT_Done_Face(face);
    return nullptr;
  }
  return face;
}

void odCloseFreeTypeFace(FT_Face face) {
  if (!face) return;
  std::lock_guard guard(odFreeTypeLibraryLock());
  odText().FT_Done_Face(face);
}

OdTrueTypeFont::Face::~Face() {
  if (shaper) odText().hb_font_destroy(shaper);
  for (auto& [path, linked] : linkedByPath) odCloseFreeTypeFace(linked);
  odCloseFreeTypeFace(face);
}

FT_Face OdTrueTypeFont::Face::faceFor(OdUInt16 code, std::string* linkedFamily) {
  if (odText().FT_Get_Char_Index(face, code) != 0) return face;
  const auto known = linkedByCode.find(code);
  if (known != linkedByCode.end() && !linkedFamily) return known->second;
  // Ask the system for a face that has the character.
  FT_Face found = nullptr;
  FcPattern* pattern = odText().FcPatternCreate();
  FcCharSet* wanted = odText().FcCharSetCreate();
  odText().FcCharSetAddChar(wanted, code);
  odText().FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  odText().FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcResult result = FcResultNoMatch;
  FcPattern* match = nullptr;
  {
    std::lock_guard fontconfig(odFontconfigLock());
    odText().FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    odText().FcDefaultSubstitute(pattern);
    match = odText().FcFontMatch(nullptr, pattern, &result);
  }
  if (match) {
    FcCharSet* has = nullptr;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    if (odText().FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
        odText().FcCharSetHasChar(has, code) &&
        odText().FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      odText().FcPatternGetInteger(match, FC_INDEX, 0, &index);
      const std::string path = reinterpret_cast<const char*>(file);
      auto it = linkedByPath.find(path);
      if (it == linkedByPath.end())
        it = linkedByPath.emplace(path, odOpenFreeTypeFace(path, index)).first;
      found = it->second;
      if (found && odText().FT_Get_Char_Index(found, code) == 0) found = nullptr;
      if (found && linkedFamily &&
          odText().FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        *linkedFamily = reinterpret_cast<const char*>(family);
    }
    odText().FcPatternDestroy(match);
  }
  odText().FcPatternDestroy(pattern);
  odText().FcCharSetDestroy(wanted);
  linkedByCode[code] = found;
  return found;
}

OdTrueTypeFont::OdTrueTypeFont() = default;
OdTrueTypeFont::~OdTrueTypeFont() = default;

OdResult OdTrueTypeFont::loadFont(const FontDescriptor& request, const OdString& path) {
  setFlags(kOdFontTrueType);
  m_request = request;
  if (request.charset() != 0) m_codePage = odCharsetToCodePage(unsigned(request.charset()));
  OdString file = path;
  if (!file.isEmpty() && !odIsEmbeddedFontPath(file) &&
      !odFontSystemServices().accessFile(file, Oda::kFileRead))
    file.empty();
  m_typeface = request.typeface;
  if (m_typeface.isEmpty() && !file.isEmpty()) {
    FontDescriptor fromFile;
    if (OdTrueTypeFaceLookup::readFaceFromFile(file, fromFile)) {
      m_request = fromFile;
      m_typeface = fromFile.typeface;
    }
  }
  if (m_typeface.isEmpty()) return eFreetypeInternalError;
  if (file.isEmpty())
    file = odSystemFontFileForFace(m_typeface, m_request.bold(), m_request.italic());
  if (file.isEmpty()) return eFreetypeInternalError;

  // In a collection, the face whose family is the one asked for (the first of a name list).
  OdString first = m_typeface;
  if (const int list = first.find(OdString(u" & ")); list >= 0) first = first.left(list);
  const std::string utf8 = file.toUtf8();
  FT_Face face = odOpenFreeTypeFace(utf8, 0);
  if (!face) return eFreetypeInternalError;
  for (long i = 1;
       i < face->num_faces &&
       odLowerAscii(face->family_name ? face->family_name : "") != odLowerAscii(first.toUtf8());
       ++i) {
    if (FT_Face other = odOpenFreeTypeFace(utf8, i)) {
      if (other->family_name && odLowerAscii(other->family_name) == odLowerAscii(first.toUtf8())) {
        odCloseFreeTypeFace(face);
        face = other;
        break;
      }
      odCloseFreeTypeFace(other);
    }
  }
  // A face the system stands in for the requested one shares its em and advance widths, but
  // not always its capitals: scaled by its own, its text would be wider or narrower than its
  // author laid it out, and lines would break elsewhere.
  m_requestedCapitals = 0.0;
  if (const OdString faceFamily = OdString::fromUtf8(face->family_name ? face->family_name : "");
      odLowerAscii(faceFamily.toUtf8()) != odLowerAscii(first.toUtf8())) {
    const double capitals = knownCapitalHeightOfFace(first);
    if (capitals > 0.0 && odSystemFaceStandsInFor(first, faceFamily))
      m_requestedCapitals = capitals;
  }
  m_face = std::make_unique<Face>();
  m_face->face = face;
  m_face->shaper = odText().hb_ft_font_create_referenced(face);
  // The platform simulates a style the face does not have.
  m_boldWanted = m_request.bold() && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  m_italicWanted = m_request.italic() && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
  m_reorders = odText().FT_Get_Char_Index(face, 0x05D0) != 0 ||
               odText().FT_Get_Char_Index(face, 0x0627) != 0;
  if (m_requestedName.isEmpty()) m_requestedName = m_typeface;
  measureMetrics();
  return eOk;
}

void OdTrueTypeFont::measureMetrics() {
  FT_Face face = m_face->face;
  const OdUInt16 reference = m_request.trailing == 1 ? u'M' : u'A';
  // The reference letter's top in font units sets the scale: that letter is 1000 units tall.
  double top = 0.0;
  if (FT_UInt index = odText().FT_Get_Char_Index(face, reference);
      index && odText().FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0 &&
      face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    odText().FT_Outline_Get_CBox(&face->glyph->outline, &box);
    top = double(box.yMax);
  }
  if (top <= 0) top = face->ascender > 0 ? double(face->ascender) : double(face->units_per_EM);
  // A stand-in is scaled by the requested face's capitals, which the reference letter's top
  // then is.
  if (m_requestedCapitals > 0.0) top = m_requestedCapitals * face->units_per_EM;
  m_scale = 1000.0 / top;
  double winAscent = face->ascender, winDescent = -face->descender,
         averageWidth = face->units_per_EM / 2.0;
  if (auto* os2 = static_cast<TT_OS2*>(odText().FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->version != 0xFFFF) {
    if (os2->usWinAscent || os2->usWinDescent) {
      winAscent = os2->usWinAscent;
      winDescent = os2->usWinDescent;
    }
    if (os2->xAvgCharWidth > 0) averageWidth = os2->xAvgCharWidth;
    m_capHeight = os2->sCapHeight * m_scale;
  }
  m_ascent = winAscent * m_scale;
  m_below = -winDescent * m_scale;
  m_height = (winAscent + winDescent) * m_scale;
  m_leading = m_height - face->units_per_EM * m_scale;
  m_averageWidth = averageWidth * m_scale;
  m_underlinePosition = face->underline_position * m_scale;
  m_underlineSize = face->underline_thickness * m_scale;
  m_emSquare = face->units_per_EM * m_scale;
  m_above = 1000.0;
  if (m_requestedCapitals > 0.0) return;
  GlyphDrawProps props;
  const TrueTypeGlyph* glyph = nullptr;
  if (hasCharacter(reference) && glyphFor(reference, false, props, glyph) == eOk &&
      std::fabs(glyph->boxMax.y) > 0)
    m_above = std::fabs(glyph->boxMax.y);
}

OdUInt32 OdTrueTypeFont::getAvailableChars(OdArray<OdUInt16>& codes) {
  OdMutexAutoLock guard(lock());
  codes.clear();
  if (!m_face) return 0;
  FT_UInt index = 0;
  for (FT_ULong code = odText().FT_Get_First_Char(m_face->face, &index);
       index != 0 && code <= 0xFFFF; code = odText().FT_Get_Next_Char(m_face->face, code, &index))
    codes.push_back(OdUInt16(code));
  return OdUInt32(codes.size());
}

bool OdTrueTypeFont::hasCharacter(OdUInt16 code) {
  OdMutexAutoLock guard(lock());
  return m_face && odText().FT_Get_Char_Index(m_face->face, code) != 0;
}

double OdTrueTypeFont::getUnderlinePos(double height) const {
  const double above = std::fabs(m_above) <= 1e-10 ? 1.0 : m_above;
  return height * m_below / above;
}

double OdTrueTypeFont::getOverlinePos(double height) const {
  const double above = std::fabs(m_above) <= 1e-10 ? 1.0 : m_above;
  return height * m_ascent / above;
}

int OdTrueTypeFont::getFontData(OdUInt32 tableTag, OdUInt32 offset, void* buffer,
                                OdUInt32 size) const {
  OdMutexAutoLock guard(lock());
  if (!m_face) return -1;
  FT_ULong length = buffer ? size : 0;
  if (odText().FT_Load_Sfnt_Table(m_face->face, tableTag, offset, static_cast<FT_Byte*>(buffer),
                                  &length) != 0)
    return -1;
  return int(length);
}

int OdTrueTypeFont::facePitchAndFamily() const {
  if (!m_face) return 0;
  FT_Face face = m_face->face;
  const bool fixed = FT_IS_FIXED_WIDTH(face);
  int family = 0;
  // The face classifies itself in its PANOSE bytes: kind, serif style, ..., proportion.
  if (auto* os2 = static_cast<TT_OS2*>(odText().FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->version != 0xFFFF) {
    const FT_Byte* panose = os2->panose;
    switch (panose[0]) {
      case 2:  // Latin text
        if (panose[3] == 9)
          family = 0x30;  // monospaced
        else if (panose[1] >= 11 && panose[1] <= 13)
          family = 0x20;  // the three sans serif styles
        else if (panose[1] >= 2)
          family = 0x10;
        break;
      case 3:
        family = 0x40;
        break;
      case 4:
      case 5:
        family = 0x50;
        break;
      default:
        break;
    }
  }
  if (fixed && family == 0) family = 0x30;
  return (fixed ? 1 : 2) | family;
}

void OdTrueTypeFont::fillFontDescriptor(FontDescriptor& descriptor) const {
  descriptor.typeface = m_typeface;
  OdUInt32 flags = descriptor.flags & ~(FontDescriptor::kBold | FontDescriptor::kItalic | 0xffffu);
  const bool bold = m_face && ((m_face->face->style_flags & FT_STYLE_FLAG_BOLD) || m_boldWanted);
  const bool italic =
      m_face && ((m_face->face->style_flags & FT_STYLE_FLAG_ITALIC) || m_italicWanted);
  if (bold) flags |= FontDescriptor::kBold;
  if (italic) flags |= FontDescriptor::kItalic;
  flags |= OdUInt32(m_request.charset()) << 8;
  flags |= OdUInt32(facePitchAndFamily());
  descriptor.flags = flags;
}

FontDescriptor OdTrueTypeFont::requestDescriptor() const {
  FontDescriptor d;
  d.fileName = m_requestedName;
  return d;
}

void OdTrueTypeFont::shapeText(const OdString& text, OdArray<OdUInt16>& glyphs,
                               OdArray<int>* order) {
  OdMutexAutoLock guard(lock());
  glyphs.clear();
  if (order) order->clear();
  if (!m_face || text.isEmpty()) return;
  const int length = text.getLength();
  const OdChar* units = text.c_str();
  // Directions come from the bidirectional algorithm over the whole string; every run of one
  // embedding level is then shaped on its own, with the string around it as context.
  std::vector<FriBidiChar> chars;
  std::vector<int> unitOf;  // the first UTF-16 unit of each character
  for (int i = 0; i < length; ++i) {
    FriBidiChar c = units[i];
    unitOf.push_back(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    chars.push_back(c);
  }
  const FriBidiStrIndex count = FriBidiStrIndex(chars.size());
  std::vector<FriBidiCharType> types(chars.size());
  std::vector<FriBidiBracketType> brackets(chars.size());
  std::vector<FriBidiLevel> levels(chars.size());
  odText().fribidi_get_bidi_types(chars.data(), count, types.data());
  odText().fribidi_get_bracket_types(chars.data(), count, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (!odText().fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count,
                                                    &direction, levels.data()))
    levels.assign(chars.size(), 0);
  struct Run {
    int first, last;  // UTF-16 units, last exclusive
    FriBidiLevel level;
  };
  std::vector<Run> runs;
  for (size_t k = 0; k < chars.size(); ++k) {
    const int unit = unitOf[k];
    const int next = k + 1 < chars.size() ? unitOf[k + 1] : length;
    if (!runs.empty() && runs.back().level == levels[k])
      runs.back().last = next;
    else
      runs.push_back({unit, next, levels[k]});
  }
  // Visual order of the runs: from the highest level down to the lowest odd one, every
  // sequence of runs at that level or above is reversed.
  FriBidiLevel highest = 0, lowestOdd = 255;
  for (const Run& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level % 2) lowestOdd = std::min(lowestOdd, r.level);
  }
  for (int level = highest; level >= int(lowestOdd) && level > 0; --level) {
    for (size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + std::ptrdiff_t(i), runs.begin() + std::ptrdiff_t(j));
      i = j;
    }
  }
  hb_buffer_t* buffer = odText().hb_buffer_create();
  for (const Run& run : runs) {
    odText().hb_buffer_clear_contents(buffer);
    odText().hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(units), length,
                                 unsigned(run.first), run.last - run.first);
    odText().hb_buffer_set_direction(buffer, (run.level % 2) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    odText().hb_buffer_guess_segment_properties(buffer);
    odText().hb_shape(m_face->shaper, buffer, nullptr, 0);
    unsigned shaped = 0;
    const hb_glyph_info_t* infos = odText().hb_buffer_get_glyph_infos(buffer, &shaped);
    for (unsigned i = 0; i < shaped; ++i) {
      glyphs.push_back(OdUInt16(infos[i].codepoint));
      if (order) order->push_back(int(infos[i].cluster));
    }
  }
  odText().hb_buffer_destroy(buffer);
}

OdString OdTrueTypeFont::linkedFaceFor(OdUInt16 code) {
  OdMutexAutoLock guard(lock());
  if (!m_face || odText().FT_Get_Char_Index(m_face->face, code) != 0) return OdString();
  std::string family;
  m_face->faceFor(code, &family);
  return OdString::fromUtf8(family);
}

OdFontPtr OdTrueTypeEngine::createFont(const FontDescriptor& request, const OdString& path) {
  OdTrueTypeFontPtr font = OdRxObjectImpl<OdTrueTypeFont>::createObject();
  if (font->loadFont(request, path) != eOk) return OdFontPtr();
  return OdFontPtr(font.get());
}

OdFontPtr odCreateTrueTypeFont(const FontDescriptor& descriptor, const OdString& path) {
  static OdStaticRxObject<OdTrueTypeEngine> engine;
  return engine.createFont(descriptor, path);
}
