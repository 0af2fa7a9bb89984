/*
 * Stores how each part of a section is drawn, as geometry records keyed first by section type and
 * then by geometry kind. Two maps share that shape: built-in defaults filled at construction, and
 * stored records that come from files or setters. Every getter and setter goes through
 * geometryFor, which reads from the stored map where it can and otherwise from the defaults, and
 * copies a default into the stored map before a write. Only stored records are filed, so unchanged
 * defaults never reach a drawing. The DWG and DXF readers build each type record locally and then
 * put it into the stored map whole.
 */
#include "db/entities/sections/OdDbSectionSettings.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSectionSettings, OdDbObject, OdDbSectionSettingsImpl,
                          u"AcDbSectionSettings")

namespace {

constexpr const OdChar* kSubclass = u"AcDbSectionSettings";
constexpr const OdChar* kTypeStart = u"SectionTypeSettings";
constexpr const OdChar* kTypeEnd = u"SectionTypeSettingsEnd";
constexpr const OdChar* kGeometryStart = u"SectionGeometrySettings";
constexpr const OdChar* kGeometryEnd = u"SectionGeometrySettingsEnd";
constexpr int kLastVersionWithoutLineweight = 21;  // AC1014
// Each kind is a single bit, so a caller can combine several in one mask: 6 means kinds 2 and 4.
// Loops over this table ignore bits outside it.
constexpr OdInt32 kKinds[] = {1, 2, 4, 8, 16};

// The cast is unchecked, so pass only an OdDbSectionSettings.
OdDbSectionSettingsImpl* settingsImpl(const OdDbObject* object) {
  return static_cast<OdDbSectionSettingsImpl*>(OdDbObjectImpl::getImpl(object));
}

OdCmColor aci(OdInt16 index) {
  OdCmColor color;
  color.setColorIndex(index);
  return color;
}

// Everything but the kind keeps the defaults of the struct.
OdDbSectionGeometrySettings freshGeometry(OdInt32 kind) {
  OdDbSectionGeometrySettings geometry;
  geometry.kind = kind;
  return geometry;
}

// The built-in record of one type: the kinds it has and how they differ from a fresh record.
OdDbSectionTypeSettings builtInType(OdInt32 type) {
  OdDbSectionTypeSettings settings;
  settings.type = type;
  // Puts a fresh record under its kind and returns a reference into the map, so the changes made
  // below land in the stored copy. Built-in records start with extraFlag8 off.
  auto add = [&settings](OdInt32 kind) -> OdDbSectionGeometrySettings& {
    OdDbSectionGeometrySettings& g = settings.geometries[kind] = freshGeometry(kind);
    g.extraFlag8 = false;
    return g;
  };
  // Turns on both visibility switches along with the pattern. Type 1 and the name SOLID belong
  // together, as readPatternName also assumes.
  auto solidHatch = [](OdDbSectionGeometrySettings& g) {
    g.visible = g.hatchVisible = true;
    g.color = aci(8);
    g.hatchPatternType = 1;
    g.hatchPatternName = u"SOLID";
  };
  // Sets colour and linetype only. Whether the geometry is visible is left to the caller.
  auto dashedRed = [](OdDbSectionGeometrySettings& g) {
    g.color = aci(1);
    g.linetype = u"DASHED";
  };
  if (type == kOdDbLiveSection) {
    OdDbSectionGeometrySettings& boundary = add(1);
    boundary.color = aci(8);
    boundary.lineweight = -3;
    boundary.layer = OdString();
    OdDbSectionGeometrySettings& fill = add(2);
    solidHatch(fill);
    fill.lineweight = -3;
    fill.layer = OdString();
    OdDbSectionGeometrySettings& background = add(4);
    background.color = aci(8);
    background.hatchPatternName = u"SOLID";
    OdDbSectionGeometrySettings& foreground = add(8);
    dashedRed(foreground);
    foreground.lineweight = -3;
    foreground.layer = OdString();
    foreground.faceTransparency = foreground.edgeTransparency = 50;
    OdDbSectionGeometrySettings& tangency = add(16);
    tangency.color = aci(8);
    tangency.hatchPatternName = u"SOLID";
  } else if (type == kOdDbSection2d) {
    // This type has no built-in record for kind 1. Asking for it makes geometryFor add a fresh
    // one, which does not pass through add and so keeps the struct's own extraFlag8.
    solidHatch(add(2));
    OdDbSectionGeometrySettings& background = add(4);
    background.visible = background.extraFlag4 = true;
    OdDbSectionGeometrySettings& foreground = add(8);
    foreground.extraFlag4 = true;
    dashedRed(foreground);
    OdDbSectionGeometrySettings& tangency = add(16);
    tangency.visible = true;
    dashedRed(tangency);
  } else if (type == kOdDbSection3d) {
    // All five kinds are present, but only kinds 1 and 2 are switched visible here. Kinds 4 and 16
    // differ from a fresh record in extraFlag8 alone.
    add(1).visible = true;
    solidHatch(add(2));
    add(4);
    dashedRed(add(8));
    add(16);
  }
  // A type that matches none of the branches comes back with no geometries.
  return settings;
}

// The pattern name read as empty for a solid pattern type is "SOLID".
void readPatternName(OdDbSectionGeometrySettings& g, const OdString& name) {
  g.hatchPatternName = name;
  // Depends on hatchPatternType being set already, so both file forms must carry the type before
  // the name. Type 1 with an empty name becomes SOLID, while any other type keeps the empty name.
  if (name.isEmpty() && g.hatchPatternType == 1) g.hatchPatternName = u"SOLID";
}

// Only peeks, so the group that stops a loop is left for whoever reads next. All the nested DXF
// loops here share this test, which keeps a truncated record from running into the next subclass.
bool endOfSubclass(OdDbDxfFiler* filer) {
  if (filer->atEOF() || filer->atEndOfObject()) return true;
  const int code = filer->peekGroupCode();
  return code == 100 || code == 1001 || code < 0;
}

// Codes 1, 2, 90, 91 and 92 mean something different here than in readDxfType, so this loop must
// consume the whole geometry, closing mark included, before control goes back.
void readDxfGeometry(OdDbDxfFiler* filer, OdDbSectionGeometrySettings& g) {
  while (!endOfSubclass(filer)) {
    const int code = filer->nextItem();
    switch (code) {
      case 1: g.plotStyleName = filer->rdString(); break;
      case 2: readPatternName(g, filer->rdString()); break;
      // Any group 3 closes the geometry; its text is not compared with kGeometryEnd.
      case 3: return;
      case 6: g.linetype = filer->rdString(); break;
      case 8: g.layer = filer->rdString(); break;
      case 40: g.linetypeScale = filer->rdDouble(); break;
      case 41: g.hatchAngle = filer->rdDouble(); break;
      case 42: g.hatchSpacing = filer->rdDouble(); break;
      case 43: g.hatchScale = filer->rdDouble(); break;
      case 62:
        // readDxfColor reads the colour group itself, so the code has to be put back first.
        filer->pushBackItem();
        g.color.readDxfColor(filer, 0);
        break;
      case 70: g.faceTransparency = filer->rdInt16(); break;
      case 71: g.edgeTransparency = filer->rdInt16(); break;
      case 72: g.hatchPatternType = filer->rdInt16(); break;
      // The section type is repeated here. It is read and dropped, because the record goes into
      // whichever type is being read.
      case 90: filer->rdInt32(); break;
      case 91: g.kind = filer->rdInt32(); break;
      case 92: g.setFlags(OdUInt32(filer->rdInt32())); break;
      case 370: g.lineweight = filer->rdInt16(); break;
      default: break;
    }
  }
}

OdResult readDxfType(OdDbDxfFiler* filer, OdDbSectionTypeSettings& t) {
  while (!endOfSubclass(filer)) {
    const int code = filer->nextItem();
    switch (code) {
      case 90: t.type = filer->rdInt32(); break;
      case 91: t.generationOptions = OdUInt32(filer->rdInt32()); break;
      case 92:
        // The stated number of sources is dropped. The unbroken run of 330 groups decides how many
        // are taken.
        filer->rdInt32();
        while (!endOfSubclass(filer)) {
          if (filer->nextItem() != 330) {
            // The group that ends the run belongs to the outer switch, so it is returned to the
            // filer.
            filer->pushBackItem();
            break;
          }
          t.sourceObjectIds.push_back(filer->rdObjectId());
        }
        break;
      case 331: t.destinationBlockId = filer->rdObjectId(); break;
      case 1: t.destinationFileName = filer->rdString(); break;
      case 93: {
        const OdInt32 count = filer->rdInt32();
        for (OdInt32 i = 0; i < count && !endOfSubclass(filer); ++i) {
          // Each geometry has to open with group 2. Any other code here fails the whole read,
          // unlike the unknown groups skipped elsewhere.
          if (filer->nextItem() != 2) return eBadDxfSequence;
          // A group 2 with a different text still uses up one turn of the count.
          if (filer->rdString().iCompare(kGeometryStart) != 0) continue;
          OdDbSectionGeometrySettings g;
          readDxfGeometry(filer, g);
          // Keyed by the kind just read, so a second geometry of the same kind replaces the first.
          t.geometries[g.kind] = g;
        }
        break;
      }
      case 3:
        // The closing mark ends this type, so the caller can look for the next one. Data that stop
        // without a mark are also accepted.
        if (filer->rdString().iCompare(kTypeEnd) == 0) return eOk;
        break;
      default: break;
    }
  }
  return eOk;
}

}  // namespace

