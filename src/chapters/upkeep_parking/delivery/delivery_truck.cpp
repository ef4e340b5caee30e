/*
 * Builds the truck from separate sprites and moves them in step. Cab, bed and tyres are siblings
 * under one parent, so nothing but equal durations and delays keeps them together; driver, seat
 * and shadows are children of the cab or bed and need no moves of their own. Poses are in design
 * units and pass through `design()` on the way to the sprites. The endless ride that `driveIn`
 * starts outlasts the drive, and here only `placeAt` stops it.
 */
#include "chapters/upkeep_parking/delivery/delivery_truck.h"

#include "app/globals.h"
#include "shell/scene_kit.h"

namespace delivery {

namespace {

// The spin lasts `seconds` times `times`, apart from the 5 s drive: 2.5 s twice would just fill
// it.
pv::ActionRef spinning(TyreSpin spin) { return pv::repeat(spin.times, pv::rotateTo(spin.seconds, -720)); }

} // namespace

DeliveryTruck::DeliveryTruck(pv::Node& parent, const TruckLook& look, const TruckPose& pose, int z) : bobs_(look.bobs) {
    front_ = addPicture(parent, look.front, pose.front, z, Fit::Mean);
    driver_ = pv::SkeletonNode::create("Shopkeeper_drive.json", "Shopkeeper_drive.atlas");
    driver_->setScale(-0.5f, 0.5f);
    driver_->setPosition(look.driverAt);
    front_->add(driver_, -1);
    frontTyre_ = addPicture(parent, look.frontTyre, pose.frontTyre, z, Fit::Mean);
    frontBackTyre_ = addPicture(parent, look.frontBackTyre, pose.frontBackTyre, z, Fit::Mean);
    back_ = addPicture(parent, look.back, pose.back, z, Fit::Mean, look.backScale);
    addPicture(*front_, look.frontShadow, look.frontShadowAt, -1, Fit::None);
    addPicture(*back_, look.backShadow, look.backShadowAt, -1, Fit::None);
    for (pv::Vec2 at : pose.backTyres) backTyres_.push_back(addPicture(parent, look.backTyre, at, z, Fit::Mean));
    addPicture(*front_, look.seat, look.seatAt, look.seatZ, Fit::None);
}

std::vector<pv::Sprite*> DeliveryTruck::tyres() const {
    std::vector<pv::Sprite*> all{frontTyre_.get(), frontBackTyre_.get()};
    for (const auto& t : backTyres_) all.push_back(t.get());
    return all;
}

// Actions stop first, or a running move or ride would carry the part off its new place. The cab's
// rotation is reset because it may be stopped in the middle of its braking rock.
void DeliveryTruck::placeAt(const TruckPose& pose) {
    front_->stopAllActions();
    front_->setRotation(0);
    front_->setPosition(design(pose.front));
    back_->stopAllActions();
    back_->setPosition(design(pose.back));
    frontTyre_->stopAllActions();
    frontTyre_->setPosition(design(pose.frontTyre));
    frontBackTyre_->stopAllActions();
    frontBackTyre_->setPosition(design(pose.frontBackTyre));
    for (size_t i = 0; i < backTyres_.size() && i < pose.backTyres.size(); ++i) {
        backTyres_[i]->stopAllActions();
        backTyres_[i]->setPosition(design(pose.backTyres[i]));
    }
}

pv::ActionRef DeliveryTruck::bounce() {
    // The two hops cancel out, -2 then +2, so the loop adds no drift however long it runs.
    return pv::forever(pv::sequence(pv::jumpBy(0.25f, design(0, -2), 2 * RatioY(), 1),
                                    pv::jumpBy(0.25f, design(0, 2), 2 * RatioY(), 1)));
}

pv::ActionRef DeliveryTruck::bob() {
    return pv::forever(pv::sequence(pv::moveBy(0.25f, design(0, -2)), pv::moveBy(0.25f, design(0, 2))));
}

void DeliveryTruck::driveIn(const TruckPose& to, TyreSpin spin) {
    front_->run(pv::moveTo(5.0f, design(to.front)));
    front_->run(ride());
    // The rock waits out the 5 s move, and its -4 and +4 degrees leave the cab level at 5.6 s.
    front_->run(pv::sequence(pv::delay(5.0f), pv::rotateBy(0.3f, -4), pv::rotateBy(0.3f, 4)));
    auto roll = [spin](pv::Sprite& tyre, pv::Vec2 at) {
        tyre.run(pv::moveTo(5.0f, design(at)));
        tyre.run(spinning(spin));
    };
    roll(*frontTyre_, to.frontTyre);
    roll(*frontBackTyre_, to.frontBackTyre);
    back_->run(pv::moveTo(5.0f, design(to.back)));
    back_->run(ride());
    for (size_t i = 0; i < backTyres_.size() && i < to.backTyres.size(); ++i) roll(*backTyres_[i], to.backTyres[i]);
}

void DeliveryTruck::driveOut(const TruckPose& to, pv::Vec2 shake, TyreSpin spin, bool bounceBed) {
    const pv::Vec2 at = front_->position();
    // Four shakes of 0.1 s out and 0.1 s back take 0.8 s, which is the delay given to tyres and
    // bed below. Change one and the other must follow, or the cab leaves without them.
    front_->run(pv::sequence(pv::repeat(4, pv::sequence(pv::moveTo(0.1f, at + design(shake)), pv::moveTo(0.1f, at))),
                             pv::moveTo(5.0f, design(to.front))));
    auto later = [spin](pv::Sprite& tyre, pv::Vec2 dest) {
        tyre.run(pv::sequence(pv::delay(0.8f), pv::moveTo(5.0f, design(dest))));
        tyre.run(pv::sequence(pv::delay(0.8f), spinning(spin)));
    };
    later(*frontTyre_, to.frontTyre);
    later(*frontBackTyre_, to.frontBackTyre);
    back_->run(pv::sequence(pv::delay(0.8f), pv::moveTo(5.0f, design(to.back))));
    if (bounceBed) back_->run(ride());
    // Back tyres pair with the pose by index; one without an entry gets no move.
    for (size_t i = 0; i < backTyres_.size() && i < to.backTyres.size(); ++i) later(*backTyres_[i], to.backTyres[i]);
}

} // namespace delivery
