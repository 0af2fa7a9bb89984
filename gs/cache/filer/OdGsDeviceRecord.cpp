// The device's part of the cache file: the drawing's name, the device's own record, each view,
// each model shown by a view with all its nodes, and the final data; then, on load, the links
// are substituted and each node takes its links. A load fills the device as it is: views are
// reused by index, models by the drawables they show.
#include <algorithm>
#include <map>
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsBaseVectorizeView.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/filer/OdGsDeviceFileName.h"
#include "gs/cache/filer/OdGsFiler.h"
#include "gs/cache/filer/OdGsLoadLinks.h"
#include "platform/kernel/OdError.h"

namespace {
// The vectorizer of a model's first view, acquired for the model's record.
class DeviceRecordVectorizer {
 public:
  // Only the model's first view is tried. With no view, or a first view that is not an
  // OdGsBaseVectorizeView, get() returns null; an entity record given a null context writes an end
  // marker in place of its geometry.
  explicit DeviceRecordVectorizer(const OdGsBaseModel& model) {
    if (!model.views().empty())
      m_view = dynamic_cast<OdGsBaseVectorizeView*>(model.views().front());
    if (m_view) m_vectorizer = m_view->acquireVectorizer(false);
  }
  // Releasing in the destructor covers the early returns and exceptions between acquiring the
  // vectorizer and the end of a model's record.
  ~DeviceRecordVectorizer() {
    if (m_view && m_vectorizer) m_view->releaseVectorizer(m_vectorizer);
  }
  // A copy would release the same vectorizer a second time.
  DeviceRecordVectorizer(const DeviceRecordVectorizer&) = delete;
  DeviceRecordVectorizer& operator=(const DeviceRecordVectorizer&) = delete;
  OdGsBaseVectorizer* get() const { return m_vectorizer; }

 private:
  OdGsBaseVectorizeView* m_view = nullptr;
  OdGsBaseVectorizer* m_vectorizer = nullptr;
};

// Yields an empty string when there is no context, no database or no matching protocol extension,
// so a missing name does not stop the save.
OdString deviceRecordDrawingName(OdGiContext* context) {
  OdRxObject* database = context ? context->database() : nullptr;
  if (!database) return OdString();
  OdRxObjectPtr found =
      OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kDatabase, database);
  auto* pe = dynamic_cast<OdDbBaseDatabasePE*>(found.get());
  return pe ? odgsFileNameOfPath(pe->fileNameOf(database)) : OdString();
}

// Refuses by exception rather than by null, so callers can use the reference unchecked. On load
// the exception passes through loadDeviceState, which still finishes the models read so far.
OdGsBaseModel& deviceRecordCacheModel(OdGsModel* model) {
  auto* cache = dynamic_cast<OdGsBaseModel*>(model);
  if (!cache) throw OdError(eNotThatKindOfClass);
  return *cache;
}
}  // namespace

OdString odgsFileNameOfPath(const OdString& path) {
  const int length = path.getLength();
  const OdChar* text = path.c_str();
  int start = 0;
  // The last separator wins: for C:\a\b.dwg (10 characters) the separators at 2 and 4 leave start
  // at 5, and the 5 characters b.dwg are returned. A path that ends in a separator gives an empty
  // name.
  for (int i = 0; i < length; ++i)
    if (text[i] == u'\\' || text[i] == u'/') start = i + 1;
  return OdString(text + start, length - start);
}