// Packs the four switches into bits 1, 2, 4 and 8. With only visible and extraFlag4 on, the result
// is 5.
OdUInt32 OdDbSectionGeometrySettings::flags() const {
  return (visible ? 1u : 0u) | (hatchVisible ? 2u : 0u) | (extraFlag4 ? 4u : 0u) |
         (extraFlag8 ? 8u : 0u);
}

// Overwrites all four switches. Higher bits are not kept and so are not written back.
void OdDbSectionGeometrySettings::setFlags(OdUInt32 flags) {
  visible = flags & 1;
  hatchVisible = flags & 2;
  extraFlag4 = flags & 4;
  extraFlag8 = flags & 8;
}

OdDbSectionSettingsImpl::OdDbSectionSettingsImpl() {
  for (OdInt32 type : {kOdDbSection2d, kOdDbSection3d, kOdDbLiveSection})
    m_builtIn[type] = builtInType(type);
}

// Finds the record for one type and kind, creating it if need be, so the returned reference is
// always valid. A read prefers the stored record and falls back to the built-in one. A write
// always ends in the stored map. With forWrite false the result may be a shared default, so it
// must not be changed through the reference.
OdDbSectionGeometrySettings& OdDbSectionSettingsImpl::geometryFor(OdInt32 type, OdInt32 kind,
                                                                  bool forWrite) {
  OdDbSectionTypeSettings* answer = nullptr;
  auto stored = m_stored.find(type);
  if (forWrite) {
    if (stored == m_stored.end()) {
      // A new stored type starts with no geometries. Kinds are added one at a time as they are
      // written, so after setting only kind 2, a read of kind 4 still gets the built-in record.
      stored = m_stored.emplace(type, OdDbSectionTypeSettings()).first;
      stored->second.type = type;
    }
    answer = &stored->second;
    if (!answer->geometries.count(kind)) {
      // For a type without defaults this adds an empty built-in entry, and the fallback at the end
      // then supplies a fresh geometry.
      auto& builtIn = m_builtIn[type];
      builtIn.type = type;
      auto from = builtIn.geometries.find(kind);
      // Copies the default, so the fields the setter does not touch keep their built-in values and
      // the default itself stays unchanged.
      if (from != builtIn.geometries.end()) answer->geometries[kind] = from->second;
    }
  } else if (stored != m_stored.end() &&
             (kind <= 0 || stored->second.geometries.count(kind))) {
    answer = &stored->second;
  } else {
    // Reached when the type is not stored, or is stored without this kind.
    answer = &m_builtIn[type];
    answer->type = type;
  }
  auto found = answer->geometries.find(kind);
  // Neither source had the kind, so a fresh record is added to the chosen map. Even a read can
  // therefore grow the map, though not change an existing record.
  if (found == answer->geometries.end())
    found = answer->geometries.emplace(kind, freshGeometry(kind)).first;
  return found->second;
}

