// CTB and STB plot style files: a 48-byte text header, three little-endian words (checksum of
// the compressed body, text length, body length) and a zlib-compressed body of "key=value" lines.
//
// The files come from strangers: every length is checked against the stream and against a cap
// before anything is allocated, and a file that cannot be read raises an OdError that says why.
#pragma once

#include <string>
#include <string_view>
#include "gi/plot/OdPsPlotStyleTableImpl.h"

class OdStreamBuf;

// The largest text a plot style file may inflate to. A full colour-dependent table is under
// 100 KB; anything far beyond it is not a plot style table.
constexpr OdUInt32 kMaxPlotStyleTextLength = 16u * 1024u * 1024u;

// Parses a real after leading spaces and tabs ("." as the decimal point); 0.0 when none.
double odParseRealSkippingBlanks(std::string_view text);

// The body text of a table as the file holds it.
std::string odPlotStyleTableText(const OdPsPlotStyleTable& table);
// A new table from body text; lines it does not understand are passed over.
OdPsPlotStyleTableImplPtr odPlotStyleTableFromText(std::string_view text);

// Writes the whole file from the start of the stream: CTB header for a table with the colour
// index flag, STB header otherwise.
void odWritePlotStyleFile(OdStreamBuf& stream, const OdPsPlotStyleTable& table);
// The inflated body text of a file. A stream too short for the header, a length word of 0, a
// body longer than the stream, a text longer than kMaxPlotStyleTextLength or a body that does
// not inflate raises OdError(eInvalidInput) with the reason.
std::string odReadPlotStyleFileText(OdStreamBuf& stream);
// The table of a file (the text above, parsed); raises as odReadPlotStyleFileText does.
OdPsPlotStyleTableImplPtr odReadPlotStyleFile(OdStreamBuf& stream);
