#include "ads/BannerSpot.h"
