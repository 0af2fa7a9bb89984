// Small drawables and a drawing context for driving a vectorizer without a database: entities
// that set traits and draw a callback, layers with colour, lineweight and state flags, and
// block references that draw their children through drawNested under a transform. Ids are the
// addresses of KxTestIds slots, so tests can name them in a KxDrawLog. Not reference counted:
// make them on the stack (or keep them in a KxTestDrawing).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiDrawable.h"
#include "gi/traits/OdGiLayerTraits.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/RecordingGeometry.h"

// A drawable with no database behind it.
class KxTestDrawableBase : public OdGiDrawable {
 public:
  OdDbStub* id = nullptr;
  bool residesInDatabase() const override { return false; }
  OdDbStub* objectIdOf() const override { return id; }
  void attachGsNode(OdGsCache*) override {}
  OdGsCache* attachedGsNode() const override { return nullptr; }
  void drawInViewportImpl(OdGiViewportDraw*) const override {}
};

class KxTestLayer : public KxTestDrawableBase {
 public:
  OdCmEntityColor color;
  OdInt32 lineweight = 25;
  OdUInt32 state = OdGiLayerTraits::kPlottable;  // kOff, kFrozen, kByBlock ("0")
  OdDbStub* material = nullptr;
  KxTestLayer() { color.setColorIndex(7); }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    if (OdGiLayerTraitsPtr layer = OdGiLayerTraits::cast(traits)) {
      layer->setColor(color);
      layer->setLineWeight(lineweight);
      layer->setMaterial(material);
    }
    return state;
  }
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return true; }
};

// An entity: applies its traits, then runs `draw`.
class KxTestEntity : public KxTestDrawableBase {
 public:
  OdCmEntityColor color;
  OdDbStub* layer = nullptr;
  OdDbStub* linetype = nullptr;
  OdInt32 lineweight = -1;
  double thickness = 0.0;
  OdDbStub* material = nullptr;
  OdUInt32 flags = kDrawableIsAnEntity;
  std::function<void(OdGiWorldDraw&)> draw;
  KxTestEntity() { color.setColorIndex(256); }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    if (OdGiSubEntityTraitsPtr sink = OdGiSubEntityTraits::cast(traits)) {
      sink->assignTrueColor(color);
      sink->assignLayer(layer);
      sink->assignLineType(linetype);
      sink->assignLineWeight(lineweight);
      sink->assignThickness(thickness);
      sink->assignMaterial(material);
    }
    return flags;
  }
  bool drawInWorldImpl(OdGiWorldDraw* wd) const override {
    if (draw) draw(*wd);
    return true;
  }
};

// A block reference: a compound entity drawing its children under `transform`.
class KxTestBlockRef : public KxTestEntity {
 public:
  OdGeMatrix3d transform;
  std::vector<const OdGiDrawable*> children;
  KxTestBlockRef() { flags = kDrawableIsAnEntity | kDrawableIsCompoundObject; }
  bool drawInWorldImpl(OdGiWorldDraw* wd) const override {
    wd->worldGeometry().beginModelTransform(transform);
    for (const OdGiDrawable* child : children) {
      if (wd->regenAborted()) break;
      wd->worldGeometry().drawNested(child);
    }
    wd->worldGeometry().endModelTransform();
    return true;
  }
};

// A material: answers its kind (0, or kDrawableMaterialByBlock / ByLayer) and counts how often
// it was asked.
class KxTestMaterial : public KxTestDrawableBase {
 public:
  OdUInt32 kind = 0;
  mutable int asked = 0;
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits*) const override {
    ++asked;
    return kind;
  }
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return true; }
};

// A drawing context that opens the test layers by id.
class KxTestContext : public OdStaticRxObject<OdGiContext> {
 public:
  std::map<OdDbStub*, const OdGiDrawable*> drawables;
  OdUInt32 defaultLineweight = 25;
  bool plotting = false;
  OdRxObject* database = nullptr;  // what databaseOf answers for every id
  OdGiDrawablePtr openDrawable(OdDbStub* id) override {
    auto found = drawables.find(id);
    return found == drawables.end() ? OdGiDrawablePtr() : OdGiDrawablePtr(found->second);
  }
  OdUInt32 defaultLineWeight() const override { return defaultLineweight; }
  bool plotOutputActive() const override { return plotting; }
  OdRxObject* databaseOf(OdDbStub*) const override { return database; }
};

// Owns drawables and hands out ids; each id is the address of a slot kept for the drawing's life.
class KxTestDrawing {
 public:
  KxTestContext context;
  OdDbStub* newId(KxDrawLog* log = nullptr, const std::string& name = "") {
    m_slots.emplace_back(0);
    OdDbStub* id = reinterpret_cast<OdDbStub*>(&m_slots.back());
    if (log && !name.empty()) log->nameId(id, name);
    return id;
  }
  KxTestLayer& layer(KxDrawLog& log, const std::string& name, OdInt16 colorIndex,
                     OdUInt32 state = 0x40000) {
    auto& made = m_layers.emplace_back(std::make_unique<OdStaticRxObject<KxTestLayer>>());
    made->id = newId(&log, name);
    made->color.setColorIndex(colorIndex);
    made->state = state;
    context.drawables[made->id] = made.get();
    return *made;
  }
  KxTestEntity& entity() {
    return *m_entities.emplace_back(std::make_unique<OdStaticRxObject<KxTestEntity>>());
  }
  KxTestMaterial& material(KxDrawLog& log, const std::string& name, OdUInt32 kind) {
    auto& made = m_materials.emplace_back(std::make_unique<OdStaticRxObject<KxTestMaterial>>());
    made->id = newId(&log, name);
    made->kind = kind;
    context.drawables[made->id] = made.get();
    return *made;
  }
  KxTestBlockRef& blockRef() {
    return *m_blocks.emplace_back(std::make_unique<OdStaticRxObject<KxTestBlockRef>>());
  }

 private:
  std::deque<long> m_slots;
  std::vector<std::unique_ptr<OdStaticRxObject<KxTestLayer>>> m_layers;
  std::vector<std::unique_ptr<OdStaticRxObject<KxTestEntity>>> m_entities;
  std::vector<std::unique_ptr<OdStaticRxObject<KxTestBlockRef>>> m_blocks;
  std::vector<std::unique_ptr<OdStaticRxObject<KxTestMaterial>>> m_materials;
};
