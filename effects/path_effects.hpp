// Decorations that travel along a path instead of pulsing in place:
//   CloudMovement    drifts once to x = 12.78 in 30 s and stays there
//   CloudEffect      drifts to (finalx, finaly), jumps back to (initialx, initialy), again and again
//   IndicatorEffect  swings between its place and an offset, for ever
//   ToAndFro         walks to an offset and back, mirroring its sprite before each way back;
//                    onGems(n) makes the sprite of "gm<n>" transparent
// Every setting comes from the scene file; each acts on its own object only.
#pragma once

#include "platform/component.hpp"
#include "platform/registry.hpp"

namespace pf {

class CloudMovement : public Script<CloudMovement> {
public:
    static constexpr const char* kTypeName = "CloudMovement";
    void start() override;
};

class CloudEffect : public Script<CloudEffect> {
public:
    static constexpr const char* kTypeName = "CloudEffect";
    float finalx = 0;    // world x of the end of the drift
    float finaly = 0;    // world y of the end of the drift
    float initialx = 0;  // world x the cloud jumps back to
    float initialy = 0;  // world y the cloud jumps back to
    float time = 1;      // seconds of one drift, and the wait before the jump back

    static void settings(Fields<CloudEffect>& f);
    static void bind(Methods<CloudEffect>& m);
    void start() override;
    void moveLeft();

private:
    Routine reposition();
};

class IndicatorEffect : public Script<IndicatorEffect> {
public:
    static constexpr const char* kTypeName = "IndicatorEffect";
    float xAxis = 0;  // x offset of the far end of the swing
    float yAxis = 0;  // y offset of the far end of the swing
    float time = 1;   // seconds of one half-swing

    static void settings(Fields<IndicatorEffect>& f);
    void start() override;

private:
    Routine toandfro();
};

class ToAndFro : public Script<ToAndFro> {
public:
    static constexpr const char* kTypeName = "ToAndFro";
    float xAxis = 0;  // x offset of the outward walk
    float yAxis = 0;  // y offset of the outward walk
    float time = 1;   // seconds of each walk, and the wait after it

    static void settings(Fields<ToAndFro>& f);
    static void bind(Methods<ToAndFro>& m);
    void start() override;
    void onGems(int n);

private:
    Routine toandfro();
};

}  // namespace pf
