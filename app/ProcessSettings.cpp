#include "app/ProcessSettings.h"

int OutPixWidth = 0;
int OutPixHeight = 0;
int BackColor = 0;
int BackMode = 0;
// Nothing has set the resolution yet: 300 DPI's value, so stray use draws at a sane scale.
double pixelsPerMm = 11.81;
std::vector<std::string> fontFolders;
