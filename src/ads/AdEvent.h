#pragma once
// A multicast event of no-argument callbacks that any thread may subscribe to. Subscribing and
// unsubscribing replace the whole subscriber list with a compare-and-swap, retried until it
// succeeds; raising runs the list as it stood when the raise began.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hh {

// The callback types of the ad manager's three events.
using SM_Showdelegate = std::function<void()>;
using MRec_Showdelegate = std::function<void()>;
using RewardAdLoaded = std::function<void()>;

class AdEvent {
 public:
  using Handler = std::function<void()>;
  using Token = std::uint64_t;

  AdEvent();
  // Adds `handler` at the end; the token removes it again.
  Token subscribe(Handler handler);
  // Removes the subscriber with this token; an unknown token changes nothing.
  void unsubscribe(Token token);
  void clear();
  bool empty() const;
  // Runs every subscriber in order; with none, does nothing.
  void raise() const;

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  using List = std::vector<Entry>;
  // Replaces the list with edit(old list), retrying until no other thread got in between.
  void update(const std::function<void(List&)>& edit);

  std::atomic<std::shared_ptr<const List>> list_;
  std::atomic<Token> nextToken_ = 0;
};

}  // namespace hh
