/*
 * Reads and writes the fields of attribute records and resolves their references to other records.
 * Each method runs its base class first and then handles its own fields, so a record's fields lie
 * in the stream from base to leaf. Reading and writing must keep the same order and the same
 * version conditions, or every later field of the record would be misread. References are read
 * first and become usable once resolvePointers has run.
 */
#include "modeler/model/records/AcisAttributes.h"

namespace ACIS {

// The first entry is two adjacent literals that the compiler joins into one. Commas alone separate
// the entries, so a lost one would silently merge two names and leave a null at the end.
const char* const kHHAttributeChains[18] = {
    "aggregate_analytic_solver_attribute-aggregate_geombuild_base_attribute-aggregate_body_"
    "attribute",
    "aggregate_advspl_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute",
    "aggregate_isospline_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute",
    "aggregate_sharped_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute",
    "aggregate_secndry_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute",
    "aggregate_simgeom_attribute-aggregate_simgeom_base_attribute-aggregate_body_attribute",
    "aggregate_stitch_attribute-aggregate_stitch_base_attribute-aggregate_body_attribute",
    "attrib_hh_coedge_geombuild-attrib_entity_geombuild-individual_entity_attribute",
    "attrib_hh_curve_geombuild-attrib_entity_geombuild-individual_entity_attribute",
    "attrib_hh_edge_geombuild-attrib_entity_geombuild-individual_entity_attribute",
    "attrib_hh_face_geombuild-attrib_entity_geombuild-individual_entity_attribute",
    "attrib_hh_loop_geombuild-attrib_entity_geombuild-individual_entity_attribute",
    "attrib_hh_lump_geombuild-attrib_entity_geombuild-individual_entity_attribute",
    "attrib_hh_pcurve_geombuild-attrib_entity_geombuild-individual_entity_attribute",
    "attrib_hh_shell_geombuild-attrib_entity_geombuild-individual_entity_attribute",
    "attrib_hh_surface_geombuild-attrib_entity_geombuild-individual_entity_attribute",
    "attrib_hh_vertex_geombuild-attrib_entity_geombuild-individual_entity_attribute",
    "individual_simgeom_attribute-simgeom_base_entity_attribute-individual_entity_attribute",
};

void Ref_vt::readFields(AUXStreamIn& in) {
  Eye::readFields(in);
  in.readPointer(m_first).readPointer(m_second);
}

void Ref_vt::writeFields(AUXStreamOut& out) {
  Eye::writeFields(out);
  out.writePointer(m_first, file()).writePointer(m_second, file());
}

// Each AUXPointer member has to be resolved here, next to those of the base; a new reference field
// needs its own line.
void Ref_vt::resolvePointers(bool collect) {
  Eye::resolvePointers(collect);
  m_first.resolve(file(), collect);
  m_second.resolve(file(), collect);
}

void Attrib_HH_Leaf::readFields(AUXStreamIn& in) {
  Attrib_HH::readFields(in);
  // Older streams have no such field, so nothing is consumed and the flag keeps its default. The
  // writer tests the same version.
  if (in.version() >= 500) in.readLogical(m_flag);
}

void Attrib_HH_Leaf::writeFields(AUXStreamOut& out) {
  Attrib_HH::writeFields(out);
  if (out.version() >= 500) out.writeLogical(m_flag);
}

void Attrib_Gen_Name::readFields(AUXStreamIn& in) {
  Attrib::readFields(in);
  in.readEnum(m_split).readEnum(m_merge).readEnum(m_transform);
  // The copy action sits between the transform action and the name; reading it from a version
  // below 600 would consume the start of the name.
  if (in.version() >= 600) in.readEnum(m_copy);
  in.readCountedString(m_name);
}

void Attrib_Gen_Name::writeFields(AUXStreamOut& out) {
  Attrib::writeFields(out);
  out.writeEnum(m_split).writeEnum(m_merge).writeEnum(m_transform);
  if (out.version() >= 600) out.writeEnum(m_copy);
  out.writeCountedString(m_name);
}

std::string Attrib_Gen_Value::typeName(int version) const {
  // Indexed by the numeric value of GenValueKind, so the words must stay in the order of that
  // enum, and a new kind needs its word at the same position.
  static const char* const kWords[] = {"integer_attrib",  "entity_attrib", "pointer_attrib",
                                       "position_attrib", "real_attrib",   "string_attrib",
                                       "vector_attrib",   "int64_attrib"};
  return composeTypeName(kWords[int(m_kind)], Attrib_Gen_Name::typeName(version));
}

void Attrib_Gen_Value::readFields(AUXStreamIn& in) {
  Attrib_Gen_Name::readFields(in);
  // The kind was fixed by the constructor, from the record's type, and is not in the stream. It
  // decides which one of the value members is filled; the others keep their defaults.
  switch (m_kind) {
    case GenValueKind::kInteger: {
      // The stream field is 32 bits wide while m_integer has 64, so it is read into a temporary
      // and widened.
      std::int32_t value = 0;
      in.readInteger(value);
      m_integer = value;
      break;
    }
    case GenValueKind::kEntity:
    case GenValueKind::kPointer:
      in.readPointer(m_reference);
      break;
    case GenValueKind::kPosition: {
      OdGePoint3d point;
      in.readPosition(point);
      // Positions and vectors share m_triple; the kind tells the writer which of the two stream
      // forms to use.
      m_triple.set(point.x, point.y, point.z);
      break;
    }
    case GenValueKind::kReal:
      in.readDouble(m_real);
      break;
    case GenValueKind::kString:
      in.readCountedString(m_text);
      break;
    case GenValueKind::kVector:
      in.readVector(m_triple);
      break;
    case GenValueKind::kInt64:
      in.readInt64(m_integer);
      break;
  }
}

void Attrib_Gen_Value::writeFields(AUXStreamOut& out) {
  Attrib_Gen_Name::writeFields(out);
  switch (m_kind) {
    case GenValueKind::kInteger:
      // The narrowing loses nothing: for this kind m_integer is either 0 or a value read as 32
      // bits.
      out.writeInteger(std::int32_t(m_integer));
      break;
    case GenValueKind::kEntity:
    case GenValueKind::kPointer:
      out.writePointer(m_reference, file());
      break;
    case GenValueKind::kPosition:
      out.writePosition(OdGePoint3d(m_triple.x, m_triple.y, m_triple.z));
      break;
    case GenValueKind::kReal:
      out.writeDouble(m_real);
      break;
    case GenValueKind::kString:
      out.writeCountedString(m_text);
      break;
    case GenValueKind::kVector:
      out.writeVector(m_triple);
      break;
    case GenValueKind::kInt64:
      out.writeInt64(m_integer);
      break;
  }
}

void Attrib_Gen_Value::resolvePointers(bool collect) {
  Attrib_Gen_Name::resolvePointers(collect);
  // Runs for every kind; for kinds without a reference, m_reference is still in its default state.
  m_reference.resolve(file(), collect);
}

void Attrib_DXID::readFields(AUXStreamIn& in) {
  Attrib::readFields(in);
  // The label is read to move past it and then dropped; the writer puts its own fixed label in its
  // place.
  std::string label;
  in.readCountedString(label).readCountedString(m_identifier);
}

void Attrib_DXID::writeFields(AUXStreamOut& out) {
  Attrib::writeFields(out);
  out.writeCountedString("STEP Id#").writeCountedString(m_identifier);
}

void Adesksolidhistory_persubent::readFields(AUXStreamIn& in) {
  Adesksolidhistory::readFields(in);
  // Clears what the constructor or an earlier read left, so the entries come from this record
  // alone. A count below 1 ends with an empty table, written back as 0.
  m_declaredCount = 0;
  m_entries.clear();
  std::int32_t count = 0;
  in.readInteger(count);
  if (count < 1) return;
  std::array<std::int32_t, 3> first{};
  in.readInteger(first[0]).readInteger(first[1]).readInteger(first[2]);
  m_entries.push_back(first);
  // With a count of 1 both forms look alike, so no probe is needed, and the table size gives the
  // count when writing.
  if (count == 1) return;
  // The short form is a count and one triple: nothing follows before the record end.
  const std::uint64_t position = in.tell();
  // Starts true so that a probe failing with code 2 still goes on to read the triples; other
  // errors are passed on.
  bool longForm = true;
  try {
    KeptTokens probe;
    in.readRestAsTokens(probe);
    longForm = !probe.empty();
  } catch (const ABException& e) {
    if (e.code() != 2) throw;
  }
  if (!longForm) {
    // A non-zero declared count marks the short form: count 5 with one triple keeps 5 here beside
    // a single entry, and is written back as 5 and that triple.
    m_declaredCount = count;
    return;
  }
  // The probe consumed the rest of the record, so the stream goes back to just after the first
  // triple.
  in.seek(std::int64_t(position), 0);
  // Every triple takes bytes of the data: a count beyond them fails at the end of the data
  // before the table grows past it.
  for (std::int32_t i = 1; i < count; ++i) {
    std::array<std::int32_t, 3> entry{};
    in.readInteger(entry[0]).readInteger(entry[1]).readInteger(entry[2]);
    m_entries.push_back(entry);
  }
}

void Adesksolidhistory_persubent::writeFields(AUXStreamOut& out) {
  Adesksolidhistory::writeFields(out);
  // In the long form the declared count is 0 and the table size is written: three triples give 3.
  out.writeInteger(m_declaredCount >= 1 ? m_declaredCount : std::int32_t(m_entries.size()));
  for (const auto& entry : m_entries)
    out.writeInteger(entry[0]).writeInteger(entry[1]).writeInteger(entry[2]);
}

}  // namespace ACIS
