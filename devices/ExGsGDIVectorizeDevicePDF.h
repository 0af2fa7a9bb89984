// The picture device: a vectorizing device whose views send their primitives into its geometry
// output, which hands them to the converter's drawing routines. It draws with GDI into a
// drawing context: the target context it is given as "WindowHDC1", or a memory copy of it when
// double buffering finds a bitmap to copy. The conversion hands it the batch's metafile context,
// which has no bitmap, so the device draws into that context directly and nothing of its own GDI
// drawing reaches a picture.
//
// Every update is split into a geometry pass and a screen pass; the screen pass paints between
// begin and end paint, with the geometry output attached to the drawing context.
#pragma once

#include <memory>
#include "devices/ExGiGDIGeometryPDF.h"
#include "devices/ExGsWin32DevicePDF.h"
#include "gi/plot/OdGiPlotGeneratorImpl.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "platform/kernel/OdRxObjectImpl.h"

// ExGsGDIVectorizeDevicePDF: the picture device ("GDI" its drawing layer, "Vectorize" the
// update of its views); it owns the drawing context, palette and background. The devices count
// their own references, each made as its own class rather than under a counting wrapper with a
// second copy of its table of virtual functions.
class ExGsGDIVectorizeDevicePDF : public OdGsBaseVectorizeDevice,
                                  public ExGsWin32DevicePDF::Client {
  ODRX_COUNTS_ITS_OWN_REFERENCES;

 public:
  ExGsGDIVectorizeDevicePDF();
  ~ExGsGDIVectorizeDevicePDF() override;

  // The property dictionary ("WindowHDC1", "DoubleBufferEnabled", ...).
  OdRxObject* properties() override { return m_props.get(); }
  ExGsWin32DevicePDF& win32() const { return *m_props; }
  ExGiGDIGeometryPDF& geometryOutput() { return *m_output; }
  // Stands in front of the geometry output while a view plots: lines take their printed width.
  OdGiPlotGeneratorImpl& plotGenerator() { return m_plotGenerator; }

  // Where the device draws now: the memory copy or the target; 0 before the first screen pass.
  kx::gdi::HDC drawingContext() const { return m_drawDc; }
  kx::gdi::HBITMAP backBuffer() const { return m_backBuffer; }
  bool contextCreated() const { return m_contextCreated; }
  // Its views remove hidden lines themselves. Read by its views.
  virtual bool hiddenLineCapable() const { return true; }
  // Begin paint clears a wholly invalid device to the background.
  virtual bool clearScreen() const { return m_clearScreen; }

  // OdGsDevice.
  // 255 "Not initialized yet" (kept as the update's error) when no view has a converter to
  // draw with: a picture device that would draw nothing must not pass for one that drew.
  void update(OdGsDCRect* updatedRect = nullptr) override;
  void onSize(const OdGsDCRect& outputRect) override;
  bool setBackgroundColor(OdUInt32 backgroundColor) override;
  void setLogicalPalette(const OdUInt32* palette, int numColors) override;
  void updateScreen() override;

  // ExGsWin32DevicePDF::Client: a new target drops what was made for the old one.
  void onContextChanged() override;

 protected:
  // A device of another family: its own property part and geometry output.
  ExGsGDIVectorizeDevicePDF(ExGsWin32DevicePDFPtr props,
                            std::unique_ptr<ExGiGDIGeometryPDF> output);
  // Finds the target context (each concrete device knows where), then runs setupContext.
  virtual void createContext() = 0;
  virtual void deleteContext() { m_props->deleteContext(); }
  // Palette, drawing context and the created mark, once a target context is known.
  void setupContext();
  OdGsViewImplPtr makeView() override;

 private:
  void setupDrawingContext();
  kx::gdi::HBITMAP makeBackBuffer(kx::gdi::HDC target) const;
  void setMemoryOrigin(kx::gdi::HDC memory) const;
  void dropBackBuffer();
  void releaseDrawingContext();
  void beginPaint();
  void endPaint();
  bool hasConverter();

  ExGsWin32DevicePDFPtr m_props;
  std::unique_ptr<ExGiGDIGeometryPDF> m_output;
  OdStaticRxObject<OdGiPlotGeneratorImpl> m_plotGenerator;
  kx::gdi::HDC m_drawDc = 0;
  bool m_ownsDrawDc = false;  // the memory copy is ours to delete
  kx::gdi::HBITMAP m_backBuffer = 0;
  kx::gdi::HGDIOBJ m_replacedBitmap = 0;
  bool m_clearScreen = true;
  bool m_contextCreated = false;
  bool m_pushedRects = false;
};

// The device the module hands the converter: it draws into the context given as "WindowHDC1".
class ExGsScreenDevicePDF : public ExGsGDIVectorizeDevicePDF {
 public:
  ~ExGsScreenDevicePDF() override;

 protected:
  // 255 "Not initialized yet" without a context: this platform has no windows to take one from.
  void createContext() override;
};
