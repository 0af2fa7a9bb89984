// The colours a drawing context keeps per view that depend on the kind of view being drawn
// (model, paper, shaded ...). The graphics system asks the view's object to take a kind; the
// object then resets its colours to that kind's defaults. Objects are made through the class
// registered as "OdGiContextualColorsImpl"; without it views keep no contextual colours.
#pragma once

#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGiContextualColors : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiContextualColors);
  // The kind of view the colours are set for (-1 before the first).
  virtual int contextKind() const = 0;
  virtual void setContextKind(int kind) = 0;
  // Sets the colours of the current kind.
  virtual void resetToDefaults() = 0;
};
using OdGiContextualColorsPtr = OdSmartPtr<OdGiContextualColors>;

// The name of the class whose pseudo-constructor makes the stored contextual colours.
inline constexpr const OdChar* kOdGiContextualColorsImplClassName = u"OdGiContextualColorsImpl";
