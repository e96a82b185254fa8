#pragma once
// The garage screen of the main menu: the coin balance buys truck paints and horse colours
// (GarageStock: what is for sale, the price, the keys). Each paint and each horse colour is a
// button; a tap on one already bought chooses it, on one not yet bought buys it when the "$"
// balance holds its price (and chooses it), and otherwise says how many coins are missing:
// nothing is spent then. The first paint and the horse's own colours are free. The buttons'
// labels say what each costs, or "Owned", or "In use"; `balance` shows the "$" balance and
// `message` what the last tap did. Every purchase and choice is saved at once.

#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "flow/HorseColours.h"

namespace hh {

class GarageStock;
class Text;

class Garage : public Behaviour {
 public:
  Ref<GarageStock> stock;
  Ref<HorseColours> horseColours;
  std::vector<Ref<Text>> paintLabels;  // one per paint of the stock
  std::vector<Ref<Text>> horseLabels;  // the horse's own colours, then one per set
  Ref<Text> balance;
  Ref<Text> message;

  void onEnable() override;

  // `number` is 1-based: paint 1 is the truck's own; horse colour 1 the horse's own, 2..6 its
  // material sets 1..5.
  void ChoosePaint(int number);
  void ChooseHorse(int number);

  static void bind(TypeBuilder<Garage>& t);

 private:
  struct Shelf {
    const char* chosenKey;
    const char* ownedKey;
    int count;
    int firstStored;  // what the chosen key stores for number 1
  };
  Shelf paints() const;
  Shelf horses() const;
  void choose(const Shelf& shelf, int number);
  void refresh();
  void say(const std::string& text);
};

}  // namespace hh
