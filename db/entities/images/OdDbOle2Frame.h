// OdDbOle2Frame: an embedded or linked OLE object placed in a drawing: a rectangle of four
// corners and the OLE data block. The object's bytes belong to the frame's item handler
// (OdOleItemHandler), which also gives its picture; the frame keeps the geometry, a few header
// values and the block's file form, and draws the picture and its outline.
#pragma once

#include <array>
#include "db/entities/images/OdDbOleFrame.h"
#include "db/entities/images/OdOleItemHandler.h"
#include "platform/ge/OdGePoint3d.h"

class OdDbOle2FrameImpl : public OdDbOleFrameImpl {
 public:
  // The data block: header bytes, corners, the two values, the model-space flag and the
  // handler's stream. Raises eDwgObjectImproperlyRead for a block cut short.
  void readOleData(std::span<const OdUInt8> block);
  std::vector<OdUInt8> oleData(bool inModelSpace) const;

  OdInt32 m_oleVersion = 2;
  OdString m_userType;
  OdInt32 m_extraWord = 0;
  OdUInt8 m_headerByte1 = 0x80;
  OdUInt8 m_headerByte2 = 0x55;
  OdUInt8 m_objectType = 0;
  OdUInt8 m_outputQuality = 1;
  // Upper left, upper right, lower right, lower left.
  std::array<OdGePoint3d, 4> m_corners{};
  OdUInt16 m_valueA = 0;
  OdUInt16 m_valueB = 0;
  OdOleItemHandlerPtr m_handler;
};

class OdDbOle2Frame : public OdDbOleFrame {
 public:
  ODRX_DECLARE_MEMBERS(OdDbOle2Frame);

  // Upper left, upper right, lower left, lower right.
  std::array<OdGePoint3d, 4> positionValue() const;
  void setPositionValue(const std::array<OdGePoint3d, 4>& corners);
  // The handler's user type, or the stored one when the handler has none.
  OdString userTypeValue() const;
  OdUInt8 outputQuality() const;
  // The handler (made when the frame is first asked for it).
  OdOleItemHandler* itemHandler() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // A frame made in the drawing (not read from a file) takes the database's next OLE counter
  // as its item number when it is first closed.
  void closeHook() override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;

  OdDbOle2FrameImpl* frameImpl() const {
    return static_cast<OdDbOle2FrameImpl*>(OdDbObjectImpl::getImpl(this));
  }

 protected:
  explicit OdDbOle2Frame(OdDbObjectImpl* impl) : OdDbOleFrame(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbOle2FramePtr = OdSmartPtr<OdDbOle2Frame>;
