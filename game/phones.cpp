#include "game/phones.hpp"

#include "effects/looping_effects.hpp"
#include "game/game_manager.hpp"
#include "platform/object.hpp"

namespace pf {

std::vector<Phone>& phones() {
    static std::vector<Phone> all = {
        {1, "WhiteMobileBtnAction", {-1.740177f, -0.7872228f}, "Mobile1", "Mobile1Inner", "BrokenTrack", "LcdMobile1", "LcdDrag",
         0.02536403f, 0.5f, 2.5f, "On_Button", "On_ButtonBtnAction",
         [](GameObject& o) { o.add<ScaleBtnEffect>(); }, "CorrectMobile1", {"Time", "text", "Baar", "Baar1"},
         "on mobile1"},
        {2, "BlackMobileBtnAction", {2.309877f, -0.7872228f}, "Mobile2", "Mobile1InnerBlack", "BrokenTrackBlack", "LcdMobile2", "LcdDrag2",
         0.02476403f, 1.5f, 3.5f, "On_Button1", "On_Button1BtnAction", [](GameObject& o) { o.add<scaleAim>(); },
         "CorrectMobile2", {"Time2", "text2", "Baar2", "Baar21"}, "on mobile"},
    };
    return all;
}

const Phone* phoneById(int id) {
    for (const Phone& p : phones())
        if (p.id == id) return &p;
    return nullptr;
}

const Phone* selectedPhone() { return phoneById(GameManager::Instance().i_selectedMobile); }

const Phone& selectedPhoneOrFallback() {
    constexpr int kFallback = 2;  // the black phone
    const Phone* chosen = selectedPhone();
    return chosen ? *chosen : *phoneById(kFallback);
}

}  // namespace pf
