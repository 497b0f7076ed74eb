// The show's fixed view: the frustum every frame is drawn in, and that the
// checker's model listing frames a model for.
#pragma once

// Fixed for every window size: a 4:3 view with a near plane close enough for
// models right in front of the camera and a far plane beyond any scene.
constexpr double kFrustumHalfWidth = 1.33;
constexpr double kFrustumHalfHeight = 1.0;
constexpr double kNearPlane = 1.5;
constexpr double kFarPlane = 10000.0;
