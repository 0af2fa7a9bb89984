// What the converter's conversions report of their pictures: it counts into the drawing's
// omissions every entity that reached the draw but whose class cannot draw yet, and every
// picture file that could not be drawn (one line on stderr for each file that could not be
// read). The converter's drawing context reaches it through the conversion (OdGiConversion).
#pragma once

#include <set>
#include <string>
#include "app/ConsoleCapture.h"
#include "app/Omissions.h"
#include "gi/OdGiOmissionReport.h"
#include "platform/kernel/OdRxClass.h"

class DrawingOmissionReport : public OdGiOmissionReport {
 public:
  explicit DrawingOmissionReport(Omissions& omissions) : omissions_(omissions) {}

  // A picture is drawn: the files and the reason already told are told again for it.
  void startPicture() {
    toldUnreadable_.clear();
    toldPrimitiveReason_ = false;
  }

  void drawableNotDrawn(const OdGiDrawable& drawable) override {
    const OdRxClass* cls = drawable.isA();
    // The entity's id is the same in every view and layout of the drawing, so each is counted
    // once however often it is drawn.
    omissions_.entityNotDrawn(cls != nullptr ? cls->name().toUtf8() : std::string(),
                              drawable.objectIdOf());
  }
  void drawableNotDrawnAs(const OdGiDrawable& drawable, const OdString& className) override {
    omissions_.entityNotDrawn(className.toUtf8(), drawable.objectIdOf());
  }
  // Counted as any other; the reason told once a picture.
  void drawableNotDrawnBecause(const OdGiDrawable& drawable, const OdString& reason) override {
    drawableNotDrawn(drawable);
    if (toldUnreadable_.insert(reason.toUtf8()).second)
      printConversionError("kestrix: " + reason.toUtf8());
  }

  void solidEdgesNotDrawn(const OdGiDrawable& drawable, int count) override {
    omissions_.solidEdgesNotDrawn(drawable.objectIdOf(), count > 0 ? std::size_t(count) : 0);
  }

  void solidFacesNotShaded(const OdGiDrawable& drawable, int count) override {
    omissions_.solidFacesNotShaded(drawable.objectIdOf(), count > 0 ? std::size_t(count) : 0);
  }

  void solidFacesWithoutIsolines(const OdGiDrawable& drawable, int count) override {
    omissions_.solidFacesWithoutIsolines(drawable.objectIdOf(), count > 0 ? std::size_t(count) : 0);
  }

  void solidNotSectioned(const OdGiDrawable& drawable) override {
    omissions_.solidNotSectioned(drawable.objectIdOf());
  }

  void pictureNotDrawn(const OdString& fileName, const OdString& reason) override {
    if (reason.isEmpty()) {
      omissions_.imageNotFound(fileName.toUtf8());
      return;
    }
    if (!toldUnreadable_.insert(fileName.toUtf8()).second) return;
    omissions_.imageNotReadable(fileName.toUtf8());
    printConversionError("kestrix: picture " + fileName.toUtf8() +
                         " not drawn: " + reason.toUtf8());
  }

  // Likewise a file of another kind: counted once a name, the reason told once a picture.
  void namedFileNotUsed(const OdString& kind, const OdString& fileName,
                        const OdString& reason) override {
    if (reason.isEmpty()) {
      omissions_.referenceNotFound(kind.toUtf8(), fileName.toUtf8());
      return;
    }
    omissions_.fileNotReadable(kind.toUtf8(), fileName.toUtf8());
    if (!toldUnreadable_.insert(kind.toUtf8() + " " + fileName.toUtf8()).second) return;
    printConversionError("kestrix: " + kind.toUtf8() + " " + fileName.toUtf8() +
                         " not read: " + reason.toUtf8());
  }

  void underlayFileNotUsed(const OdString& fileName, bool found) override {
    omissions_.underlayFileNotUsed(fileName.toUtf8(), found);
  }

  void shapeFontNotFound(const OdGiDrawable& drawable, const OdString& fontName) override {
    omissions_.shapeFontNotFound(drawable.objectIdOf(), fontName.toUtf8());
  }

  void linetypeShapesNotDrawn(const OdGiDrawable& drawable, const OdString& fontName) override {
    omissions_.linetypeShapesNotDrawn(drawable.objectIdOf(), fontName.toUtf8());
  }

  void underlayContentNotDrawn(const void* identity, bool tooCostly) override {
    omissions_.underlayContentNotDrawn(identity, tooCostly);
  }

  // Likewise each primitive the device's 2D drawing lost, its reason told once a picture.
  void primitiveNotDrawn(const OdString& reason) override {
    omissions_.primitiveNotDrawn();
    if (toldPrimitiveReason_) return;
    toldPrimitiveReason_ = true;
    printConversionError("kestrix: primitives not drawn: " + reason.toUtf8());
  }

  void fillOverMemoryBudget(const OdGiDrawable& drawable) override {
    omissions_.fillOverMemoryBudget(drawable.objectIdOf());
  }
  void patternTooDense(const OdGiDrawable& drawable) override {
    omissions_.patternTooDense(drawable.objectIdOf());
  }
  bool fillFoundOverMemoryBudget(const OdGiDrawable& drawable) const override {
    return omissions_.fillFoundOverMemoryBudget(drawable.objectIdOf());
  }

 private:
  Omissions& omissions_;
  std::set<std::string> toldUnreadable_;
  bool toldPrimitiveReason_ = false;
};