bool OdGsBaseVectorizeDevice::saveDeviceState(OdGsFiler& filer) const {
  if (filer.isWriteSectionEnabled(OdGsFiler::kFileNameSection)) {
    filer.beginWriteSection(OdGsFiler::kFileNameSection);
    filer.writeString(deviceRecordDrawingName(m_context));
    filer.endWriteSection(OdGsFiler::kFileNameSection);
  }
  if (filer.isWriteSectionEnabled(OdGsFiler::kDeviceSection)) {
    filer.beginWriteSection(OdGsFiler::kDeviceSection);
    // The palette, background and the rectangle's left, bottom, right, top are read back in this
    // same order by readDeviceSections; change both together.
    filer.writeUInt32Array(m_palette);
    filer.writePointerInt(m_background);
    filer.writeInt32(static_cast<OdInt32>(m_deviceRect.left));
    filer.writeInt32(static_cast<OdInt32>(m_deviceRect.bottom));
    filer.writeInt32(static_cast<OdInt32>(m_deviceRect.right));
    filer.writeInt32(static_cast<OdInt32>(m_deviceRect.top));
    if (filer.isWriteSectionEnabled(OdGsFiler::kDeviceClientSection)) {
      filer.beginWriteSection(OdGsFiler::kDeviceClientSection);
      if (!saveDeviceClientData(filer)) return false;
      filer.endWriteSection(OdGsFiler::kDeviceClientSection);
    } else {
      // The reader always asks for a nested section here, so a disabled client section still needs
      // a marker, which reads back as -1.
      filer.writeEndMarker();
    }
    filer.endWriteSection(OdGsFiler::kDeviceSection);
  }
  // The models the views show, by address, each drawable once per model.
  std::map<OdGsModel*, std::vector<OdDbStub*>> shown;
  constexpr OdUInt32 kViewNotSaved = 0x4;
  for (std::size_t i = 0; i < m_views.size(); ++i) {
    const OdGsViewImpl& view = *m_views[i];
    // The flag only keeps the view's own record out. Its roots are still gathered below, so a
    // model shown by such a view alone is written all the same.
    if (!(view.storedClientViewInfo().viewportFlags & kViewNotSaved) &&
        filer.isWriteSectionEnabled(OdGsFiler::kViewSection)) {
      filer.beginWriteSection(OdGsFiler::kViewSection);
      // The index is the view's place in m_views, not a running count: if view 1 of three is left
      // out, the file holds 0 and 2, and the load still meets the right views.
      filer.writeUInt32(static_cast<OdUInt32>(i));
      if (!view.saveViewState(filer)) return false;
      filer.endWriteSection(OdGsFiler::kViewSection);
    }
    for (const OdGsViewImpl::RootEntry& entry : view.rootDrawables()) {
      // On load a model is found again through the persistent ids of its roots, so a root without
      // one could not help to match it.
      if (!entry.model || !entry.persistentId) continue;
      std::vector<OdDbStub*>& ids = shown[entry.model.get()];
      if (std::find(ids.begin(), ids.end(), entry.persistentId) == ids.end())
        ids.push_back(entry.persistentId);
    }
  }
  if (filer.isWriteSectionEnabled(OdGsFiler::kModelSection)) {
    for (const auto& [model, ids] : shown) {
      const OdGsBaseModel& cache = deviceRecordCacheModel(model);
      filer.beginWriteSection(OdGsFiler::kModelSection);
      filer.writePointer(model);
      filer.writeHandleArray(ids);
      // Scoped to one pass of the loop, so each model's vectorizer is released before the next
      // model's is acquired.
      DeviceRecordVectorizer vectorizer(cache);
      if (!cache.saveModelState(filer, vectorizer.get())) return false;
      filer.endWriteSection(OdGsFiler::kModelSection);
    }
  }
  if (filer.isWriteSectionEnabled(OdGsFiler::kDeviceFinalSection)) {
    filer.beginWriteSection(OdGsFiler::kDeviceFinalSection);
    if (!saveDeviceFinalData(filer)) return false;
    filer.endWriteSection(OdGsFiler::kDeviceFinalSection);
  }
  return true;
}

bool OdGsBaseVectorizeDevice::loadDeviceState(OdGsFiler& filer) {
  // Declared outside the try block so that the handler can still reach the models read before an
  // exception.
  std::vector<OdGsModelPtr> loaded;
  bool read = false;
  try {
    read = readDeviceSections(filer, loaded);
  } catch (...) {
    finishDeviceLoad(filer, loaded, false);
    throw;
  }
  // finishDeviceLoad stands first because && would otherwise skip it after a failed read, leaving
  // links unsubstituted and partly read models valid.
  return finishDeviceLoad(filer, loaded, read) && read;
}

bool OdGsBaseVectorizeDevice::finishDeviceLoad(OdGsFiler& filer,
                                               const std::vector<OdGsModelPtr>& loaded,
                                               bool complete) {
  for (const OdGsViewImplPtr& view : m_views) view->invalidate();
  invalidate();
  // Also after a failed read: each node then takes only the links that hold, and a model whose
  // file ended early draws everything again rather than trust half a cache.
  filer.makeSubstitutions(false);
  bool linked = true;
  for (const OdGsModelPtr& model : loaded) {
    // This cast cannot throw here: a model enters the list only after passing the same check in
    // readDeviceSections.
    OdGsBaseModel& cache = deviceRecordCacheModel(model.get());
    if (!cache.afterLoad(filer)) linked = false;
    if (!complete || !linked) cache.invalidate();
  }
  return linked;
}

