// Crash safety of the saves: runs the real `herdhaul --headless` on one saves folder, writes
// progress through the driver (`prefs set`) and through play (buttons and operations that make
// the game write its keys), kills it with SIGKILL at a random moment, starts it again and checks
// that every acknowledged write is there.
//
//   hh_crash_safety HERDHAUL --seed N --kills K
//
// The check after each restart, against the last state the driver acknowledged:
//   - keys written by the driver ("soak.*") are exactly as acknowledged, or, when a `prefs set`
//     was cut short by the kill, exactly as it would have left them: all of it or none of it;
//   - the game's own keys are exactly as the last dump showed, unless a play command was cut
//     short (then its writes are unknown, and only "no key lost" is checked).
// Exit status 0 when nothing was lost, 1 otherwise (with what was lost), 2 for wrong arguments.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using State = std::map<std::string, json>;

// [SECTION] The game process

class Game {
 public:
  Game(const std::string& binary, const std::string& saves) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::abort();
    pid_ = fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      for (int fd : {in[0], in[1], out[0], out[1], null})
        close(fd);
      execl(binary.c_str(), binary.c_str(), "--headless", "--data-dir", saves.c_str(), nullptr);
      std::_Exit(127);
    }
    close(in[0]);
    close(out[1]);
    toGame_ = in[1];
    fromGame_ = out[0];
  }
  ~Game() {
    kill();
    close(toGame_);
    close(fromGame_);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  void send(const std::string& line) {
    const std::string text = line + "\n";
    if (write(toGame_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      throw std::runtime_error("the game stopped reading");
    }
  }
  // The next answer line, waiting at most `timeoutMs`; nullopt on end of output or time-out.
  std::optional<std::string> answer(int timeoutMs) {
    for (;;) {
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      pollfd p{fromGame_, POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
      char chunk[65536];
      const ssize_t n = read(fromGame_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int toGame_ = -1;
  int fromGame_ = -1;
  std::string buffer_;
};

// [SECTION] What is sent

// Commands of play that make the game write its own keys; any may fail (wrong scene), which is
// fine: what counts is what the game wrote.
const char* const kPlay[] = {
    R"({"cmd":"boot"})",
    R"({"cmd":"click","path":"Canvas/PrivacyPanel/Agree"})",
    R"({"cmd":"load","scene":"LevelSelection"})",
    R"({"cmd":"click","path":"Canvas/ModeScreen/M1"})",
    R"({"cmd":"click","path":"Canvas/ModeScreen/M2"})",
    R"({"cmd":"click","path":"Canvas/HorsePanel/Levels/Level1"})",
    R"({"cmd":"click","path":"Canvas/CamelPanel/Levels/Level1"})",
    R"({"cmd":"load","scene":"Gameplay"})",
    R"({"cmd":"call","component":"MoodManager","op":"_Next"})",
    R"({"cmd":"step","frames":30})",
    R"({"cmd":"wait","seconds":1})",
};

bool isSoakKey(const std::string& key) {
  return key.starts_with("soak.");
}

struct Counts {
  long kills = 0;
  long duringWrites = 0;
  long duringPlay = 0;
  long atStart = 0;
  long checkedExactly = 0;
  long checkedLoosely = 0;
};

class Soak {
 public:
  Soak(std::string binary, unsigned seed) : binary_(std::move(binary)), random_(seed) {
    std::string pattern = (fs::temp_directory_path() / "hh_crash_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    saves_ = pattern;
  }
  ~Soak() {
    std::error_code ec;
    fs::remove_all(saves_, ec);
  }

  // Runs `kills` lives of the game; false as soon as a restart shows a lost write.
  bool run(long kills) {
    for (long life = 0; life < kills; ++life) {
      if (!live()) return false;
    }
    return true;
  }
  const Counts& counts() const { return counts_; }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // One life: start, check what the last one left, act until the kill.
  bool live() {
    Game game(binary_, saves_.string());
    const int commands = pick(8) == 0 ? -1 : pick(40);
    if (commands < 0) {  // killed during start-up
      game.send(R"({"cmd":"prefs","dump":true})");
      killSoon(game);
      ++counts_.atStart;
      ++counts_.kills;
      return true;
    }
    game.send(R"({"cmd":"prefs","dump":true})");
    auto first = game.answer(20000);
    if (!first) return fail("the game gave no answer after a restart");
    if (!check(json::parse(*first)["values"])) return false;
    for (int i = 0; i <= commands; ++i) {
      const bool last = i == commands;
      if (!step(game, last)) return false;
    }
    ++counts_.kills;
    return true;
  }

  // Sends one command; for the last, kills the game at a random moment while it runs.
  bool step(Game& game, bool killWhileRunning) {
    const bool write = pick(2) == 0;
    json command;
    State writes;
    if (write) {
      for (int n = 1 + pick(3); n > 0; --n) {
        std::string key = "soak." + std::to_string(pick(16));
        writes[key] = pick(3) == 0 ? json("H\xc3\xa9rd " + std::to_string(pick(1000)))
                                   : json(pick(2000000) - 1000000);
      }
      command = {{"cmd", "prefs"}, {"set", writes}};
      inFlight_ = writes;
    } else {
      command = json::parse(kPlay[pick(std::size(kPlay))]);
      gameKeysUnknown_ = true;
    }
    game.send(command.dump());
    if (killWhileRunning) {
      killSoon(game);
      ++(write ? counts_.duringWrites : counts_.duringPlay);
      // An answer that made it out before the kill is an acknowledgement all the same.
      if (auto answer = game.answer(0)) acknowledge(json::parse(*answer), write, writes);
      return true;
    }
    auto answer = game.answer(60000);
    if (!answer) return fail("no answer to " + command.dump());
    acknowledge(json::parse(*answer), write, writes);
    if (!write) {
      game.send(R"({"cmd":"prefs","dump":true})");
      auto dump = game.answer(20000);
      if (!dump) return fail("no answer to a dump");
      acknowledged_ = json::parse(*dump)["values"].get<State>();
      gameKeysUnknown_ = false;
    }
    return true;
  }

  void acknowledge(const json& answer, bool write, const State& writes) {
    inFlight_.reset();
    if (!write || !answer.value("ok", false)) return;
    for (const auto& [k, v] : writes)
      acknowledged_[k] = v;
  }

  // Mostly within the first fraction of a millisecond, where the command is being carried out.
  void killSoon(Game& game) {
    const int micros = pick(2) == 0 ? pick(300) : pick(5000);
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
    game.kill();
  }

  // `found` is what the restarted game reads.
  bool check(const json& foundJson) {
    const State found = foundJson.get<State>();
    State withFlight = acknowledged_;
    if (inFlight_) {
      for (const auto& [k, v] : *inFlight_)
        withFlight[k] = v;
    }
    const bool asAcked = soakPart(found) == soakPart(acknowledged_);
    const bool asFlown = inFlight_ && soakPart(found) == soakPart(withFlight);
    if (!asAcked && !asFlown) {
      return fail("driver writes lost or torn: acknowledged " +
                  json(soakPart(acknowledged_)).dump() +
                  (inFlight_ ? ", in flight " + json(*inFlight_).dump() : "") + ", found " +
                  json(soakPart(found)).dump());
    }
    counts_.checkedExactly += static_cast<long>(soakPart(acknowledged_).size());
    for (const auto& [k, v] : acknowledged_) {
      if (isSoakKey(k)) continue;
      auto it = found.find(k);
      if (it == found.end()) return fail("the game's key \"" + k + "\" was lost");
      if (gameKeysUnknown_) {
        ++counts_.checkedLoosely;
      } else if (it->second != v) {
        return fail("the game's key \"" + k + "\" reads " + it->second.dump() + ", not " +
                    v.dump());
      } else {
        ++counts_.checkedExactly;
      }
    }
    acknowledged_ = found;
    inFlight_.reset();
    gameKeysUnknown_ = false;
    return true;
  }

  static State soakPart(const State& s) {
    State out;
    for (const auto& [k, v] : s) {
      if (isSoakKey(k)) out.emplace(k, v);
    }
    return out;
  }

  bool fail(const std::string& what) {
    std::cerr << "crash safety: after " << counts_.kills << " kills: " << what << '\n';
    return false;
  }

  std::string binary_;
  std::mt19937 random_;
  fs::path saves_;
  State acknowledged_;
  std::optional<State> inFlight_;
  bool gameKeysUnknown_ = false;
  Counts counts_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6 || std::string(argv[2]) != "--seed" || std::string(argv[4]) != "--kills") {
    std::cerr << "usage: hh_crash_safety HERDHAUL --seed N --kills K\n";
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  const unsigned seed = static_cast<unsigned>(std::stoul(argv[3]));
  const long kills = std::stol(argv[5]);
  Soak soak(argv[1], seed);
  const bool ok = soak.run(kills);
  const Counts& c = soak.counts();
  std::cout << "crash safety: seed " << seed << ", " << c.kills << " kills (" << c.duringWrites
            << " during driver writes, " << c.duringPlay << " during play, " << c.atStart
            << " during start-up), " << c.checkedExactly << " acknowledged values checked exactly, "
            << c.checkedLoosely << " loosely (a play command in flight), "
            << (ok ? "nothing lost" : "LOST WRITES") << '\n';
  return ok ? 0 : 1;
}
