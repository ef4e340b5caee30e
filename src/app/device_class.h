#pragma once
// Sorts a screen by its exact pixel size into the device flags and the wide-screen shifts that
// layouts use: phone-sized screens, the wide phone screens whose layouts shift by 44 units, and
// the larger of those.

struct DeviceClass {
    bool isIphone = false;
    bool isIphone5 = false;
    bool isIphone6 = false;
    int widthShift = 0;  // I5_Width
    int heightShift = 0; // I5_Height
    bool operator==(const DeviceClass&) const = default;
};

/// Sizes are compared exactly, as the host reports them.
DeviceClass classifyScreen(float width, float height);

/// Sets isIphone, isIphone5, isIphone6, I5_Width and I5_Height.
void applyDeviceClass(const DeviceClass& device);
