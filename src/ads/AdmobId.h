#pragma once
// The ad-unit identifiers of one set of units (production, test, second platform). They come
// from the settings file, never from code: "ads.units.<set>.<field>".

#include <string>

namespace hh {

class Settings;

struct AdmobId {
  std::string ADMOB_APP_ID;
  std::string ADMOB_APPOPEN_AD_ID;
  std::string ADMOB_BANNER_AD_ID;
  std::string ADMOB_INTERTITIAL_AD_ID;
  std::string ADMOB_MEDIUMBANNER_AD_ID;
  std::string ADMOB_REWARDED_AD_ID;

  // The record under `key` ("ads.units.test"); strings that are absent stay empty.
  static AdmobId fromSettings(const Settings& settings, const std::string& key);
};

}  // namespace hh
