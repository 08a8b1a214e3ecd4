// A list of parameterless callbacks, raised in the order they subscribed.
//
//   Notifications moved;
//   auto id = moved.subscribe([] { ... });
//   moved.raise();           // an empty list costs nothing
//   moved.unsubscribe(id);
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace pf {

class Notifications {
public:
    using Callback = std::function<void()>;
    using Id = int;

    Id subscribe(Callback callback) {
        entries_.push_back({++lastId_, std::move(callback)});
        return lastId_;
    }
    void unsubscribe(Id id) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }),
                       entries_.end());
    }
    // Calls every callback in subscription order; one that unsubscribes others meanwhile is safe.
    void raise() const {
        if (entries_.empty()) return;
        std::vector<Entry> now = entries_;
        for (const Entry& e : now) e.callback();
    }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Id id;
        Callback callback;
    };
    std::vector<Entry> entries_;
    Id lastId_ = 0;
};

}  // namespace pf