// ---- access -------------------------------------------------------------------------------------

#define KX_SECTION_GETTER(Type, name, field)                                  \
  Type OdDbSectionSettings::name(OdInt32 type, OdInt32 kinds) const {         \
    assertReadEnabled();                                                      \
    return settingsImpl(this)->geometryFor(type, kinds, false).field;         \
  }
// The getters pass kinds on as a single key and do not split it into bits, unlike hatchPattern and
// the setters.
KX_SECTION_GETTER(bool, visibility, visible)
KX_SECTION_GETTER(bool, hatchVisibility, hatchVisible)
KX_SECTION_GETTER(OdCmColor, color, color)
KX_SECTION_GETTER(OdString, layer, layer)
KX_SECTION_GETTER(OdString, linetype, linetype)
KX_SECTION_GETTER(double, linetypeScale, linetypeScale)
KX_SECTION_GETTER(OdString, plotStyleName, plotStyleName)
KX_SECTION_GETTER(OdInt32, lineweight, lineweight)
KX_SECTION_GETTER(OdInt32, faceTransparency, faceTransparency)
KX_SECTION_GETTER(OdInt32, edgeTransparency, edgeTransparency)
KX_SECTION_GETTER(double, hatchAngle, hatchAngle)
KX_SECTION_GETTER(double, hatchSpacing, hatchSpacing)
KX_SECTION_GETTER(double, hatchScale, hatchScale)
#undef KX_SECTION_GETTER

