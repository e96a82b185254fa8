#pragma once
// The headless driver: reads JSON Lines commands, runs them against the game exactly as a
// player's input would, and answers each with one JSON line. The protocol is documented in
// docs/driver.md; every response is {"ok":true,...} or {"ok":false,"error":TEXT}.

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include "core/ErrorText.h"

namespace hh {

class GameApp;
class GameObject;
class Component;

// A command that makes no sense; its message becomes the response's "error".
class CommandError : public TextError {
 public:
  using TextError::TextError;
};

class HeadlessDriver {
 public:
  using json = nlohmann::json;
  using Handler = std::function<json(const json& command)>;

  HeadlessDriver(GameApp& app, double frameDt);

  // Runs one command (already parsed) and returns its response, "ok" first. No input makes it
  // throw: a wrong argument is an {"ok":false} naming it.
  nlohmann::ordered_json execute(const json& command);
  // Parses and runs one command line and returns its response line, always valid JSON in valid
  // UTF-8 (bytes that are not are replaced). Lines nesting deeper than a command ever needs are
  // refused unparsed.
  std::string answer(std::string_view line);
  // Reads commands until `quit` or end of input; returns the process exit status.
  int run(std::istream& in, std::ostream& out);
  // Adds or replaces a command (later layers add `ads` and `screenshot`).
  void addCommand(const std::string& name, Handler handler);
  // Runs frames; the building block of step, wait and until.
  void runFrames(long frames);

 private:
  struct Target {
    GameObject* object = nullptr;
    Component* component = nullptr;
  };
  Target select(const json& c) const;
  GameObject* clickTarget(const json& c) const;
  json objectState(const GameObject& o) const;
  json fieldValue(const Component& c, const std::string& field) const;
  json clock() const;
  void requireBooted() const;

  json boot(const json&);
  json load(const json&);
  json step(const json&);
  json wait(const json&);
  json until(const json&);
  json click(const json&, int kind);
  json call(const json&);
  json axis(const json&);
  json key(const json&);
  json touch(const json&);
  json mouse(const json&);
  json prefs(const json&);
  json get(const json&);
  json set(const json&);
  json find(const json&);
  json state(const json&);
  json log(const json&);
  json events(const json&);
  json device(const json&);

  GameApp& app_;
  double frameDt_;
  bool quit_ = false;
  std::map<std::string, Handler> commands_;
};

}  // namespace hh
