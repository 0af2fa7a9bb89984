#include "app/DgnUnderlayContent.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "app/DgnModelProcess.h"
#include "app/UnderlayContentModules.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdCmEntityColor.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

class DgnUnderlayModel : public OdDbUnderlayItem {
 public:
  // False when the model holds nothing to draw.
  bool take(DgnModel model) {
    m_model = std::move(model);
    for (const DgnModelLine& line : m_model.lines)
      for (const OdGePoint2d& p : line.points) widenExtents(p);
    // A text reaches about its height up and, at most, its height a character along.
    for (const DgnModelText& text : m_model.texts) {
      const OdGeVector2d along(std::cos(text.angle), std::sin(text.angle));
      const OdGeVector2d up(-along.y, along.x);
      const double length = text.height * double(text.text.size());
      for (const OdGeVector2d& corner :
           {OdGeVector2d(), along * length, up * text.height, along * length + up * text.height})
        widenExtents(text.origin + corner);
    }
    return m_any;
  }

  bool itemExtents(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override {
    lowerLeft = m_lowerLeft;
    upperRight = m_upperRight;
    return true;
  }

  bool drawItemInWorld(OdGiWorldDraw*, const OdUnderlayDrawRecord&) const override { return false; }

  void drawItemInViewport(OdGiViewportDraw* viewportDraw,
                          const OdUnderlayDrawRecord&) const override {
    // The model's elements set their own colours; the reference draws its frame after them in
    // its own. Texts are drawn in the text style's font (the file's fonts are its own).
    OdGiSubEntityTraits& traits = viewportDraw->entityTraits();
    const OdCmEntityColor own = traits.currentTrueColor();
    OdGiViewportGeometry& geometry = viewportDraw->viewportGeometry();
    std::vector<OdGePoint3d> points;
    for (const DgnModelLine& line : m_model.lines) {
      assignColour(traits, line.colour, own);
      points.clear();
      for (const OdGePoint2d& p : line.points) points.emplace_back(p.x, p.y, 0.0);
      // A point element is a line of no length: a dot as wide as the pen.
      if (points.size() == 1) points.push_back(points.front());
      geometry.drawPolyline(OdInt32(points.size()), points.data());
    }
    OdGiTextStyle style;
    for (const DgnModelText& text : m_model.texts) {
      assignColour(traits, text.colour, own);
      style.setTextSize(text.height);
      const OdString string = OdString::fromUtf8(text.text.c_str());
      geometry.drawText(OdGePoint3d(text.origin.x, text.origin.y, 0.0), OdGeVector3d::kZAxis,
                        OdGeVector3d(std::cos(text.angle), std::sin(text.angle), 0.0),
                        string.c_str(), -1, false, &style);
    }
    traits.assignTrueColor(own);
  }

 private:
  static void assignColour(OdGiSubEntityTraits& traits, std::uint32_t colour,
                           const OdCmEntityColor& own) {
    if (colour == kDgnLineColourUnset)
      traits.assignTrueColor(own);
    else
      traits.assignTrueColor(
          OdCmEntityColor(OdUInt8(colour >> 16), OdUInt8(colour >> 8), OdUInt8(colour)));
  }
  void widenExtents(const OdGePoint2d& p) {
    if (!m_any) m_lowerLeft = m_upperRight = p;
    m_any = true;
    m_lowerLeft.set(std::min(m_lowerLeft.x, p.x), std::min(m_lowerLeft.y, p.y));
    m_upperRight.set(std::max(m_upperRight.x, p.x), std::max(m_upperRight.y, p.y));
  }

  DgnModel m_model;
  OdGePoint2d m_lowerLeft, m_upperRight;
  bool m_any = false;
};

class DgnUnderlayFile : public OdDbUnderlayFile {
 public:
  explicit DgnUnderlayFile(std::string bytes) : m_bytes(std::move(bytes)) {}

  // The design model, whatever the name: a v7 file holds one. Read once, by a helper within the
  // budgets of a PDF page: the address space it may map is what the conversion's memory budget
  // leaves, at most kPdfPageMemoryBytes, asked of the budget while it runs.
  OdDbUnderlayItemPtr itemByName(const OdString&) const override {
    m_lastTooCostly = false;
    OdMemoryClaim helper;
    const long long helperBytes = claimPdfPageHelperMemory(helper);
    if (helperBytes == 0) {
      m_lastTooCostly = true;
      return OdDbUnderlayItemPtr();
    }
    DgnModel model = readDgnModelInHelper(m_bytes, helperBytes);
    helper.release();
    if (model.outcome != DgnModelOutcome::kRead) {
      m_lastTooCostly = model.outcome == DgnModelOutcome::kTooCostly;
      return OdDbUnderlayItemPtr();
    }
    OdSmartPtr<OdRxObjectImpl<DgnUnderlayModel>> item(new OdRxObjectImpl<DgnUnderlayModel>(),
                                                      kOdRxObjAttach);
    if (!item->take(std::move(model))) return OdDbUnderlayItemPtr();
    return OdDbUnderlayItemPtr(item.get());
  }
  bool lastItemTooCostly() const override { return m_lastTooCostly; }

 private:
  std::string m_bytes;
  mutable bool m_lastTooCostly = false;
};

class DgnUnderlayHost : public OdDbUnderlayHostPE {
 public:
  OdResult openUnderlayFile(OdDbDatabase*, const OdString& path, const OdString&,
                            OdDbUnderlayFilePtr& file) const override {
    OdResult failure = eOk;
    std::string bytes = readUnderlayFile(path, failure, kMaxDgnUnderlayBytes);
    if (failure != eOk) return failure;
    switch (dgnFileVersion(bytes)) {
      case DgnFileVersion::kV7:
        break;
      case DgnFileVersion::kV8:
        return eNotImplementedYet;
      default:
        return eFileAccessErr;
    }
    file = OdRxObjectImpl<DgnUnderlayFile, OdDbUnderlayFile>::createObject(std::move(bytes));
    return eOk;
  }
};

}  // namespace

DgnFileVersion dgnFileVersion(const std::string& bytes) {
  static const unsigned char kCompoundDocument[8] = {0xD0, 0xCF, 0x11, 0xE0,
                                                     0xA1, 0xB1, 0x1A, 0xE1};
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() >= 8 && std::memcmp(b, kCompoundDocument, 8) == 0) return DgnFileVersion::kV8;
  if (bytes.size() >= 4 && (b[0] == 0x08 || b[0] == 0xC8) && b[1] == 0x09 && b[2] == 0xFE &&
      b[3] == 0x02)
    return DgnFileVersion::kV7;
  return DgnFileVersion::kOther;
}

OdSmartPtr<OdDbUnderlayHostPE> newDgnUnderlayHost() {
  return OdSmartPtr<OdDbUnderlayHostPE>(new OdRxObjectImpl<DgnUnderlayHost>(), kOdRxObjAttach);
}
