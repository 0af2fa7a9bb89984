// What a drawing context that wants to know what its picture leaves out implements: told of
// every drawable that reached the draw but whose class has no drawing of its own yet, so a
// converter can say what it did not draw instead of writing a picture that looks complete.
// The converter gives its conversion (OdGiConversion) the report, and its drawing context
// answers with that conversion; the drawables ask through odGiReportNotDrawn and never need to
// know who listens.
#pragma once

#include "gi/OdGiContext.h"
#include "gi/OdGiConversion.h"
#include "platform/kernel/OdString.h"

class OdGiOmissionReport {
 public:
  virtual ~OdGiOmissionReport() = default;
  // The drawable drew nothing because its class cannot draw yet. A drawable drawn several times
  // (in several views, or once for the extents and once for the picture) is told each time.
  virtual void drawableNotDrawn(const OdGiDrawable& drawable) = 0;
  // The same for a drawable that stands for an object of another class (a proxy): counted under
  // that class's name.
  virtual void drawableNotDrawnAs(const OdGiDrawable& drawable, const OdString& /*className*/) {
    drawableNotDrawn(drawable);
  }
  // The same for a drawable of a class that draws, which could not draw this time: `reason`
  // says why in a sentence of its own ("OLE object not drawn: ..."). Told at each drawing.
  virtual void drawableNotDrawnBecause(const OdGiDrawable& drawable, const OdString& /*reason*/) {
    drawableNotDrawn(drawable);
  }
  // Edges of the drawable's solid model left undrawn because their curves cannot be made yet.
  // Told at each drawing.
  virtual void solidEdgesNotDrawn(const OdGiDrawable& /*drawable*/, int /*count*/) {}
  // Faces of the drawable's solid model that a shaded or hidden-line drawing could not shade
  // (their edges were drawn in their place). Told at each drawing.
  virtual void solidFacesNotShaded(const OdGiDrawable& /*drawable*/, int /*count*/) {}
  // Faces of the drawable's solid model drawn without their isolines: their boundary data is
  // broken, or tracing their edges ran past its budget. Told at each drawing.
  virtual void solidFacesWithoutIsolines(const OdGiDrawable& /*drawable*/, int /*count*/) {}
  // A picture file the drawing names could not be drawn: not found (`reason` empty) or not
  // readable (`reason` says why). Told at each drawing of each entity that shows it.
  virtual void pictureNotDrawn(const OdString& /*fileName*/, const OdString& /*reason*/) {}
  // Another kind of file the drawing names (`kind`, singular, such as "photometric web file")
  // could not be used, and what stands in for it was drawn: not found (`reason` empty) or not
  // readable (`reason` says why). Told at each drawing of each entity that names it.
  virtual void namedFileNotUsed(const OdString& /*kind*/, const OdString& /*fileName*/,
                                const OdString& /*reason*/) {}
  // The file of an underlay could not be drawn: not found, or `found` but not readable. Its
  // frame and the lines naming it were drawn. Told at each drawing.
  virtual void underlayFileNotUsed(const OdString& /*fileName*/, bool /*found*/) {}
  // A shape (`drawable`) drew nothing: its shape file `fontName`, as the drawing names it, was
  // not found. Told at each drawing.
  virtual void shapeFontNotFound(const OdGiDrawable& /*drawable*/, const OdString& /*fontName*/) {}
  // An entity (`drawable`) was drawn without the shapes of its linetype: their shape file
  // `fontName`, as the drawing names it, was not found. Told at each drawing.
  virtual void linetypeShapesNotDrawn(const OdGiDrawable& /*drawable*/,
                                      const OdString& /*fontName*/) {}
  // A primitive the picture device's 2D drawing could not draw (its library cannot be opened in
  // this process, or drawing it failed: `reason` says which) is lost. Told for each primitive.
  virtual void primitiveNotDrawn(const OdString& /*reason*/) {}
  // The content of an underlay whose file loaded was not drawn: drawing it ran out of its time
  // or memory, or loading it was refused by the memory budget (`tooCostly`), or drawing it
  // failed. Told at each drawing; `identity` is the same each time.
  virtual void underlayContentNotDrawn(const void* /*identity*/, bool /*tooCostly*/) {}
  // A solid under a live section could not be cut (its cut passed its budget, or drawing it
  // failed): it was drawn whole. Told at each drawing.
  virtual void solidNotSectioned(const OdGiDrawable& /*drawable*/) {}
  // A fill would have needed more memory than the conversion's budget allows: the drawable's
  // outline was drawn instead. Told for each such fill.
  virtual void fillOverMemoryBudget(const OdGiDrawable& /*drawable*/) {}
  // A hatch pattern too dense for its area was refused: the hatch's outline was drawn in place
  // of its strokes. Told at each drawing.
  virtual void patternTooDense(const OdGiDrawable& /*drawable*/) {}
  // Whether the drawable's fill was told above, in this conversion: the budget does not grow
  // back, so a drawable drawn again (a block inserted many times) goes straight to its outline
  // instead of building its pieces up to the budget once more.
  virtual bool fillFoundOverMemoryBudget(const OdGiDrawable& /*drawable*/) const { return false; }
};

