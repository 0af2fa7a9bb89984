// The material's DWG and DXF records. Files carry the stored maps and one tiling per mapper;
// the in-memory filers (copy, undo, paging) carry the live maps, both tilings and the advanced
// group, so that an object comes back from them exactly as it was.
#include "db/core/values/OdCmColor.h"
#include "db/objects/render/OdDbMaterial.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

namespace {
constexpr const OdChar* kMaterialSubclass = u"AcDbMaterial";
constexpr int kFirstVersionWithScalars =
    26;  // R2007: translucence to mode, diffuse textures in DXF
// Variant tables nest; a damaged record may nest them without end.
constexpr int kDeepestVariant = 16;
// A texture record's kind for a map that names a procedural source but holds no texture we can
// write: the reader takes it as "no texture" and stays in step.
constexpr OdInt16 kNoTextureKind = -1;

// Any filer type other than the file filer counts as in memory. Readers and writers both ask this
// one function, which keeps the two layouts in step.
bool materialFilerInMemory(const OdDbFiler* filer) {
  return filer->filerType() != OdDb::kFileFiler;
}

// The DXF groups of one channel's map, in the order they are written.
struct MapGroups {
  int blend, source, file, projection, tiling, autoTransform, transform;
};
// One row for each channel in enum order. No code occurs twice in the table, nor is one of them a
// case in the switch of readDxfMaterialFields, so a code alone tells channel and field. Keep that
// true when adding a group.
constexpr MapGroups kMapGroups[kOdDbMaterialChannels] = {
    {42, 72, 3, 73, 74, 75, 43},       {46, 77, 4, 78, 79, 170, 47},
    {48, 171, 6, 172, 173, 174, 49},   {141, 175, 7, 176, 177, 178, 142},
    {143, 179, 8, 270, 271, 272, 144}, {146, 273, 9, 274, 275, 276, 147},
};

// A colour word is taken only in a valid form; another method byte raises 5 "Invalid input".
void storeColorWord(OdCmEntityColor& color, OdInt32 word) { color.setColor(OdUInt32(word)); }

// ---- DWG
// -----------------------------------------------------------------------------------------

template <class Color>
void readDwgColor(OdDbDwgFiler* filer, Color& color, OdInt32 Color::*method) {
  // The two colour types name this member differently, `method` and `source`, so the caller passes
  // a pointer to it. A colour word follows only for method 1; for another method the word already
  // in `color` stays as it was.
  color.*method = filer->rdUInt8();
  color.factor = filer->rdDouble();
  if (color.*method == 1) storeColorWord(color.color, filer->rdInt32());
}

// Must mirror readDwgColor: a DWG record has no group codes, so a word written for a method other
// than 1 would shift each later field.
template <class Color>
void writeDwgColor(OdDbDwgFiler* filer, const Color& color, OdInt32 Color::*method) {
  filer->wrUInt8(OdUInt8(color.*method));
  filer->wrDouble(color.factor);
  if (color.*method == 1) filer->wrInt32(OdInt32(color.color.color()));
}

// A variant tree; with no `into` only read past (the value a file may not keep).
void readDwgVariant(OdDbDwgFiler* filer, int depth, OdGiVariant* into) {
  // The type comes first and decides what follows. An undefined or unknown type has no value, so
  // nothing more is read for it.
  switch (filer->rdInt16()) {
    case OdGiVariant::kBoolean: {
      const bool value = filer->rdBool();
      if (into) into->assignBool(value);
      break;
    }
    case OdGiVariant::kInt: {
      const OdInt16 value = filer->rdInt16();
      if (into) into->assignInt(value);
      break;
    }
    case OdGiVariant::kDouble: {
      const double value = filer->rdDouble();
      if (into) into->assignDouble(value);
      break;
    }
    case OdGiVariant::kColor: {
      OdCmColor color;
      color.readDwgColor(filer);
      if (into) into->assignColor(color.entityColor());
      // Only the entity colour is kept; anything else that the colour record carried is dropped.
      break;
    }
    case OdGiVariant::kString: {
      const OdString value = filer->rdString();
      if (into) into->assignString(value);
      break;
    }
    case OdGiVariant::kTable: {
      // Checked before the count is read. The root has depth 0, so tables may stand at depths 0 to
      // 15, and one at depth 16 ends the read with an error instead of using up the stack.
      if (depth >= kDeepestVariant) throw OdError(eDwgObjectImproperlyRead);
      const int count = filer->rdInt16();
      // A count of zero or less gives an empty table.
      for (int i = 0; i < count; ++i) {
        const OdString name = filer->rdString();
        // Without a target the elements get none either, so a whole subtree is read for its length
        // alone.
        OdGiVariantPtr element = into ? OdGiVariant::createObject() : OdGiVariantPtr();
        readDwgVariant(filer, depth + 1, element.get());
        if (into) into->setElem(name, *element);
      }
      break;
    }
    default:
      break;
  }
}

void writeDwgVariant(OdDbDwgFiler* filer, const OdGiVariant& variant) {
  // The type is written first even for an undefined variant, since the reader needs it to know
  // that no value follows.
  filer->wrInt16(OdInt16(variant.type()));
  switch (variant.type()) {
    case OdGiVariant::kBoolean:
      filer->wrBool(variant.asBoolean());
      break;
    case OdGiVariant::kInt:
      filer->wrInt16(OdInt16(variant.asInt()));
      break;
    case OdGiVariant::kDouble:
      filer->wrDouble(variant.asDouble());
      break;
    case OdGiVariant::kColor: {
      OdCmColor color;
      // The variant's colour word is put into an OdCmColor because the DWG colour form is written
      // by that class.
      color.setColor(variant.asColor().color());
      color.writeDwgColor(filer);
      break;
    }
    case OdGiVariant::kString:
      filer->wrString(variant.asString());
      break;
    case OdGiVariant::kTable: {
      const int count = variant.getElemCount();
      filer->wrInt16(OdInt16(count));
      for (int i = 0; i < count; ++i) {
        OdString name;
        OdGiVariantPtr element = variant.getElemAt(i, name);
        filer->wrString(name);
        // The count is already written, so an absent element still needs its place: a name
        // followed by an undefined type. Skipping it would make the reader take later fields as
        // elements.
        if (element.isNull())
          filer->wrInt16(OdGiVariant::kUndefined);
        else
          writeDwgVariant(filer, *element);
      }
      break;
    }
    default:
      break;
  }
}

// The part that wood and marble share. Wood has a third value, which its caller reads directly
// after this.
void readDwgTwoColors(OdDbDwgFiler* filer, OdGiTwoColorTexture& texture) {
  OdGiMaterialColorRecord first, second;
  readDwgColor(filer, first, &OdGiMaterialColorRecord::source);
  readDwgColor(filer, second, &OdGiMaterialColorRecord::source);
  texture.setFirstColor(first);
  texture.setSecondColor(second);
  texture.setParameter1(filer->rdDouble());
  texture.setParameter2(filer->rdDouble());
}

void readDwgTexture(OdDbDwgFiler* filer, OdGiMaterialMapRecord& map) {
  // Dropped first, so a kind that sets no texture, such as kNoTextureKind, leaves the map without
  // one and not with the texture it had before the read.
  map.texture.release();
  switch (filer->rdInt16()) {
    case OdGiProceduralTexture::kWood: {
      OdSmartPtr<OdGiWoodTexture> wood = OdGiWoodTexture::createObject();
      readDwgTwoColors(filer, *wood);
      wood->setParameter3(filer->rdDouble());
      map.texture = wood;
      break;
    }
    case OdGiProceduralTexture::kMarble: {
      OdSmartPtr<OdGiMarbleTexture> marble = OdGiMarbleTexture::createObject();
      readDwgTwoColors(filer, *marble);
      map.texture = marble;
      break;
    }
    case OdGiProceduralTexture::kGeneric: {
      // Read past in files too, to stay in step; only the in-memory forms keep it.
      if (!materialFilerInMemory(filer)) {
        // The null target makes readDwgVariant consume the definition without keeping it.
        readDwgVariant(filer, 0, nullptr);
        break;
      }
      OdGiVariantPtr definition = OdGiVariant::createObject();
      readDwgVariant(filer, 0, definition.get());
      OdSmartPtr<OdGiGenericTexture> generic = OdGiGenericTexture::createObject();
      generic->setVariantData(definition.get());
      map.texture = generic;
      break;
    }
    default:
      break;
  }
}

void writeDwgTexture(OdDbDwgFiler* filer, const OdGiMaterialMapRecord& map) {
  // A null texture fails this cast as well, so it takes the same path as one that is not
  // procedural.
  const auto* procedural = dynamic_cast<const OdGiProceduralTexture*>(map.texture.get());
  if (!procedural) {
    filer->wrInt16(kNoTextureKind);
    return;
  }
  filer->wrInt16(OdInt16(procedural->proceduralKind()));
  // Covers wood and marble, in the order readDwgTwoColors expects; wood alone adds its third value
  // at the end.
  if (const OdGiTwoColorTexture* twoColor = map.twoColorTexture()) {
    writeDwgColor(filer, twoColor->firstColor(), &OdGiMaterialColorRecord::source);
    writeDwgColor(filer, twoColor->secondColor(), &OdGiMaterialColorRecord::source);
    filer->wrDouble(twoColor->parameter1());
    filer->wrDouble(twoColor->parameter2());
    if (const auto* wood = dynamic_cast<const OdGiWoodTexture*>(twoColor))
      filer->wrDouble(wood->parameter3());
  } else if (const auto* generic = dynamic_cast<const OdGiGenericTexture*>(procedural)) {
    OdGiVariantPtr definition = generic->variantData();
    writeDwgVariant(filer, *definition);
  }
}

void readDwgMap(OdDbDwgFiler* filer, OdGiMaterialMapRecord& map) {
  map.blendFactor = filer->rdDouble();
  map.projection = filer->rdUInt8();
  map.uTiling = filer->rdUInt8();
  // A file holds one tiling value, which serves for both directions; reading a second byte from a
  // file would put the rest of the record out of step.
  map.vTiling = materialFilerInMemory(filer) ? filer->rdUInt8() : map.uTiling;
  map.autoTransform = filer->rdUInt8();
  // All sixteen elements are filed row by row, the identity included, since DWG fields cannot be
  // left out.
  for (unsigned row = 0; row < 4; ++row)
    for (unsigned column = 0; column < 4; ++column) map.transform(row, column) = filer->rdDouble();
  map.source = filer->rdUInt8();
  // What follows depends on the source just read: a name for a file, a texture for a procedural
  // source, nothing for another. The file name and texture are left untouched when their source is
  // not the one given.
  if (map.source == OdGiMaterialMapRecord::kFile) map.fileName = filer->rdString();
  if (map.source == OdGiMaterialMapRecord::kProcedural) readDwgTexture(filer, map);
}

void writeDwgMap(OdDbDwgFiler* filer, const OdGiMaterialMapRecord& map) {
  filer->wrDouble(map.blendFactor);
  filer->wrUInt8(OdUInt8(map.projection));
  filer->wrUInt8(OdUInt8(map.uTiling));
  // In a file the v tiling is not written: a map with u 2 and v 3 comes back from it with 2 for
  // both.
  if (materialFilerInMemory(filer)) filer->wrUInt8(OdUInt8(map.vTiling));
  filer->wrUInt8(OdUInt8(map.autoTransform));
  for (unsigned row = 0; row < 4; ++row)
    for (unsigned column = 0; column < 4; ++column) filer->wrDouble(map.transform(row, column));
  filer->wrUInt8(OdUInt8(map.source));
  if (map.source == OdGiMaterialMapRecord::kFile) filer->wrString(map.fileName);
  if (map.source == OdGiMaterialMapRecord::kProcedural) writeDwgTexture(filer, map);
}

// ---- DXF
// -----------------------------------------------------------------------------------------

void writeDxfVariant(OdDbDxfFiler* filer, const OdGiVariant& variant) {
  // DXF writes no type; the group code tells it. A table with one integer 5 under the name "a"
  // becomes 300 "a", 271 5, 292 0.
  switch (variant.type()) {
    case OdGiVariant::kBoolean:
      filer->wrBool(291, variant.asBoolean());
      break;
    case OdGiVariant::kInt:
      filer->wrInt16(271, OdInt16(variant.asInt()));
      break;
    case OdGiVariant::kDouble:
      filer->wrDouble(469, variant.asDouble());
      break;
    case OdGiVariant::kColor: {
      OdCmColor color;
      color.setColor(variant.asColor().color());
      color.writeDxfColor(filer);
      // The reader skips one group after a colour. Without this one it would swallow the next
      // element's name or the end of the table.
      filer->wrBool(291, false);
      break;
    }
    case OdGiVariant::kString:
      filer->wrString(301, variant.asString());
      break;
    case OdGiVariant::kTable: {
      const int count = variant.getElemCount();
      for (int i = 0; i < count; ++i) {
        OdString name;
        OdGiVariantPtr element = variant.getElemAt(i, name);
        // A name without a value would mislead the reader: it would take the next 300 as the first
        // element of a nested table. DXF has no count to keep right, so the element can simply be
        // left out.
        if (element.isNull() || element->type() == OdGiVariant::kUndefined) continue;
        filer->wrString(300, name);
        writeDxfVariant(filer, *element);
      }
      // Closes the table, which lets the reader return to the table around it.
      filer->wrBool(292, false);
      break;
    }
    default:
      break;
  }
}

// Reads one value and returns as soon as it is complete. A table has no opening mark: the first
// 300 shows that this is one, and the loop then gathers elements until 292 closes it.
OdGiVariantPtr readDxfVariant(OdDbDxfFiler* filer, int depth) {
  OdGiVariantPtr variant = OdGiVariant::createObject();
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    // The code is only peeked at, so the group that starts the next object stays for the caller.
    if (code <= 0) break;
    filer->nextItem();
    switch (code) {
      case 62:
      case 420:
      case 430: {
        // The colour reader expects to meet the first colour group itself, so the one already
        // taken is given back.
        filer->pushBackItem();
        OdCmColor color;
        color.readDxfColor(filer);
        variant->assignColor(color.entityColor());
        if (!filer->atEOF() && filer->peekGroupCode() > 0)
          filer->nextItem();  // the 291 after a colour
        return variant;
      }
      case 271:
        variant->assignInt(filer->rdInt16());
        return variant;
      case 291:
        variant->assignBool(filer->rdBool());
        return variant;
      case 469:
        variant->assignDouble(filer->rdDouble());
        return variant;
      case 301:
        variant->assignString(filer->rdString());
        return variant;
      // Ends the innermost open table only, because each nested table is read by a call of its
      // own.
      case 292:
        return variant;
      case 300: {
        // The same limit as in DWG: an element at depth 16 may be a plain value, but one that
        // starts a table of its own raises an error.
        if (depth >= kDeepestVariant) throw OdError(eBadDxfSequence);
        const OdString name = filer->rdString();
        // The nested call consumes exactly one value with its closing group, so the next group
        // seen here is again a 300 or the 292.
        OdGiVariantPtr element = readDxfVariant(filer, depth + 1);
        variant->setElem(name, *element);
        break;
      }
      default:
        break;
    }
  }
  return variant;
}

