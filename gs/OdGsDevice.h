// A graphics device: a drawing surface with its views, its palette and background, updated to
// draw every view.
#pragma once

#include "gs/OdGsView.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGiContext;
class OdGsModel;
struct OdGsDCRect {
  long left = 0;
  long right = 0;
  long bottom = 0;
  long top = 0;
};

class OdGsDevice : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGsDevice);

  // Named device properties ("WindowHDC1", "UseTextOut", ...), or null.
  virtual OdRxObject* properties() { return nullptr; }
  virtual OdGiContext* userGiContext() const = 0;
  virtual void setUserGiContext(OdGiContext* context) = 0;
  virtual void invalidate() = 0;
  virtual void update(OdGsDCRect* updatedRect = nullptr) = 0;
  virtual void onSize(const OdGsDCRect& outputRect) = 0;

  virtual OdGsViewPtr createView() = 0;
  // A view made for a client: devices that keep the client's record in their views override
  // it; by default the record is dropped.
  virtual OdGsViewPtr createViewFor(const OdGsClientViewInfo& /*info*/) { return createView(); }
  virtual void addView(OdGsView* view) = 0;
  // A new graphics cache model; the caller takes its one reference (attach, do not add).
  virtual OdGsModel* createModel() = 0;
  virtual int numViews() const = 0;
  virtual OdGsView* viewAt(int index) = 0;
  virtual bool eraseView(OdGsView* view) = 0;

  // The background colour (a COLORREF); false when the device cannot take one.
  virtual bool setBackgroundColor(OdUInt32 backgroundColor) = 0;
  virtual OdUInt32 getBackgroundColor() = 0;
  // Palette entries (COLORREF) with their count.
  virtual void setLogicalPalette(const OdUInt32* palette, int numColors) = 0;
};
using OdGsDevicePtr = OdSmartPtr<OdGsDevice>;
