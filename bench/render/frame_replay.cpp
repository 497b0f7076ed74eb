/*
 * Turns the running scenes of a frame into plain data and issues that data to OpenGL again on
 * demand. capture() copies the camera and the scenes, flattens model meshes into corner lists and
 * works out the ribbon's points, so play() only walks finished vectors. It reads the globals
 * camera, script, gfx and scene1, so it has to run before another frame changes them. Both need a
 * current GL context, as capture() uses the projection matrix stack for its sums.
 */
#include "frame_replay.h"

#include "assets/gfx.h"
#include "effects/bezier.h"
#include "effects/glmatrix.h"
#include "effects/ribbon.h"
#include "script/scriptstore.h"
#include "timeline/camera.h"
#include "timeline/layer.h"
#include "timeline/scenestate.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cmath>
#include <string>

namespace {

// With 25 points a strand has 24 segments, or 48 line ends, so the ribbon holds 500 * 48 = 24000
// vertices.
constexpr int kStrands = 500;
constexpr double kPi = 3.14159265358979323846;

int modelTexture(const SObjects& model, int maskId)
{
    // A mask id of 0 or more replaces the model's own texture. A negative result makes drawModel()
    // leave texture 0 bound.
    if (maskId >= 0)
        return maskId;
    return getTexture(getTextureNum(std::string(model.textureName)), 0);
}

}  // namespace

FrameReplay FrameReplay::capture(int32_t now)
{
    FrameReplay replay;
    replay.cameraPosition_ = camera.position;
    replay.cameraRotation_ = camera.rotation;
    for (const CScene& s : script.scenes) {
        if (!s.isRunning(now))
            continue;
        Step step{s};
        // Null for other kinds of scene; step.model then stays -1 and no triangles are drawn.
        const SObjects* model = s.sceneKind == 0 && s.type == 0 ? recordAt(gfx.objects, s.objectId) : nullptr;
        if (model) {
            Model m{modelTexture(*model, s.maskId), model->hasMapcoords, {}};
            for (const MeshObject& mesh : model->meshes) {
                // Polygon corners count from the mesh's own first vertex, hence the offsets. A
                // mesh without mapcoords gets zero uv, which keeps the corners uniform when the
                // model as a whole has them.
                for (int i = 0; i < mesh.polygonCount; ++i) {
                    const polygon_type& p = model->polygons[mesh.firstPolygon + i];
                    for (int k : {p.a, p.b, p.c})
                        m.corners.push_back({model->vertices[mesh.firstVertex + k],
                                             mesh.hasMapcoords ? model->mapcoords[mesh.firstMapcoord + k] : mapcoord_type{}});
                }
            }
            step.model = static_cast<int>(replay.models_.size());
            replay.models_.push_back(std::move(m));
        }
        replay.steps_.push_back(step);
    }

    replay.ribbonScene_ = scene1;
    const float angle = scene1.angle;
    // The points as the engine places them for this frame, worked out once.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    replay.loadFrustum();
    glTranslatef(scene1.translateFrom.x, scene1.translateFrom.y, scene1.translateFrom.z);
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    GlMatrix placement = currentGlMatrix();
    glLoadIdentity();
    // The turn from one strand to the next, read apart from the placement: an angle of 200 gives 2
    // degrees a strand.
    glRotatef(static_cast<float>(0.01 * angle), scene1.rotateFrom.x, scene1.rotateFrom.y, scene1.rotateFrom.z);
    const GlMatrix twist = currentGlMatrix();
    glPopMatrix();
    for (int i = 0; i < kStrands; ++i) {
        const double a = 2.0 * kPi * i / kStrands;
        const float y = static_cast<float>(10.0 * std::sin(a));
        const float z = static_cast<float>(10.0 * std::cos(a));
        // Only the last control point moves with the angle: its x swings between 5 and 25, and at
        // angle 0 it is 25.
        const VECTOR controlPoints[4] = {
            {-10.0f, y, z}, {-5.0f, y, z}, {5.0f, y, z},
            {static_cast<float>(10.0 * std::cos(0.05 * angle) + 15.0), y,
             static_cast<float>(10.0 * std::cos(a) + 10.0 * std::cos(0.02 * angle))}};
        VECTOR points[kStrandPoints];
        CompBez(controlPoints, kStrandPoints, points);
        // GL_LINES takes separate pairs, so inner points are stored twice, as the end of one
        // segment and the start of the next.
        for (int j = 1; j < kStrandPoints; ++j) {
            for (int k : {j - 1, j}) {
                const double s = 0.5 + 0.5 * std::sin(k * kPi / kStrandPoints);
                replay.ribbonPoints_.push_back(transform(placement, points[k]));
                replay.ribbonColors_.push_back({static_cast<float>(0.5 * s * (1.0 + std::sin(a))), 0.0f,
                                                static_cast<float>(0.5 * s * (1.0 + std::cos(a)))});
            }
        }
        // Twists accumulate: strand 0 has none, strand i has i of them.
        placement = multiply(placement, twist);
    }
    return replay;
}

