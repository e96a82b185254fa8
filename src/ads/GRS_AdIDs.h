#pragma once
// The ad layer's process-wide feature switches. Each holds its default from the start of the
// process; nothing in the game writes them afterwards (tests may, and put them back). The ad
// manager is the only reader, on the main thread.

#include <string>
#include <vector>

namespace hh {

class GRS_AdIDs {
 public:
  GRS_AdIDs() = delete;

  static inline bool Check_Banner = true;
  static inline bool Check_FullScreen = true;
  static inline bool Check_Native = true;
  static inline bool Check_Firebase = false;
  static inline bool checkAdIcon = false;
  static inline bool icon_firstload = false;
  static inline bool fullinters_firstload = false;
  static inline bool icon_iterate = false;
  static inline bool fullinters_iterate = false;
  static inline bool is_ParsingDone = false;
  static inline std::vector<std::string> Iconlist;
  static inline std::vector<std::string> FullInst_list;
  static inline bool IfUseSmallBanner = true;
  static inline bool IfUseMRec = true;
  static inline bool IfUseInetstitial = true;
  static inline bool UseCrossPermotion = false;  // the cross-promotion fallbacks stay dormant
  static inline bool IfUseInterbeforegameplay = true;
  static inline bool IfUseInterinsidegameplay = true;
  static inline bool IfUseMRecbeforegameplay = true;
  static inline bool IfUseMRecinsidegameplay = true;
  static inline bool IfMRecUseNewRequest = true;
  static inline bool CanUseCPonfailedtoloadInter = true;
  static inline bool CanUseCPonfailedtoloadMRec = true;
  static inline bool CanUseCPonfailedtoloadBanner = true;
};

}  // namespace hh
