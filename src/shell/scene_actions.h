#pragma once
// Two actions that scenes put inside their action sequences: a sound effect that lasts as long
// as the action (cut off when it ends), and a change of z-order at a point of the sequence.
//
//     layer->run(pv::sequence(pv::delay(0.25s), SoundCueAction::create("LET ME DO SOME SHOPPING .mp3", 1.51f)));
//     box->run(pv::sequence(pv::moveTo(1s, shelf), ZOrderAction::create(5), pv::moveTo(1s, inside)));

#include "platform/actions/actions.h"
#include "shell/scene_kit.h"

#include <string>

/// Plays the effect once when it starts and stops it when its time is up, or when the
/// sequence around it moves past it or is stopped.
class SoundCueAction : public pv::TimedAction {
public:
    SoundCueAction(std::string file, float duration) : TimedAction(duration), file_(std::move(file)) {}
    static pv::Ref<SoundCueAction> create(const std::string& file, float duration) {
        return std::make_shared<SoundCueAction>(file, duration);
    }
    void start(pv::Node& target) override;
    void stop() override;
    pv::ActionRef clone() const override;
    pv::ActionRef reversed() const override { return clone(); }

    const std::string& getFileName() const { return file_; }
    /// The id of the effect it started; 0 before it starts.
    sound::Id getID() const { return id_; }

private:
    std::string file_;
    sound::Id id_ = 0;
    bool playing_ = false;
};

/// An action of no duration that sets its target's z-order.
class ZOrderAction : public pv::InstantAction {
public:
    explicit ZOrderAction(int z) : z_(z) {}
    static pv::Ref<ZOrderAction> create(int z) { return std::make_shared<ZOrderAction>(z); }
    void start(pv::Node& target) override;
    pv::ActionRef clone() const override { return create(z_); }
    int z() const { return z_; }

private:
    int z_;
};
