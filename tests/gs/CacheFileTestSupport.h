// What the cache file tests share: a drawing database stand-in whose ids are test ids and whose
// handles are their positions, attached as the database extension of every drawable, and a
// memory stream's bytes.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <vector>
#include "GsLayoutExtensionDoubles.h"
#include "GsTestBlockRefs.h"
#include "gi/OdGiDrawable.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGiRenderTraitsImpl.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsRegistration.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/GiTestDrawables.h"
#include "tests/support/GsCachedDrawables.h"

// Handles 1, 2, ... for the ids given, in order; an id it was not given has none.
class KxHandleDatabasePE : public KxModelSpaceDatabasePE {
 public:
  std::vector<OdDbStub*> ids;
  OdString fileName;
  OdDbStub* idForHandle(OdRxObject*, OdUInt64 handle) const override {
    return handle >= 1 && handle <= ids.size() ? ids[handle - 1] : nullptr;
  }
  OdUInt64 handleOfId(OdDbStub* id) const override {
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) return i + 1;
    return 0;
  }
  OdRxObject* databaseOfId(OdDbStub* id) const override { return id ? database : nullptr; }
  OdString fileNameOf(const OdRxObject*) const override { return fileName; }
  OdRxObject* database = nullptr;
};

// Makes every drawable answer the extension while it lives.
class KxHandleDatabaseRegistration {
 public:
  explicit KxHandleDatabaseRegistration(KxHandleDatabasePE& pe) {
    odgsRegisterDatabasePEClasses();
    OdGsDbProtocolExtensions::release();
    OdGsDbProtocolExtensions::fill();
    OdGiDrawable::desc()->addX(OdDbBaseDatabasePE::desc(), &pe);
  }
  ~KxHandleDatabaseRegistration() {
    OdGiDrawable::desc()->delX(OdDbBaseDatabasePE::desc());
    OdGsDbProtocolExtensions::release();
    odgsUnregisterDatabasePEClasses();
  }
  KxHandleDatabaseRegistration(const KxHandleDatabaseRegistration&) = delete;
  KxHandleDatabaseRegistration& operator=(const KxHandleDatabaseRegistration&) = delete;
};

inline std::vector<OdUInt8> streamBytes(OdStreamBuf& stream) {
  std::vector<OdUInt8> bytes(static_cast<std::size_t>(stream.length()));
  stream.rewind();
  if (!bytes.empty()) stream.getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  stream.rewind();
  return bytes;
}

inline OdMemoryStreamPtr streamOf(const std::vector<OdUInt8>& bytes) {
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  if (!bytes.empty()) stream->putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  stream->rewind();
  return stream;
}

// ---- the drawing the device tests and the cache file fuzzer save and load ----

class ResidentList : public KxTestEntityList {
 public:
  bool residesInDatabase() const override { return true; }
};

// A database entity drawing one line from its corner.
class ResidentLine : public KxLinkedDrawable<KxTestEntity> {
 public:
  int drawn = 0;
  ResidentLine(OdInt16 colorIndex, double x) {
    color.setColorIndex(colorIndex);
    draw = [this, x](OdGiWorldDraw& wd) {
      ++drawn;
      const OdGePoint3d line[2] = {{x, 0, 0}, {x + 1, 2, 0}};
      wd.worldGeometry().drawPolyline(2, line);
    };
  }
  bool residesInDatabase() const override { return true; }
};

// A point light of the database: a glyph, and its values given to the light sinks.
class ResidentLight : public ResidentLine {
 public:
  ResidentLight() : ResidentLine(6, 8.0) {}
  int drawableType() const override { return OdGiDrawable::kPointLight; }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    if (OdSmartPtr<OdGiStandardLightTraits> light = OdGiStandardLightTraits::cast(traits)) {
      light->setLightOn(true);
      light->setIntensity(2.5);
    }
    if (OdSmartPtr<OdGiPointLightTraits> point = OdGiPointLightTraits::cast(traits))
      point->setPosition(OdGePoint3d(1, 2, 3));
    return ResidentLine::applyTraitsImpl(traits);
  }
};

class ResidentMaterial : public KxTestMaterial {
 public:
  bool residesInDatabase() const override { return true; }
};

