/*
 * Builds the two standard rows and answers lookups in the table that the running game's content
 * carries. The lookups are layered: selectedPhoneOrFallback asks selectedPhone, which hands
 * GameManager's i_selectedMobile to phoneById, which scans what phones returns. They give out
 * references and pointers into that table rather than copies, so a result is good only while the
 * table stays in place.
 */
#include "game/phones.hpp"

#include <string>

#include "effects/looping_effects.hpp"
#include "game/content.hpp"
#include "game/game_manager.hpp"
#include "platform/object.hpp"
#include "platform/runtime.hpp"

namespace pf {

// Designated initialisers must follow the order of the fields in Phone, so a new field goes to the
// same place in both rows. The pulse lambdas capture nothing, which lets them convert to the plain
// function pointer the row stores.
std::vector<Phone> standardPhones() {
    return {
        {
            .id = 1,
            .choose = "WhiteMobileBtnAction",
            .shownAt = {-1.740177f, -0.7872228f},
            .body = "Mobile1",
            .inner = "Mobile1Inner",
            .brokenTrack = "BrokenTrack",
            .display = "LcdMobile1",
            .displayStep = "LcdDrag",
            .displayX = 0.02536403f,
            .displayTime = 0.5f,
            .jackTime = 2.5f,
            .powerButton = "On_Button",
            .powerStep = "On_ButtonBtnAction",
            .pulse = [](GameObject& o) { o.add<ScaleBtnEffect>(); },
            .screen = "CorrectMobile1",
            .screenContents = {"Time", "text", "Baar", "Baar1"},
            .poweringLog = "on mobile1",
        },
        {
            .id = 2,
            .choose = "BlackMobileBtnAction",
            .shownAt = {2.309877f, -0.7872228f},
            .body = "Mobile2",
            .inner = "Mobile1InnerBlack",
            .brokenTrack = "BrokenTrackBlack",
            .display = "LcdMobile2",
            .displayStep = "LcdDrag2",
            .displayX = 0.02476403f,
            .displayTime = 1.5f,
            .jackTime = 3.5f,
            .powerButton = "On_Button1",
            .powerStep = "On_Button1BtnAction",
            .pulse = [](GameObject& o) { o.add<scaleAim>(); },
            .screen = "CorrectMobile2",
            .screenContents = {"Time2", "text2", "Baar2", "Baar21"},
            .poweringLog = "on mobile",
        },
    };
}

const std::vector<Phone>& phones(const Runtime& rt) {
    // Static, because a reference is returned and the empty table must outlive the call.
    static const std::vector<Phone> none;
    const GameContent* content = gameContentOn(rt.content());
    return content ? content->phones : none;
}

const Phone* phoneById(const Runtime& rt, int id) {
    for (const Phone& p : phones(rt))
        if (p.id == id) return &p;
    return nullptr;
}

const Phone* selectedPhone(const Runtime& rt) { return phoneById(rt, GameManager::Instance().i_selectedMobile); }

const Phone& selectedPhoneOrFallback(const Runtime& rt) {
    // With the standard rows, a choice of 1 or 2 finds its own row, while a choice of 0 matches
    // neither and gets row 2.
    constexpr int kFallback = 2;  // the black phone
    if (const Phone* chosen = selectedPhone(rt)) return *chosen;
    if (const Phone* fallback = phoneById(rt, kFallback)) return *fallback;
    throw Missing("no phone of the id " + std::to_string(GameManager::Instance().i_selectedMobile) + " nor of " +
                  std::to_string(kFallback));
}

}  // namespace pf
