/*
 * Places image layers and draws them in screen pixels in the middle of a frame that otherwise
 * keeps the 3D projection current. Drawing swaps in a pixel projection, draws the mask and then
 * the picture on one quad, and puts the projection and frustum back for the next scene.
 */
#include "timeline/layer.h"

#include "platform/settings.h"
#include "timeline/frustum.h"

#include <GL/gl.h>

Quad layerQuad(const CScene& s, int32_t screenWidth, int32_t screenHeight)
{
    float x = 0.0f;
    float y = 0.0f;
    if (s.center) {
        // On a 640x480 screen a 256x128 picture gets x = 640 - (320 + 128) = 192 and y = 480 -
        // (240 + 64) = 176.
        x = static_cast<float>(screenWidth - (screenWidth / 2 + s.width / 2));
        y = static_cast<float>(screenHeight - (screenHeight / 2 + s.height / 2));
    }
    if (s.hasMove) {
        x = s.move.x;
        y = s.move.y;
    }
    const float w = static_cast<float>(s.width);
    const float h = static_cast<float>(s.height);
    if (!s.hasScale)
        return {x, y, x + w, y + h};
    // Half the growth goes to each side: x = 192, w = 256 and a scale of 2 give 64 to 576, still
    // centred on 320.
    const float x1 = x - 0.5f * (s.scale.x - 1.0f) * w;
    const float y1 = y - 0.5f * (s.scale.y - 1.0f) * h;
    return {x1, y1, x1 + s.scale.x * w, y1 + s.scale.y * h};
}

// t = 0 on the upper edge: the texture's first row is the picture's top row.
void drawLayerQuad(const Quad& q)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(q.x1, q.y1);
    glTexCoord2f(0, 0);
    glVertex2f(q.x1, q.y2);
    glTexCoord2f(1, 0);
    glVertex2f(q.x2, q.y2);
    glTexCoord2f(1, 1);
    glVertex2f(q.x2, q.y1);
    glEnd();
}

void setLayerColor(const CScene& s)
{
    // With neither flag set the current colour stays as it was.
    if (s.hasColor)
        glColor4f(s.color.r, s.color.g, s.color.b, s.hasOpacity ? s.opacity : 1.0f);
    else if (s.hasOpacity)
        glColor4f(1, 1, 1, s.opacity);
}

// Screen pixels, turned about the screen centre when the scene has an angle.
void loadScreenProjection(const CScene& s)
{
    glLoadIdentity();
    // Multiplied in before glOrtho, so it turns the projected -1..1 square, whose origin is the
    // screen centre.
    if (s.hasRotate)
        glRotatef(s.angle, s.rotateAxis.x, s.rotateAxis.y, s.rotateAxis.z);
    glOrtho(0, einit.screenWidth, 0, einit.screenHeight, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

std::optional<uint32_t> textureLeftByLayer(const CScene& scene)
{
    if (scene.objectId >= 0)
        return static_cast<uint32_t>(scene.objectId);
    if (scene.hasMask)
        return static_cast<uint32_t>(scene.maskId);
    return std::nullopt;
}

void drawImageLayer(CScene& scene)
{
    scene.imgUpdate();
    drawUpdatedLayer(scene);
}

void drawUpdatedLayer(const CScene& scene)
{
    // Saves colour and blending, but neither the depth test, switched back on by hand below, nor
    // the texture binding, which outlives the layer.
    glPushAttrib(GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    // Layers are always blended, whatever the scene's own blend flag says.
    glBlendFunc(scene.blendSrc, scene.blendDst);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    loadScreenProjection(scene);
    setLayerColor(scene);

    const Quad quad = layerQuad(scene, einit.screenWidth, einit.screenHeight);
    if (scene.hasMask) {
        glBindTexture(GL_TEXTURE_2D, scene.maskId);
        drawLayerQuad(quad);
    }
    // Without a picture the quad shows whatever texture is still bound.
    if (scene.objectId >= 0)
        glBindTexture(GL_TEXTURE_2D, scene.objectId);
    drawLayerQuad(quad);

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // loadScreenProjection left the modelview matrix current; the pop must reach the projection
    // stack.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
    loadFrustum();
}
