/*
 * Opens the geodata library at run time and gathers the addresses of its C functions in one table
 * that the whole process shares. The first call of gdalLibrary does the work; later calls hand out
 * the same table or the same failure.
 */
#include "app/GdalLibrary.h"
#include "platform/startup/OdSystemLibrary.h"

namespace {

OdLoadedLibraryApi<GdalApi> loadGdal() {
  OdLoadedLibraryApi<GdalApi> loaded;
  OdSystemLibrary library(KX_GDAL_LIBRARY, "the DGN library");
  GdalApi& api = loaded.api;
  library.resolve("GDALAllRegister", api.allRegister);
  library.resolve("VSIFileFromMemBuffer", api.fileFromMemBuffer);
  library.resolve("GDALOpenEx", api.openEx);
  library.resolve("GDALDatasetGetLayerCount", api.layerCount);
  library.resolve("GDALDatasetGetLayer", api.layer);
  library.resolve("OGR_L_GetNextFeature", api.nextFeature);
  library.resolve("OGR_F_Destroy", api.destroyFeature);
  library.resolve("OGR_F_GetGeometryRef", api.featureGeometry);
  library.resolve("OGR_F_GetStyleString", api.featureStyle);
  library.resolve("OGR_F_GetFieldIndex", api.fieldIndex);
  library.resolve("OGR_F_GetFieldAsString", api.fieldAsString);
  library.resolve("OGR_G_GetGeometryCount", api.geometryCount);
  library.resolve("OGR_G_GetGeometryRef", api.subGeometry);
  library.resolve("OGR_G_GetPointCount", api.pointCount);
  library.resolve("OGR_G_GetX", api.pointX);
  library.resolve("OGR_G_GetY", api.pointY);
  // Read after the last lookup, so that it holds whatever the opening and the lookups recorded.
  loaded.failure = library.failure();
  return loaded;
}

}  // namespace

const GdalApi* gdalLibrary(std::string* failure) {
  // Initialised once, even when threads race for the first call; a failed load is kept too and not
  // tried again.
  static const OdLoadedLibraryApi<GdalApi> loaded = loadGdal();
  if (failure != nullptr) *failure = loaded.failure;
  return loaded.usable();
}
