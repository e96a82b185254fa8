#pragma once
// The catalogue of every registered type (`herdhaul --list-types`, kept as docs/types.md): its
// data name, its C++ class and header, the first sentence of that header's contract, its fields
// and operations, grouped by layer from the engine's core up to the game's folders.

#include <optional>
#include <string>
#include <string_view>

namespace hh {

class TypeRegistry;

// Where a class is declared and what its contract says first (read from the headers when the
// game is built).
struct HeaderContract {
  std::string_view className;
  std::string_view header;  // relative to src/: "platform/core/Transform.h", "flow/MainMenu.h"
  std::string_view sentence;
};

// The contract of the class named `className` (unqualified), if a header declares it.
std::optional<HeaderContract> headerContract(std::string_view className);

// The whole catalogue, as Markdown.
std::string typeCatalogue(const TypeRegistry& registry);

}  // namespace hh
