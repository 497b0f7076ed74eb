// Show3DS: one model of the table as textured triangles, in immediate mode.
#include "gpu/modeldrawing.h"

#include "assets/gfx.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace {

// The texture given, else the one the material names; -1 for none.
int modelTexture(const SObjects& model, int texture)
{
    if (texture >= 0)
        return texture;
    const std::string name(model.textureName, strnlen(model.textureName, kModelNameSize));
    return getTexture(getTextureNum(name), 0);
}

bool isIndexOf(int32_t k, std::size_t size)
{
    return k >= 0 && static_cast<std::size_t>(k) < size;
}

// A corner that names no vertex of its object, or no mapping coordinate
// when those are used, would be read from outside the object: its triangle
// is left out.
bool isDrawable(const MeshObject& mesh, const polygon_type& triangle)
{
    const std::size_t limit = mesh.hasMapcoords ? std::min(mesh.vertexCount, mesh.mapcoordCount) : mesh.vertexCount;
    return isIndexOf(triangle.a, limit) && isIndexOf(triangle.b, limit) && isIndexOf(triangle.c, limit);
}

// The vertex's position doubles as its normal; without mapping coordinates
// the texture is laid on by object-space x and y.
void sendCorner(const SObjects& model, const MeshObject& mesh, int32_t k)
{
    const VECTOR& vertex = model.vertices[mesh.firstVertex + k];
    glNormal3f(vertex.x, vertex.y, vertex.z);
    if (mesh.hasMapcoords) {
        const mapcoord_type& uv = model.mapcoords[mesh.firstMapcoord + k];
        glTexCoord2f(uv.u, uv.v);
    } else {
        glTexCoord3f(vertex.x, vertex.y, vertex.z);
    }
    glVertex3f(vertex.x, vertex.y, vertex.z);
}

// As many faces as the object's last face list holds, from its first.
void sendMesh(const SObjects& model, const MeshObject& mesh)
{
    const std::size_t count = std::min<std::size_t>(std::max(mesh.polygonCount, 0), mesh.polygonsHeld);
    for (std::size_t i = 0; i < count; ++i) {
        const polygon_type& triangle = model.polygons[mesh.firstPolygon + i];
        if (!isDrawable(mesh, triangle))
            continue;
        sendCorner(model, mesh, triangle.a);
        sendCorner(model, mesh, triangle.b);
        sendCorner(model, mesh, triangle.c);
    }
}

}  // namespace

void Show3DS(int objectIndex, int texture)
{
    glBindTexture(GL_TEXTURE_2D, 0);
    const SObjects* model = recordAt(gfx.objects, objectIndex);
    if (model == nullptr)
        return;
    glPushMatrix();
    if (const int chosen = modelTexture(*model, texture); chosen >= 0)
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(chosen));
    glBegin(GL_TRIANGLES);
    for (const MeshObject& mesh : model->meshes)
        sendMesh(*model, mesh);
    glEnd();
    glPopMatrix();
}

int textureLeftBy3DS(int objectIndex, int texture)
{
    const SObjects* model = recordAt(gfx.objects, objectIndex);
    const int chosen = model ? modelTexture(*model, texture) : -1;
    return chosen >= 0 ? chosen : 0;
}
