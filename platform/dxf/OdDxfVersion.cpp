#include "platform/dxf/OdDxfVersion.h"
#include "platform/kernel/OdRowText.h"

namespace {

struct VersionName {
  OdRowText<7> text;
  int version;
};

// Release order; the DXF version texts of the releases before R12 and the DWG format codes.
constexpr VersionName kVersions[] = {
    {u"AC1.2", 1},       {u"AC1.40", 2},      {u"AC1.50", 3},      {u"AC2.20", 4},
    {u"AC2.10", 5},      {u"AC2.21", 6},      {u"AC2.22", 7},      {u"AC1001", 8},
    {u"AC1002", 9},      {u"AC1003", 10},     {u"AC1004", 11},     {u"AC1005", 12},
    {u"AC1006", 13},     {u"AC1007", 14},     {u"AC1008", 15},     {u"AC1009", OdDb::vAC09},
    {u"AC1010", OdDb::vAC10}, {u"AC1011", OdDb::vAC11}, {u"AC1012", OdDb::vAC12},
    {u"AC1013", OdDb::vAC13}, {u"AC1014", OdDb::vAC14}, {u"AC1500", OdDb::vAC150},
    {u"AC1015", OdDb::vAC15}, {u"AC1018", OdDb::vAC18}, {u"AC1021", OdDb::vAC21},
    {u"AC1024", OdDb::vAC24}, {u"AC1027", OdDb::vAC27}, {u"AC1032", OdDb::vAC32},
};

}  // namespace

int odDxfVersionFromAcadVer(const OdString& acadVer) {
  OdString text = acadVer;
  text.trim();
  for (const auto& v : kVersions) {
    if (text.iCompare(v.text) == 0) return v.version;
  }
  // A later release than this reader knows: read it with the rules of the latest one.
  if (text.getLength() == 6 && text.left(2).iCompare(u"AC") == 0) {
    int number = 0;
    for (int i = 2; i < 6; ++i) {
      const OdChar c = text.getAt(i);
      if (c < u'0' || c > u'9') return -1;
      number = number * 10 + (c - u'0');
    }
    if (number > 1032) return OdDb::kDHL_CURRENT;
  }
  return -1;
}

OdString odDxfAcadVerOfVersion(int version) {
  const char16_t* best = kVersions[0].text.c_str();
  for (const auto& v : kVersions) {
    if (v.version <= version) best = v.text.c_str();
  }
  return OdString(best);
}
