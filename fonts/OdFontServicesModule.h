// The fonts' module: while it runs, the font services are published in the kernel's service
// dictionary as "OdDbFontServices" (so the drawing context draws text and the host services find
// fonts through them) and the TrueType engine as "TT_FONT_ENGINE". Stopping it removes both and
// forgets the reported substitutions. Measuring text draws it through the geometry pipeline, so
// the module holds a load of the pipeline's classes while it runs: a read measures text (to
// place attributes and column texts) before any device has loaded them.
#pragma once

#include "platform/kernel/OdRxModule.h"

// The name the module is loaded under.
inline constexpr const OdChar* kOdFontServicesModuleName = u"FontServices";

class OdFontServicesModule : public OdRxModule {
 public:
  void initApp() override;
  void uninitApp() override;

 private:
  bool m_holdsGi = false;
};