void writeDxfTextureColor(OdDbDxfFiler* filer, const OdGiMaterialColorRecord& color,
                          int methodGroup, int factorGroup, int wordGroup) {
  // DXF groups 280 to 289 hold 8-bit integers and 270 to 279 hold 16-bit ones, so marble's 280 and
  // 281 need the narrower write.
  if (methodGroup >= 280)
    filer->wrInt8(methodGroup, OdInt8(color.source));
  else
    filer->wrInt16(methodGroup, OdInt16(color.source));
  // Factor and word are written whatever their values, unlike those of a channel colour, because
  // the readers take the three groups by position.
  filer->wrDouble(factorGroup, color.factor);
  filer->wrInt32(wordGroup, OdInt32(color.color.color()));
}

void writeDxfTexture(OdDbDxfFiler* filer, const OdGiMaterialMapRecord& map, int channel) {
  const auto* procedural = dynamic_cast<const OdGiProceduralTexture*>(map.texture.get());
  if (!procedural) return;
  // In memory each channel may have a texture, so 292 and a first 277 with the channel number go
  // ahead of the kind. A file's texture belongs to the diffuse map and needs no channel.
  if (materialFilerInMemory(filer)) {
    filer->wrBool(292, true);
    filer->wrInt16(277, OdInt16(channel));
  }
  filer->wrInt16(277, OdInt16(procedural->proceduralKind()));
  // Zero values are left out, so a reader must take an absent group as 0.
  const auto nonZero = [&](int code, double value) {
    if (value != 0.0) filer->wrDouble(code, value);
  };
  if (const auto* wood = dynamic_cast<const OdGiWoodTexture*>(procedural)) {
    writeDxfTextureColor(filer, wood->firstColor(), 278, 460, 95);
    writeDxfTextureColor(filer, wood->secondColor(), 279, 461, 96);
    nonZero(462, wood->parameter1());
    nonZero(463, wood->parameter2());
    nonZero(464, wood->parameter3());
  } else if (const auto* marble = dynamic_cast<const OdGiMarbleTexture*>(procedural)) {
    writeDxfTextureColor(filer, marble->firstColor(), 280, 465, 97);
    writeDxfTextureColor(filer, marble->secondColor(), 281, 466, 98);
    // Group 466 has already served as the factor of the second colour; the readers tell the two
    // apart because they consume a colour's three groups together.
    nonZero(466, marble->parameter1());
    nonZero(467, marble->parameter2());
  } else if (const auto* generic = dynamic_cast<const OdGiGenericTexture*>(procedural)) {
    OdGiVariantPtr definition = generic->variantData();
    writeDxfVariant(filer, *definition);
  }
}

