/*
 * Translates between the ad enums and the short names used in text. Each enum has one table, and
 * two templates search it from either side, so a name and its value are kept in a single row. The
 * public functions only choose the table.
 */
#include "services/AdTypes.h"

#include <array>

namespace hh {
namespace {

// Compares exactly, so "Banner" does not match "banner" and gives nullopt, as any unknown name
// does.
template <class E, std::size_t N>
std::optional<E> named(const std::array<std::pair<E, std::string_view>, N>& names,
                       std::string_view name) {
  for (const auto& [value, text] : names) {
    if (text == name) return value;
  }
  return std::nullopt;
}

// The returned view points at a string literal and stays valid for the whole run. A value without
// a row gives "?".
template <class E, std::size_t N>
std::string_view nameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
  for (const auto& [v, text] : names) {
    if (v == value) return text;
  }
  return "?";
}

// A new format needs a row here and a larger array count, or its name comes out as "?".
constexpr std::array<std::pair<AdFormat, std::string_view>, 5> kFormats{{
    {AdFormat::Banner, "banner"},
    {AdFormat::MediumRectangle, "mrec"},
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
    {AdFormat::AppOpen, "appopen"},
}};

constexpr std::array<std::pair<AdResult, std::string_view>, 5> kResults{{
    {AdResult::Fill, "fill"},
    {AdResult::NoFill, "nofill"},
    {AdResult::Error, "error"},
    {AdResult::Null, "null"},
    {AdResult::Never, "never"},
}};

constexpr std::array<std::pair<AdPosition, std::string_view>, 7> kPositions{{
    {AdPosition::Top, "top"},
    {AdPosition::Bottom, "bottom"},
    {AdPosition::TopLeft, "top-left"},
    {AdPosition::TopRight, "top-right"},
    {AdPosition::BottomLeft, "bottom-left"},
    {AdPosition::BottomRight, "bottom-right"},
    {AdPosition::Center, "center"},
}};

// Read in one direction only, from name to action.
constexpr std::array<std::pair<AdUserAction, std::string_view>, 4> kActions{{
    {AdUserAction::Close, "close"},
    {AdUserAction::Reward, "reward"},
    {AdUserAction::Fail, "fail"},
    {AdUserAction::Click, "click"},
}};

}  // namespace

std::string_view adFormatName(AdFormat format) {
  return nameOf(kFormats, format);
}
// An empty result means the name is unknown, so callers must check it before use.
std::optional<AdFormat> adFormatNamed(std::string_view name) {
  return named(kFormats, name);
}
std::string_view adResultName(AdResult result) {
  return nameOf(kResults, result);
}
std::optional<AdResult> adResultNamed(std::string_view name) {
  return named(kResults, name);
}
std::string_view adPositionName(AdPosition position) {
  return nameOf(kPositions, position);
}
std::optional<AdUserAction> adUserActionNamed(std::string_view name) {
  return named(kActions, name);
}

}  // namespace hh
