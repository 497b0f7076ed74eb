// Image layers: a picture drawn as a blended 2D quad in screen pixels, with
// the scene's optional mask drawn first at the same place.
#pragma once

#include "script/scene.h"

#include <cstdint>
#include <optional>

// Where a layer's quad lies, in screen pixels from the lower left corner.
struct Quad {
    float x1, y1, x2, y2;
};

// A move replaces the centred place; a scale grows the picture about its own centre.
Quad layerQuad(const CScene& s, int32_t screenWidth, int32_t screenHeight);

// The quad with the picture upright on it, in the current colour and texture.
void drawLayerQuad(const Quad& q);

// The layer's colour and opacity, when it has them.
void setLayerColor(const CScene& s);
// Screen pixels, turned about the screen centre when the scene has an angle.
void loadScreenProjection(const CScene& s);

// The texture name drawing the layer leaves bound: its picture's, else its
// mask's; nothing when it binds neither.
std::optional<uint32_t> textureLeftByLayer(const CScene& scene);

// Draws an image layer whose times and values are up to date: imgUpdate,
// then drawUpdatedLayer.
void drawImageLayer(CScene& scene);
// Draws an image layer whose move and scale imgUpdate has brought up to
// date too; leaves the frustum with the camera current again.
void drawUpdatedLayer(const CScene& scene);