// The colour of a channel: method, factor, and the word only for an override.
void writeDxfColor(OdDbDxfFiler* filer, const OdGiMaterialColor& color, int methodGroup,
                   int factorGroup, int wordGroup) {
  // Groups with default values are left out, and the reader does not touch a member whose group is
  // absent. The defaults tested here must therefore agree with those of a new colour.
  if (color.method != 0) filer->wrInt16(methodGroup, OdInt16(color.method));
  if (color.factor != 1.0) filer->wrDouble(factorGroup, color.factor);
  if (color.method == 1) filer->wrInt32(wordGroup, OdInt32(color.color.color()));
}

// Each field goes out only when it differs from its default. The reader leaves absent fields
// alone, so the literals here must agree with the defaults of a new map record.
void writeDxfMap(OdDbDxfFiler* filer, const OdGiMaterialMapRecord& map, int channel) {
  const MapGroups& g = kMapGroups[channel];
  const bool inMemory = materialFilerInMemory(filer);
  // Refraction has its own default source, in line with the constructor, which gives that channel
  // alone a different start.
  const OdInt32 defaultSource = channel == int(OdDbMaterialChannel::kRefraction) ? 0 : 1;
  if (map.blendFactor != 1.0) filer->wrDouble(g.blend, map.blendFactor);
  // From R2007 on, the diffuse map's source is written even when it is the default.
  const bool sourceAlways = channel == int(OdDbMaterialChannel::kDiffuse) &&
                            filer->dwgVersion() >= kFirstVersionWithScalars;
  if (sourceAlways || map.source != defaultSource) filer->wrInt16(g.source, OdInt16(map.source));
  if (!map.fileName.isEmpty()) filer->wrString(g.file, map.fileName);
  if (map.projection != 1) filer->wrInt16(g.projection, OdInt16(map.projection));
  // Needed in memory when u is the default and v is not: u 1 with v 2 writes 1 and then 2. The
  // branch below would write nothing for it.
  if (inMemory && map.uTiling != map.vTiling) {
    filer->wrInt16(g.tiling, OdInt16(map.uTiling));
    filer->wrInt16(g.tiling, OdInt16(map.vTiling));
  } else if (map.uTiling != 1) {
    // A file gets this single group; u 2 with v 3 is therefore read back as 2 for both.
    filer->wrInt16(g.tiling, OdInt16(map.uTiling));
    if (inMemory) filer->wrInt16(g.tiling, OdInt16(map.vTiling));
  }
  if (map.autoTransform != 1) filer->wrInt16(g.autoTransform, OdInt16(map.autoTransform));
  if (!map.transform.isIdentity())
    for (unsigned row = 0; row < 4; ++row)
      for (unsigned column = 0; column < 4; ++column)
        filer->wrDouble(g.transform, map.transform(row, column));
  // Files carry procedural textures for the diffuse channel only, and only from R2007; in-memory
  // filers carry them for each channel.
  const bool textureGroups = channel == int(OdDbMaterialChannel::kDiffuse)
                                 ? inMemory || filer->dwgVersion() >= kFirstVersionWithScalars
                                 : inMemory;
  if (textureGroups) writeDxfTexture(filer, map, channel);
}

