/*
 * Builds one record of ad-unit identifiers by looking up key, a dot and the field's name: with
 * "ads.units.test", the first lookup is "ads.units.test.ADMOB_APP_ID". The literals must therefore
 * match the settings' spelling exactly.
 */
#include "ads/AdmobId.h"

#include "scene/Settings.h"

namespace hh {

AdmobId AdmobId::fromSettings(const Settings& settings, const std::string& key) {
  AdmobId id;
  auto read = [&](const char* field) { return settings.string(key + "." + field); };
  id.ADMOB_APP_ID = read("ADMOB_APP_ID");
  id.ADMOB_APPOPEN_AD_ID = read("ADMOB_APPOPEN_AD_ID");
  id.ADMOB_BANNER_AD_ID = read("ADMOB_BANNER_AD_ID");
  id.ADMOB_INTERTITIAL_AD_ID = read("ADMOB_INTERTITIAL_AD_ID");
  id.ADMOB_MEDIUMBANNER_AD_ID = read("ADMOB_MEDIUMBANNER_AD_ID");
  id.ADMOB_REWARDED_AD_ID = read("ADMOB_REWARDED_AD_ID");
  return id;
}

}  // namespace hh
