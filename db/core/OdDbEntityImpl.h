// The entity part of an implementation record: what every drawable object carries besides the
// object part: the common properties (layer, linetype, colour, transparency, lineweight, plot
// style, material, visual styles, visibility and shadow flags) and the marks of which of them were
// given explicitly.
#pragma once

#include <memory>
#include <vector>

#include "db/core/OdDbObjectImpl.h"
#include "platform/kernel/OdSmartPtr.h"

// The per-annotation-scale context data of an annotative entity (one record per scale).
class OdDbContextDataSet {
 public:
  bool isEmpty() const { return m_items.empty(); }
  std::size_t size() const { return m_items.size(); }
  void add(OdRxObject* item) { m_items.push_back(OdRxObjectPtr(item)); }

 private:
  std::vector<OdRxObjectPtr> m_items;
};

// Colour words: the high byte is the colour method, the low 16 bits the index.
namespace OdDbColorWord {
constexpr OdUInt32 kByLayer = 0xC0000100;  // method 0xC0, index 256
constexpr OdUInt32 kByBlock = 0xC1000000;  // method 0xC1, index 0
}  // namespace OdDbColorWord

class OdDbEntityImpl : public OdDbObjectImpl {
 public:
  OdDbEntityImpl() = default;

  static OdDbEntityImpl* getImpl(const OdDbObject* entity) {
    return static_cast<OdDbEntityImpl*>(OdDbObjectImpl::getImpl(entity));
  }

  // Replaces the per-scale context data by a new, empty set.
  void setContextDataSet() { m_contextData = std::make_unique<OdDbContextDataSet>(); }
  OdDbContextDataSet* contextDataSet() const { return m_contextData.get(); }

  // Flags bits.
  enum : OdUInt8 {
    kNoReceiveShadows = 0x01,
    kNoCastShadows = 0x02,
    kInvisible = 0x04,
    kMaterialKindMask = 0x18,  // 0 ByLayer, 1 ByBlock, 2 Global, 3 by id
    kMapperCacheValid = 0x20,
  };
  // Set-marks bits: which properties were given explicitly, so that the database's current
  // values never overwrite them.
  enum : OdUInt8 {
    kHiddenMark = 0x01,  // transient, never saved
    kLinetypeScaleSet = 0x02,
    kColorSet = 0x04,
    kTransparencySet = 0x08,
    kLineweightSet = 0x10,
    kPlotStyleSet = 0x20,
    kThicknessSet = 0x40,
    kAllReadMarks = 0x7E,  // what reading from a file marks
  };
  static constexpr OdUInt8 kLineweightIndexByLayer = 29;

  OdUInt8 materialKind() const { return OdUInt8((m_flags & kMaterialKindMask) >> 3); }
  void setMaterialKind(OdUInt8 kind) { m_flags = OdUInt8((m_flags & ~kMaterialKindMask) | ((kind & 3) << 3)); }
  void mark(OdUInt8 bits) { m_setMarks = OdUInt8(m_setMarks | bits); }
  bool isMarked(OdUInt8 bits) const { return (m_setMarks & bits) != 0; }

  OdDbObjectId m_plotStyleNameId;
  OdDbObjectId m_linetypeId;
  OdDbObjectId m_materialId;
  double m_linetypeScale = 1.0;
  OdUInt32 m_color = OdDbColorWord::kByLayer;
  OdDbObjectId m_colorObjectId;
  OdUInt32 m_transparency = 0;  // top byte the method; 0 = by layer
  OdUInt8 m_lineweightIndex = kLineweightIndexByLayer;
  OdInt8 m_plotStyleNameType = 0;  // 0 by layer, 1 by block, 2 dictionary default, 3 by id
  OdUInt8 m_flags = 0;
  OdUInt8 m_setMarks = 0;
  OdDbObjectId m_layerId;
  std::vector<OdUInt8> m_graphicsData;
  OdDbObjectId m_visualStyleIds[3];

 private:
  std::unique_ptr<OdDbContextDataSet> m_contextData;
};

// Lineweights in hundredths of a millimetre by their index in the file (-1 by layer, -2 by block,
// -3 default). An index above 31 reads as -1.
int odDbEntityLineweightOfIndex(unsigned index);
// The first index of a lineweight (index 28 counting as 0, so -1 gives 29); 255 when the value is
// not a lineweight.
OdUInt8 odDbEntityIndexOfLineweight(int lineweight);
