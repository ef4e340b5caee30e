#include "shell/idle_loop.h"

IdleLoop::IdleLoop(pv::Node& host, std::string name, std::vector<std::string> animations, pv::Seconds period,
                   Begin begin)
    : host_(host), name_("idle:" + std::move(name)), animations_(std::move(animations)), period_(period.value),
      begin_(begin) {}

void IdleLoop::add(const pv::Ref<pv::SkeletonNode>& character) {
    if (character) characters_.emplace_back(character);
}

void IdleLoop::setCharacter(const pv::Ref<pv::SkeletonNode>& character) {
    characters_.clear();
    add(character);
}

void IdleLoop::start(pv::Seconds delay) {
    stop();
    if (delay.value <= 0) {
        round();
        return;
    }
    host_.after(delay, name_, [this] { round(); });
}

void IdleLoop::stop() { host_.cancel(name_); }

bool IdleLoop::running() const { return host_.isScheduled(pv::TimerKey(name_)); }

void IdleLoop::round() {
    ++rounds_;
    for (auto& weak : characters_) {
        auto body = weak.lock();
        if (!body) continue;
        // A round whose animations outlast the period would grow the queue for as long as
        // the scene stays open. While a whole round still waits, the next one adds nothing:
        // rounds are alike, so what plays is the same, and the queue holds two rounds at most.
        auto* tracks = body->animationState();
        if (begin_ == Begin::Queue && tracks && tracks->queued(0) >= static_cast<int>(animations_.size())) continue;
        bool first = true;
        for (const auto& name : animations_) {
            if (first && begin_ == Begin::Set)
                body->setAnimation(0, name, false);
            else
                body->addAnimation(0, name, false);
            first = false;
        }
    }
    host_.after(period_, name_, [this] { round(); });
}
