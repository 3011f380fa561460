#include "gazetteer/atlas_loader.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/platform.h"
#include "text/messages.h"

namespace orvel::gazetteer {

namespace {

atlas::Atlas* given = nullptr;
std::unique_ptr<atlas::Atlas> opened;
bool failed = false;

void SayOnce(const std::string& why) {
  if (failed) return;
  failed = true;
  console::Notice(Printed(Tr("atlas: %s; the search and the zone of typed coordinates are not available"),
                         Tr(why).c_str()));
}

}  // namespace

void UseAtlas(atlas::Atlas* atlas) {
  given = atlas;
  failed = false;
}

atlas::Atlas* TheAtlas() {
  if (given != nullptr) return given;
  if (opened || failed) return opened.get();
  const std::optional<std::filesystem::path> towns = console::InstalledDataFile("atlas-towns.dat");
  const std::optional<std::filesystem::path> zones = console::InstalledDataFile("atlas-zones.dat");
  if (!towns || !zones) {
    SayOnce(Tr("atlas-towns.dat, atlas-zones.dat: not installed beside the program nor in share/orvel"));
    return nullptr;
  }
  std::string why;
  void* entry = console::ModuleSymbol(ORVEL_ATLAS_MODULE, atlas::kOpenAtlasSymbol, why, console::ModuleBinding::kOwnFirst);
  if (entry == nullptr) {
    SayOnce(why);
    return nullptr;
  }
  const auto open = reinterpret_cast<atlas::OpenAtlasFunction>(entry);
  opened.reset(open(towns->c_str(), zones->c_str(), &why));
  if (!opened) SayOnce(why);
  return opened.get();
}

std::string AtlasZoneAt(float latitude, float longitude) {
  atlas::Atlas* a = TheAtlas();
  if (a == nullptr) return "";
  try {
    return a->ZoneAt(latitude, longitude);
  } catch (const std::exception& e) {
    SayOnce(e.what());
    return "";
  }
}

std::string AtlasPlain(const std::string& text) {
  atlas::Atlas* a = TheAtlas();
  if (a == nullptr) return text;
  try {
    return a->Plain(text);
  } catch (const std::exception& e) {
    SayOnce(e.what());
    return text;
  }
}

}  // namespace orvel::gazetteer
