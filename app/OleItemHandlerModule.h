// The module "OdOleItemHandler": while it is loaded, the OLE frames of a drawing get a handler
// that reads the object's compound document (platform/gfx) and shows the picture the object's
// server left there: a Paintbrush object's bitmap, a bitmap presentation, or the bitmap of a
// metafile presentation. An object without such a picture shows none, and its frame draws its
// outline alone.
#pragma once

#include <optional>
#include <vector>
#include "db/entities/images/OdOleItemHandler.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdRxModule.h"

class OdOleItemHandlerImpl : public OdOleItemSimplestHandler {
 public:
  void readData(OdUInt32 size, OdOleBytesReader& reader) override;
  int itemKind() const override;
  OdString userTypeName() const override;
  // The object's picture, rows bottom-up, read once; null when the document holds none, is
  // damaged (the damage is not the drawing's: its frame still draws) or its pixels would pass
  // the conversion's memory budget, from which they are held while the picture lives.
  OdGiRasterImagePtr picture() const override;
  OdString pictureRefusal() const override;
  void setCompoundDocument(OdUInt32 size, OdStreamBuf& stream) override;
  // Through the raster services (the module "RxRasterServices"), which write the BMP file.
  bool embedRasterImage(const OdGiRasterImage* image) override;

 private:
  void readDocument() const;
  // What was read of the document, read again when next asked.
  void forgetDocument();

  mutable bool m_documentRead = false;
  mutable int m_kind = kNoKind;
  mutable OdString m_userType;
  mutable OdMemoryClaim m_pictureMemory;  // the picture's pixels, held from the budget
  mutable OdGiRasterImagePtr m_picture;
  mutable OdString m_pictureRefusal;
};

class OdOleItemHandlerModule : public OdRxModule {
 public:
  // Puts the module's handler behind the class "OdOleItemHandler"; the class's own maker comes
  // back when the module stops.
  void initApp() override;
  void uninitApp() override;

 private:
  OdPseudoConstructorType m_previousMaker = nullptr;
};
