// The geodata library (GDAL), whose DGN driver reads the content of DGN underlays. It is not
// linked: only the DGN helper process opens it (DgnModelHelper), so neither a conversion nor a
// drawing that holds a DGN underlay loads it, or the hundred-odd libraries it needs, into the
// program itself. Its C interface is declared here, the few calls the helper makes, as the
// library's stable interface defines them.
#pragma once

#include <string>

using GdalDatasetHandle = void*;
using GdalLayerHandle = void*;
using GdalFeatureHandle = void*;
using GdalGeometryHandle = void*;

// Open flags of GDALOpenEx: vector data, read only.
inline constexpr unsigned kGdalOpenVector = 0x04;

struct GdalApi {
  void (*allRegister)();
  void* (*fileFromMemBuffer)(const char* name, unsigned char* data, unsigned long long size,
                             int takeOwnership);
  GdalDatasetHandle (*openEx)(const char* name, unsigned flags, const char* const* drivers,
                              const char* const* options, const char* const* siblings);
  int (*layerCount)(GdalDatasetHandle dataset);
  GdalLayerHandle (*layer)(GdalDatasetHandle dataset, int index);
  GdalFeatureHandle (*nextFeature)(GdalLayerHandle layer);
  void (*destroyFeature)(GdalFeatureHandle feature);
  GdalGeometryHandle (*featureGeometry)(GdalFeatureHandle feature);
  const char* (*featureStyle)(GdalFeatureHandle feature);
  int (*fieldIndex)(GdalFeatureHandle feature, const char* name);
  const char* (*fieldAsString)(GdalFeatureHandle feature, int index);
  int (*geometryCount)(GdalGeometryHandle geometry);
  GdalGeometryHandle (*subGeometry)(GdalGeometryHandle geometry, int index);
  int (*pointCount)(GdalGeometryHandle geometry);
  double (*pointX)(GdalGeometryHandle geometry, int index);
  double (*pointY)(GdalGeometryHandle geometry, int index);
};

// The library, opened once per process on first use; null when it cannot be (its failure in
// `failure`).
const GdalApi* gdalLibrary(std::string* failure = nullptr);
