/*
 * Keeps a renderer's first colour, model and part pose, and registers the fields, where setting
 * model or color goes through the setters so a model is loaded at once.
 */
#include "scene/MeshRenderer.h"

#include "core/TypeBuilder.h"
#include "scene/Model.h"

namespace hh {

void MeshRenderer::setColor(Color c) {
  if (materials.empty()) {
    materials.push_back(c);
  } else {
    materials.front() = c;
  }
}

void MeshRenderer::setModelName(const std::string& name) {
  if (name.empty()) {
    model_.reset();
  } else {
    try {
      // Throws before the name and pose change, so a failed load leaves the previous model in use.
      model_ = ModelLibrary::global().get(name);
    } catch (const ModelError& e) {
      throw FieldError(std::string("model '") + name + "': " + e.what());
    }
  }
  modelName_ = name;
  // Part indices belong to the old model.
  pose_.clear();
}

void MeshRenderer::repaint(const std::vector<std::pair<Color, Color>>& swaps) {
  if (modelName_.empty()) return;
  // Starts again from the model as read, so repaints replace each other instead of adding up.
  model_ = ModelLibrary::global().get(modelName_, swaps);
}

Quat MeshRenderer::partRotation(int index) const {
  if (index < 0 || index >= static_cast<int>(pose_.size())) return Quat::identity();
  return pose_[static_cast<std::size_t>(index)];
}

void MeshRenderer::setPartRotation(int index, Quat rotation) {
  if (!model_ || index < 0 || index >= static_cast<int>(model_->parts().size())) return;
  if (pose_.size() < model_->parts().size()) pose_.resize(model_->parts().size());
  pose_[static_cast<std::size_t>(index)] = rotation;
}

void MeshRenderer::bind(TypeBuilder<MeshRenderer>& t) {
  t.field("shape", &MeshRenderer::shape);
  t.property("model", &MeshRenderer::modelName, &MeshRenderer::setModelName);
  t.field("materials", &MeshRenderer::materials);
  t.property("color", &MeshRenderer::color, &MeshRenderer::setColor);
}

}  // namespace hh
