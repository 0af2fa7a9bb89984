// The record and subtype kinds a model kept as unknown, among those the
// model reads (attribute, refinement and template records; intersection-curve and spline-surface
// subtypes).
#pragma once

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/records/AcisSubtype.h"
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/geometry/SurfaceSpline.h"

namespace kxtest {

// The text comes in by value, so the caller's string stays as it was. The cast to unsigned char is
// needed because std::tolower is undefined for negative values, which a plain char above 127 may
// give. For example, "Tag-SYS-Attrib" becomes "tag-sys-attrib".
inline std::string lowerCased(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Tells whether a name is in the table, ignoring case. The whole string has to match: a name that
// only begins or ends like an entry is refused, so "sys-attrib" is not found although several
// entries end in it.
inline bool isReadModelKind(const std::string& name) {
  // Entries must be written in lower case, since only the argument is folded before the
  // comparison; an entry with a capital letter would never match. Near spellings such as
  // "exact_int_cur" and "exactcur" need an entry each. The order of the entries has no effect on
  // the result.
  static const char* const kKinds[] = {"color-adesk-attrib",
                                       "truecolor-adesk-attrib",
                                       "material-adesk-attrib",
                                       "materialmapper-adesk-attrib",
                                       "spline_data-adesk-attrib",
                                       "rgb_color-st-attrib",
                                       "colour-tsl-attrib",
                                       "entityid-bsi-attrib",
                                       "named_attribute-st-attrib",
                                       "id_attribute-st-attrib",
                                       "id_attribute-st-attrib-attrib",
                                       "display_attribute-st-attrib",
                                       "display_attribute-st-attrib-attrib",
                                       "ole_attribute-st-attrib",
                                       "pid_name-sg-attrib",
                                       "name_attrib-gen-attrib",
                                       "tag-sys-attrib",
                                       "vblend-blend-sys-attrib",
                                       "vertedge-sys-attrib",
                                       "const_round-ffblend-blend-sys-attrib",
                                       "const_chamfer-ffblend-blend-sys-attrib",
                                       "const_blend-ffblend-blend-sys-attrib",
                                       "const_round-const_blend-ffblend-blend-sys-attrib",
                                       "vertex_template",
                                       "eye_refinement",
                                       "refinement",
                                       "exact_int_cur",
                                       "exactcur",
                                       "int_int_cur",
                                       "surfintcur",
                                       "offset_int_cur",
                                       "offsetintcur",
                                       "law_int_cur",
                                       "lawintcur",
                                       "subset_int_cur",
                                       "subsetintcur",
                                       "blend_int_cur",
                                       "bldcur",
                                       "off_int_cur",
                                       "offintcur",
                                       "persp_silh_int_cur",
                                       "perspsil",
                                       "off_surf_int_cur",
                                       "offsurfintcur",
                                       "proj_int_cur",
                                       "projcur",
                                       "rotsur",
                                       "rot_spl_sur",
                                       "sumsur",
                                       "sum_spl_sur",
                                       "subsur",
                                       "sub_spl_sur",
                                       "rbblnsur",
                                       "rb_blend_spl_sur",
                                       "g2_blend_spl_sur",
                                       "vertexblendsur",
                                       "vbl_surf",
                                       "varblendsplsur",
                                       "var_blend_spl_sur",
                                       "srfsrfblndsur",
                                       "srf_srf_v_bl_spl_sur",
                                       "cylsur",
                                       "cyl_spl_sur",
                                       "lawsur",
                                       "law_spl_sur"};
  const std::string lower = lowerCased(name);
  // The left side is a std::string, so this compares characters; two plain char pointers here
  // would compare addresses instead.
  return std::any_of(std::begin(kKinds), std::end(kKinds),
                     [&](const char* kind) { return lower == kind; });
}

// Every record of unknown (or partly unknown) type and every unknown intersection-curve or
// spline-surface subtype, by the name the data gave it.
inline std::vector<std::string> unknownNames(const ACIS::File& file) {
  // Names are gathered in record order and duplicates are kept, so the same kind in three records
  // gives three entries. One record can add more than one name: one for its unknown part and one
  // for an unknown subtype.
  std::vector<std::string> names;
  for (int i = 0; i < file.recordCount(); ++i) {
    ACIS::ENTITY* record = file.recordAt(i);
    // A record index may hold no record; such gaps are passed over and add no name.
    if (!record) continue;
    if (const ACIS::UnknownPart* part = record->unknownPart()) {
      // The unknown part comes first and the type the model did recognise follows after a hyphen:
      // "tag" with "sys-attrib" gives "tag-sys-attrib", the form the table of read kinds uses.
      // With no recognised type the unknown name stands alone, since a trailing hyphen would keep
      // it from matching the table.
      const std::string own = record->typeName(file.version());
      names.push_back(own.empty() ? part->unknownName() : part->unknownName() + "-" + own);
    }
    // The casts give null for other records and for subtypes that were recognised, so only a
    // spline surface whose subtype stayed unknown adds a name. There is no early exit here: a
    // record that already added its unknown part is still looked at for its subtype.
    if (auto* spline = dynamic_cast<ACIS::Spline*>(record))
      if (auto* sub = dynamic_cast<ACIS::SubUnknown*>(spline->spline().subtype()))
        names.push_back(sub->typeName(file.version()));
    auto* intcurve = dynamic_cast<ACIS::Intcurve*>(record);
    // This leaves the loop body for everything except intersection curves, so a check meant for
    // other records has to stand above this line.
    if (!intcurve) continue;
    // Fetching the subtype of an intersection curve can throw. Catching it inside the loop lets
    // the scan go on with the next record instead of losing the names found so far.
    try {
      if (auto* sub = dynamic_cast<ACIS::SubUnknown*>(intcurve->intcurve().subtype()))
        names.push_back(sub->typeName(file.version()));
    } catch (const ACIS::ABException&) {
      // This text is a marker, not a kind name. It is absent from the table of read kinds, so it
      // shows up in the full list but is dropped by unknownModelKinds.
      names.push_back("intcurve without a subtype");
    }
  }
  return names;
}

// The unknown names among the kinds the model reads.
inline std::vector<std::string> unknownModelKinds(const ACIS::File& file) {
  // Filters the full list and keeps its order, its duplicates and the spelling from the data,
  // because the lower-casing happens on a copy inside isReadModelKind. An empty result means that
  // no kind from the table was kept as unknown.
  std::vector<std::string> found;
  for (const std::string& name : unknownNames(file))
    if (isReadModelKind(name)) found.push_back(name);
  return found;
}

}  // namespace kxtest
