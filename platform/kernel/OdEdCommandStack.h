// The process's commands: each is found by its group and global name and runs on a context its
// caller gives (for drawing commands, a context that holds the drawing). Modules add their
// commands as they start and remove them as they stop; the conversion itself runs none.
#pragma once

#include <vector>
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

// What a command runs on; drawing commands cast it to the database's context.
class OdEdCommandContext : public OdRxObject {};

class OdEdCommand : public OdRxObject {
 public:
  virtual const OdString groupName() const = 0;
  virtual const OdString globalName() const = 0;
  virtual const OdString localName() const { return globalName(); }
  virtual OdInt32 flags() const { return 0; }
  virtual void execute(OdEdCommandContext* context) = 0;
};
using OdEdCommandPtr = OdSmartPtr<OdEdCommand>;

class OdEdCommandStack {
 public:
  // Adds a command under its group; a command of the same group and global name is replaced.
  void addCommand(const OdEdCommandPtr& command);
  // Removes the command of that group and global name; false when there is none.
  bool removeCmd(const OdString& groupName, const OdString& globalName);
  // The command of that global name (letter case not minded), or null.
  OdEdCommandPtr lookupCmd(const OdString& globalName) const;
  // Runs the command of that global name on the context: eKeyNotFound when there is none.
  OdResult executeCommand(const OdString& globalName, OdEdCommandContext* context) const;

 private:
  std::vector<OdEdCommandPtr> m_commands;
};

// The process-wide command stack.
OdEdCommandStack& odedRegCmds();
