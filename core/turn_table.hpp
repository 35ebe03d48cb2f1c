#pragma once
// Turn tables: the scenes that advance by turns (one turn per wall piece,
// layer or wall part) keep every turn's values in one table, a row a turn,
// and their steps read the row of the current turn instead of branching.
//
//   constexpr Turn kTurns[] = {
//       {.camera = {1.36f, -2.16f}, .bowl = {1.74f, -3.61f}, .tool = {3.01f, -2.35f},
//        .layer = 1, .tool_back = {3.01f, -2.35f}, .piece = {-0.4f, -2.41f}},
//       ...
//       {.camera = {1.36f, -2.16f}, .piece = {-0.4f, -2.41f}},   // no layer: no tools move
//   };
//   constexpr TurnTable kTable{kTurns};
//
//   void scene3::step1() {
//       const Turn& t = kTable[gm().camera_count];
//       move_camera(t.camera.at(kCameraZ)).on_complete(*this, [this] { step2(); });
//   }
//
// Turns count from 1. A field a turn leaves out is unset: `if (t.bowl)`.
// What each field means is the scene's own story; the names say what they
// are usually used for.

#include <span>
#include <string>

#include "platform/base/errors.hpp"
#include "platform/base/math.hpp"

namespace sc {

// A point in the plane that a turn may leave unset.
struct Spot {
    float x = 0, y = 0;
    bool set = false;

    constexpr Spot() = default;
    constexpr Spot(float x_, float y_) : x(x_), y(y_), set(true) {}

    constexpr explicit operator bool() const { return set; }
    // The point at depth z (the camera's is -10).
    constexpr Vec3 at(float z = 0) const { return {x, y, z}; }
    friend constexpr bool operator==(const Spot&, const Spot&) = default;
};

struct Turn {
    Spot camera{};      // camera station; unset = no camera trip
    Spot bowl{};        // where the cement bowl goes
    Spot tool{};        // where the tool "inst" goes beside the bowl
    int layer = 0;      // the layer zone "layer"+N of the turn; 0 = none
    Spot tool_back{};   // where the tool returns once the layer is full
    Spot piece{};       // where the turn's piece is presented
    Spot sprayer{};     // where the sprayer "kandi" comes in
    int part = 0;       // the wall part "part"+N to spray; 0 = none
    float sprayer_z = 0;  // depth of the sprayer's spot
    float camera_time = 1;  // seconds of the camera trip
};

class TurnTable {
public:
    constexpr TurnTable(std::span<const Turn> turns) : turns_(turns) {}

    // Turn n, counting from 1; a turn the table lacks is a ScriptError naming it.
    const Turn& operator[](int n) const {
        if (n < 1 || size_t(n) > turns_.size())
            throw ScriptError("no turn " + std::to_string(n) + " in a table of " + std::to_string(turns_.size()));
        return turns_[size_t(n) - 1];
    }
    constexpr int size() const { return int(turns_.size()); }
    // True if turn n exists.
    constexpr bool has(int n) const { return n >= 1 && size_t(n) <= turns_.size(); }

private:
    std::span<const Turn> turns_;
};

}  // namespace sc
