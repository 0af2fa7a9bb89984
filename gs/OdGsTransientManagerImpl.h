// The transient drawables manager every vectorizing device owns: per drawing mode a graphics
// model of its own through which the drawables are cached, per viewport the markers in use, and
// per drawable where it is registered. A drawable that opens a new marker goes into a view's
// roots just before the drawables of the next higher marker, so markers order what is drawn.
#pragma once

#include <array>
#include <map>
#include <vector>
#include "gi/OdGiDrawable.h"
#include "gi/OdGiTransientManager.h"
#include "gs/OdGsModel.h"

class OdGsBaseVectorizeDevice;
class OdGsViewImpl;

class OdGsTransientManagerImpl : public OdGiTransientManager {
 public:
  static constexpr int kModeCount = 6;
  // The render type each mode's model is given.
  static int renderTypeOfMode(int mode);

  explicit OdGsTransientManagerImpl(OdGsBaseVectorizeDevice* device = nullptr) : m_device(device) {}
  // The device goes before the manager when a client still holds it: the manager then reaches
  // no view.
  void detachDevice() { m_device = nullptr; }

  bool addTransient(OdGiDrawable* drawable, int mode, OdUInt32 marker,
                    const ViewportIds& viewportIds) override;
  bool eraseTransient(OdGiDrawable* drawable, const ViewportIds& viewportIds) override;
  bool eraseTransients(int mode, OdUInt32 marker, const ViewportIds& viewportIds) override;
  void updateTransient(OdGiDrawable* drawable, const ViewportIds& viewportIds) override;
  bool updateChild(OdGiDrawable* parent, OdGiDrawable* drawable) override;
  bool updateChildAlt(OdGiDrawable* parent, OdGiDrawable* drawable) override;
  void updateChildEverywhere(OdGiDrawable* parent, OdGiDrawable* drawable) override;
  int findFreeMarker(int mode, OdUInt32& marker, const ViewportIds& viewportIds) override;

  // The mode's model; null until a drawable of the mode reaches a view.
  OdGsModel* modeModel(int mode) const;
  // How many drawables the manager keeps alive.
  std::size_t drawableCount() const { return m_drawables.size(); }

 private:
  struct TransientRegistration {
    int viewportId;
    int mode;
    OdUInt32 marker;
    bool operator==(const TransientRegistration&) const = default;
  };
  struct TransientDrawableEntry {
    OdGiDrawablePtr drawable;
    std::vector<TransientRegistration> registrations;
  };
  struct TransientMarkerEntry {
    // In the order of registration; the keys of the drawables map.
    std::vector<OdGiDrawable*> drawables;
  };
  struct TransientViewportEntry {
    std::map<OdUInt32, TransientMarkerEntry> markers;
  };
  struct TransientModeEntry {
    OdGsModelPtr model;
    std::map<int, TransientViewportEntry> viewports;
  };

  ViewportIds resolved(const ViewportIds& viewportIds) const;
  OdGsViewImpl* viewOf(int viewportId) const;
  OdGsModel* ensureModel(int mode);
  // Takes the drawable out of one (mode, viewport, marker) list, dropping what becomes empty.
  void unlist(OdGiDrawable* drawable, const TransientRegistration& at);
  void dropModelIfUnused(int mode);
  static void placeBefore(OdGsViewImpl& view, OdGiDrawable* drawable, OdGiDrawable* next,
                          const OdGsModel* model);
  bool markerUsed(int mode, int viewportId, OdUInt32 marker) const;
  // The smallest marker at or above `from` free in that viewport; false past the last marker.
  bool firstFreeAtOrAbove(int mode, int viewportId, OdUInt32& from) const;

  OdGsBaseVectorizeDevice* m_device;  // the owner; not counted
  std::array<TransientModeEntry, kModeCount> m_modes;
  std::map<OdGiDrawable*, TransientDrawableEntry> m_drawables;
};

// The device's way to its manager, attached to the vectorizing device class by the graphics
// module.
class OdGsTransientManagerPEImpl : public OdGiTransientManagerPE {
 public:
  OdGiTransientManager* transientManager(OdRxObject* device) const override;
  void setTransientManager(OdRxObject* device, OdGiTransientManager* manager) const override;
};

// The protocol extension the graphics module attaches while it is loaded.
OdGiTransientManagerPE* odgsTransientManagerPE();
