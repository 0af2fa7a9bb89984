#include "platform/dwg/DwgError.h"

void dwgThrow(OdResult code, const std::string& text) { throw OdError(code, OdString(text)); }
void dwgThrowCorrupt(const std::string& text) { dwgThrow(eDwgNeedsRecovery, text); }
void dwgThrowEnd(const std::string& text) { dwgThrow(eEndOfFile, text); }
