/*
 * Reads and writes an embedded OLE item as little-endian header fields followed by a sized block
 * of data, and chooses the object that handles it. odNewOleItemHandler asks the handler class for
 * an instance; that comes from a loadable module when it supplies a maker, else it is a simplest
 * handler that keeps the data as plain bytes. The base handler files the header and leaves the
 * block to the derived class's readData and writeData. Reads go through rdBytes, which checks the
 * length and moves the position.
 */
#include "db/entities/images/OdOleItemHandler.h"
#include <algorithm>
#include <cstring>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// kOdRxObjAttach makes the pointer take over the reference the new object starts with instead of
// adding another.
OdRxObjectPtr makeSimplestOleItemHandler() {
  return OdRxObjectPtr(static_cast<OdRxObject*>(static_cast<OdOleItemHandler*>(
                           new OdRxObjectImpl<OdOleItemSimplestHandler>())),
                       kOdRxObjAttach);
}

// The class's own maker: the module's handler when the module loads and has put its maker on
// the class, else a simplest handler.
OdRxObjectPtr createOleItemHandler() {
  // The load must come before the constructor is looked at, since loading is what lets the module
  // replace it.
  const OdRxModulePtr module = OdRxDynamicLinker::loadModule(u"OdOleItemHandler", true);
  OdRxClass* handlerClass = OdOleItemHandler::desc();
  // The comparison prevents endless recursion: if the class still had this function as its maker,
  // create() would call straight back here.
  if (!module.isNull() && handlerClass && handlerClass->constructor() != &createOleItemHandler)
    return handlerClass->create();
  return makeSimplestOleItemHandler();
}

}  // namespace

ODRX_DEFINE_MEMBERS_EX(OdOleItemHandler, OdRxObject, &createOleItemHandler, 0, 0, 0,
                       u"OdOleItemHandler", u"", u"", 0, 0)
ODRX_NO_CONS_DEFINE_MEMBERS(OdOleItemHandlerBase, OdOleItemHandler)
ODRX_DEFINE_MEMBERS_EX(OdOleItemSimplestHandler, OdOleItemHandlerBase, &makeSimplestOleItemHandler,
                       0, 0, 0, u"OdOleItemSimplestHandler", u"", u"", 0, 0)

OdUInt8 OdOleBytesReader::rdUInt8() { return rdBytes(1)[0]; }

OdUInt16 OdOleBytesReader::rdUInt16() {
  // The low byte comes first: 34 12 reads as 0x1234.
  const std::span<const OdUInt8> b = rdBytes(2);
  return OdUInt16(b[0] | (b[1] << 8));
}

OdUInt32 OdOleBytesReader::rdUInt32() {
  const std::span<const OdUInt8> b = rdBytes(4);
  // Each byte is widened before its shift, because a top byte of 0x80 or more would not fit a
  // signed int when moved up 24 bits.
  return OdUInt32(b[0]) | (OdUInt32(b[1]) << 8) | (OdUInt32(b[2]) << 16) | (OdUInt32(b[3]) << 24);
}

double OdOleBytesReader::rdDouble() {
  const std::span<const OdUInt8> b = rdBytes(8);
  std::uint64_t bits = 0;
  // Runs from the last byte to the first, so the value does not depend on the machine's byte
  // order.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[std::size_t(i)];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A request that is too long throws before the position moves. The result is a view into the
// reader's bytes, not a copy, so it must not outlive them.
std::span<const OdUInt8> OdOleBytesReader::rdBytes(std::size_t count) {
  if (count > bytesLeft()) throw OdError(eDwgObjectImproperlyRead);
  const std::span<const OdUInt8> taken = m_bytes.subspan(m_position, count);
  m_position += count;
  return taken;
}

void odOleWriteUInt16(std::vector<OdUInt8>& out, OdUInt16 value) {
  out.push_back(OdUInt8(value));
  out.push_back(OdUInt8(value >> 8));
}

// The low half goes first: 0x12345678 becomes 78 56 34 12.
void odOleWriteUInt32(std::vector<OdUInt8>& out, OdUInt32 value) {
  odOleWriteUInt16(out, OdUInt16(value));
  odOleWriteUInt16(out, OdUInt16(value >> 16));
}

void odOleWriteDouble(std::vector<OdUInt8>& out, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) out.push_back(OdUInt8(bits >> (8 * i)));
}

// The header takes 22 bytes: three fields of 4, one of 2, then the aspect and the size at 4 each.
// writeItem must keep the same order.
void OdOleItemHandlerBase::readItem(OdOleBytesReader& reader) {
  m_header1 = reader.rdUInt32();
  m_header2 = reader.rdUInt32();
  m_header3 = reader.rdUInt32();
  m_header4 = reader.rdUInt16();
  m_viewAspect = reader.rdUInt32();
  const OdUInt32 size = reader.rdUInt32();
  readData(size, reader);
}

void OdOleItemHandlerBase::writeItem(std::vector<OdUInt8>& out) const {
  odOleWriteUInt32(out, m_header1);
  odOleWriteUInt32(out, m_header2);
  odOleWriteUInt32(out, m_header3);
  odOleWriteUInt16(out, m_header4);
  odOleWriteUInt32(out, m_viewAspect);
  // dataSize() has to equal the number of bytes writeData appends, or a reader would lose its
  // place after the item.
  odOleWriteUInt32(out, dataSize());
  writeData(out);
}

void OdOleItemSimplestHandler::writeData(std::vector<OdUInt8>& out) const {
  out.insert(out.end(), m_data.begin(), m_data.end());
}

void OdOleItemSimplestHandler::readData(OdUInt32 size, OdOleBytesReader& reader) {
  // Checked before anything is sized by it: the count comes from the drawing.
  const std::span<const OdUInt8> bytes = reader.rdBytes(size);
  m_data.assign(bytes.begin(), bytes.end());
}

void OdOleItemSimplestHandler::writeCompoundDocument(OdStreamBuf& stream) const {
  if (!m_data.empty()) stream.putBytes(m_data.data(), OdUInt32(m_data.size()));
}

// A stream already at or past its end counts as having nothing left, so only a size of zero passes
// there.
void OdOleItemSimplestHandler::setCompoundDocument(OdUInt32 size, OdStreamBuf& stream) {
  // Checked before anything is sized by it.
  if (size > stream.length() - std::min(stream.tell(), stream.length())) throw OdError(eEndOfFile);
  // Filled apart from m_data, so that a read that throws leaves the old document in place.
  std::vector<OdUInt8> bytes(size);
  if (size != 0) stream.getBytes(bytes.data(), size);
  m_data = std::move(bytes);
}

// Gives a handler or throws, never null: one error for a class not yet registered, another when
// its maker returns something else.
OdOleItemHandlerPtr odNewOleItemHandler() {
  OdRxClass* handlerClass = OdOleItemHandler::desc();
  if (!handlerClass) throw OdError(eNotInitializedYet);
  const OdRxObjectPtr made = handlerClass->create();
  OdOleItemHandlerPtr handler = OdOleItemHandler::cast(made.get());
  if (handler.isNull()) throw OdError(eNotThatKindOfClass);
  return handler;
}
