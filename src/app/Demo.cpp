/*
 * Plays a JSON Lines script through HeadlessDriver::execute, one step at a time, and prints a
 * readable line for each step that has a "say" text. A failed step is counted and the demo goes
 * on; a script that cannot be opened or a line that is not JSON ends it with 65.
 */
#include "app/Demo.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/HeadlessDriver.h"

namespace hh {

using json = nlohmann::json;

namespace {
// The replace handler puts a substitute character where the text is not valid UTF-8; the default
// handler would throw.
std::string text(const nlohmann::ordered_json& v) {
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One short line of what a response says, for people.
std::string summary(const nlohmann::ordered_json& r) {
  if (!r.value("ok", false)) return "failed: " + r.value("error", std::string("?"));
  if (r.contains("activeInHierarchy")) {  // an object's state: is it on screen, and its value
    std::string out = r["activeInHierarchy"].get<bool>() ? "shown" : "hidden";
    if (r.contains("value")) out += ", " + text(r["value"]);
    // The place is added only when no component was selected and the object is away from the
    // origin.
    if (!r.contains("type") && r["position"] != nlohmann::ordered_json::array({0.0, 0.0, 0.0})) {
      out += ", at " + text(r["position"]);
    }
    return out;
  }
  if (r.contains("scene") && r.contains("timeScale")) {
    // Adding 0.5 before the cast rounds to the nearest second: 7.6 becomes 8.1 and then 8.
    return "scene " + r["scene"].get<std::string>() + " at " +
           std::to_string(static_cast<int>(r["unscaledTime"].get<double>() + 0.5)) + " s";
  }
  std::string out;
  for (const auto& [k, v] : r.items()) {
    if (k == "ok" || k == "lines" || k == "errors" || k == "time") continue;
    if (!out.empty()) out += ", ";
    out += k + " " + (v.is_string() ? v.get<std::string>() : text(v));
  }
  return out.empty() ? "done" : out;
}
}  // namespace

int runDemo(HeadlessDriver& driver, const std::string& scriptPath, std::ostream& out) {
  std::ifstream in(scriptPath);
  if (!in) {
    std::cerr << "herdhaul: the demo script " << scriptPath << " cannot be read\n";
    return 65;
  }
  out << "Herd & Haul headless demo\n";
  std::string line;
  int failures = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    json step = json::parse(line, nullptr, false);
    if (step.is_discarded()) {
      std::cerr << "herdhaul: bad line in the demo script: " << line << '\n';
      return 65;
    }
    std::string say = step.value("say", std::string());
    // Removed so that the driver receives the command's own keys only.
    step.erase("say");
    auto response = driver.execute(step);
    if (!response.value("ok", false)) ++failures;
    if (!say.empty()) out << "- " << say << ": " << summary(response) << '\n';
    if (step.value("cmd", std::string()) == "log") {
      for (const auto& l : response["lines"])
        out << "    log: " << l.get<std::string>() << '\n';
    }
  }
  out << (failures ? "The demo hit " + std::to_string(failures) + " failed step(s).\n"
                   : "The demo finished.\n");
  return failures ? 1 : 0;
}

}  // namespace hh
