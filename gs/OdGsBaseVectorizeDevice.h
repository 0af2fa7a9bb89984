// The base of the drawing devices: the ordered views, the device rectangle, the palette and the
// background, the drawing context handed to the views, the invalid state, and the pool of view
// ids the views draw theirs from.
#pragma once

#include <vector>
#include "gs/OdGsDevice.h"
#include "gs/OdGsViewImpl.h"

class OdGsBaseVectorizeDevice : public OdGsDevice {
 public:
  ODRX_DECLARE_MEMBERS(OdGsBaseVectorizeDevice);

  enum DeviceFlags : OdUInt32 { kWhollyInvalid = 0x1 };

  OdGsBaseVectorizeDevice() = default;
  ~OdGsBaseVectorizeDevice() override;

  // View ids: the last id given back is reused first; a fresh id otherwise.
  int takeViewId();
  void giveBackViewId(int id);
  int nextViewId() const { return m_nextViewId; }
  const std::vector<int>& freeViewIds() const { return m_freeViewIds; }

  // Invalid state.
  bool isWhollyInvalid() const { return (m_flags & kWhollyInvalid) != 0; }
  // A device that is not a composite client redraws every touched overlay whole, so a rectangle
  // on it invalidates everything; a composite client keeps the merged rectangles.
  bool isCompositeClient() const { return m_compositeClient; }
  void setCompositeClient(bool composite) { m_compositeClient = composite; }
  virtual void invalidateRect(const OdGsDCRect& rect);
  void invalidate() override;
  const std::vector<OdGsDCRect>& invalidRects() const { return m_invalidRects; }
  // Whether some invalid rectangle meets the given one.
  bool hasInvalidRectMeeting(const OdGsDCRect& rect) const;

  const OdGsDCRect& deviceRect() const { return m_deviceRect; }
  // The first view whose client says it is the reference view (client flag 2), or null.
  OdGsViewImpl* firstViewWithClientFlag2() const;

  // OdGsDevice.
  OdGiContext* userGiContext() const override { return m_context; }
  void setUserGiContext(OdGiContext* context) override { m_context = context; }
  // Brings every out-of-date view up to date: view by view, or, for a composite client, the
  // geometry of all views first and then their screen output.
  void update(OdGsDCRect* updatedRect = nullptr) override;
  void updateGeometry();
  void updateScreen();
  bool regenAborted() const;
  void onSize(const OdGsDCRect& outputRect) override;
  OdGsViewPtr createView() override;
  OdGsViewPtr createViewFor(const OdGsClientViewInfo& info) override;
  void addView(OdGsView* view) override;
  OdGsModel* createModel() override;
  int numViews() const override { return static_cast<int>(m_views.size()); }
  OdGsView* viewAt(int index) override;
  bool eraseView(OdGsView* view) override;
  bool setBackgroundColor(OdUInt32 backgroundColor) override;
  OdUInt32 getBackgroundColor() override { return m_background; }
  void setLogicalPalette(const OdUInt32* palette, int numColors) override;
  const std::vector<OdUInt32>& logicalPalette() const { return m_palette; }

 protected:
  // A completed update leaves nothing to redraw.
  void markUpToDate();
  // The view object a device of this kind shows; a plain view by default.
  virtual OdGsViewImplPtr makeView();

 private:
  std::vector<int> m_freeViewIds;
  int m_nextViewId = 0;
  std::vector<OdGsViewImplPtr> m_views;
  std::vector<OdUInt32> m_palette;
  OdUInt32 m_background = 0;
  OdGsDCRect m_deviceRect;
  OdGiContext* m_context = nullptr;
  OdUInt32 m_flags = kWhollyInvalid;
  std::vector<OdGsDCRect> m_invalidRects;
  bool m_compositeClient = false;
};

// Adds an invalid rectangle to a list, merging it with every rectangle that lies within 9 device
// units of it on either axis, so that the list stays short.
void odgsAddInvalidRect(std::vector<OdGsDCRect>& list, const OdGsDCRect& rect);
using OdGsBaseVectorizeDevicePtr = OdSmartPtr<OdGsBaseVectorizeDevice>;
