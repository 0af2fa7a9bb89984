// The item handler of an OLE frame: it keeps the embedded or linked object's bytes (a compound
// document) behind a small stream header, and tells what the object is and what it shows. The
// base keeps the header; the simplest handler keeps the bytes alone and shows nothing. The
// module "OdOleItemHandler" of the program puts its own handler behind the class, which reads
// the compound document and gives its picture; a handler made while that module is not there
// stays a simplest handler.
#pragma once

#include <cstdint>
#include <span>
#include <vector>
#include "gi/raster/OdGiRasterImage.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdStreamBuf.h"
#include "platform/kernel/OdString.h"

// Bytes read from memory with every read checked: a read past the end raises
// eDwgObjectImproperlyRead ("Object improperly read").
class OdOleBytesReader {
 public:
  explicit OdOleBytesReader(std::span<const OdUInt8> bytes) : m_bytes(bytes) {}
  OdUInt8 rdUInt8();
  OdUInt16 rdUInt16();
  OdUInt32 rdUInt32();
  double rdDouble();
  std::span<const OdUInt8> rdBytes(std::size_t count);
  std::size_t bytesLeft() const { return m_bytes.size() - m_position; }

 private:
  std::span<const OdUInt8> m_bytes;
  std::size_t m_position = 0;
};

// Little-endian appends, the writing side of OdOleBytesReader.
void odOleWriteUInt16(std::vector<OdUInt8>& out, OdUInt16 value);
void odOleWriteUInt32(std::vector<OdUInt8>& out, OdUInt32 value);
void odOleWriteDouble(std::vector<OdUInt8>& out, double value);

class OdOleItemHandler : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdOleItemHandler);

  enum ItemKind { kNoKind = 0, kLinked = 1, kEmbedded = 2, kStatic = 3 };

  // The stream form: header words, view aspect, the data size and the data.
  virtual void readItem(OdOleBytesReader& reader) = 0;
  virtual void writeItem(std::vector<OdUInt8>& out) const = 0;
  virtual OdUInt32 dataSize() const = 0;
  virtual void writeData(std::vector<OdUInt8>& out) const = 0;
  virtual void readData(OdUInt32 size, OdOleBytesReader& reader) = 0;

  virtual int itemKind() const = 0;
  virtual OdUInt32 viewAspect() const = 0;
  virtual void setViewAspect(OdUInt32 aspect) = 0;
  virtual OdUInt32 outputQuality() const = 0;
  virtual void setOutputQuality(OdUInt32 quality) = 0;
  virtual OdString linkName() const = 0;
  virtual OdString userTypeName() const = 0;
  // The header's second word: the item number the database's OLE counter follows.
  virtual OdUInt32 itemNumber() const = 0;
  virtual void setItemNumber(OdUInt32 number) = 0;
  // What the object shows, as a picture; null when the handler cannot show it (the frame then
  // draws its outline alone).
  virtual OdGiRasterImagePtr picture() const = 0;
  // Why picture() is null when the document holds a picture that could not be made (a
  // presentation that could not be drawn); empty when it holds none or it was made.
  virtual OdString pictureRefusal() const = 0;

  // The object's compound document: its size in bytes, its bytes written to `stream`, and new
  // bytes: `size` of them read from `stream` (eEndOfFile, and nothing changed, when it has
  // fewer), none when `size` is 0.
  virtual OdUInt32 compoundDocumentSize() const = 0;
  virtual void writeCompoundDocument(OdStreamBuf& stream) const = 0;
  virtual void setCompoundDocument(OdUInt32 size, OdStreamBuf& stream) = 0;
  // Makes the object an embedded Paintbrush picture of `image` (its document the picture as a
  // BMP file, drawn by its content); false, and nothing changed, when it cannot be.
  virtual bool embedRasterImage(const OdGiRasterImage* image) = 0;
};
using OdOleItemHandlerPtr = OdSmartPtr<OdOleItemHandler>;

// The stream header every handler keeps and writes back unchanged.
class OdOleItemHandlerBase : public OdOleItemHandler {
 public:
  ODRX_DECLARE_MEMBERS(OdOleItemHandlerBase);

  void readItem(OdOleBytesReader& reader) override;
  void writeItem(std::vector<OdUInt8>& out) const override;
  int itemKind() const override { return kNoKind; }
  OdUInt32 viewAspect() const override { return m_viewAspect; }
  void setViewAspect(OdUInt32 aspect) override { m_viewAspect = aspect; }
  OdUInt32 outputQuality() const override { return m_outputQuality; }
  void setOutputQuality(OdUInt32 quality) override { m_outputQuality = quality; }
  OdString linkName() const override { return OdString(); }
  OdString userTypeName() const override { return OdString(); }
  OdUInt32 itemNumber() const override { return m_header2; }
  void setItemNumber(OdUInt32 number) override { m_header2 = number; }
  OdGiRasterImagePtr picture() const override { return OdGiRasterImagePtr(); }
  OdString pictureRefusal() const override { return OdString(); }
  OdUInt32 compoundDocumentSize() const override { return 0; }
  void writeCompoundDocument(OdStreamBuf& /*stream*/) const override {}
  void setCompoundDocument(OdUInt32 /*size*/, OdStreamBuf& /*stream*/) override {}
  bool embedRasterImage(const OdGiRasterImage* /*image*/) override { return false; }

 private:
  OdUInt32 m_header1 = 256;
  OdUInt32 m_header2 = 1;
  OdUInt32 m_header3 = 1;
  OdUInt16 m_header4 = 0;
  OdUInt32 m_viewAspect = 4;
  OdUInt32 m_outputQuality = 1;
};

// Keeps the item's bytes and nothing more.
class OdOleItemSimplestHandler : public OdOleItemHandlerBase {
 public:
  ODRX_DECLARE_MEMBERS(OdOleItemSimplestHandler);

  OdUInt32 dataSize() const override { return OdUInt32(m_data.size()); }
  void writeData(std::vector<OdUInt8>& out) const override;
  void readData(OdUInt32 size, OdOleBytesReader& reader) override;
  const std::vector<OdUInt8>& data() const { return m_data; }
  OdUInt32 compoundDocumentSize() const override { return dataSize(); }
  void writeCompoundDocument(OdStreamBuf& stream) const override;
  void setCompoundDocument(OdUInt32 size, OdStreamBuf& stream) override;

 protected:
  std::vector<OdUInt8> m_data;
};

// A new handler: the module "OdOleItemHandler"'s when that module loads (it installs its own
// maker on the class), else a simplest handler. 255 "Not initialized yet" when the class is not
// registered.
OdOleItemHandlerPtr odNewOleItemHandler();
