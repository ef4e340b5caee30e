/*
 * Builds the parts of the shop picture that scenes share.
 */
#include "chapters/stall_shelves/shelf_scene.h"

#include "app/globals.h"

namespace shelves {

pv::Ref<pv::Sprite> addShelfRoom(BaseScene& scene) {
    auto room = scene.addBackdrop("Ph2_V1_bg-ipad.png", "Ph2_V1_bg-iphone.png", 0);
    addPicture(scene, "Ph2_V1_sale.png", {40, 715}, 1, Fit::Mean);
    addPicture(scene, "Ph2_V1_MainDis_stall.png", {512, 370}, 0, Fit::Design);
    return room;
}

pv::Ref<pv::Sprite> addUnit(pv::Node& parent, const std::string& picture, pv::Vec2 designPoint, int z) {
    auto unit = addPicture(parent, picture, designPoint, z, Fit::Mean);
    // With the anchor at the bottom centre, designPoint is where the feet touch the shelf, so a
    // taller picture only grows upward.
    unit->setAnchor(0.5f, 0);
    return unit;
}

} // namespace shelves
