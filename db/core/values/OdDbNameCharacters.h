// Which characters a name of a drawing's named object may hold, by where they stand in it. A
// check takes ranges of characters allowed anywhere and triples (position mask, low, high) of
// characters allowed only in some positions: the first character (class 1, 9 in the extended
// mode), the last of several (4, 36) and any other (2, 18).
#pragma once

#include <cstdint>
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;

// `ranges`: inclusive pairs of character codes ended by 0; `triples`: (class mask, low, high)
// ended by 0. The index of the first character that is not allowed (0 for an empty name), or -1
// when all are. Only the first 4096 characters are looked at, and a table is read no further
// than its 4096th value.
int odValidateNameChars(const OdString& name, bool extended, const std::uint32_t* ranges,
                        const std::uint32_t* triples);

// 0 "OK" when every character of `name` may stand where it stands in a symbol name, 5 "Invalid
// input" otherwise: no asterisk, no control or format characters, a space only between other
// characters and a vertical bar only there and only in the extended mode.
OdResult odValidateSymbolName(const OdString& name, const OdDbDatabase* database, bool extended);
