// A brep renderer over a model file, with the brep it holds by address kept beside it: what most
// renderer tests set up before they draw.
#pragma once

#include "modeler/model/topology/AcisFile.h"
#include "modeler/render/OdBrepRenderer.h"

namespace rendertest {

struct RendererOverModel {
  explicit RendererOverModel(ACIS::File* model) {
    brep.set(model);
    renderer.setBrep(&brep);
  }
  RendererOverModel(const RendererOverModel&) = delete;
  RendererOverModel& operator=(const RendererOverModel&) = delete;

  OdBrBrep brep;
  OdBrepRendererImpl renderer;
};

}  // namespace rendertest
