// The ray-tracing render settings' fields, each given a value of its own, through DWG and DXF:
// a field filed into its neighbour or in the wrong width shows. The object holds the traits'
// record, whose fields are 32 bits wide where the files keep some in 16.
#include <string>
#include "../core/DbDatabaseTestSupport.h"
#include "db/objects/render/OdDbMentalRayRenderSettings.h"

namespace {

using MentalRayFieldsTest = DbNewDatabaseTest;

template <class T>
void distinct(T& field, int& n) {
  if constexpr (std::is_same_v<T, bool>)
    field = (n++ % 2) == 0;  // the defaults alternate too: half of these still move
  else if constexpr (std::is_same_v<T, OdString>)
    field = OdString(std::to_string(n++).c_str());
  else
    field = T(n++);
}

#define KX_DISTINCT1(Type, get, set) distinct(f.get, n);
#define KX_DISTINCT2(get, set, T1, f1, T2, f2) distinct(f.f1, n), distinct(f.f2, n);
#define KX_DISTINCT3(get, set, T1, f1, T2, f2, T3, f3) \
  distinct(f.f1, n), distinct(f.f2, n), distinct(f.f3, n);
#define KX_DISTINCT4(get, set, T1, f1, T2, f2, T3, f3, T4, f4) \
  distinct(f.f1, n), distinct(f.f2, n), distinct(f.f3, n), distinct(f.f4, n);

TEST_F(MentalRayFieldsTest, EveryFieldTravelsThroughDwgAndDxf) {
  for (const bool start : {false, true}) {
    SCOPED_TRACE(start);
    OdDbMentalRayRenderSettingsPtr object = resident(OdDbMentalRayRenderSettings::createObject());
    OdDbMentalRayFields& f = OdDbMentalRayRenderSettingsImpl::getImpl(object.get())->m_fields;
    int n = start ? 2 : 1;
    KX_GI_MENTAL_RAY_RENDER_SETTINGS_TRAITS(KX_DISTINCT1, KX_DISTINCT2, KX_DISTINCT3, KX_DISTINCT4)
    distinct(f.diagnosticSamplesMode, n);
    // The values the traits take from the xrecord and the render global are not the object's.
    const OdGiMentalRayRenderSettingsTraitsValues none;
    f.spareValue = none.spareValue;
    f.renderGlobalMode70 = none.renderGlobalMode70;
    f.xrecordMode70 = none.xrecordMode70;
    f.samplingMultiplier = none.samplingMultiplier;
    f.xrecordMode72 = none.xrecordMode72;

    auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    EXPECT_TRUE(
        OdDbMentalRayRenderSettingsImpl::getImpl(readBack(object, dwg.get()).get())->m_fields == f);

    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    EXPECT_TRUE(
        OdDbMentalRayRenderSettingsImpl::getImpl(readBack(object, dxf.get()).get())->m_fields == f);
    // The filter type, shadow mode, the four diagnostic modes and the tile order are 16-bit.
    const std::vector<OdDbDxfGroup>& groups = dxf->groups();
    const auto own = std::find_if(groups.begin(), groups.end(), [](const OdDbDxfGroup& g) {
      return g.code == 100 &&
             std::get<OdString>(g.value) == OdString(u"AcDbMentalRayRenderSettings");
    });
    EXPECT_EQ(std::count_if(own, groups.end(), [](const OdDbDxfGroup& g) { return g.code == 70; }),
              7);
  }
}

}  // namespace