// A tiling group: u, and from an in-memory filer a second group of the same code for v. Files
// carry one tiling: a second group there is passed over, so the first one stands for both.
void readDxfTiling(OdDbDxfFiler* filer, OdGiMaterialMapRecord& map, int code) {
  map.uTiling = filer->rdInt16();
  // Set at once, so the single value stands for both when no second group follows.
  map.vTiling = map.uTiling;
  if (filer->atEOF() || filer->peekGroupCode() != code) return;
  // The second group is consumed from a file too, but its value is dropped; left in place, it
  // would be read as a new tiling and replace the first.
  filer->nextItem();
  if (materialFilerInMemory(filer)) map.vTiling = filer->rdInt16();
}

// Sixteen groups of one code, row by row; a shorter run is no matrix (the identity).
void readDxfTransform(OdDbDxfFiler* filer, OdGiMaterialMapRecord& map, int code) {
  OdGeMatrix3d matrix;
  matrix(0, 0) = filer->rdDouble();
  for (unsigned i = 1; i < 16; ++i) {
    // The group that breaks the run is only peeked at, so the main loop still handles it. Twelve
    // groups followed by another code give the identity, not a matrix filled in part.
    if (filer->atEOF() || filer->peekGroupCode() != code) {
      map.transform = OdGeMatrix3d();
      return;
    }
    filer->nextItem();
    // Element 7, for example, goes to row 1, column 3.
    matrix(i / 4, i % 4) = filer->rdDouble();
  }
  map.transform = matrix;
}

