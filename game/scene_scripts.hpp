// The scripts of the phone choice, cleaning, repair and result scenes, as far
// as the scene flow goes: their Next, Back, Home and Replay handlers and the
// advert requests their start hooks make. The scenes' own steps build on these.
#pragma once

#include "platform/component.hpp"

namespace pf {

class Selection_Scene : public Script<Selection_Scene> {
public:
    static constexpr const char* kTypeName = "Selection_Scene";
    static void bind(Methods<Selection_Scene>& m);
    void start() override;
    void Next_ButtonBtnAction();
    void Back_ButtonBtnAction();
};

class Cleaning_Scene : public Script<Cleaning_Scene> {
public:
    static constexpr const char* kTypeName = "Cleaning_Scene";
    static void bind(Methods<Cleaning_Scene>& m);
    void Next_ButtonBtnAction();
    void Back_ButtonBtnAction();
};

class Repair_Scene : public Script<Repair_Scene> {
public:
    static constexpr const char* kTypeName = "Repair_Scene";
    static void bind(Methods<Repair_Scene>& m);
    void start() override;
    void Next_ButtonBtnAction();
    void Back_ButtonBtnAction();
};

class FinalScene : public Script<FinalScene> {
public:
    static constexpr const char* kTypeName = "FinalScene";
    static void bind(Methods<FinalScene>& m);
    void start() override;
    void Home_ButtonBtnAction();
    void Replay_ButtonBtnAction();
};

}  // namespace pf
