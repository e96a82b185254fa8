#pragma once
// Draws the object as a primitive shape ("box", "sphere", "capsule", "cylinder", "plane") with
// one colour per material, or as a model: `model` names a file of the data's models folder
// (data/models/NAME.glb), read when the field is set, so a missing or malformed file is an error
// of the scene file that names it. A model has colours of its own, which the first material
// tints (white, the default, leaves them as they are). Game code changes colours at run time (a
// zone marker turning yellow). A model's parts may be posed from code (legs, wheels):
// partRotation() turns a part about its own pivot, on top of its rest pose.

#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace hh {

class Model;

class MeshRenderer : public Component {
 public:
  std::string shape = "box";
  std::vector<Color> materials{Color{}};

  // Colour of the first material (white when there is none).
  Color color() const { return materials.empty() ? Color{} : materials.front(); }
  void setColor(Color c);

  const std::string& modelName() const { return modelName_; }
  // Empty for a primitive shape. Throws FieldError (with the model file's problem).
  void setModelName(const std::string& name);
  // Draws the model with its colours repainted (Model::repainted); empty swaps draw it as made.
  // A primitive shape is left as it is.
  void repaint(const std::vector<std::pair<Color, Color>>& swaps);
  const Model* model() const { return model_.get(); }

  // Extra rotation of the model's part `index` about its pivot (identity when never set).
  Quat partRotation(int index) const;
  void setPartRotation(int index, Quat rotation);
  const std::vector<Quat>& partRotations() const { return pose_; }

  static void bind(TypeBuilder<MeshRenderer>& t);

 private:
  std::string modelName_;
  std::shared_ptr<const Model> model_;
  std::vector<Quat> pose_;
};

}  // namespace hh
