// An RGB picture in memory, top row first, and the drawing helpers that the
// example show's pictures are made of.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Color {
    float r, g, b;  // 0 to 1
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows, top row first

    Picture(int w, int h);
    void set(int x, int y, Color c);
};

// Every pixel from a function of its place, u and v running from 0 to 1
// across the picture (v downwards), sampled 4 × 4 times for smooth edges.
Picture paint(int width, int height, const std::function<Color(float u, float v)>& shade);

Color mix(Color a, Color b, float t);
Color scaled(Color c, float factor);