// The report of the conversion the context draws for; null when nothing listens.
inline OdGiOmissionReport* odGiOmissionReportOf(const OdGiContext* context) {
  const OdGiConversion* conversion = context ? context->conversion() : nullptr;
  return conversion ? conversion->omissionReport() : nullptr;
}

// Tells the context, when it listens, that the drawable drew nothing; a context that does not
// listen (or none) is left alone.
inline void odGiReportNotDrawn(OdGiContext* context, const OdGiDrawable& drawable) {
  if (auto* report = odGiOmissionReportOf(context)) report->drawableNotDrawn(drawable);
}
inline void odGiReportNotDrawnBecause(OdGiContext* context, const OdGiDrawable& drawable,
                                      const OdString& reason) {
  if (auto* report = odGiOmissionReportOf(context))
    report->drawableNotDrawnBecause(drawable, reason);
}
inline void odGiReportNotDrawnAs(OdGiContext* context, const OdGiDrawable& drawable,
                                 const OdString& className) {
  if (auto* report = odGiOmissionReportOf(context)) report->drawableNotDrawnAs(drawable, className);
}

// Tells the context, when it listens, that edges of the drawable's solid were not drawn.
inline void odGiReportSolidEdgesNotDrawn(OdGiContext* context, const OdGiDrawable& drawable,
                                         int count) {
  if (auto* report = odGiOmissionReportOf(context)) report->solidEdgesNotDrawn(drawable, count);
}

// Tells the context, when it listens, that faces of the drawable's solid were not shaded.
inline void odGiReportSolidFacesNotShaded(OdGiContext* context, const OdGiDrawable& drawable,
                                          int count) {
  if (auto* report = odGiOmissionReportOf(context)) report->solidFacesNotShaded(drawable, count);
}

// Tells the context, when it listens, that faces of the drawable's solid lost their isolines.
inline void odGiReportSolidFacesWithoutIsolines(OdGiContext* context, const OdGiDrawable& drawable,
                                                int count) {
  if (auto* report = odGiOmissionReportOf(context))
    report->solidFacesWithoutIsolines(drawable, count);
}

// Tells the context, when it listens, that a primitive was lost by the device's 2D drawing.
inline void odGiReportPrimitiveNotDrawn(OdGiContext* context, const OdString& reason) {
  if (auto* report = odGiOmissionReportOf(context)) report->primitiveNotDrawn(reason);
}

// Tells the context, when it listens, that a fill was drawn as its outline for want of memory.
inline void odGiReportFillOverMemoryBudget(OdGiContext* context, const OdGiDrawable& drawable) {
  if (auto* report = odGiOmissionReportOf(context)) report->fillOverMemoryBudget(drawable);
}

// Tells the context, when it listens, that a hatch pattern was drawn as its outline for being
// too dense.
inline void odGiReportPatternTooDense(OdGiContext* context, const OdGiDrawable& drawable) {
  if (auto* report = odGiOmissionReportOf(context)) report->patternTooDense(drawable);
}

// Whether the context, when it listens, was told that the drawable's fill passed the budget.
inline bool odGiFillFoundOverMemoryBudget(OdGiContext* context, const OdGiDrawable& drawable) {
  const auto* report = odGiOmissionReportOf(context);
  return report != nullptr && report->fillFoundOverMemoryBudget(drawable);
}

// Tells the context, when it listens, that a picture file could not be drawn.
inline void odGiReportPictureNotDrawn(OdGiContext* context, const OdString& fileName,
                                      const OdString& reason) {
  if (auto* report = odGiOmissionReportOf(context)) report->pictureNotDrawn(fileName, reason);
}

// Tells the context, when it listens, that a file the drawing names could not be used.
inline void odGiReportNamedFileNotUsed(OdGiContext* context, const OdString& kind,
                                       const OdString& fileName, const OdString& reason) {
  if (auto* report = odGiOmissionReportOf(context))
    report->namedFileNotUsed(kind, fileName, reason);
}

// Tells the context, when it listens, that an underlay's file could not be drawn.
inline void odGiReportUnderlayFileNotUsed(OdGiContext* context, const OdString& fileName,
                                          bool found) {
  if (auto* report = odGiOmissionReportOf(context)) report->underlayFileNotUsed(fileName, found);
}

// Tells the context, when it listens, that a shape was not drawn for want of its shape file.
inline void odGiReportShapeFontNotFound(OdGiContext* context, const OdGiDrawable& drawable,
                                        const OdString& fontName) {
  if (auto* report = odGiOmissionReportOf(context)) report->shapeFontNotFound(drawable, fontName);
}

// Tells the context, when it listens, that an entity's linetype shapes were not drawn for want
// of their shape file.
inline void odGiReportLinetypeShapesNotDrawn(OdGiContext* context, const OdGiDrawable& drawable,
                                             const OdString& fontName) {
  if (auto* report = odGiOmissionReportOf(context))
    report->linetypeShapesNotDrawn(drawable, fontName);
}

// Tells the context, when it listens, that an underlay's content could not be drawn.
inline void odGiReportUnderlayContentNotDrawn(OdGiContext* context, const void* identity,
                                              bool tooCostly) {
  if (auto* report = odGiOmissionReportOf(context))
    report->underlayContentNotDrawn(identity, tooCostly);
}
