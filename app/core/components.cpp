/*
 * Gathers the game's content in one place and hands it to the engine. registerGameContent goes
 * through registerGameComponents, then fills the sound book and the particle looks;
 * makeGameContent works apart from them and returns its tables by value, touching no registry. The
 * next steps of the phone choice and of the repair, and the repair's drag rules, are built from
 * the phones; the other tables take no input. The store pointer is only passed along here, to end
 * up in the main menu.
 */
#include "app/core/components.hpp"

#include "effects/cleared_sparkle.hpp"
#include "effects/looping_effects.hpp"
#include "effects/path_effects.hpp"
#include "game/album.hpp"
#include "game/bg_sound_controller.hpp"
#include "game/capture_scrn.hpp"
#include "game/content.hpp"
#include "game/final_scene.hpp"
#include "game/house_adverts.hpp"
#include "game/kept_photo.hpp"
#include "game/main_menu.hpp"
#include "game/particle_presets.hpp"
#include "game/phone_apps.hpp"
#include "game/selection_scene.hpp"
#include "game/sounds.hpp"
#include "platform/registry.hpp"
#include "scenes/cleaning/cleaning_rules.hpp"
#include "scenes/cleaning/cleaning_scene.hpp"
#include "scenes/pinned_layers.hpp"
#include "scenes/repair/repair_rules.hpp"
#include "scenes/repair/repair_scene.hpp"
#include "tools/drag.hpp"
#include "tools/drag_alpha_dec.hpp"
#include "tools/drag_alpha_dec_multi.hpp"
#include "tools/drag_alpha_in.hpp"
#include "tools/drag_alpha_inc_multi.hpp"
#include "tools/face_target.hpp"
#include "tools/hold_progress.hpp"

namespace pf {

void registerGameComponents(Registry& r, const StoreIdentity* store) {
    r.add<BgSoundController>();
    r.add<Album>();
    // The lambda copies the pointer, not the identity behind it; with the default null store the
    // menu's store is set to null.
    r.add<Main_Menu>([store](Main_Menu& menu) { menu.store = store; });
    r.add<Selection_Scene>();
    r.add<Cleaning_Scene>();
    r.add<Repair_Scene>();
    r.add<FinalScene>();
    r.add<CaptureScrn>();
    r.add<PhoneApps>();
    r.add<KeptPhoto>();
    r.add<HouseAdvertCard>();
    r.add<Drag>();
    r.add<DragAlphaDEC>();
    r.add<DragAlphaIN>();
    r.add<DragAlphaDECMulti>();
    r.add<DragAlphaINCMulti>();
    r.add<HoldProgress>();
    r.add<FaceTarget>();

    r.add<Effect>();
    r.add<ArrowEffect>();
    r.add<ScaleBtnEffect>();
    r.add<ButtonPinPong>();
    r.add<scaleAim>();
    r.add<punchScale>();
    r.add<BackArrowEffect>();
    r.add<FrontArrowEffect>();
    r.add<DownArrowEffect>();
    r.add<ButtonEffect>();
    r.add<ButtonEffect123>();
    r.add<RotationAnim>();
    r.add<MoonRotation>();

    r.add<CloudMovement>();
    r.add<CloudEffect>();
    r.add<IndicatorEffect>();
    r.add<ToAndFro>();
    r.add<ClearedSparkle>();
}

GameContent makeGameContent(std::vector<Phone> phones) {
    GameContent c;
    // The phones move into c first and the tables below read c.phones, because after the move the
    // parameter no longer holds a list to rely on.
    c.phones = std::move(phones);
    c.setNextSteps(SceneId::Main_Menu, mainMenuNextSteps());
    c.setNextSteps(SceneId::Selection_Scene, selectionNextSteps(c.phones));
    c.setNextSteps(SceneId::Cleaning_Scene, cleaningNextSteps());
    c.setNextSteps(SceneId::Repair_Scene, repairNextSteps(c.phones));
    c.setNextSteps(SceneId::FinalScene, finalNextSteps());
    c.dragRules.set(static_cast<int>(SceneId::Cleaning_Scene), cleaningRules());
    c.dragRules.set(static_cast<int>(SceneId::Repair_Scene), repairRules(c.phones));
    // These go in for every scene, while the two sets above are each filed under one scene's
    // number.
    c.dragRules.setForEveryScene(pinnedLayerRules());
    return c;
}

void registerGameContent(Registry& r, SoundBook& sounds, ParticleLooks& looks, const StoreIdentity* store) {
    registerGameComponents(r, store);
    registerGameSounds(sounds);
    registerGameParticles(looks);
}

}  // namespace pf
