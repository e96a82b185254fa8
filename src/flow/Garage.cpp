/*
 * Sells truck paints and horse colours against the coin balance kept in the preferences. Both
 * kinds are described as a shelf (its keys, its count and the value stored for number 1), so one
 * purchase path and one labelling path serve the two. A tap runs through the choice, which may
 * spend coins, mark the item owned and store it as chosen, and then the labels and the balance are
 * rebuilt from the stored values.
 */
#include "flow/Garage.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "rewards/CoinBalance.h"
#include "rewards/CoinCount.h"
#include "rewards/GarageStock.h"
#include "ui/Text.h"

namespace hh {
namespace {

// Number 1 is free and needs no bit; number n is bit n - 1 of the owned mask, so number 3 tests
// the bit worth 4.
bool owned(const Preferences& prefs, const char* key, int number) {
  return number == 1 || (prefs.getInt(key) >> (number - 1) & 1) != 0;
}

}  // namespace

Garage::Shelf Garage::paints() const {
  GarageStock* s = stock.get();
  return {GarageStock::kPaintKey, GarageStock::kPaintsOwnedKey,
          s ? static_cast<int>(s->paints.size()) : 0, 1};
}

// Without a colour component the shelf still holds the horse's own colours, so the count is never
// below 1 there.
Garage::Shelf Garage::horses() const {
  const HorseColours* colours = horseColours.get();
  return {GarageStock::kHorseKey, GarageStock::kHorsesOwnedKey, colours ? 1 + colours->sets() : 1,
          0};
}

void Garage::onEnable() {
  say("");
  refresh();
}

void Garage::ChoosePaint(int number) {
  choose(paints(), number);
}

void Garage::ChooseHorse(int number) {
  choose(horses(), number);
}

void Garage::choose(const Shelf& shelf, int number) {
  GarageStock* s = stock.get();
  if (!s || number < 1 || number > shelf.count) {
    Log::debug("Garage: nothing on sale as number " + std::to_string(number));
    return;
  }
  Preferences& prefs = engine().prefs();
  if (!owned(prefs, shelf.ownedKey, number)) {
    int left = CoinBalance::shown(prefs);
    // Returning here leaves the spent total, the owned mask and the choice untouched.
    if (left < s->price) {
      say("Not enough coins: $ " + std::to_string(s->price - left) + " more needed");
      return;
    }
    // A purchase adds to a running total of coins spent; the balance itself is not written here.
    prefs.setInt(GarageStock::kSpentKey,
                 CoinCount::plus(prefs.getInt(GarageStock::kSpentKey), s->price));
    prefs.setInt(shelf.ownedKey, prefs.getInt(shelf.ownedKey) | 1 << (number - 1));
    say("Bought for $ " + std::to_string(s->price));
  } else {
    say("");
  }
  // Paint 3 is stored as 3 (first value 1), horse colour 3 as 2 (first value 0); refresh undoes
  // the same shift.
  prefs.setInt(shelf.chosenKey, number - 1 + shelf.firstStored);
  refresh();
}

void Garage::refresh() {
  Preferences& prefs = engine().prefs();
  GarageStock* s = stock.get();
  int price = s ? s->price : 0;
  auto label = [&](const std::vector<Ref<Text>>& labels, const Shelf& shelf) {
    int chosen = prefs.getInt(shelf.chosenKey) + 1 - shelf.firstStored;
    // A paint key that holds 0 gives number 0, which falls back to the free first item.
    if (chosen < 1 || chosen > shelf.count) chosen = 1;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      int number = static_cast<int>(i) + 1;
      std::string text = number == chosen                       ? "In use"
                         : owned(prefs, shelf.ownedKey, number) ? "Owned"
                                                                : "$ " + std::to_string(price);
      labels[i].with("Garage: a label", [&text](Text& t) { t.text = text; });
    }
  };
  label(paintLabels, paints());
  label(horseLabels, horses());
  balance.with("Garage.balance",
               [&prefs](Text& t) { t.text = "$ " + std::to_string(CoinBalance::shown(prefs)); });
}

void Garage::say(const std::string& text) {
  message.with("Garage.message", [&text](Text& t) { t.text = text; });
}

void Garage::bind(TypeBuilder<Garage>& t) {
  t.field("stock", &Garage::stock);
  t.field("horseColours", &Garage::horseColours);
  t.field("paintLabels", &Garage::paintLabels);
  t.field("horseLabels", &Garage::horseLabels);
  t.field("balance", &Garage::balance);
  t.field("message", &Garage::message);
  t.op("ChoosePaint", &Garage::ChoosePaint);
  t.op("ChooseHorse", &Garage::ChooseHorse);
}

}  // namespace hh