// The procedural texture of a map, at its 277 kind group.
void readDxfProceduralTexture(OdDbDxfFiler* filer, OdGiMaterialMapRecord& map) {
  const OdInt16 kind = filer->rdInt16();
  const bool inMemory = materialFilerInMemory(filer);
  // Takes kind, factor and word by position without looking at their codes, which works because
  // writeDxfTextureColor leaves none of them out.
  const auto readColor = [&](OdGiMaterialColorRecord& color) {
    filer->nextItem();
    color.source = filer->rdInt16();
    filer->nextItem();
    color.factor = filer->rdDouble();
    filer->nextItem();
    storeColorWord(color.color, filer->rdInt32());
  };
  const auto readReal = [&]() {
    filer->nextItem();
    return filer->rdDouble();
  };
  // For a file the texture is created here without its colours and values; the main loop fills it
  // from the later groups 278 to 281 and 462 to 467. The 277 group must therefore come before
  // them.
  if (kind == OdGiProceduralTexture::kWood || kind == OdGiProceduralTexture::kMarble) {
    OdSmartPtr<OdGiTwoColorTexture> texture;
    if (kind == OdGiProceduralTexture::kWood)
      texture = OdGiWoodTexture::createObject();
    else
      texture = OdGiMarbleTexture::createObject();
    if (inMemory) {
      // The written order, whatever the codes (466 serves twice in a marble texture).
      OdGiMaterialColorRecord first, second;
      readColor(first);
      readColor(second);
      texture->setFirstColor(first);
      texture->setSecondColor(second);
      // Values equal to 0 are not written: take only groups that belong to the texture.
      const int valueGroups[2][3] = {{462, 463, 464}, {466, 467, 0}};
      double values[3] = {0.0, 0.0, 0.0};
      for (int i = 0; i < 3; ++i) {
        // The kind itself is the row index, so the table relies on wood being 0 and marble being
        // 1. Marble's last place is 0, meaning no group.
        const int group = valueGroups[kind][i];
        // Peeking keeps a missing value from taking the next group. Marble with values 0 and 3
        // writes 467 only: the first turn sees no 466 and leaves 0, the second takes 3.
        if (group && !filer->atEOF() && filer->peekGroupCode() == group) values[i] = readReal();
      }
      texture->setParameter1(values[0]);
      texture->setParameter2(values[1]);
      if (auto* wood = dynamic_cast<OdGiWoodTexture*>(texture.get()))
        wood->setParameter3(values[2]);
    }
    map.texture = texture;
  } else if (kind == OdGiProceduralTexture::kGeneric && inMemory) {
    OdSmartPtr<OdGiGenericTexture> generic = OdGiGenericTexture::createObject();
    OdGiVariantPtr definition = readDxfVariant(filer, 0);
    generic->setVariantData(definition.get());
    map.texture = generic;
  } else {
    // Another kind, or a generic texture in a file, leaves the map without a texture. The groups
    // of its definition are not gathered into a variant.
    map.texture.release();
  }
}
}  // namespace

void odWriteDxfMaterialVariant(OdDbDxfFiler* filer, const OdGiVariant& variant) {
  writeDxfVariant(filer, variant);
}

// ---- the record
// ----------------------------------------------------------------------------------

