// The program's unit of resolution: the settings record turns its DPI into pixels per millimetre
// with it.
#pragma once

// Millimetres per inch as the program has always counted it (not 25.4).
constexpr double kMillimetresPerInch = 25.416666667;