bool OdGsBaseVectorizeDevice::readDeviceSections(OdGsFiler& filer,
                                                 std::vector<OdGsModelPtr>& loaded) {
  OdGsLoadLinks& links = OdGsLoadLinks::of(filer);
  for (;;) {
    const OdInt32 code = filer.readSection();
    if (code == -1) break;
    switch (code) {
      case OdGsFiler::kFileNameSection:
        // Read only to move past it; the name is not compared with the open drawing.
        filer.readString();
        break;
      case OdGsFiler::kDeviceSection: {
        std::vector<OdUInt32> palette;
        filer.readUInt32Array(palette);
        const OdUInt32 background = filer.readPointerInt();
        OdGsDCRect rect;
        rect.left = filer.readInt32();
        rect.bottom = filer.readInt32();
        rect.right = filer.readInt32();
        rect.top = filer.readInt32();
        // An empty palette in the file leaves the device's current one in place.
        if (!palette.empty()) setLogicalPalette(palette.data(), static_cast<int>(palette.size()));
        setBackgroundColor(background);
        m_deviceRect = rect;
        const OdInt32 client = filer.readSection();
        if (client == OdGsFiler::kDeviceClientSection) {
          // This closes the nested client section; the device section around it is closed by the
          // check at the end of the loop.
          if (!loadDeviceClientData(filer) || !filer.readEndOfSection()) return false;
        } else if (client != -1) {
          filer.skipSection();
        }
        break;
      }
      case OdGsFiler::kViewSection: {
        const OdUInt32 index = filer.readUInt32();
        // A view the device does not have is read into one it does not keep.
        OdGsViewImplPtr spare;
        OdGsViewImpl* view = index < m_views.size() ? m_views[index].get() : nullptr;
        if (!view) {
          spare = makeView();
          if (spare.isNull()) return false;
          view = spare.get();
        }
        if (!view->loadViewState(filer)) return false;
        break;
      }
      case OdGsFiler::kModelSection: {
        const OdUInt32 key = filer.readPointer();
        std::vector<OdDbStub*> ids;
        filer.readHandleArray(ids);
        // Sorted for the binary search below. With A before B, the ids B, null, A, B become null,
        // A, B, B, then null, A, B, then A, B; removing the nulls keeps the order.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        ids.erase(std::remove(ids.begin(), ids.end(), nullptr), ids.end());
        OdGsModelPtr model;
        for (const OdGsViewImplPtr& view : m_views) {
          for (const OdGsViewImpl::RootEntry& entry : view->rootDrawables())
            if (entry.model && entry.persistentId &&
                std::binary_search(ids.begin(), ids.end(), entry.persistentId)) {
              model = entry.model;
              break;
            }
          if (!model.isNull()) break;
        }
        // No root in any view shows one of these drawables, so a new model is made; attaching
        // takes over the reference createModel returns instead of adding one.
        if (model.isNull()) model = OdGsModelPtr(createModel(), kOdRxObjAttach);
        OdGsBaseModel& cache = deviceRecordCacheModel(model.get());
        for (const OdGsViewImplPtr& view : m_views) view->bindRootsToModel(ids, model.get());
        // The key is the pointer value the saving side wrote. It serves only to identify the model
        // when links are resolved, and is never followed as an address.
        links.announce(filer, key, OdGsLoadLinks::Kind::kModel, &cache);
        // Listed before its state is read, so a model whose read fails midway is still linked and
        // invalidated at the end. Two sections may lead to the same model, which is then listed
        // once.
        if (std::find(loaded.begin(), loaded.end(), model) == loaded.end()) loaded.push_back(model);
        DeviceRecordVectorizer vectorizer(cache);
        if (!cache.loadModelState(filer, vectorizer.get())) return false;
        break;
      }
      case OdGsFiler::kDeviceFinalSection:
        if (!loadDeviceFinalData(filer)) return false;
        break;
      default:
        // An unknown section is passed over whole, and continue bypasses the end check below,
        // which is meant for sections whose content was read.
        filer.skipSection();
        continue;
    }
    // Each case must have consumed its section exactly; a mismatch ends the load as failed.
    if (!filer.readEndOfSection()) return false;
  }
  return true;
}