OdInt32 OdDbSectionSettings::currentSectionType() const {
  assertReadEnabled();
  return settingsImpl(this)->m_currentSectionType;
}

bool OdDbSectionSettings::hatchPattern(OdInt32 type, OdInt32 kinds, OdInt32& patternType,
                                       OdString& name) const {
  assertReadEnabled();
  // The lowest kind in the mask wins: a mask of 12 returns the pattern of kind 4, not 8. If no
  // known kind is set, the result is false and both output arguments keep their values.
  for (OdInt32 kind : kKinds)
    if (kinds & kind) {
      const OdDbSectionGeometrySettings& g = settingsImpl(this)->geometryFor(type, kind, false);
      patternType = g.hatchPatternType;
      name = g.hatchPatternName;
      return true;
    }
  return false;
}

#define KX_SECTION_SETTER(name, Value, field)                                     \
  void OdDbSectionSettings::name(OdInt32 type, OdInt32 kinds, Value value) {      \
    assertWriteEnabled();                                                         \
    for (OdInt32 kind : kKinds)                                                   \
      if (kinds & kind) settingsImpl(this)->geometryFor(type, kind, true).field = value; \
  }
// Each setter writes the value to every known kind in the mask, so 10 changes kinds 2 and 8. A
// mask without known kinds stores nothing.
KX_SECTION_SETTER(setVisibility, bool, visible)
KX_SECTION_SETTER(setHatchVisibility, bool, hatchVisible)
KX_SECTION_SETTER(setFaceTransparency, OdInt32, faceTransparency)
KX_SECTION_SETTER(setEdgeTransparency, OdInt32, edgeTransparency)
#undef KX_SECTION_SETTER

// ---- file fields --------------------------------------------------------------------------------