void OdDbMaterialImpl::readDwgMaterialFields(OdDbDwgFiler* filer) {
  // DWG fields are told apart by position alone, so each line here must match its counterpart in
  // writeDwgMaterialFields in order, width and condition.
  const bool inMemory = materialFilerInMemory(filer);
  m_name = filer->rdString();
  m_description = filer->rdString();
  readDwgColor(filer, m_ambient, &OdGiMaterialColor::method);
  readDwgColor(filer, m_diffuse, &OdGiMaterialColor::method);
  // The numbers 0 to 5 are OdDbMaterialChannel values. Only the stored maps are filled; the caller
  // copies them to the live ones.
  readDwgMap(filer, m_stored[0]);
  readDwgColor(filer, m_specular, &OdGiMaterialColor::method);
  readDwgMap(filer, m_stored[1]);
  m_specularGloss = filer->rdDouble();
  readDwgMap(filer, m_stored[2]);
  m_opacity = filer->rdDouble();
  readDwgMap(filer, m_stored[3]);
  readDwgMap(filer, m_stored[4]);
  m_refractionIndex = filer->rdDouble();
  readDwgMap(filer, m_stored[5]);
  // An older record ends before these six, and they then keep the values the object already has.
  if (filer->dwgVersion() >= kFirstVersionWithScalars) {
    m_translucence = filer->rdDouble();
    m_selfIllumination = filer->rdDouble();
    m_reflectivity = filer->rdDouble();
    m_illuminationModel = filer->rdInt32();
    m_channelFlags = filer->rdInt32();
    m_mode = filer->rdInt32();
  }
  // The advanced group is no part of a file's DWG record; reading on here in a file would run into
  // whatever follows the material.
  if (!inMemory) return;
  m_hasAdvanced = filer->rdBool();
  m_colorBleedScale = filer->rdDouble();
  m_indirectBumpScale = filer->rdDouble();
  m_reflectanceScale = filer->rdDouble();
  m_transmittanceScale = filer->rdDouble();
  m_twoSided = filer->rdBool();
  // Held as 32-bit integers but filed with 16 bits, as are the last two fields of this group.
  m_luminanceMode = filer->rdInt16();
  m_luminance = filer->rdDouble();
  m_anonymous = filer->rdBool();
  m_globalIllumination = filer->rdInt16();
  m_finalGather = filer->rdInt16();
}

// Writes the name it is given and not m_name, because the owner dictionary's key may differ from
// the stored name.
void OdDbMaterialImpl::writeDwgMaterialFields(OdDbDwgFiler* filer, const OdString& name) const {
  filer->wrString(name);
  filer->wrString(m_description);
  writeDwgColor(filer, m_ambient, &OdGiMaterialColor::method);
  writeDwgColor(filer, m_diffuse, &OdGiMaterialColor::method);
  writeDwgMap(filer, m_stored[0]);
  writeDwgColor(filer, m_specular, &OdGiMaterialColor::method);
  writeDwgMap(filer, m_stored[1]);
  filer->wrDouble(m_specularGloss);
  writeDwgMap(filer, m_stored[2]);
  filer->wrDouble(m_opacity);
  writeDwgMap(filer, m_stored[3]);
  writeDwgMap(filer, m_stored[4]);
  filer->wrDouble(m_refractionIndex);
  writeDwgMap(filer, m_stored[5]);
  if (filer->dwgVersion() >= kFirstVersionWithScalars) {
    filer->wrDouble(m_translucence);
    filer->wrDouble(m_selfIllumination);
    filer->wrDouble(m_reflectivity);
    filer->wrInt32(m_illuminationModel);
    filer->wrInt32(m_channelFlags);
    filer->wrInt32(m_mode);
  }
  if (!materialFilerInMemory(filer)) return;
  filer->wrBool(m_hasAdvanced);
  filer->wrDouble(m_colorBleedScale);
  filer->wrDouble(m_indirectBumpScale);
  filer->wrDouble(m_reflectanceScale);
  filer->wrDouble(m_transmittanceScale);
  filer->wrBool(m_twoSided);
  filer->wrInt16(OdInt16(m_luminanceMode));
  filer->wrDouble(m_luminance);
  filer->wrBool(m_anonymous);
  filer->wrInt16(OdInt16(m_globalIllumination));
  filer->wrInt16(OdInt16(m_finalGather));
}

