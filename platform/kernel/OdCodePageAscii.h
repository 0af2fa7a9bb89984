// Whether a code page writes ASCII as itself: text of plain ASCII characters then needs no
// conversion and no table lookup per character.
#pragma once

// True when every ASCII character (1 to 0x7F) has its own value as its code in the page. A
// thread keeps the answer for the last page it asked about: texts of one drawing share a page.
bool odCodePageKeepsAscii(int codePage);
