/*
 * Holds the view's position and angles and multiplies the inverse of that placement onto the
 * current matrix. The setters replace a value or, with add set, sum onto it; the float forms
 * forward to the VECTOR forms.
 */
#include "timeline/camera.h"

#include <GL/gl.h>

CCamera camera;

void CCamera::init()
{
    position = {0, 0, 0};
    rotation = {0, 0, 0};
}

// Acts on whatever matrix the caller made current.
void CCamera::render()
{
    // The last call acts on a vertex first: the scene is shifted by the negated position, then
    // turned about the camera.
    glRotatef(-rotation.x, 0, 1, 0);
    glRotatef(-rotation.y, 1, 0, 0);
    glRotatef(-rotation.z, 0, 0, 1);
    glTranslatef(-position.x, -position.y, -position.z);
}

void CCamera::translate(float x, float y, float z, bool add)
{
    translate(VECTOR{x, y, z}, add);
}

void CCamera::translate(VECTOR v, bool add)
{
    // The parameter add hides the method of that name, hence this->.
    if (add)
        this->add(&position, &v);
    else
        position = v;
}

void CCamera::rotate(float x, float y, float z, bool add)
{
    rotate(VECTOR{x, y, z}, add);
}

void CCamera::rotate(VECTOR v, bool add)
{
    if (add)
        this->add(&rotation, &v);
    else
        rotation = v;
}

void CCamera::add(VECTOR* a, VECTOR* b)
{
    a->x += b->x;
    a->y += b->y;
    a->z += b->z;
}
