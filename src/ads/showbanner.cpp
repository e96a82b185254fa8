#include "ads/showbanner.h"
