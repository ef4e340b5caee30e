/*
 * Maps the different customer numberings onto one enum and derives file and animation names from
 * it. The numberings are not interchangeable: 1 is Man1 as a ShopperCode but Mom2 as a
 * CandyShopperCode. queueWalk builds its names through walkStep, so the spelling differences
 * between the rigs stay in one place.
 */
#include "shell/customers.h"

#include <array>

Customer customerOfShopperCode(ShopperCode code) {
    static constexpr std::array kByCode{Customer::Man1, Customer::Man2, Customer::Mom1,
                                        Customer::Mom2, Customer::Mom3, Customer::Mom4};
    // The range check must come before the cast, since code 0 would turn -1 into a huge index.
    // Code 4 reads entry 3, Mom2.
    return code >= 1 && code <= 6 ? kByCode[static_cast<size_t>(code - 1)] : Customer::Mom1;
}

Customer customerOfCandyShopperCode(CandyShopperCode code) {
    static constexpr std::array kByCode{Customer::Mom2, Customer::Mom3, Customer::Mom1,
                                        Customer::Mom4, Customer::Man1, Customer::Man2};
    return code >= 1 && code <= 6 ? kByCode[static_cast<size_t>(code - 1)] : Customer::Mom2;
}

Customer customerOfMomNumber(int mom) {
    static constexpr std::array kByNumber{Customer::Mom1, Customer::Mom2, Customer::Mom3, Customer::Mom4};
    return mom >= 1 && mom <= 4 ? kByNumber[static_cast<size_t>(mom - 1)] : Customer::Mom1;
}

bool isMan(Customer who) { return who == Customer::Man1 || who == Customer::Man2; }

std::string skeletonName(Customer who) {
    switch (who) {
    case Customer::Man1: return "man1";
    case Customer::Man2: return "man2";
    case Customer::Mom1: return "Mom_1";
    case Customer::Mom2: return "Mom_2";
    case Customer::Mom3: return "Mom_3";
    case Customer::Mom4: return "Mom_4";
    }
    // Reached only by a value outside the enum, for instance one cast from a bad number.
    return "Mom_1";
}

pv::Ref<pv::SkeletonNode> makeCustomer(Customer who, float scale) {
    std::string name = skeletonName(who);
    return pv::SkeletonNode::create(name + ".json", name + ".atlas", scale);
}

std::string walkStep(Customer who, int step, bool withBoy) {
    // Names must match the rig letter for letter: step 2 with the boy is "Walk_step_2_withboy" for
    // a man and "Walk_Step_2_Withboy" for a mother.
    std::string name = (isMan(who) ? "Walk_step_" : "Walk_Step_") + std::to_string(step);
    if (withBoy) name += isMan(who) ? "_withboy" : "_Withboy";
    return name;
}

std::string happyReaction(Customer who) { return isMan(who) ? "Happy" : "Laughing"; }

// Without setFirst the steps line up behind what track 0 already holds. An empty list changes
// nothing, even with setFirst.
void queueWalk(pv::SkeletonNode& body, Customer who, std::initializer_list<int> steps, bool withBoy, bool setFirst) {
    bool first = true;
    for (int step : steps) {
        std::string name = walkStep(who, step, withBoy);
        if (first && setFirst)
            body.setAnimation(0, name, false);
        else
            body.addAnimation(0, name, false);
        first = false;
    }
}

pv::Ref<pv::SkeletonNode> addFloorReflection(pv::SkeletonNode& body, const std::string& skeletonName, int z) {
    auto mirror = pv::SkeletonNode::create(skeletonName + ".json", skeletonName + ".atlas");
    mirror->setTimeScale(1);
    // The negative y scale flips the figure about its own origin, which position (0, 0) puts on
    // the body's origin. As a child it then inherits the body's movement and scale.
    mirror->setScale(1, -1);
    mirror->setPosition(0, 0);
    body.add(mirror, z);
    return mirror;
}
