// The entity node's record: its list link, extents, state and the recordings of its viewports,
// each at the place of its view among the device's views. A recording is written with its
// extents and the layer it was drawn on; its geometry through a vectorizer that can store
// geometry (a recording view). A recording read without geometry is no recording: the entity is
// drawn again at the next update rather than shown as nothing.
#include <cmath>
#include "gs/OdGsBaseVectorizer.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsEntityBox.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsLayerNode.h"
#include "gs/cache/filer/OdGsFiler.h"
#include "gs/cache/filer/OdGsLoadLinks.h"
#include "gs/cache/filer/OdGsViewportSlots.h"

namespace {
// Holder bits of the metafiles record: this node keeps one recording per viewport.
constexpr OdUInt8 kEntityRecordHolderArray = 1;
constexpr OdUInt8 kEntityRecordPerViewport = 1;

bool entityRecordFinite(const OdGeExtents3d& extents) {
  const OdGePoint3d& a = extents.minPoint();
  const OdGePoint3d& b = extents.maxPoint();
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z) && std::isfinite(b.x) &&
         std::isfinite(b.y) && std::isfinite(b.z);
}
}  // namespace

bool OdGsEntityNode::saveState(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  return saveNodeBase(filer, context) && saveEntityRecord(filer, context);
}

bool OdGsEntityNode::loadState(OdGsFiler& filer, OdGsBaseVectorizer* context) {
  return loadNodeBase(filer, context) && loadEntityRecord(filer, context);
}

bool OdGsEntityNode::saveEntityRecord(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  filer.writePointer(m_next);
  OdGeExtents3d box;
  if (!extentsInView(nullptr, box)) {
    const Extras* more = extrasIfAny();
    if ((flags() & kEntityExtentsUnbounded) && more) box = more->unboundedBox;
  }
  filer.writeExtents3d(box);
  filer.writeUInt32(flags());
  if (!filer.isWriteSectionEnabled(OdGsFiler::kMetafilesSection)) {
    filer.writeEndMarker();
    return true;
  }
  filer.beginWriteSection(OdGsFiler::kMetafilesSection);
  if (!saveMetafiles(filer, context)) return false;
  filer.endWriteSection(OdGsFiler::kMetafilesSection);
  return true;
}

bool OdGsEntityNode::saveMetafiles(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  const OdGsViewportSlots slots(*baseModel());
  const auto recordingAt = [&](int slot) {
    const int viewportId = slots.localIdOf(slot);
    return viewportId < 0 ? nullptr : metafileFor(viewportId);
  };
  bool any = false;
  for (int i = 0; i < slots.slotCount(); ++i) any = any || recordingAt(i);
  filer.writeBool(any);
  const OdUInt8 holder[6] = {kEntityRecordHolderArray, kEntityRecordPerViewport, 0, 0, 0, 0};
  for (OdUInt8 value : holder) filer.writeUChar(value);
  filer.writeUInt32(any ? static_cast<OdUInt32>(slots.slotCount()) : 0u);
  if (!any) return true;
  const OdGsNode* dependency = firstDependency();
  const OdGsNode* layer = dependency && dependency->nodeKind() == kLayerNode ? dependency : nullptr;
  OdGeExtents3d box;
  extentsInView(nullptr, box);
  for (int i = 0; i < slots.slotCount(); ++i) {
    const OdGiGeometryMetafile* metafile = recordingAt(i);
    filer.writeBool(metafile != nullptr);
    if (!metafile) continue;
    filer.writeUInt32(kAwareAll);
    filer.writeExtents3d(box);
    // One segment: the whole recording, on the entity's first layer.
    filer.writeBool(true);
    filer.writePointer(layer);
    filer.writeBool(false);
    if (context && filer.isWriteSectionEnabled(OdGsFiler::kMetafileContentsSection)) {
      filer.beginWriteSection(OdGsFiler::kMetafileContentsSection);
      if (!context->saveMetafileContents(metafile, filer)) return false;
      filer.endWriteSection(OdGsFiler::kMetafileContentsSection);
    } else {
      filer.writeEndMarker();
    }
    filer.writeBool(false);
  }
  return true;
}

void OdGsEntityNode::takeLoadedExtents(const OdGeExtents3d& extents) {
  setFlags(kEntityExtentsValid | kEntityExtentsUnbounded, false);
  if (!entityRecordFinite(extents) || !extents.isValidExtents()) return;
  const OdGsEntityBox box = OdGsEntityBox::ofExtents(extents);
  if (box.kind == OdGsEntityBox::kNone) return;
  setFlags(kEntityExtentsValid, true);
  if (box.kind == OdGsEntityBox::kUnbounded) {
    setFlags(kEntityExtentsUnbounded, true);
    extras().unboundedBox = box.exact;
    return;
  }
  for (int i = 0; i < 6; ++i) m_box[i] = box.box[i];
}

bool OdGsEntityNode::loadEntityRecord(OdGsFiler& filer, OdGsBaseVectorizer* context) {
  OdGsLoadLinks& links = OdGsLoadLinks::of(filer);
  m_next = nullptr;
  links.entityNext[this] = links.request(filer, filer.readPointer());
  takeLoadedExtents(filer.readExtents3d());
  filer.readUInt32();  // the state word: its bits were taken with the flag word
  const OdInt32 code = filer.readSection();
  if (code == -1) return true;
  if (code != OdGsFiler::kMetafilesSection) {
    filer.skipSection();
    return true;
  }
  if (!loadMetafiles(filer, context)) return false;
  return filer.readEndOfSection();
}

bool OdGsEntityNode::loadMetafiles(OdGsFiler& filer, OdGsBaseVectorizer* context) {
  filer.readBool();
  OdUInt8 holder[6];
  for (OdUInt8& value : holder) value = filer.readUChar();
  const bool perViewport = holder[0] == 1 && holder[1] == 1;
  const OdGsViewportSlots views(*baseModel());
  // A present flag at least per slot.
  const OdUInt32 slots = filer.readCount(1);
  for (OdUInt32 i = 0; i < slots; ++i) {
    if (!filer.readBool()) continue;
    filer.readUInt32();  // awareness: every property, as this cache records
    filer.readExtents3d();
    OdGiGeometryMetafilePtr geometry;
    bool more = filer.readBool();
    while (more) {
      filer.readPointer();  // the segment's layer: dependencies are met again when drawn
      const bool nested = filer.readBool();
      if (!nested) {
        const OdInt32 code = filer.readSection();
        if (code == OdGsFiler::kMetafileContentsSection) {
          OdGiGeometryMetafilePtr read =
              context ? context->loadMetafileContents(filer) : OdGiGeometryMetafilePtr();
          if (read.isNull()) return false;
          if (!filer.readEndOfSection()) return false;
          if (geometry.isNull()) geometry = read;
        } else if (code != -1) {
          odgsRefuseCacheFile("a metafile segment holds another section than its geometry");
        }
      }
      more = filer.readBool();
    }
    if (geometry.isNull()) continue;
    // A recording kept for the view it was made for; one without a view (a single recording)
    // serves the first. A view the device lacks takes none.
    const int viewportId = views.localIdOf(perViewport ? static_cast<int>(i) : 0);
    if (viewportId >= 0) keepRecording(viewportId, geometry);
  }
  return true;
}
