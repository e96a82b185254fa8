#pragma once
// Draws the object as a primitive shape ("box", "sphere", "capsule", "cylinder", "plane") with
// one colour per material. Game code changes colours at run time (a zone marker turning yellow).

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace hh {

class MeshRenderer : public Component {
 public:
  std::string shape = "box";
  std::vector<Color> materials{Color{}};

  // Colour of the first material (white when there is none).
  Color color() const { return materials.empty() ? Color{} : materials.front(); }
  void setColor(Color c);

  static void bind(TypeBuilder<MeshRenderer>& t);
};

}  // namespace hh
