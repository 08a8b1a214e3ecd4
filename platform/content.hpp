// The game's own tables (its phones, its next steps, its tools' rules), which
// the engine carries without knowing them: one table of each type, kept by its
// owner, handed to the registry's binds and reached by scripts through the runtime.
//
//   ContentShelf shelf;
//   shelf.put(myTables);                 // the owner keeps myTables alive
//   const MyTables* t = shelf.find<MyTables>();  // null when none was put
#pragma once

#include <utility>
#include <vector>

namespace pf {

class ContentShelf {
public:
    template <class T>
    void put(const T& table) {
        for (auto& slot : slots_)
            if (slot.first == key<T>()) {
                slot.second = &table;
                return;
            }
        slots_.emplace_back(key<T>(), &table);
    }
    template <class T>
    const T* find() const {
        for (const auto& slot : slots_)
            if (slot.first == key<T>()) return static_cast<const T*>(slot.second);
        return nullptr;
    }

private:
    template <class T>
    static const void* key() {
        static const char id = 0;
        return &id;
    }
    std::vector<std::pair<const void*, const void*>> slots_;
};

}  // namespace pf
