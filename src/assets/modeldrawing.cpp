// Show3DS: one model of the table as textured triangles, in immediate mode.
#include "assets/modeldrawing.h"

#include "assets/gfx.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace {

void bindModelTexture(const SObjects& model, int texture)
{
    if (texture < 0) {
        const std::string name(model.textureName, strnlen(model.textureName, kModelNameSize));
        texture = getTexture(getTextureNum(name), 0);
    }
    if (texture >= 0)
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
}

bool isIndexOf(int32_t k, std::size_t size)
{
    return k >= 0 && static_cast<std::size_t>(k) < size;
}

// A corner that names no vertex, or no mapping coordinate when those are
// used, would be read from outside the arrays: its triangle is left out.
bool isDrawable(const SObjects& model, const polygon_type& triangle)
{
    const std::size_t limit =
        model.hasMapcoords ? std::min(model.vertices.size(), model.mapcoords.size()) : model.vertices.size();
    return isIndexOf(triangle.a, limit) && isIndexOf(triangle.b, limit) && isIndexOf(triangle.c, limit);
}

// The vertex's position doubles as its normal; without mapping coordinates
// the texture is laid on by object-space x and y.
void sendCorner(const SObjects& model, int32_t k)
{
    const VECTOR& vertex = model.vertices[k];
    glNormal3f(vertex.x, vertex.y, vertex.z);
    if (model.hasMapcoords)
        glTexCoord2f(model.mapcoords[k].u, model.mapcoords[k].v);
    else
        glTexCoord3f(vertex.x, vertex.y, vertex.z);
    glVertex3f(vertex.x, vertex.y, vertex.z);
}

}  // namespace

void Show3DS(int objectIndex, int texture)
{
    glBindTexture(GL_TEXTURE_2D, 0);
    const SObjects* model = recordAt(gfx.objects, objectIndex);
    if (model == nullptr)
        return;
    glPushMatrix();
    bindModelTexture(*model, texture);
    glBegin(GL_TRIANGLES);
    const std::size_t count = std::min<std::size_t>(std::max(model->polygonCount, 0), model->polygons.size());
    for (std::size_t i = 0; i < count; ++i) {
        const polygon_type& triangle = model->polygons[i];
        if (!isDrawable(*model, triangle))
            continue;
        sendCorner(*model, triangle.a);
        sendCorner(*model, triangle.b);
        sendCorner(*model, triangle.c);
    }
    glEnd();
    glPopMatrix();
}
