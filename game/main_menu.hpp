// The title menu: the title slides in, then Play and More Games bounce in, then
// both pulse. Play starts the game; More Games and Rate Us open store pages.
#pragma once

#include "game/store_links.hpp"
#include "platform/component.hpp"

namespace pf {

class Main_Menu : public Script<Main_Menu> {
public:
    static constexpr const char* kTypeName = "Main_Menu";
    static void bind(Methods<Main_Menu>& m);

    void start() override;
    void effect();
    void Movement();
    void MoreGames_ButtonBtnAction();
    void Rateus_ButtonBtnAction();

    // The store pages' identity, given by the app that registers the menu; none: no store buttons.
    const StoreIdentity* store = nullptr;
};

}  // namespace pf
