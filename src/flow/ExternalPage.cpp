/*
 * Looks up a page address in the settings and opens it only if it is set, an Engine exists and the
 * text passes as a web address.
 */
#include "flow/ExternalPage.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "scene/Settings.h"

namespace hh {

void ExternalPage::open(const std::string& key) {
  std::string url = Settings::global().string("urls." + key);
  Engine* engine = Engine::current();
  if (url.empty() || !engine) {
    Log::debug("no address set for the page 'urls." + key + "'");
    return;
  }
  if (!Settings::isWebAddress(url)) {
    Log::error("the page 'urls." + key + "' is not a web address; it is not opened");
    return;
  }
  engine->app().openUrl(url);
}

}  // namespace hh
