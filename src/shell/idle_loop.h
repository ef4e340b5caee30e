#pragma once
// A character's idle loop: it queues a fixed list of animations and comes round again after a
// fixed time, through a one-shot timer of the scene. One loop runs per character: starting it
// again replaces the pending start or repeat, and stopping it (before a reaction, a walk or a
// scene change) cancels both, so two loops never pile up animations on one character. A round
// that outlasts the period is not queued again while a whole round still waits.
//
//     IdleLoop shopkeepers{*this, "shopkeepers", {"Idle_EB", "Idle", "Suggest"}, 8.5s};
//     shopkeepers.add(shopkeeper);  shopkeepers.add(mirrored);
//     shopkeepers.start();           // now, and every 8.5 s
//     shopkeepers.stop(); body->setAnimation(0, "Right", false); shopkeepers.start(1.5s);

#include "platform/skeleton/skeleton_node.h"

#include <string>
#include <vector>

class IdleLoop {
public:
    /// How a round begins: queue the first name after what plays, or set it at once.
    enum class Begin { Queue, Set };

    /// A loop whose timer runs on `host` (the scene layer) under `name`.
    IdleLoop(pv::Node& host, std::string name, std::vector<std::string> animations, pv::Seconds period,
             Begin begin = Begin::Queue);
    IdleLoop(const IdleLoop&) = delete;
    IdleLoop& operator=(const IdleLoop&) = delete;
    ~IdleLoop() = default;

    /// A character that plays the loop (held weakly: a character that is gone is skipped).
    void add(const pv::Ref<pv::SkeletonNode>& character);
    /// Replaces the characters.
    void setCharacter(const pv::Ref<pv::SkeletonNode>& character);

    /// Runs a round after `delay` (0: now), then every period; replaces what was pending.
    void start(pv::Seconds delay = 0);
    /// Cancels the pending start or repeat; what is queued on the characters plays out.
    void stop();
    /// A start or a repeat is pending.
    bool running() const;
    /// Rounds played so far.
    int rounds() const { return rounds_; }

private:
    void round();

    pv::Node& host_;
    std::string name_;
    std::vector<std::string> animations_;
    float period_;
    Begin begin_;
    std::vector<pv::Weak<pv::SkeletonNode>> characters_;
    int rounds_ = 0;
};

/// The idle rounds that several scenes share.
namespace idle_rounds {
/// The baby in a cart or a pram: smiles, winks and glances in four directions (a 45 s round).
const std::vector<std::string>& baby();
/// A grown-up waiting at a counter: blinks and glances left, down, up and right (a 15 s round).
const std::vector<std::string>& glancingAdult();
} // namespace idle_rounds
