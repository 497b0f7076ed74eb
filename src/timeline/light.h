// The OpenGL light rig: per light and parameter slot a value and a flag that
// says whether to send it. Owns the global `light`.
#pragma once

#include <cstdint>

constexpr int kLightCount = 8;
constexpr int kLightSlots = 6;  // ambient, diffuse, specular, shininess, emission, position

class CLight {
public:
    uint32_t paramNames[kLightSlots];
    bool paramSet[kLightCount][kLightSlots];
    float paramValues[kLightCount][kLightSlots][4];

    void init();
    void deinit();
    void setLight(int n, int slot, float a, float b, float c, float d);
    void setLight(int n, int slot, float* v);
    void unsetLight(int n, int slot);
    void initLight(int n);
    void deinitLight(int n);
};

extern CLight light;