void OdDbMaterialImpl::readDxfMaterialFields(OdDbDxfFiler* filer) {
  // Without the material's own subclass data nothing is read and the members stay as they are.
  if (!filer->atSubclassData(kMaterialSubclass)) return;
  const bool inMemory = materialFilerInMemory(filer);
  OdGiMaterialMapRecord& diffuseMap = m_stored[int(OdDbMaterialChannel::kDiffuse)];
  // Groups 278 to 281 of a file: a colour of the diffuse map's wood or marble texture, as three
  // groups whatever their codes. Files before R2007 carry no such texture.
  const auto readTextureColor = [&](int code) {
    // Returns with only the first group consumed; the other two then pass through the main loop,
    // where they change nothing on a map without a texture.
    if (filer->dwgVersion() < kFirstVersionWithScalars) return;
    auto* texture = dynamic_cast<OdGiTwoColorTexture*>(diffuseMap.texture.get());
    const bool wood = code == 278 || code == 279;
    // The colour must fit the texture that 277 created: 278 and 279 need wood, 280 and 281 need
    // marble. A colour for the other kind is ignored.
    if (!texture || (dynamic_cast<OdGiWoodTexture*>(texture) != nullptr) != wood) return;
    OdGiMaterialColorRecord color;
    color.source = filer->rdInt16();
    if (filer->atEOF()) return;
    filer->nextItem();
    // Taking the factor here is what keeps the 466 of marble's second colour from reaching the
    // main loop, where it would count as the texture's first value.
    color.factor = filer->rdDouble();
    if (filer->atEOF()) return;
    filer->nextItem();
    storeColorWord(color.color, filer->rdInt32());
    if (code == 278 || code == 280)
      texture->setFirstColor(color);
    else
      texture->setSecondColor(color);
  };
  const auto setTextureValue = [&](bool wood, int which, double value) {
    auto* texture = dynamic_cast<OdGiTwoColorTexture*>(diffuseMap.texture.get());
    // Beyond matching kind and group, this test guards the cast below: index 2 comes only from
    // group 464, which asks for wood, so the texture is known to be wood there.
    if (!texture || (dynamic_cast<OdGiWoodTexture*>(texture) != nullptr) != wood) return;
    if (which == 0)
      texture->setParameter1(value);
    else if (which == 1)
      texture->setParameter2(value);
    else
      static_cast<OdGiWoodTexture*>(texture)->setParameter3(value);
  };
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    // End of this subclass's data: a new object or the end, the next subclass marker, or the start
    // of extended data. The group is left in place for whoever reads that.
    if (code <= 0 || code == 100 || code == 1001) break;
    filer->nextItem();
    bool mapGroup = false;
    // Each group is first offered to the six channels. The flag is set before the comparisons and
    // taken back only when none fits, which also ends the loop at the first match.
    for (int channel = 0; channel < kOdDbMaterialChannels && !mapGroup; ++channel) {
      const MapGroups& g = kMapGroups[channel];
      OdGiMaterialMapRecord& map = m_stored[channel];
      mapGroup = true;
      if (code == g.blend)
        map.blendFactor = filer->rdDouble();
      else if (code == g.source)
        map.source = filer->rdInt16();
      else if (code == g.file)
        map.fileName = filer->rdString();
      else if (code == g.projection)
        map.projection = filer->rdInt16();
      else if (code == g.tiling)
        readDxfTiling(filer, map, code);
      else if (code == g.autoTransform)
        map.autoTransform = filer->rdInt16();
      else if (code == g.transform)
        readDxfTransform(filer, map, code);
      else
        mapGroup = false;
    }
    if (mapGroup) continue;
    switch (code) {
      case 1:
        m_name = filer->rdString();
        break;
      case 2:
        m_description = filer->rdString();
        break;
      case 70:
        m_ambient.method = filer->rdInt16();
        break;
      case 40:
        m_ambient.factor = filer->rdDouble();
        break;
      case 90:
        storeColorWord(m_ambient.color, filer->rdInt32());
        break;
      case 71:
        m_diffuse.method = filer->rdInt16();
        break;
      case 41:
        m_diffuse.factor = filer->rdDouble();
        break;
      case 91:
        storeColorWord(m_diffuse.color, filer->rdInt32());
        break;
      case 76:
        m_specular.method = filer->rdInt16();
        break;
      case 45:
        m_specular.factor = filer->rdDouble();
        break;
      case 92:
        storeColorWord(m_specular.color, filer->rdInt32());
        break;
      case 44:
        m_specularGloss = filer->rdDouble();
        break;
      case 140:
        m_opacity = filer->rdDouble();
        break;
      case 145:
        m_refractionIndex = filer->rdDouble();
        break;
      case 148:
        m_translucence = filer->rdDouble();
        break;
      case 149:
        m_selfIllumination = filer->rdDouble();
        break;
      case 468:
        m_reflectivity = filer->rdDouble();
        break;
      case 93:
        m_illuminationModel = filer->rdInt32();
        break;
      case 94:
        m_channelFlags = filer->rdInt32();
        break;
      case 282:
        m_mode = filer->rdInt8();
        break;
      case 277:
        // In a file the texture belongs to the diffuse map. The in-memory form announces its
        // textures with 292 and is handled in that case instead.
        readDxfProceduralTexture(filer, diffuseMap);
        break;
      case 278:
      case 279:
      case 280:
      case 281:
        readTextureColor(code);
        break;
      case 462:
      case 463:
      case 464:
        // The code gives the index: 462, 463 and 464 become 0, 1 and 2.
        setTextureValue(true, code - 462, filer->rdDouble());
        break;
      case 466:
      case 467:
        setTextureValue(false, code - 466, filer->rdDouble());
        break;
      case 291:
        // A file may hold a 291 as part of a generic texture's definition, so there it must not
        // start the advanced group.
        if (!inMemory) break;
        {
          // The advanced group in its written order, whatever the codes.
          m_hasAdvanced = filer->rdBool();
          const auto next = [&]() {
            // A record cut short inside the group raises an error instead of leaving it filled in
            // part without notice.
            if (filer->atEOF()) throw OdError(eBadDxfSequence);
            filer->nextItem();
          };
          // Ten values are taken by position, in the order of writeAdvancedGroups. Left to the
          // main loop, their codes would go astray: 270, 272 and 273 belong to the bump and
          // refraction maps, and 462 to 464 to a wood texture.
          next(), m_colorBleedScale = filer->rdDouble();
          next(), m_indirectBumpScale = filer->rdDouble();
          next(), m_reflectanceScale = filer->rdDouble();
          next(), m_transmittanceScale = filer->rdDouble();
          next(), m_twoSided = filer->rdBool();
          next(), m_luminanceMode = filer->rdInt16();
          next(), m_luminance = filer->rdDouble();
          next(), m_anonymous = filer->rdBool();
          next(), m_globalIllumination = filer->rdInt16();
          next(), m_finalGather = filer->rdInt16();
        }
        break;
      case 292:
        // Expects what writeDxfTexture puts out in memory: 292, a 277 with the channel, then a 277
        // with the kind.
        if (!inMemory || filer->atEOF() || filer->peekGroupCode() != 277) break;
        {
          filer->nextItem();
          const int channel = filer->rdInt16();
          if (channel < 0 || channel >= kOdDbMaterialChannels || filer->atEOF() ||
              filer->peekGroupCode() != 277)
            break;
          filer->nextItem();
          // The kind group has just been taken, as this function requires; it reads the rest of
          // the texture itself.
          readDxfProceduralTexture(filer, m_stored[channel]);
        }
        break;
      default:
        break;
    }
  }
}

