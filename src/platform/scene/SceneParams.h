#pragma once
// Prefab parameters inside scene data. In a prefab file, a string that is exactly "$name"
// stands for the parameter's value, whatever its kind (a number, a path, a list of bindings),
// and "${name}" inside a string for the value written as text:
//   "arg": "$number"            with number = 3   ->  "arg": 3
//   "text": "Level ${number}"                      ->  "text": "Level 3"
// A string that starts with a parameter ("$hud", "${hud}/Timer") keeps the place where the
// parameter's value was written, so as a path it resolves there (see SceneLoader.h). Any string
// of the data that is "$" and a name, or holds "${", is read as a parameter: "$ 0" and
// "Double $" are plain texts, "$coins" is not.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "core/ErrorText.h"

#include "scene/SceneAsset.h"

namespace hh {

// A parameter written wrongly or unknown where it is used; the message says which.
class ParamError : public TextError {
 public:
  using TextError::TextError;
};

// One parameter's value for one instance: given by the placement, or the prefab's default.
struct ParamValue {
  std::string name;
  nlohmann::json value;
  ValueOrigin origin;
};

// Throws ParamError when a string of `value` names a parameter not in `declared` (`declared`
// null: the file has no parameters) or writes one badly ("${name" never closed).
void checkParamRefs(const nlohmann::json& value, const std::vector<ParamDecl>* declared);
// True when `text` uses a parameter.
bool usesParams(std::string_view text);

// The largest value a parameter may make: a text, or a field's value counted as one byte per
// JSON value plus the bytes of its strings. Prefabs passing a parameter down could otherwise
// double it at every level.
inline constexpr std::size_t kMaxParamValueBytes = 16 * 1024;

// Replaces the parameters in every name, tag and field value of the tree (an instance being
// placed). `values` holds every parameter the tree may use. Throws DataError naming the file
// and line of the object or field whose result does not fit, or grows past
// kMaxParamValueBytes.
void substituteParams(ObjectDesc& root, const std::vector<ParamValue>& values);

}  // namespace hh
