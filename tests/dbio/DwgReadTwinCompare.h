// Comparing the dumps of one drawing read from its DWG file and from its DXF twin.
//
// The two files were saved by the authoring program one after the other, so objects that the
// program makes anew on every save (thumbnails, data-store schemas, per-view records) carry other
// handles in each. Objects are therefore paired in two ways: by handle, and through the
// references of pairs already made (a dictionary entry, an owner, a pointer at the same place).
// Every pair is then compared field by field with its handles translated; the objects that stay
// unpaired, the header variables, the table lines and the blocks are compared too. Each
// difference is reported under a short key ("AcDbMlineStyle 51,52", "$TDINDWG", "dwg only
// AcDbXrecord", ...) that the tests look up in their table of known differences.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace twin {

// A drawing the corpus holds both as DWG and as DXF (from R2.6 on: R1.4 drawings are not read).
struct Twin {
  std::string dwg;
  std::string dxf;
  std::string name;  // "2007/Line"
};
// Every twin of the corpus, in name order.
std::vector<Twin> corpusTwins();
// Twins that are not the same drawing, and why.
extern const std::map<std::string, std::string> kUnrelatedTwins;

struct Object {
  std::string handle;
  std::string className;
  std::string owner;
  std::string headerRest;          // the header line after the handle and class
  std::vector<std::string> lines;  // the field lines, trimmed
};

struct Dump {
  std::map<std::string, std::string> variables;  // "$NAME" -> value
  std::map<std::string, Object> objects;         // by handle
  std::vector<std::string> tables;
  std::map<std::string, std::string> blocks;     // block name -> "owns N"
};

Dump parseDump(const std::string& text);

struct Difference {
  std::string key;     // what differs, without handles or values
  std::string detail;  // where and how, for the report
};

struct Options {
  // Pair objects by reference only: the two files numbered their objects differently.
  bool renumbered = false;
  // The DXF keeps numbers to this many decimals (R12 and older writers: 6); 0 for 16 digits.
  int dxfDecimals = 0;
};

std::vector<Difference> compareDumps(const Dump& dwg, const Dump& dxf, const Options& options);

// Whether two texts are equal up to the last digits of their numbers: DXF files keep 16
// significant digits, so a value that went through one differs from the DWG's by a rounding.
bool sameUpToRounding(const std::string& a, const std::string& b);

}  // namespace twin
