#include "scene/MeshRenderer.h"

#include "core/TypeBuilder.h"

namespace hh {

void MeshRenderer::setColor(Color c) {
  if (materials.empty()) {
    materials.push_back(c);
  } else {
    materials.front() = c;
  }
}

void MeshRenderer::bind(TypeBuilder<MeshRenderer>& t) {
  t.field("shape", &MeshRenderer::shape);
  t.field("materials", &MeshRenderer::materials);
  t.property("color", &MeshRenderer::color, &MeshRenderer::setColor);
}

}  // namespace hh
