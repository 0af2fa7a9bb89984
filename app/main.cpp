// Kestrix: converts CAD drawings into pictures.
#include <exception>
#include <iostream>
#include <string>
#include <vector>
#include "app/KestrixApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  // Starts at 1 to leave out the program's own name.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  try {
    // Declared inside the try, so the app is already destroyed when the handler prints.
    CKestrixApp app;
    app.InitInstance(args);
    return app.ExitInstance();
  } catch (const std::exception& error) {
    std::cerr << "kestrix: " << error.what() << '\n';
    return CKestrixApp::kExitFailed;
  }
}
