#include "wizard/program/WizardModule.h"
#include <dlfcn.h>
#include <unistd.h>
#include <array>
#include <filesystem>
#include <string>
#include "app/CommandLine.h"
#include "app/KestrixApp.h"
#include "wizard/WizardEntry.h"

namespace {

// The folder of the running program, from the kernel's own record of it.
std::filesystem::path programFolder() {
  std::array<char, 4096> path{};
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  return std::filesystem::path(std::string(path.data(), static_cast<std::size_t>(length)))
      .parent_path();
}

void cannotOpen(CKestrixApp& app, const std::string& why) {
  explainNoDisplay("cannot load the wizard (" + why + ")");
  app.setExitStatus(CKestrixApp::kExitUsage);
}

}  // namespace

void openWizardModule(CKestrixApp& app, int& argc, char** argv) {
  const std::filesystem::path module = programFolder() / kWizardModuleName;
  // Every symbol resolved now: a module that does not fit this program fails here, with the
  // reason, and not halfway through the wizard. It stays loaded until the program ends.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = ::dlerror();
    return cannotOpen(app, error != nullptr ? error : module.string());
  }
  const auto entry = reinterpret_cast<WizardEntry>(::dlsym(handle, kWizardEntryName));
  if (entry == nullptr) return cannotOpen(app, module.string() + " has no wizard in it");
  entry(app, argc, argv);
}
