#pragma once
// The shop's delivery truck, which brings the boxes to the cleaned shop and the recyclables to
// the yard: a cab with the shopkeeper at the wheel, a cargo bed, and their tyres. It drives in
// from the right, bouncing and with its tyres turning, brakes with a little rock, and later
// shakes and drives off to the left. What it carries are the scene's own sprites; they bounce
// with it through `bounce()`.

#include "platform/actions/actions.h"
#include "platform/scene/sprite.h"
#include "platform/skeleton/skeleton_node.h"

#include <string>
#include <vector>

namespace delivery {

/// The truck's pictures and where its children sit in their parents' pixels.
struct TruckLook {
    std::string front, frontTyre, frontBackTyre, back, backTyre, frontShadow, backShadow, seat;
    pv::Vec2 driverAt, frontShadowAt, backShadowAt, seatAt;
    int seatZ = -1;
    float backScale = 1; ///< times RatioMean
    bool bobs = false;   ///< rides with a plain bob rather than little hops
};

/// Where every part stands, in design units: the cab, its two tyres, the bed and its tyres.
struct TruckPose {
    pv::Vec2 front;
    pv::Vec2 frontTyre, frontBackTyre;
    pv::Vec2 back;
    std::vector<pv::Vec2> backTyres;
};

/// How the tyres turn while the truck moves: to -720 degrees in `seconds`, `times` over.
struct TyreSpin {
    float seconds;
    int times;
};

class DeliveryTruck {
public:
    /// Adds the truck's parts to `parent` at z, standing at `pose`, scaled by RatioMean.
    DeliveryTruck(pv::Node& parent, const TruckLook& look, const TruckPose& pose, int z);

    /// Stops every part and puts it at the pose at once.
    void placeAt(const TruckPose& pose);
    /// Drives in 5 s to the pose, bouncing; the cab rocks once as it brakes.
    void driveIn(const TruckPose& to, TyreSpin spin);
    /// Shakes four times by `shake` and drives in 5 s to the pose; the tyres and the bed follow
    /// 0.8 s later. With `bounceBed`, the bed is given one more bounce.
    void driveOut(const TruckPose& to, pv::Vec2 shake, TyreSpin spin, bool bounceBed);

    pv::SkeletonNode& driver() const { return *driver_; }
    const pv::Ref<pv::SkeletonNode>& driverRef() const { return driver_; }

    /// The bounce of the road for ever: a small hop down and up, 0.25 s each.
    static pv::ActionRef bounce();
    /// A gentler road for ever: down by 2 and up by 2, 0.25 s each, with no hop.
    static pv::ActionRef bob();

private:
    std::vector<pv::Sprite*> tyres() const;
    pv::ActionRef ride() const { return bobs_ ? bob() : bounce(); }

    pv::Ref<pv::Sprite> front_, frontTyre_, frontBackTyre_, back_;
    std::vector<pv::Ref<pv::Sprite>> backTyres_;
    pv::Ref<pv::SkeletonNode> driver_;
    bool bobs_ = false;
};

} // namespace delivery