OdResult OdDbSectionSettings::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbSectionSettingsImpl* impl = settingsImpl(this);
  // From here on the reads must mirror writeDwgFields in order and width, since DWG fields have no
  // codes to resynchronise on.
  impl->m_currentSectionType = filer->rdInt32();
  const OdInt32 types = filer->rdInt32();
  for (OdInt32 i = 0; i < types; ++i) {
    // Declared inside the loop so that no sources or geometries carry over from the previous type.
    OdDbSectionTypeSettings t;
    t.type = filer->rdInt32();
    t.generationOptions = OdUInt32(filer->rdInt32());
    const OdInt32 sources = filer->rdInt32();
    for (OdInt32 s = 0; s < sources; ++s) t.sourceObjectIds.push_back(filer->rdSoftPointerId());
    t.destinationBlockId = filer->rdSoftPointerId();
    t.destinationFileName = filer->rdString();
    const OdInt32 geometries = filer->rdInt32();
    for (OdInt32 k = 0; k < geometries; ++k) {
      OdDbSectionGeometrySettings g;
      filer->rdInt32();  // the owning record's type again
      g.kind = filer->rdInt32();
      g.setFlags(OdUInt32(filer->rdInt32()));
      g.color.readDwgColor(filer);
      g.layer = filer->rdString();
      g.linetype = filer->rdString();
      g.linetypeScale = filer->rdDouble();
      g.plotStyleName = filer->rdString();
      g.lineweight = filer->rdInt32();
      g.faceTransparency = filer->rdInt16();
      g.edgeTransparency = filer->rdInt16();
      // Has to be read before the name on the next line, which readPatternName interprets by this
      // type.
      g.hatchPatternType = filer->rdInt16();
      readPatternName(g, filer->rdString());
      g.hatchAngle = filer->rdDouble();
      g.hatchSpacing = filer->rdDouble();
      g.hatchScale = filer->rdDouble();
      t.geometries[g.kind] = g;
    }
    // Replaces a stored record of the same type as a whole and does not merge geometries.
    impl->m_stored[t.type] = t;
  }
  return eOk;
}

void OdDbSectionSettings::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbSectionSettingsImpl* impl = settingsImpl(this);
  filer->wrInt32(impl->m_currentSectionType);
  // Counts stored types only. Types still on their defaults are left out and come from the
  // constructor again after a load.
  filer->wrInt32(OdInt32(impl->m_stored.size()));
  for (const auto& [type, t] : impl->m_stored) {
    filer->wrInt32(type);
    filer->wrInt32(OdInt32(t.generationOptions));
    // A file keeps only the sources that exist.
    std::vector<OdDbObjectId> sources;
    for (const OdDbObjectId& id : t.sourceObjectIds)
      if (filer->filerType() != OdDb::kFileFiler || !id.isNull()) sources.push_back(id);
    // The count is taken after filtering, so it matches the ids that follow. Three sources with
    // one null give 2 in a file and 3 in any other filer.
    filer->wrInt32(OdInt32(sources.size()));
    for (const OdDbObjectId& id : sources) filer->wrSoftPointerId(id);
    filer->wrSoftPointerId(t.destinationBlockId);
    filer->wrString(t.destinationFileName);
    filer->wrInt32(OdInt32(t.geometries.size()));
    for (const auto& [kind, g] : t.geometries) {
      // The type is repeated in every geometry. The reader skips it, but it must be written to
      // keep the fields aligned.
      filer->wrInt32(type);
      filer->wrInt32(kind);
      filer->wrInt32(OdInt32(g.flags()));
      g.color.writeDwgColor(filer);
      filer->wrString(g.layer);
      filer->wrString(g.linetype);
      filer->wrDouble(g.linetypeScale);
      filer->wrString(g.plotStyleName);
      filer->wrInt32(g.lineweight);
      // These three fields are narrowed to 16 bits to match rdInt16 in the reader. The lineweight
      // above keeps 32 bits.
      filer->wrInt16(OdInt16(g.faceTransparency));
      filer->wrInt16(OdInt16(g.edgeTransparency));
      filer->wrInt16(OdInt16(g.hatchPatternType));
      filer->wrString(g.hatchPatternName);
      filer->wrDouble(g.hatchAngle);
      filer->wrDouble(g.hatchSpacing);
      filer->wrDouble(g.hatchScale);
    }
  }
}

