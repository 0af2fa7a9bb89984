#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include "app/CommandLine.h"
#include "app/KestrixApp.h"
#include "app/StaticModules.h"
#include "gi/OdGiDefaultContext.h"
#include "gi/OdGiTextServices.h"
#include "gi/traits/OdGiTextStyle.h"
#include "gs/OdGsBaseModule.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/app/AppTestSupport.h"

namespace {

TEST(StartupTest, KernelRunsWithTheApplicationsServicesAndModules) {
  std::ostringstream out;
  std::ostringstream err;
  {
    CKestrixApp app(out, err);
    EXPECT_FALSE(app.InitInstance({"/?"}));
    EXPECT_TRUE(odIsInitialized());
    EXPECT_EQ(odrxSystemServices(), &app.converter.services);

    // Every module of the table is listed; the ones not built yet fail to load cleanly, the
    // plot style, dimension block, DWF import, embedded object, underlay, raster, modeler,
    // surfacing and legacy render modules load,
    // and the picture device modules load as graphics modules.
    const std::set<std::u16string> built = {u"PlotStyleServices",
                                            u"RecomputeDimBlock",
                                            u"OdOleItemHandler",
                                            u"PdfModuleVI.tx",
                                            u"TD_DwfUnderlay",
                                            u"TD_DgnUnderlay",
                                            u"RxRasterServices",
                                            u"RasterProcessor",
                                            u"AcIdViewObj",
                                            u"TD_Dwf7Import",
                                            u"ModelerGeometry",
                                            u"AutoSurfServices",
                                            u"TD_Ave"};
    int listed = 0;
    for (const OdStaticModuleEntry* row = kestrixStaticModules; row->name; ++row) {
      ++listed;
      EXPECT_TRUE(OdRxDynamicLinker::isModuleAvailable(row->name));
      if (OdString(row->name) == u"WinGDIIMG" || OdString(row->name) == u"WinGDI.txv") continue;
      EXPECT_EQ(odrxLoadModule(row->name).isNull(), !built.count(row->name))
          << OdString(row->name).toUtf8();
    }
    EXPECT_EQ(listed, 23);
    EXPECT_THROW(odrxLoadModule(u"WinBitmap.txv", false), OdError);
    for (const char16_t* devices : {u"WinGDIIMG", u"WinGDI.txv"}) {
      EXPECT_FALSE(OdGsModule::cast(odrxLoadModule(devices)).isNull());
      EXPECT_TRUE(odrxUnloadModule(devices));
    }
    EXPECT_FALSE(OdRxDynamicLinker::isModuleAvailable(u"NoSuchModule"));

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(odIsInitialized());
  }
  EXPECT_EQ(out.str(), std::string(kUsageText) + "\n");
  EXPECT_EQ(err.str(), "");
}

TEST(StartupTest, WithoutSwitchesTheWizardIsAskedFor) {
  std::ostringstream out;
  std::ostringstream err;
  CKestrixApp app(out, err);
  app.InitInstance({});
  EXPECT_TRUE(app.wizardRequested());
  EXPECT_TRUE(odIsInitialized());  // the wizard converts with the running kernel
  EXPECT_EQ(app.ExitInstance(), 0);
  EXPECT_EQ(out.str(), "");
}

// A read measures text (to place attributes and column texts) before any device has started:
// the text services must not need one.
TEST(StartupTest, TextIsMeasuredBeforeAnyDeviceStarts) {
  std::ostringstream out;
  std::ostringstream err;
  CKestrixApp app(out, err);
  app.InitInstance({"/?"});
  OdStaticRxObject<OdGiDefaultContext> context;
  OdGiTextStyle style;
  style.setTextSize(2.0);
  odGiTextServicesOrFail().loadStyleFonts(style, nullptr);
  OdGePoint3d low, high;
  EXPECT_NO_THROW(
      odGiTextServicesOrFail().measureTextBox(context, style, u"ABC", 3, 0, low, high, nullptr));
  EXPECT_GT(high.x - low.x, 2.0);
  app.ExitInstance();
}

}  // namespace
