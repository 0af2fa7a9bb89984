/*
 * Reads and writes a list of integers and the refinement settings. The settings have two layouts,
 * keyed and positional, which share one RefinementValues. The class of the record decides which
 * layout is read, while the version of the output decides which is written, so a record read in
 * one form can be written in the other. Values that the form read does not carry keep what they
 * held before.
 */
#include "modeler/model/records/RefinementRecords.h"
#include <cctype>

namespace ACIS {

void Af_Node_Mapping::readFields(AUXStreamIn& in) {
  ENTITY::readFields(in);
  // A second read replaces the list, and a zero or negative count leaves it empty.
  m_values.clear();
  std::int32_t count = 0;
  in.readInteger(count);
  // Every value takes bytes of the data: a count beyond them fails at the end of the data
  // before the list grows past it.
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t value = 0;
    in.readInteger(value);
    m_values.push_back(value);
  }
}

void Af_Node_Mapping::writeFields(AUXStreamOut& out) {
  ENTITY::writeFields(out);
  out.writeInteger(std::int32_t(m_values.size()));
  for (std::int32_t value : m_values) out.writeInteger(value);
}

void Eye_Refinement::readFields(AUXStreamIn& in) {
  ENTITY::readFields(in);
  readKeyed(in);
}

// Only reading differs from the base class; writing is inherited and goes by the output version.
void Refinement::readFields(AUXStreamIn& in) {
  ENTITY::readFields(in);
  readPositional(in);
}

// Keys are told apart by their leading letters alone, in any letter case.
void Eye_Refinement::readKeyed(AUXStreamIn& in) {
  // Keys may come in any order: a repeated key overwrites the earlier value and an absent one
  // leaves its value alone. The loop ends only at a key starting with e or by an exception.
  RefinementValues& v = m_values;
  for (;;) {
    std::string key;
    in.readCountedString(key);
    // The switch looks at letters 0 to 2, so a shorter key would be indexed past its text; the
    // shortest keys written, "tri" and "adj", just pass.
    if (key.size() < 3) throw ABException(2);
    const auto letter = [&](std::size_t i) {
      // tolower is undefined for negative values other than EOF, hence the cast for bytes above
      // 127.
      return char(std::tolower(static_cast<unsigned char>(key[i])));
    };
    switch (letter(0)) {
      case 'a':
        in.readInteger(v.adj);
        break;
      case 'c':
        in.readInteger(letter(1) == 'a' ? v.keyedFirst : v.keyedSecond);
        break;
      case 'd':
        in.readDouble(v.dsil);
        break;
      case 'e':
        return;
      case 'f':
        in.readDouble(v.flatness);
        break;
      case 'g':
        // Length singles out "gridar" with 6 characters. "grid " has 5 with its blank and goes on
        // to the third letter, where i means grid and the a of "grad" means grad.
        if (key.size() > 5)
          in.readDouble(v.gridar);
        else
          in.readInteger(letter(2) == 'a' ? v.grad : v.grid);
        break;
      case 'h':
        in.readDouble(v.hmax);
        break;
      case 'm':
        in.readInteger(v.mgrid);
        break;
      case 'n':
        in.readDouble(v.ntol);
        break;
      case 'p':
        // Tells "postcheck", an integer, from "pixarea", a double; a wrong choice would misread
        // the value and all that follows.
        if (letter(1) == 'o')
          in.readInteger(v.postcheck);
        else
          in.readDouble(v.pixarea);
        break;
      case 's':
        if (letter(1) == 'u')
          in.readInteger(v.surf);
        else
          in.readDouble(v.stol);
        break;
      case 't':
        in.readInteger(v.tri);
        break;
      case 'u':
        in.readInteger(v.ugrid);
        break;
      case 'v':
        in.readInteger(v.vgrid);
        break;
      default:
        throw ABException(2);
    }
  }
}

void Eye_Refinement::readPositional(AUXStreamIn& in) {
  RefinementValues& v = m_values;
  // Nothing but the order identifies these values, so it must stay the same as in the positional
  // branch of writeFields.
  in.readInteger(v.positionalFirst).readInteger(v.positionalSecond);
  in.readDouble(v.flatness).readDouble(v.dsil).readDouble(v.stol).readDouble(v.ntol);
  in.readDouble(v.pixarea).readDouble(v.positionalReal).readInteger(v.positionalThird);
}

void Eye_Refinement::writeFields(AUXStreamOut& out) {
  ENTITY::writeFields(out);
  const RefinementValues& v = m_values;
  // The same limit as in typeName, so that the record name and the layout agree: 106 gives
  // "refinement" with positional values, 107 "eye_refinement" with keys.
  if (out.version() < 107) {
    out.writeInteger(v.positionalFirst).writeInteger(v.positionalSecond);
    out.writeDouble(v.flatness).writeDouble(v.dsil).writeDouble(v.stol).writeDouble(v.ntol);
    out.writeDouble(v.pixarea).writeDouble(v.positionalReal).writeInteger(v.positionalThird);
    return;
  }
  out.writeCountedString("grid ").writeInteger(v.grid);
  out.writeCountedString("tri").writeInteger(v.tri);
  out.writeCountedString("surf").writeInteger(v.surf);
  out.writeCountedString("adj").writeInteger(v.adj);
  out.writeCountedString("grad").writeInteger(v.grad);
  out.writeCountedString("postcheck").writeInteger(v.postcheck);
  out.writeCountedString("stol").writeDouble(v.stol);
  out.writeCountedString("ntol").writeDouble(v.ntol);
  out.writeCountedString("dsil").writeDouble(v.dsil);
  out.writeCountedString("flatness").writeDouble(v.flatness);
  out.writeCountedString("pixarea").writeDouble(v.pixarea);
  out.writeCountedString("hmax").writeDouble(v.hmax);
  out.writeCountedString("gridar").writeDouble(v.gridar);
  out.writeCountedString("mgrid").writeInteger(v.mgrid);
  out.writeCountedString("ugrid").writeInteger(v.ugrid);
  out.writeCountedString("vgrid").writeInteger(v.vgrid);
  // Ends the loop in readKeyed, which has no count to go by.
  out.writeCountedString("end_fields");
}

}  // namespace ACIS
