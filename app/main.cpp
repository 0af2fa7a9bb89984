// Kestrix: converts CAD drawings into pictures.
#include <cstdio>

#include "app/Version.h"

namespace {

// The usage text the program has always shown (its line breaks and double blanks included).
constexpr const char* kUsage =
    "Kestrix.exe  [/F filename] [/O output filename(do not include file extension), or folder] \n"
    "[/D Folder]  [/C configuration file]  [ /?]\n\n"
    "/F Input file name, eg. C:\\test.dwg\n"
    "/O Output folder, d \n"
    "/D Input folder,\n"
    "/C Input configuration file.\n"
    "/? Help.";

}  // namespace

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::printf("Kestrix %s\n%s\n", kx::programVersion(), kUsage);
  return 0;
}
