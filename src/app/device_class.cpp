/*
 * Looks the surface size up in fixed lists, separately for landscape and portrait, and copies the
 * resulting flags and shifts into the globals.
 */
#include "app/device_class.h"
#include <algorithm>

#include "app/globals.h"

namespace {
struct Dimensions {
    float w, h;
};

bool isOneOf(float w, float h, std::initializer_list<Dimensions> sizes) {
    return std::ranges::any_of(sizes, [&](Dimensions s) { return s.w == w && s.h == h; });
}
} // namespace

DeviceClass classifyScreen(float w, float h) {
    DeviceClass d;
    if (w > h) {
        d.isIphone = isOneOf(w, h, {{480, 320}, {960, 640}});
        if (isOneOf(w, h, {{568, 320}, {1136, 640}, {1334, 750}, {2208, 1242}})) {
            d.isIphone5 = true;
            // The shift goes along the longer side: width here, height in portrait.
            d.widthShift = 44;
        }
        d.isIphone6 = isOneOf(w, h, {{1334, 750}, {2208, 1242}});
        return d;
    }
    // Portrait or square.
    if (isOneOf(w, h, {{320, 568}, {640, 1136}, {750, 1334}, {1242, 2208}})) {
        d.isIphone5 = true;
        d.heightShift = 44;
        d.isIphone6 = isOneOf(w, h, {{750, 1334}, {1242, 2208}});
        return d;
    }
    if (w == 1536 || h == 2048) return d;
    // Portrait and square screens up to 1000 each way also count, so 480 x 800 sets isIphone
    // although no list has it. 768 x 1024 is too tall and keeps every flag false.
    d.isIphone = isOneOf(w, h, {{320, 480}, {640, 960}}) || (w <= 1000 && h <= 1000);
    return d;
}

void applyDeviceClass(const DeviceClass& d) {
    isIphone = d.isIphone;
    isIphone5 = d.isIphone5;
    isIphone6 = d.isIphone6;
    I5_Width = d.widthShift;
    I5_Height = d.heightShift;
}
