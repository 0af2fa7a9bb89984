// OdModelerGeometryCreatorABImpl: the modeler module's creator, published under the service
// name "OdModelerGeometryCreator": it reads every body of a stream into a modeler object of
// its own and makes empty modeler objects.
#pragma once

#include "modeler/entities/OdModelerGeometry.h"

class OdModelerGeometryCreatorABImpl : public OdModelerGeometryCreator {
 public:
  ODRX_DECLARE_MEMBERS(OdModelerGeometryCreatorABImpl);

  // Reads models one after another while the stream goes on; 0 with the bodies found. When
  // none splits into bodies, the whole stream is read once more as a single-body model: its
  // body, when it has one, is appended with 5. 144 on an exception.
  OdResult readBodiesFromStream(std::vector<OdModelerGeometryPtr>& models, OdStreamBuf* stream,
                                int option) override;
  // An empty object of the registered class "OdModelerGeometryImpl" (255 when not registered).
  OdModelerGeometryPtr createModelerObject() override;
  OdResult createRegionsFromCurves(const OdRxObjectPtrArray& curves,
                                   std::vector<OdModelerGeometryPtr>& regions) override;
  OdResult writeEntitiesToStream(const OdArray<OdSmartPtr<OdDbEntity>>& entities,
                                 OdStreamBuf* stream, OdUInt32 typeVersion, int option) override;
  OdResult writeModelersToStream(const std::vector<OdModelerGeometryPtr>& models,
                                 OdStreamBuf* stream, OdUInt32 typeVersion, int option) override;
  // An `AcisBrepBuilder` of the kind.
  OdResult createBrepBuilder(std::unique_ptr<OdIBrepBuilder>& builder, int brepKind) override;

 protected:
  OdModelerGeometryCreatorABImpl() = default;
};
