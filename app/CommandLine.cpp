/*
 * Turns the program's arguments into a CommandLineRequest and holds the usage text. One pass from
 * left to right sorts each token into a switch, a switch's value or a stray argument, and fills
 * the request as it goes. The request's kind is settled only after the pass, because a help switch
 * anywhere outranks every problem found on the way.
 */
#include "app/CommandLine.h"
#include <cctype>
#include <iostream>

const char* const kUsageText =
    "Usage: kestrix /F drawing /O folder [/C settings.kxc]\n"
    "       kestrix /D folder /O folder [/C settings.kxc]\n"
    "       kestrix /?\n"
    "Converts DWG and DXF drawings and DWF sheets into pictures (BMP, JPEG, GIF,\n"
    "PNG, TIFF, WMF, EMF). Without switches it opens the conversion wizard.\n"
    "\n"
    "  /F drawing   the drawing to convert, e.g. /home/user/drawings/plan.dwg\n"
    "  /D folder    every drawing in this folder and its subfolders, of the kinds\n"
    "               the settings take (DWG only by default)\n"
    "  /O folder    the folder the pictures go to (made when missing); each\n"
    "               picture is named after its drawing, e.g. plan.gif\n"
    "  /C file      the settings file (.kxc); without /C the defaults apply (a GIF\n"
    "               of model space, 1168 x 826 pixels): see examples/default.kxc\n"
    "  /?           this text (also -h, --help)\n"
    "\n"
    "Switches may be written with \"-\" and in small letters: -f, -d, -o, -c.\n"
    "Exit status: 0 every drawing converted, 1 some drawing failed (or there\n"
    "was none), 2 a command line that cannot be used.";

namespace {

// An empty token counts as blank too, since the loop then finds nothing to reject; so does one of
// only quotes and spaces.
bool isBlankToken(const std::string& token) {
  for (char c : token) {
    if (c != '"' && !std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string upper(std::string text) {
  // The cast to unsigned char matters for bytes above 127: where char is signed they would reach
  // toupper as negative values, which it does not accept.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

enum class Switch { None, Input, Folder, Output, Configuration, Help, Other };

// Only "/" or "-" followed by a single letter (or "?") is a switch: "/home/a.dwg" is a path
// on Linux, not the switch "HOME". "--help" is the one long form.
Switch classify(const std::string& token) {
  // Tested before the length check below, which would class "--help" as Other.
  if (upper(token) == "--HELP") return Switch::Help;
  if (token.size() < 2 || (token[0] != '/' && token[0] != '-')) return Switch::None;
  // Longer tokens part ways here: "/home/a.dwg" is None, a plain argument, while "-plan" is Other,
  // an unknown switch.
  if (token.size() != 2) return token[0] == '-' ? Switch::Other : Switch::None;
  switch (std::toupper(static_cast<unsigned char>(token[1]))) {
    case 'F':
      return Switch::Input;
    case 'D':
      return Switch::Folder;
    case 'O':
      return Switch::Output;
    case 'C':
      return Switch::Configuration;
    case '?':
    case 'H':
      return Switch::Help;
    default:
      return Switch::Other;
  }
}

// None and Other are left out on purpose: parseCommandLine takes such tokens as values, so "/x"
// after "/O" names a folder.
bool isKnownSwitch(Switch kind) {
  return kind == Switch::Input || kind == Switch::Folder || kind == Switch::Output ||
         kind == Switch::Configuration || kind == Switch::Help;
}

}  // namespace

CommandLineRequest parseCommandLine(const std::vector<std::string>& args) {
  CommandLineRequest request;
  bool anything = false;
  for (const std::string& token : args) anything = anything || !isBlankToken(token);
  if (!anything) return request;  // Kind::Empty

  bool help = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& token = args[i];
    // Skips blanks only where a switch could stand. Directly after a switch a blank token is taken
    // as its value, so "/F" followed by an empty token leaves inputPath empty.
    if (isBlankToken(token)) continue;
    const Switch kind = classify(token);
    if (kind == Switch::Help) {
      help = true;
      continue;
    }
    if (kind == Switch::None) {
      // The first problem is the one kept, here and below, yet the pass goes on so that a later
      // "/?" is still seen.
      if (request.problem.empty()) request.problem = "unexpected argument '" + token + "'";
      continue;
    }
    request.sawSwitch = true;
    if (kind == Switch::Other) {
      // A mistyped switch would otherwise change what is converted without a word.
      if (request.problem.empty()) request.problem = "unknown switch '" + token + "'";
      continue;
    }
    // The next token is the value, whatever it looks like ("-plan.dwg" is a drawing), unless
    // it is one of the switches themselves: "/F /O out" lacks the drawing, and "/F /?" asks
    // for the usage.
    std::string value;
    // The increment consumes the value, so the loop never classifies it. With "/F /O out" nothing
    // is consumed for /F: the problem is noted, and /O then takes "out".
    if (i + 1 < args.size() && !isKnownSwitch(classify(args[i + 1])))
      value = args[++i];
    else if (request.problem.empty())
      request.problem = "switch " + token + " needs a value";
    switch (kind) {
      case Switch::Input:
        request.inputPath = value;
        request.folderMode = 0;
        break;
      // Shares inputPath with /F, so the last of the two decides both path and mode: "/F a.dwg /D
      // in" ends with "in" and folderMode 1.
      case Switch::Folder:
        request.inputPath = value;
        request.folderMode = 1;
        break;
      case Switch::Output:
        request.outputFolder = value;
        break;
      case Switch::Configuration:
        request.configurationFile = value;
        break;
      default:
        break;
    }
  }
  // Comes before the problem is looked at: "/F /?" has already recorded a missing value but still
  // ends as Help.
  if (help) {
    request.kind = CommandLineRequest::Kind::Help;
    return request;
  }
  // An earlier problem is not overwritten, as it may be the very reason a path is missing.
  if (request.problem.empty()) {
    if (request.inputPath.empty())
      request.problem = "no input file (/F) or folder (/D)";
    else if (request.outputFolder.empty())
      request.problem = "no output folder (/O)";
  }
  request.kind = request.problem.empty() ? CommandLineRequest::Kind::Convert
                                         : CommandLineRequest::Kind::Invalid;
  return request;
}

// The usage goes to standard output and the reason to standard error, so redirecting one leaves
// the other in view.
void explainNoDisplay(const std::string& reason) {
  std::cout << kUsageText << '\n';
  std::cerr << "kestrix: " << reason << "; convert with the switches above\n";
}
