// The context drawing commands run on: the drawing they work on. A command given another kind
// of context refuses it. (Made by its caller: OdStaticRxObject<OdDbCommandContext> on the stack.)
#pragma once

#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdEdCommandStack.h"

class OdDbCommandContext : public OdEdCommandContext {
 public:
  explicit OdDbCommandContext(OdDbDatabase* database) : m_database(database) {}
  OdDbDatabase* database() const { return m_database; }

 private:
  OdDbDatabase* m_database;
};
