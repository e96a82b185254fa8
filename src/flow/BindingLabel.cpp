/*
 * Rebuilds the label from its format every frame and writes the Text only when the result differs.
 * Braces that name no control stay in the output as typed.
 */
#include "flow/BindingLabel.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "ui/Text.h"

namespace hh {
namespace {

std::string keyOf(const ControlBindings& b, Control c) {
  using Kind = ControlBindings::Kind;
  const std::string& first = b.slot(Kind::Key, c, 0);
  return ControlBindings::shown(Kind::Key, first.empty() ? b.slot(Kind::Key, c, 1) : first);
}

}  // namespace

std::string BindingLabel::compose() const {
  const ControlBindings& bindings = engine().input().bindings();
  std::string out;
  std::size_t at = 0;
  while (at < format.size()) {
    // When no '{' is left, open is npos, and a search starting at npos gives npos for close too.
    std::size_t open = format.find('{', at), close = format.find('}', open);
    std::optional<Control> c;
    if (open != std::string::npos && close != std::string::npos)
      c = ControlBindings::byName(std::string_view(format).substr(open + 1, close - open - 1));
    if (!c) {
      // Copies up to and including the '{' and scans on from there, so in "{x{Back}" the first
      // brace stays as text and {Back} is still replaced.
      std::size_t end = open == std::string::npos ? format.size() : open + 1;
      out += format.substr(at, end - at);
      at = end;
      continue;
    }
    out += format.substr(at, open - at) + keyOf(bindings, *c);
    at = close + 1;
  }
  return out;
}

void BindingLabel::update() {
  Text* text = gameObject().getComponent<Text>();
  if (!text) return;
  std::string now = compose();
  if (text->text != now) text->text = now;
}

void BindingLabel::bind(TypeBuilder<BindingLabel>& t) {
  t.field("format", &BindingLabel::format);
}

}  // namespace hh