void OdDbMaterialImpl::writeDxfMaterialFields(OdDbDxfFiler* filer, const OdString& name) const {
  const bool inMemory = materialFilerInMemory(filer);
  filer->wrString(1, name);
  if (!m_description.isEmpty()) filer->wrString(2, m_description);
  writeDxfColor(filer, m_ambient, 70, 40, 90);
  writeDxfColor(filer, m_diffuse, 71, 41, 91);
  writeDxfMap(filer, m_stored[0], 0);
  // Like the other literals in this function, 0.5 must equal the member's initial value in the
  // class, because an omitted group leaves the reader's member unchanged.
  if (m_specularGloss != 0.5) filer->wrDouble(44, m_specularGloss);
  writeDxfColor(filer, m_specular, 76, 45, 92);
  writeDxfMap(filer, m_stored[1], 1);
  writeDxfMap(filer, m_stored[2], 2);
  if (m_opacity != 1.0) filer->wrDouble(140, m_opacity);
  writeDxfMap(filer, m_stored[3], 3);
  writeDxfMap(filer, m_stored[4], 4);
  if (m_refractionIndex != 1.0) filer->wrDouble(145, m_refractionIndex);
  writeDxfMap(filer, m_stored[5], 5);
  // The same version test as in the DWG form, so older files lack these scalars in both.
  if (filer->dwgVersion() >= kFirstVersionWithScalars) {
    if (m_translucence != 0.0) filer->wrDouble(148, m_translucence);
    if (m_selfIllumination != 0.0) filer->wrDouble(149, m_selfIllumination);
    if (m_reflectivity != 0.0) filer->wrDouble(468, m_reflectivity);
    if (m_illuminationModel != 0) filer->wrInt32(93, m_illuminationModel);
    if (m_channelFlags != 127) filer->wrInt32(94, m_channelFlags);
    if (m_mode != 0) filer->wrInt8(282, OdInt8(m_mode));
  }
  if (!inMemory) return;
  // The flag goes first because its code, 291, is what makes the reader collect the ten groups
  // after it.
  filer->wrBool(291, m_hasAdvanced);
  writeAdvancedGroups(filer);
}

// The order is part of the format here: the in-memory reader takes the values by position and does
// not check the codes.
void OdDbMaterialImpl::writeAdvancedGroups(OdDbDxfFiler* filer) const {
  filer->wrDouble(460, m_colorBleedScale);
  filer->wrDouble(461, m_indirectBumpScale);
  filer->wrDouble(462, m_reflectanceScale);
  filer->wrDouble(463, m_transmittanceScale);
  filer->wrBool(290, m_twoSided);
  filer->wrInt16(270, OdInt16(m_luminanceMode));
  filer->wrDouble(464, m_luminance);
  filer->wrBool(293, m_anonymous);
  filer->wrInt16(272, OdInt16(m_globalIllumination));
  filer->wrInt16(273, OdInt16(m_finalGather));
}

// ---- the object's field operations -------------------------------------------------------------

OdResult OdDbMaterial::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  // A failure in the base class returns before any material field is read, so the maps and scalars
  // stay as they were.
  if (base != eOk) return base;
  OdDbMaterialImpl* m = OdDbMaterialImpl::getImpl(this);
  m->readDwgMaterialFields(filer);
  // A file read is brought in line again by the load conversion; until then (and for a read
  // that has none) the live maps show what was read.
  m->restoreLiveMaps();
  return eOk;
}

void OdDbMaterial::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  OdDbMaterialImpl* m = OdDbMaterialImpl::getImpl(this);
  // In-memory filers must carry what the getters show, so the live maps are stored first. For a
  // file the stored set is left alone, since it may have been reduced on purpose to what the
  // record can hold. The method is const, yet this changes the stored maps.
  if (materialFilerInMemory(filer)) m->storeLiveMaps();
  m->writeDwgMaterialFields(filer, name());
}

OdResult OdDbMaterial::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  OdDbMaterialImpl* m = OdDbMaterialImpl::getImpl(this);
  m->readDxfMaterialFields(filer);
  // The field reader fills the stored maps only; this copy makes the result visible to getters and
  // drawing.
  m->restoreLiveMaps();
  return eOk;
}

void OdDbMaterial::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  // The reader looks for this marker before it takes any group, so it must come ahead of the
  // material's fields.
  filer->wrSubclassMarker(kMaterialSubclass);
  OdDbMaterialImpl* m = OdDbMaterialImpl::getImpl(this);
  // As in the DWG form, and it must come before the fields are written, which are taken from the
  // stored set.
  if (materialFilerInMemory(filer)) m->storeLiveMaps();
  m->writeDxfMaterialFields(filer, name());
}
