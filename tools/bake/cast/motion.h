#pragma once
// Animations written as tables of poses and key frames, turned into the skeleton file's
// animation objects.
//
// poses.table, columns `pose` and `values`: a pose is a set of offsets from the standing pose.
//
//     | pose     | values                                         |
//     | step_a   | thigh_f=25 shin_f=-10 thigh_b=-20 hip.y=-4     |
//     | push     | arm_f=70 forearm_f=20 hand_f=hand_grip          |
//     | step_push| +step_a +push                                   |
//
//   bone=DEG turns a bone (counter-clockwise), bone.x= and bone.y= move it, bone.sx= and
//   bone.sy= scale it; slot=PART shows a part in a slot (slot=none shows nothing); +POSE brings
//   in another pose. Offsets of the same bone add up; scales multiply; the last part wins.
//
// animations.table, columns `animation`, `keys` and `faces`:
//
//     | animation  | keys                                  | faces                   |
//     | Idle       | 0:stand 0.4:breathe 0.8:stand         |                         |
//     | Idle_EB    | =Idle                                 | 0.3:blink 0.42:open     |
//     | Idel       | =Idle                                 |                         |
//
//   keys: TIME:POSE[+POSE...], eased in and out towards the next key; a "~" after the pose makes
//   the way to the next key even, a "!" makes it hold. A bone that any key moves gets a key at
//   every key time. faces: TIME:POSE, the poses' parts from that time on (parts only); they take
//   precedence over the parts of the keys. "=NAME" in keys copies that animation's keys (and its
//   faces, unless the row has its own), so a blink or a second spelling is one short row.
//   The animation lasts until its last key.

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace pv::bake {

/// The bones and slots an animation may name: checked while poses are read.
struct RigNames {
    std::string root; // the first bone
    std::set<std::string> bones;
    std::map<std::string, std::vector<std::string>> slotParts; // slot to the parts it can show
};

/// Reads poses.table and animations.table texts and makes the animations object of the
/// skeleton file. Throws Error naming the table, the line and the fault (an unknown bone, slot,
/// part or pose, a time that goes back, a loop of poses).
nlohmann::ordered_json makeAnimations(const std::string& posesText, const std::string& animationsText,
                                      const RigNames& rig);

} // namespace pv::bake
