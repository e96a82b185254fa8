// The catalogue of registered types: every type the game registers is found in its header, and
// an entry lists what its type adds to its base.

#include <gtest/gtest.h>

#include <string>

#include "app/TypeCatalogue.h"
#include "core/Check.h"
#include "core/TypeRegistry.h"

namespace hh {
// Compares the text of the type catalogue with the types in the registry. One test registers the
// game's types and asks for the header contract and the catalogue entry of each; the other reads a
// single entry closely. Both cut their entries out of the text with entryOf, which gives an empty
// string when there is none.
void registerGameTypes();

namespace {

std::string entryOf(const std::string& catalogue, const std::string& dataName) {
  std::size_t at = catalogue.find("### " + dataName + "\n");
  if (at == std::string::npos) return "";
  // An entry ends before the next line that starts with "#", and the last one runs to the end of
  // the text.
  std::size_t end = catalogue.find("\n#", at + 1);
  return catalogue.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(TypeCatalogue, EveryGameTypeIsFoundInAHeaderWithAContract) {
  registerGameTypes();
  const std::string catalogue = typeCatalogue(TypeRegistry::global());
  int types = 0;
  for (const TypeInfo* t : TypeRegistry::global().all()) {
    std::string cpp = demangledName(t->cppType.name());
    if (cpp.starts_with("hh::test::")) continue;  // registered by other tests in this process
    ++types;
    // Drops the leading "hh::", so "hh::BoxCollider" is looked up as "BoxCollider".
    std::optional<HeaderContract> c = headerContract(cpp.substr(4));
    ASSERT_TRUE(c) << t->name << " (" << cpp << ") is declared in no header under src/";
    EXPECT_FALSE(c->sentence.empty()) << c->header << " opens with no contract";
    EXPECT_NE(entryOf(catalogue, t->name), "") << t->name;
  }
  // Keeps the loop from passing on a nearly empty registry.
  EXPECT_GT(types, 100);
  EXPECT_EQ(catalogue.find("Declared elsewhere"), std::string::npos);
}

TEST(TypeCatalogue, AnEntryNamesTheClassItsBaseAndOnlyWhatItAdds) {
  registerGameTypes();
  const std::string entry = entryOf(typeCatalogue(TypeRegistry::global()), "BoxCollider");
  EXPECT_NE(entry.find("`BoxCollider` in `src/platform/physics/BoxCollider.h`: "),
            std::string::npos)
      << entry;
  EXPECT_NE(entry.find("- extends `Collider`\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("- fields: `center` vector, `size` vector\n"), std::string::npos) << entry;
  EXPECT_EQ(entry.find("isTrigger"), std::string::npos) << "a field of the base:\n" << entry;
}

}  // namespace
}  // namespace hh
