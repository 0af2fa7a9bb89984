/*
 * Reads and writes attribute records whose layout depends on the version of the data. Each class
 * handles its parent's fields first and then its own, and tests the stream's version at the same
 * places in the reader and the writer, so that both agree on the layout. A field that the version
 * lacks keeps its member's current value when read and is skipped when written. Record pointers
 * are read first and resolved in a later pass through resolvePointers, except for the faces of a
 * face-face blend.
 */
#include "modeler/model/records/AttribRecords.h"
#include "modeler/model/geometry/SurfaceRecord.h"

namespace ACIS {

void BSI_attached_entityid::readFields(AUXStreamIn& in) {
  BSI::readFields(in);
  in.readInteger(m_first).readInteger(m_second);
}

void BSI_attached_entityid::writeFields(AUXStreamOut& out) {
  BSI::writeFields(out);
  out.writeInteger(m_first).writeInteger(m_second);
}

void AttribST_named_attribute::readFields(AUXStreamIn& in) {
  AttribST::readFields(in);
  in.readCountedString(m_name);
}

void AttribST_named_attribute::writeFields(AUXStreamOut& out) {
  AttribST::writeFields(out);
  out.writeCountedString(m_name);
}

void AttribST_integer::readFields(AUXStreamIn& in) {
  AttribST::readFields(in);
  in.readInteger(m_value);
}

void AttribST_integer::writeFields(AUXStreamOut& out) {
  AttribST::writeFields(out);
  // The section starts after the parent's fields, so it holds just the integer.
  if (out.binary()) out.beginLiteral();  // closed by the record end
  out.writeInteger(m_value);
}

void AttribSG_pid_name::readFields(AUXStreamIn& in) {
  AttribSG::readFields(in);
  in.readCountedString(m_name);
  if (in.version() >= 21500) {
    in.readLong(m_identifier);
  } else {
    std::int32_t value = 0;
    in.readInteger(value);
    m_identifier = value;
  }
  in.readInteger(m_first).readInteger(m_second);
}

void AttribSG_pid_name::writeFields(AUXStreamOut& out) {
  AttribSG::writeFields(out);
  out.writeCountedString(m_name);
  // Below 21500 only the low 32 bits go out: 4294967301 is written as 5, while -1 comes back as -1
  // because the reader sign-extends.
  if (out.version() >= 21500)
    out.writeInt64(m_identifier);
  else
    out.writeInteger(std::int32_t(std::uint32_t(std::uint64_t(m_identifier))));
  out.writeInteger(m_first).writeInteger(m_second);
}

void Attrib_Tag::readFields(AUXStreamIn& in) {
  Attrib_Sys::readFields(in);
  in.readLogical(m_originLost);
  // The flag just read decides which single field follows. The other member is left as it was.
  if (m_originLost.value())
    in.readInteger(m_tag);
  else
    in.readPointer(m_tagged);
}

void Attrib_Tag::writeFields(AUXStreamOut& out) {
  Attrib_Sys::writeFields(out);
  out.writeLogical(m_originLost);
  if (m_originLost.value())
    out.writeInteger(m_tag);
  else
    out.writePointer(m_tagged, file());
}

void Attrib_Tag::resolvePointers(bool collect) {
  Attrib_Sys::resolvePointers(collect);
  // With the origin lost no pointer was read, so there is nothing to resolve.
  if (!m_originLost.value()) m_tagged.resolve(file(), collect);
}

void Attrib_Vblend::readFields(AUXStreamIn& in) {
  Attrib_Blend::readFields(in);
  in.readDouble(m_value).readEnum(m_continuity);
  if (in.version() >= 400) in.readEnum(m_auto);
}

void Attrib_Vblend::writeFields(AUXStreamOut& out) {
  Attrib_Blend::writeFields(out);
  out.writeDouble(m_value).writeEnum(m_continuity);
  if (out.version() >= 400) out.writeEnum(m_auto);
}

void Attrib_Vertedge::readFields(AUXStreamIn& in) {
  Attrib_Sys::readFields(in);
  m_entries.clear();
  std::int32_t count = 0;
  in.readInteger(count);
  // Every entry takes bytes of the data: a count beyond them fails at the end of the data
  // before the list grows past it.
  for (std::int32_t i = 0; i < count; ++i) {
    Entry entry;
    in.readPointer(entry.record);
    // Below version 21200 the entry keeps its default of 2, which is then what a write to a newer
    // version puts out.
    if (in.version() >= 21200) in.readInteger(entry.value);
    m_entries.push_back(entry);
  }
}

void Attrib_Vertedge::writeFields(AUXStreamOut& out) {
  Attrib_Sys::writeFields(out);
  out.writeInteger(std::int32_t(m_entries.size()));
  for (const Entry& entry : m_entries) {
    out.writePointer(entry.record, file());
    if (out.version() >= 21200) out.writeInteger(entry.value);
  }
}

void Attrib_Vertedge::resolvePointers(bool collect) {
  Attrib_Sys::resolvePointers(collect);
  // The entries are resolved once, when the model is read; the passes that collect a face's
  // or body's records do not follow them.
  if (collect) return;
  for (Entry& entry : m_entries) entry.record.resolve(file(), false);
}

// The constructor and destructor are defined here because the unique_ptr member needs the complete
// SurfaceDef, which the header only declares.
Attrib_FFblend::Attrib_FFblend(File* file) : Attrib_Blend(file) {}
Attrib_FFblend::~Attrib_FFblend() = default;

void Attrib_FFblend::moveToFile(File* file) {
  Attrib_Blend::moveToFile(file);
  // The support surface is owned by this record and was read for its file, so it has to follow the
  // record to the new one.
  moveHeldToFile(m_support, file);
}

void Attrib_FFblend::readFields(AUXStreamIn& in) {
  Attrib_Blend::readFields(in);
  in.readEnum(m_convexity).readPointer(m_firstFace).readPointer(m_secondFace);
  in.readDouble(m_values[0]).readDouble(m_values[1]);
  // The groups follow their place in the data, not the order of their versions. At version 400 the
  // record has the first two values, the 107 group, m_how and the surface, but none of the 500
  // groups.
  if (in.version() >= 107) {
    in.readDouble(m_values[2]).readDouble(m_values[3]);
    in.readLogical(m_firstSetback).readLogical(m_secondSetback);
  }
  if (in.version() >= 500) in.readDouble(m_values[4]).readDouble(m_values[5]);
  if (in.version() >= 108) in.readEnum(m_how);
  m_support = surfaceDefinitionByName(file(), in);
  if (in.version() >= 500) in.readInteger(m_firstTrailing).readInteger(m_secondTrailing);
}

void Attrib_FFblend::writeFields(AUXStreamOut& out) {
  Attrib_Blend::writeFields(out);
  out.writeEnum(m_convexity).writePointer(m_firstFace, file()).writePointer(m_secondFace, file());
  out.writeDouble(m_values[0]).writeDouble(m_values[1]);
  if (out.version() >= 107) {
    out.writeDouble(m_values[2]).writeDouble(m_values[3]);
    out.writeLogical(m_firstSetback).writeLogical(m_secondSetback);
  }
  if (out.version() >= 500) out.writeDouble(m_values[4]).writeDouble(m_values[5]);
  if (out.version() >= 108) out.writeEnum(m_how);
  // The layout has no mark for an absent surface, so a blend without one cannot be written. A
  // newly constructed record is in that state until readFields fills it.
  if (!m_support) throw ABException(6);
  writeSurfaceDefinition(*m_support, out);
  if (out.version() >= 500) out.writeInteger(m_firstTrailing).writeInteger(m_secondTrailing);
}

void Attrib_FFblend_Kind::readFields(AUXStreamIn& in) {
  Attrib_FFblend::readFields(in);
  // m_extra has two slots, so a kind must not ask for more than 2 doubles. The kinds declared in
  // the header ask for 0, 1 or 2.
  for (int i = 0; i < m_doubleCount; ++i) in.readDouble(m_extra[i]);
}

void Attrib_FFblend_Kind::writeFields(AUXStreamOut& out) {
  Attrib_FFblend::writeFields(out);
  for (int i = 0; i < m_doubleCount; ++i) out.writeDouble(m_extra[i]);
}

}  // namespace ACIS
