#pragma once
// A debug probe: on its first frame writes the minimum, maximum, second largest and second
// smallest of the fixed array 23, 35, 2, 28, 27 as the debug lines "min2", "max35",
// "secondmax28" and "secondmin23".

#include <vector>

#include "core/Behaviour.h"

namespace hh {

class ArrayExtremesProbe : public Behaviour {
 public:
  void start() override;

  static void bind(TypeBuilder<ArrayExtremesProbe>& t);

 private:
  std::vector<int> arr{23, 35, 2, 28, 27};
  int max = 0;
  int seconmax = 0;
  int secondmin = 0;
  int min = 0;
};

}  // namespace hh
