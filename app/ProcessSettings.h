// Settings that live beside the converter for the whole process: the drawing routines and
// the graphics device read them without going through the converter object.
#pragma once

#include <string>
#include <vector>

// Output picture size in pixels.
extern int OutPixWidth;
extern int OutPixHeight;
// Background colour index into colorTable, kept within 0-7 (the wizard's background list).
extern int BackColor;
// Colour mode: 0 "256 Colors/True Colors", 1 "256Gray", 2 "White/Black".
extern int BackMode;
// Output pixels per millimetre; the converter keeps a member of the same name and value.
extern double pixelsPerMm;
// SHX font folders, in search order.
extern std::vector<std::string> fontFolders;

// Millimetres per inch as the program has always counted it (not 25.4).
constexpr double kMillimetresPerInch = 25.416666667;
