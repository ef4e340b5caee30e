/*
 * Action overrides that tie a sound or a z-order to the moment an action starts.
 */
#include "shell/scene_actions.h"

#include "platform/scene/node.h"

void SoundCueAction::start(pv::Node& target) {
    TimedAction::start(target);
    id_ = sound::effect(file_);
    playing_ = true;
}

void SoundCueAction::stop() {
    TimedAction::stop();
    // A repeated stop, or one before start, does nothing to the sound.
    if (playing_) sound::stop(id_);
    playing_ = false;
}

pv::ActionRef SoundCueAction::clone() const { return create(file_, static_cast<float>(duration())); }

void ZOrderAction::start(pv::Node& target) {
    InstantAction::start(target);
    target.setZ(z_);
}
