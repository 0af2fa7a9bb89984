/*
 * Starts and stops the legacy render module and passes its collecting calls on to the light,
 * material and scene readers. Starting registers the runtime classes, base before derived, and
 * then adds two commands that wrap plain functions. Stopping takes the commands away first and
 * then unregisters the classes in the opposite order. One flag carries over from start to stop and
 * tells whether the light base class is this module's to unregister.
 */
#include "legacyrender/OdAveModuleImpl.h"
#include "legacyrender/OdAveLight.h"
#include "legacyrender/OdAveMaterialConversion.h"
#include "legacyrender/OdAveMaterialStorage.h"
#include "legacyrender/OdAveProceduralMaterials.h"
#include "legacyrender/OdAveScene.h"
#include "platform/kernel/OdEdCommandStack.h"

namespace {

constexpr const OdChar* kConvertGroup = u"Convert";
constexpr const OdChar* kConvertOldLights = u"CONVERTOLDLIGHTS";
constexpr const OdChar* kConvertOldMaterials = u"CONVERTOLDMATERIALS";

// Adapts a plain function to the command interface. The object is created without arguments, so
// name and function come through set, which must run before execute because the function pointer
// starts as null.
class OdAveCommand : public OdEdCommand {
 public:
  using Function = void (*)(OdEdCommandContext*);
  void set(const OdChar* name, Function function) {
    m_name = name;
    m_function = function;
  }
  const OdString groupName() const override { return OdString(kConvertGroup); }
  const OdString globalName() const override { return m_name; }
  void execute(OdEdCommandContext* context) override { m_function(context); }

 private:
  OdString m_name;
  Function m_function = nullptr;
};

// The one place commands are built, so the command stack receives only objects whose function is
// already set.
OdEdCommandPtr makeCommand(const OdChar* name, OdAveCommand::Function function) {
  OdSmartPtr<OdAveCommand> command = OdRxObjectImpl<OdAveCommand>::createObject();
  command->set(name, function);
  return OdEdCommandPtr(command.get());
}

}  // namespace

void OdAveModuleImpl::initApp() {
  // A null descriptor means that nobody has registered the light base yet. Registering only then,
  // and remembering it, keeps uninitApp from removing a class that another module registered.
  if (!OdGsLight::desc()) {
    OdGsLight::rxInitClass();
    m_registeredLightBase = true;
  }
  OdAveLight::rxInitClass();
  // The granite, marble and wood classes derive from this one, so it has to be registered before
  // them.
  OdAveMaterial::rxInitClass();
  OdAveGraniteMaterial::rxInitClass();
  OdAveMarbleMaterial::rxInitClass();
  OdAveWoodMaterial::rxInitClass();
  OdAveScene::rxInitClass();
  odedRegCmds().addCommand(makeCommand(kConvertOldLights, &odAveConvertOldLights));
  odedRegCmds().addCommand(makeCommand(kConvertOldMaterials, &odAveConvertOldMaterials));
}

void OdAveModuleImpl::uninitApp() {
  // Removal looks commands up by group and global name, so both must equal what groupName and
  // globalName return.
  odedRegCmds().removeCmd(OdString(kConvertGroup), OdString(kConvertOldLights));
  odedRegCmds().removeCmd(OdString(kConvertGroup), OdString(kConvertOldMaterials));
  OdAveScene::rxUninitClass();
  OdAveWoodMaterial::rxUninitClass();
  OdAveMarbleMaterial::rxUninitClass();
  OdAveGraniteMaterial::rxUninitClass();
  OdAveMaterial::rxUninitClass();
  OdAveLight::rxUninitClass();
  if (m_registeredLightBase) OdGsLight::rxUninitClass();
  // Reset so that a later start decides afresh whether the light base needs registering.
  m_registeredLightBase = false;
}

void OdAveModuleImpl::collectLights(OdDbDatabase* database, Objects& objects) {
  odAveCollectLights(database, objects);
}

void OdAveModuleImpl::collectMaterials(OdDbDatabase* database, Objects& objects) {
  odAveCollectMaterials(database, objects);
}

void OdAveModuleImpl::collectScenes(OdDbDatabase* database, Objects& objects) {
  odAveCollectScenes(database, objects);
}
