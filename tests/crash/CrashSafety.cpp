// Crash safety of the saves: runs the real `herdhaul --headless` on one saves folder, writes
// progress through the driver (`prefs set`) and through play (buttons and operations that make
// the game write its keys), kills it with SIGKILL at a random moment, starts it again and checks
// that every acknowledged write is there.
//
//   hh_crash_safety HERDHAUL --seed N --kills K [--faults P]
//
// With --faults, each life of the game runs under fiu-run (fiu-utils), which makes each of its
// writes to a file (pwrite), syncs and truncations fail with probability P, all with EIO or all
// with ENOSPC (chosen at random for each life). Only what the game acknowledged counts then: a
// `prefs set` answered ok (checked exactly), and the game's own keys as dumped while none of its
// writes waited in memory (checked to be there). Each restart is then read by a start without
// failures, since one whose reads failed shows older values without writing them.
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
#include <cerrno>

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

// The failures a life of the game runs with, as fiu-run control commands; empty: none.
using Faults = std::vector<std::string>;

class Game {
 public:
  Game(const std::string& binary, const std::string& saves, const Faults& faults) {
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
      std::vector<std::string> args;
      if (!faults.empty()) {
        args = {"fiu-run", "-x", "-f", ""};
        for (const std::string& f : faults) {
          args.push_back("-c");
          args.push_back(f);
        }
      }
      for (const char* a : {binary.c_str(), "--headless", "--data-dir", saves.c_str()})
        args.emplace_back(a);
      std::vector<char*> argv;
      for (std::string& a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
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
  long refusedWrites = 0;  // `prefs set` answered ok:false (the disk refused them)
  long unsavedDumps = 0;   // dumps taken while game writes waited in memory
};

class Soak {
 public:
  Soak(std::string binary, unsigned seed, double faults)
      : binary_(std::move(binary)), random_(seed), faults_(faults) {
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
    // With failing writes, what a restart finds is read by a start whose disk works: one whose
    // reads failed shows older values (and never writes), which says nothing of the file.
    if (faults_ > 0) {
      Game reader(binary_, saves_.string(), {});
      if (!readBack(reader)) return false;
    }
    Game game(binary_, saves_.string(), lifeFaults());
    const int commands = pick(8) == 0 ? -1 : pick(40);
    if (commands < 0) {  // killed during start-up
      game.send(R"({"cmd":"prefs","dump":true})");
      killSoon(game);
      ++counts_.atStart;
      ++counts_.kills;
      return true;
    }
    if (faults_ <= 0 && !readBack(game)) return false;
    for (int i = 0; i <= commands; ++i) {
      const bool last = i == commands;
      if (!step(game, last)) return false;
    }
    ++counts_.kills;
    return true;
  }

  // Checks what a freshly started game reads against what was acknowledged.
  bool readBack(Game& game) {
    game.send(R"({"cmd":"prefs","dump":true})");
    auto found = game.answer(20000);
    if (!found) return fail("the game gave no answer after a restart");
    return check(json::parse(*found)["values"]);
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
      game.send(R"({"cmd":"prefs","dump":true,"unsaved":true})");
      auto dump = game.answer(20000);
      if (!dump) return fail("no answer to a dump");
      const json values = json::parse(*dump);
      // The game's keys as dumped; the driver's as acknowledged by its own answers.
      State next = values["values"].get<State>();
      std::erase_if(next, [](const auto& kv) { return isSoakKey(kv.first); });
      for (const auto& [k, v] : acknowledged_) {
        if (isSoakKey(k)) next[k] = v;
      }
      acknowledged_ = std::move(next);
      gameKeysUnknown_ = false;
      // Values of the game's that wait in memory are not acknowledged: a kill may take them.
      gamePartUnsaved_ = values.value("unsaved", 0) > 0;
      if (gamePartUnsaved_) ++counts_.unsavedDumps;
    }
    return true;
  }

  // fiu-run commands for this life: each kind of write fails at random, all with one errno.
  Faults lifeFaults() {
    if (faults_ <= 0) return {};
    const int error = pick(2) == 0 ? EIO : ENOSPC;
    Faults out;
    for (const char* name : {"posix/io/rw/pwrite", "posix/io/sync/fsync", "posix/io/sync/fdatasync",
                             "posix/io/rw/ftruncate"}) {
      out.push_back(std::string("enable_random name=") + name + ",probability=" +
                    std::to_string(faults_) + ",failinfo=" + std::to_string(error));
    }
    return out;
  }

  void acknowledge(const json& answer, bool write, const State& writes) {
    inFlight_.reset();
    if (write && !answer.value("ok", false)) ++counts_.refusedWrites;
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
      if (isSoakKey(k) || gamePartUnsaved_) continue;
      auto it = found.find(k);
      if (it == found.end()) return fail("the game's key \"" + k + "\" was lost");
      // A life whose disk failed may have read older values at its start: only "no key lost".
      if (gameKeysUnknown_ || faults_ > 0) {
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
    gamePartUnsaved_ = false;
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
  // The last dump showed game writes waiting in memory: the game's keys are not checked.
  bool gamePartUnsaved_ = false;
  double faults_ = 0;
  Counts counts_;
};

}  // namespace

int main(int argc, char** argv) {
  const bool withFaults = argc == 8 && std::string(argv[6]) == "--faults";
  if ((argc != 6 && !withFaults) || std::string(argv[2]) != "--seed" ||
      std::string(argv[4]) != "--kills") {
    std::cerr << "usage: hh_crash_safety HERDHAUL --seed N --kills K [--faults P]\n";
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  const unsigned seed = static_cast<unsigned>(std::stoul(argv[3]));
  const long kills = std::stol(argv[5]);
  const double faults = withFaults ? std::stod(argv[7]) : 0.0;
  Soak soak(argv[1], seed, faults);
  const bool ok = soak.run(kills);
  const Counts& c = soak.counts();
  std::cout << "crash safety: seed " << seed << ", " << c.kills << " kills (" << c.duringWrites
            << " during driver writes, " << c.duringPlay << " during play, " << c.atStart
            << " during start-up), " << c.checkedExactly << " acknowledged values checked exactly, "
            << c.checkedLoosely << " loosely (a play command in flight), ";
  if (faults > 0) {
    std::cout << "writes failing with probability " << faults << " (" << c.refusedWrites
              << " driver writes refused, " << c.unsavedDumps
              << " dumps with game writes in memory), ";
  }
  std::cout << (ok ? "nothing lost" : "LOST WRITES") << '\n';
  return ok ? 0 : 1;
}
