// The underlay content modules. "PdfModuleVI.tx" opens PDF files through poppler and draws a
// page as a picture rendered on Cairo, white under the page's own content, over the page's
// extents (points turned into inches, the unit the drawing places the page in).
// "TD_DwfUnderlay" draws a sheet of a DWF, DWFx or W2D file through the DWF import
// (DwfUnderlayContent). "TD_DgnUnderlay" draws the design model of a DGN v7 file, read through
// GDAL's DGN driver in a helper process (DgnUnderlayContent).
// Each module attaches its service (OdDbUnderlayHostPE) to its definition class while loaded.
#pragma once

#include "db/entities/images/OdDbUnderlayDefinition.h"
#include "platform/kernel/OdRxModule.h"

class UnderlayContentModule : public OdRxModule {
 public:
  void uninitApp() override;

 protected:
  void attach(OdRxClass* definitionClass, OdDbUnderlayHostPE* service);

 private:
  // Held, not borrowed: the drawing module may unload (and unregister the class) before this
  // module stops.
  OdRxClassPtr m_definitionClass;
};

class PdfUnderlayModule : public UnderlayContentModule {
 public:
  void initApp() override;
};

class DwfUnderlayModule : public UnderlayContentModule {
 public:
  void initApp() override;
};

class DgnUnderlayModule : public UnderlayContentModule {
 public:
  void initApp() override;
};

// The whole file when it is a regular file of at most `maxBytes`; empty otherwise, with the
// failure (file not found, or not readable).
std::string readUnderlayFile(const OdString& path, OdResult& failure, long long maxBytes);

// The largest PDF file read (its bytes are held while the page is rendered).
inline constexpr long long kMaxPdfUnderlayBytes = 256LL * 1024 * 1024;
// The longest side of a rendered page, in pixels, and the resolution it is rendered at when
// that side allows.
inline constexpr int kPdfPageMaxPixels = 2048;
inline constexpr double kPdfPageDpi = 150.0;
