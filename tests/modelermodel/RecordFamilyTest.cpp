// A record's family answers the kind questions the model's walks ask as a dynamic_cast would:
// for every record class the factory makes (derived classes such as the tolerant edge among
// them), each family's cast finds exactly the records that are of that class.
#include <gtest/gtest.h>
#include <string>
#include "modeler/model/geometry/CurveRecord.h"
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/records/AcisRecordFactory.h"
#include "modeler/model/records/AttribColour.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"

namespace {

using namespace ACIS;

template <class T>
void expectCastAgrees(ENTITY* record, const std::string& name) {
  EXPECT_EQ(recordAs<T>(record), dynamic_cast<T*>(record)) << name;
  const ENTITY* constant = record;
  EXPECT_EQ(recordAs<T>(constant), dynamic_cast<const T*>(constant)) << name;
}

template <class... T>
void expectCastsAgree(ENTITY* record, const std::string& name) {
  (expectCastAgrees<T>(record, name), ...);
}

TEST(RecordFamily, EveryRecordClassAnswersAsItsDynamicType) {
  File file;
  for (std::size_t i = 0; i < kRecordKindCount; ++i) {
    const std::string name = kRecordKinds[i].name;
    ENTITY* record = kRecordKinds[i].create(&file, name);
    ASSERT_NE(record, nullptr) << name;
    expectCastsAgree<Body, Lump, Shell, Face, Loop, Coedge, Edge, Vertex, Wire, Curve, Attrib,
                     Adesk_attached_color, Adesk_attached_truecolor, AttribST_attached_rgb_color>(
        record, name);
  }
  EXPECT_EQ(recordAs<Face>(static_cast<ENTITY*>(nullptr)), nullptr);
  EXPECT_EQ(recordAs<Attrib>(static_cast<ENTITY*>(nullptr)), nullptr);
}

}  // namespace
