// A replay of one frame of the show: the same OpenGL calls that the renderer
// makes for the running scenes, with every value taken from the frame just
// drawn, so that playing it costs the driver's work and nothing of the
// engine's. Image layers are drawn by the renderer's own drawUpdatedLayer,
// which makes just those calls.
#pragma once

#include "assets/modeltable.h"
#include "effects/glmatrix.h"
#include "script/scene.h"

#include <array>
#include <cstdint>
#include <vector>

class FrameReplay {
public:
    // Takes the scenes running at show time now, as the last frame (drawn at
    // now) left them.
    static FrameReplay capture(int32_t now);

    void play() const;

private:
    static constexpr int kStrandPoints = 25;

    struct Corner {
        VECTOR vertex;
        mapcoord_type uv;
    };
    struct Model {
        int texture;  // bound when 0 or more
        bool hasMapcoords;
        std::vector<Corner> corners;
    };
    struct Step {
        CScene scene;
        int model = -1;  // model scenes: index into models_
    };

    void loadFrustum() const;
    void drawModel(const Step& step) const;
    void drawRibbon() const;

    std::vector<Step> steps_;
    std::vector<Model> models_;
    std::vector<ClipPoint> ribbonPoints_;  // each segment's two end points, placed, strand after strand
    std::vector<std::array<float, 3>> ribbonColors_;
    CScene ribbonScene_{};
    VECTOR cameraPosition_{};
    VECTOR cameraRotation_{};
};
