#pragma once
// A list of handlers that an event calls in subscription order. A handler
// may subscribe or unsubscribe others (or itself) while the event is being
// raised: the raise walks a copy, and a handler removed meanwhile is skipped.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pw {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    // Identifies one subscription; 0 is never used.
    using Token = unsigned long;

    Token Subscribe(Handler handler) {
        const Token token = ++lastToken_;
        handlers_.push_back(std::make_shared<Entry>(Entry{token, std::move(handler), true}));
        return token;
    }

    void Unsubscribe(Token token) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [&](const auto& e) { return e->token == token; });
        if (it == handlers_.end()) return;
        (*it)->live = false;
        handlers_.erase(it);
    }

    void Raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& entry : snapshot) {
            if (entry->live) entry->handler(args...);
        }
    }

    std::size_t subscriberCount() const { return handlers_.size(); }

  private:
    struct Entry {
        Token token;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> handlers_;
    Token lastToken_ = 0;
};

}  // namespace pw
