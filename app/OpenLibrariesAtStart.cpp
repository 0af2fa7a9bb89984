/*
 * Calls each library's accessor once and drops the answer, since the first call does the opening;
 * a DwfPackageError ends only the DWF part, not the start.
 */
#include "app/OpenLibrariesAtStart.h"
#include "app/PopplerLibrary.h"
#include "dwfimport/DwfPackage.h"
#include "dwfimport/DwfSystemLibraries.h"
#include "fonts/FontLibraries.h"
#include "platform/gfx/PictureLibrariesAtStart.h"

void openLazyLibrariesNow() {
  (void)odFaceLookupLibraries();
  (void)odTextLibraries();
  kx::gfx::openPictureLibrariesNow();
  (void)popplerLibrary();
  try {
    (void)TD_DWF_IMPORT::dwfZipLibrary();
    (void)TD_DWF_IMPORT::dwfXmlLibrary();
  } catch (const TD_DWF_IMPORT::DwfPackageError&) {
  }
}