// Applies the camera inverted, with rotation x turning about the Y axis and y about the X axis. It
// leaves the projection matrix selected, and the draw methods push and multiply without choosing a
// mode themselves.
void FrameReplay::loadFrustum() const
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.33, 1.33, -1.0, 1.0, 1.5, 10000.0);
    glRotatef(-cameraRotation_.x, 0, 1, 0);
    glRotatef(-cameraRotation_.y, 1, 0, 0);
    glRotatef(-cameraRotation_.z, 0, 0, 1);
    glTranslatef(-cameraPosition_.x, -cameraPosition_.y, -cameraPosition_.z);
}

void FrameReplay::drawModel(const Step& step) const
{
    const CScene& s = step.scene;
    glPushAttrib(GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    if (s.hasColor)
        glColor4f(s.color.r, s.color.g, s.color.b, s.opacity);
    else if (s.hasOpacity)
        glColor4f(1, 1, 1, s.opacity);
    if (s.hasTranslate)
        glTranslatef(s.translate.x, s.translate.y, s.translate.z);
    if (s.hasRotate)
        glRotatef(s.angle, s.rotateAxis.x, s.rotateAxis.y, s.rotateAxis.z);
    if (s.hasScale)
        glScalef(s.scale.x, s.scale.y, s.scale.z);
    // The attributes pushed above don't cover texture bindings, so an untextured model must unbind
    // what an earlier step left.
    glBindTexture(GL_TEXTURE_2D, 0);
    if (step.model >= 0) {
        const Model& m = models_[step.model];
        glPushMatrix();
        if (m.texture >= 0)
            glBindTexture(GL_TEXTURE_2D, m.texture);
        glBegin(GL_TRIANGLES);
        for (const Corner& c : m.corners) {
            // The position doubles as the normal, and as the texture coordinate when the model has
            // no mapcoords.
            glNormal3f(c.vertex.x, c.vertex.y, c.vertex.z);
            if (m.hasMapcoords)
                glTexCoord2f(c.uv.u, c.uv.v);
            else
                glTexCoord3f(c.vertex.x, c.vertex.y, c.vertex.z);
            glVertex3f(c.vertex.x, c.vertex.y, c.vertex.z);
        }
        glEnd();
        glPopMatrix();
    }
    glPopMatrix();
    glPopAttrib();
}

void FrameReplay::drawRibbon() const
{
    const CScene& s = ribbonScene_;
    glPushMatrix();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glTranslatef(s.translateFrom.x, s.translateFrom.y, s.translateFrom.z);
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    // The engine reads the matrix and its twist back, then draws placed points.
    currentGlMatrix();
    glLoadIdentity();
    glRotatef(static_cast<float>(0.01 * s.angle), s.rotateFrom.x, s.rotateFrom.y, s.rotateFrom.z);
    currentGlMatrix();
    // The stored points already include frustum, camera and twist; any matrix but identity would
    // transform them again.
    glLoadIdentity();
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(4, GL_FLOAT, 0, ribbonPoints_.data());
    glColorPointer(3, GL_FLOAT, 0, ribbonColors_.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(ribbonPoints_.size()));
    glPopClientAttrib();
    // Enable flags for texturing and depth testing aren't among the pushed attributes, so they are
    // set by hand.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glPopAttrib();
    glPopMatrix();
}

void FrameReplay::play() const
{
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glLineWidth(3.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    loadFrustum();
    // Blended scenes depend on what lies beneath them, so the captured order must be kept.
    for (const Step& step : steps_) {
        sceneStateOn(step.scene);
        if (step.scene.sceneKind == 1)
            drawRibbon();
        else if (step.scene.sceneKind == 0 && step.scene.type == 1)
            drawUpdatedLayer(step.scene);
        else if (step.scene.sceneKind == 0 && step.scene.type == 0)
            drawModel(step);
        sceneStateOff(step.scene);
    }
    SDL_GL_SwapBuffers();
}