OdResult OdDbSectionSettings::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (filer->atEOF() || !filer->atSubclassData(kSubclass)) return eOk;
  OdDbSectionSettingsImpl* impl = settingsImpl(this);
  while (!endOfSubclass(filer)) {
    const int code = filer->nextItem();
    // At this level 90 is the current section type. The 90 inside a type record is consumed by
    // readDxfType and never arrives here.
    if (code == 90) {
      impl->m_currentSectionType = filer->rdInt32();
    } else if (code == 91) {
      const OdInt32 count = filer->rdInt32();
      for (OdInt32 i = 0; i < count && !endOfSubclass(filer); ++i) {
        // As with geometries, a wrong opening code fails the read, while group 1 with another text
        // only uses up one turn.
        if (filer->nextItem() != 1) return eBadDxfSequence;
        if (filer->rdString().iCompare(kTypeStart) != 0) continue;
        OdDbSectionTypeSettings t;
        const OdResult result = readDxfType(filer, t);
        // On failure the partly read type is discarded, but types already finished stay stored.
        if (result != eOk) return result;
        impl->m_stored[t.type] = t;
      }
    }
  }
  return eOk;
}

void OdDbSectionSettings::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbSectionSettingsImpl* impl = settingsImpl(this);
  filer->wrSubclassMarker(kSubclass);
  filer->wrInt32(90, impl->m_currentSectionType);
  filer->wrInt32(91, OdInt32(impl->m_stored.size()));
  for (const auto& [type, t] : impl->m_stored) {
    filer->wrString(1, kTypeStart);
    filer->wrInt32(90, type);
    filer->wrInt32(91, OdInt32(t.generationOptions));
    // Null sources are written too, unlike in a DWG file, so the count is simply the size of the
    // list.
    filer->wrInt32(92, OdInt32(t.sourceObjectIds.size()));
    for (const OdDbObjectId& id : t.sourceObjectIds) filer->wrObjectId(330, id);
    filer->wrObjectId(331, t.destinationBlockId);
    filer->wrString(1, t.destinationFileName);
    filer->wrInt32(93, OdInt32(t.geometries.size()));
    for (const auto& [kind, g] : t.geometries) {
      filer->wrString(2, kGeometryStart);
      filer->wrInt32(90, type);
      filer->wrInt32(91, kind);
      filer->wrInt32(92, OdInt32(g.flags()));
      g.color.writeDxfColor(filer, 0);
      filer->wrString(8, g.layer);
      filer->wrString(6, g.linetype);
      filer->wrDouble(40, g.linetypeScale);
      filer->wrString(1, g.plotStyleName);
      // Group 370 is left out for versions up to AC1014. A reader of such a file keeps the
      // lineweight of a fresh record.
      if (filer->dwgVersion() > kLastVersionWithoutLineweight)
        filer->wrInt16(370, OdInt16(g.lineweight));
      filer->wrInt16(70, OdInt16(g.faceTransparency));
      filer->wrInt16(71, OdInt16(g.edgeTransparency));
      // Must precede the pattern name, as in the DWG form, because the reader interprets an empty
      // name by this type.
      filer->wrInt16(72, OdInt16(g.hatchPatternType));
      filer->wrString(2, g.hatchPatternName);
      filer->wrDouble(41, g.hatchAngle);
      filer->wrDouble(42, g.hatchSpacing);
      filer->wrDouble(43, g.hatchScale);
      // This mark ends readDxfGeometry. Without it, that loop would run on and take the groups of
      // the next geometry as its own.
      filer->wrString(3, kGeometryEnd);
    }
    // Lets readDxfType return to the loop over types. Without it, the next type's groups would be
    // read into this one.
    filer->wrString(3, kTypeEnd);
  }
}
