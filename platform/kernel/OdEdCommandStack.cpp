/*
 * Keeps commands in a list in the order they were added and runs one after finding it by its
 * global name.
 */
#include "platform/kernel/OdEdCommandStack.h"
#include <algorithm>

void OdEdCommandStack::addCommand(const OdEdCommandPtr& command) {
  if (command.isNull()) return;
  // The replacement goes to the end of the list, so a command of the same name in another group
  // may now be found before it.
  removeCmd(command->groupName(), command->globalName());
  m_commands.push_back(command);
}

bool OdEdCommandStack::removeCmd(const OdString& groupName, const OdString& globalName) {
  const auto found = std::find_if(m_commands.begin(), m_commands.end(), [&](const auto& command) {
    return command->groupName() == groupName && command->globalName() == globalName;
  });
  if (found == m_commands.end()) return false;
  m_commands.erase(found);
  return true;
}

// The group plays no part: of two groups with the same global name, the command that stands first
// in the list is found.
OdEdCommandPtr OdEdCommandStack::lookupCmd(const OdString& globalName) const {
  for (const OdEdCommandPtr& command : m_commands)
    if (command->globalName().iCompare(globalName) == 0) return command;
  return OdEdCommandPtr();
}

OdResult OdEdCommandStack::executeCommand(const OdString& globalName,
                                          OdEdCommandContext* context) const {
  const OdEdCommandPtr command = lookupCmd(globalName);
  if (command.isNull()) return eKeyNotFound;
  command->execute(context);
  return eOk;
}

OdEdCommandStack& odedRegCmds() {
  static OdEdCommandStack stack;
  return stack;
}
