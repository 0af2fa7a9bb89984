// Loading a picture file that a drawing names: found by the host services' file search (which
// opens regular files only), read by the raster services ("RxRasterServices") within the
// host's pixel budget.
#pragma once

#include "db/core/database/OdDbHostAppServices.h"
#include "gi/raster/OdGiRasterImage.h"

class OdDbDatabase;

class OdGiRasterImageLoaderForDbDatabase {
 public:
  // The picture, or null when the file is not found (`found` left empty), the raster services
  // are missing or the file cannot be read (`failure` says why, when given). Without a
  // database the name is used as it stands.
  static OdGiRasterImagePtr loadRasterImage(
      const OdString& fileName, OdDbDatabase* database,
      OdDbHostAppServices::FindFileHint hint = OdDbHostAppServices::kEmbeddedImageFile,
      OdString* found = nullptr, OdString* failure = nullptr);
};

// Attaches to the database class, for material textures, the loader above as the picture
// loader extension of the texture entries (found through the drawing context's database).
void odDbAttachTextureImageLoader();
void odDbDetachTextureImageLoader();
