// DwfImportCommand: the command "dwfIn" of the group "IMPORTS", for hosts that drive commands:
// the same import as the converter's, with every setting asked of the user through the host's
// prompts. The program itself converts without it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>
#include "db/core/database/OdDbDatabase.h"

namespace TD_DWF_IMPORT {

// Thrown by a prompt the user cancels.
class DwfImportCancel : public std::runtime_error {
 public:
  DwfImportCancel() : std::runtime_error("cancelled") {}
};

// The host's prompts. An empty answer gives the default passed in.
class DwfImportUserIO {
 public:
  virtual ~DwfImportUserIO() = default;
  virtual std::string getFilePath(const std::string& prompt, const std::string& caption,
                                  const std::string& defaultExtension,
                                  const std::string& filter) = 0;
  virtual std::string getString(const std::string& prompt) = 0;
  virtual double getReal(const std::string& prompt, double defaultValue) = 0;
  // The index of the keyword answered.
  virtual int getKeyword(const std::string& prompt, const std::string& keywords,
                         int defaultIndex) = 0;
  // A number, or the keyword answered in its place.
  virtual std::variant<int, std::string> getInteger(const std::string& prompt,
                                                    const std::string& keywords,
                                                    int defaultValue) = 0;
  virtual void putMessage(const std::string& message) = 0;
};

class DwfImportCommand {
 public:
  static constexpr const char* kGroupName = "IMPORTS";
  static constexpr const char* kCommandName = "dwfIn";
  const char* groupName() const { return kGroupName; }
  const char* globalName() const { return kCommandName; }

  // Asks for the file, the password, the paper, the colour, sheet and 3D settings, imports into
  // `database` and shows the sheet's paper colour ("Background = %x"). A cancel at the file
  // prompt ends the command quietly; a cancel at a later prompt leaves it as DwfImportCancel,
  // with nothing imported. The result of the import.
  std::optional<int> execute(DwfImportUserIO& io, const OdDbDatabasePtr& database) const;
};

}  // namespace TD_DWF_IMPORT