// A list of three lines on two layers (one with a material) and a point light, all of the
// database, with their handles and the context that opens them.
struct KxCacheFileDrawing {
  KxHandleDatabasePE pe;
  OdStaticRxObject<KxTestEntity> database;
  OdStaticRxObject<ResidentList> list;
  std::vector<std::unique_ptr<OdStaticRxObject<ResidentLine>>> lines;
  OdStaticRxObject<ResidentLight> light;
  OdStaticRxObject<ResidentMaterial> material;

  KxCacheFileDrawing(KxTestDrawing& drawing, KxDrawLog& log) {
    pe.database = &database;
    drawing.context.database = &database;
    const auto add = [&](KxTestDrawableBase& drawable) {
      drawable.id = drawing.newId();
      pe.ids.push_back(drawable.id);
      drawing.context.drawables[drawable.id] = &drawable;
    };
    add(list);
    OdDbStub* layers[2] = {drawing.layer(log, "A", 3).id, drawing.layer(log, "B", 5).id};
    for (OdDbStub* layer : layers) pe.ids.push_back(layer);
    for (int i = 0; i < 3; ++i) {
      auto& line = lines.emplace_back(
          std::make_unique<OdStaticRxObject<ResidentLine>>(static_cast<OdInt16>(i + 1), i * 2.0));
      add(*line);
      line->layer = layers[i % 2];
      list.children.push_back(line.get());
    }
    add(light);
    list.children.push_back(&light);
    add(material);
    lines[1]->material = material.id;
  }
};

// ---- inserts for the block records ----

// An insert of the database, or a row of `columns` cells, drawing its block then its
// attributes.
class KxCacheFileInsert : public KxLinkedDrawable<KxTestBlockRef> {
 public:
  const OdGiDrawable* block = nullptr;
  std::vector<const OdGiDrawable*> attributes;
  int columns = 0;  // a multiple insert when above 0
  bool residesInDatabase() const override { return true; }
  bool drawInWorldImpl(OdGiWorldDraw* wd) const override {
    OdGiWorldGeometry& geometry = wd->worldGeometry();
    geometry.beginModelTransform(transform);
    for (int column = 0; column < std::max(columns, 1); ++column) {
      geometry.beginModelTransform(OdGeMatrix3d::translation(OdGeVector3d(column * 4.0, 0, 0)));
      geometry.drawNested(block);
      geometry.endModelTransform();
    }
    geometry.endModelTransform();
    if (attributes.empty()) return true;
    geometry.openAttributesSegment();
    for (const OdGiDrawable* attribute : attributes) geometry.drawNested(attribute);
    return true;
  }
};

// A block of two of the drawing's lines, an attribute and two inserts of the block (the second
// moved up), with their handles after the drawing's; the inserts' answers given to every
// drawable while it lives.
struct KxCacheFileInserts {
  KxTestBlockRefs refs;
  OdStaticRxObject<ResidentList> block;
  OdStaticRxObject<ResidentLine> attribute{4, 9.0};
  OdStaticRxObject<KxCacheFileInsert> first, second;

  KxCacheFileInserts(KxTestDrawing& drawing, KxCacheFileDrawing& fixture) {
    for (KxTestDrawableBase* drawable :
         std::initializer_list<KxTestDrawableBase*>{&block, &attribute, &first, &second}) {
      drawable->id = drawing.newId();
      fixture.pe.ids.push_back(drawable->id);
      drawing.context.drawables[drawable->id] = drawable;
    }
    block.children = {fixture.lines[0].get(), fixture.lines[1].get()};
    refs.attributes.insert(&attribute);
    first.block = second.block = &block;
    second.transform = OdGeMatrix3d::translation(OdGeVector3d(0, 5, 0));
    refs.inserts = {&first, &second};
    OdGiDrawable::desc()->addX(OdDbBaseBlockRefPE::desc(), &refs);
  }
  ~KxCacheFileInserts() { OdGiDrawable::desc()->delX(OdDbBaseBlockRefPE::desc()); }
  KxCacheFileInserts(const KxCacheFileInserts&) = delete;
  KxCacheFileInserts& operator=(const KxCacheFileInserts&) = delete;
};
