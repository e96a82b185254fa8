#include "flow/ExternalPage.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace hh {

void ExternalPage::open(const std::string& key) {
  std::string url = Settings::global().string("urls." + key);
  Engine* engine = Engine::current();
  if (url.empty() || !engine) {
    Log::debug("no address set for the page 'urls." + key + "'");
    return;
  }
  engine->app().openUrl(url);
}

}  // namespace hh
