// The command line: switches /F /D /O /C /? (also -F -D -O -C -h --help, letters in any
// case), each value in the token after its switch and kept exactly as given.
#pragma once

#include <string>
#include <vector>

struct CommandLineRequest {
  enum class Kind {
    Empty,    // nothing after the program's name: the wizard's turn
    Help,     // the usage text was asked for
    Invalid,  // a value is missing, a token is not a switch or a switch is unknown
    Convert,  // input and output folder are there; the settings file is optional
  };
  Kind kind = Kind::Empty;
  std::string inputPath;
  std::string outputFolder;
  std::string configurationFile;  // empty without /C: the built-in defaults apply
  int folderMode = 0;             // 1 after /D, 0 after /F; the later input switch decides
  bool sawSwitch = false;
  std::string problem;  // what made the line invalid, for the error output
};

// args: the tokens after the program's name.
CommandLineRequest parseCommandLine(const std::vector<std::string>& args);

// The usage text of /?, -h and --help: every switch, what it takes, the defaults, the exit status.
extern const char* const kUsageText;

// What the program says when it cannot show the wizard (no display, no wizard module): the
// usage on stdout, the reason on stderr. The exit status is then 2.
void explainNoDisplay(const std::string& reason);
