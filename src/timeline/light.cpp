/*
 * Stores light parameters and sends them to OpenGL on request. init has to run before initLight,
 * which reads the names it fills in. setLight only records a value and marks its slot; nothing
 * reaches OpenGL until initLight sends the marked slots and switches the light on.
 */
#include "timeline/light.h"

#include <GL/gl.h>

CLight light;

void CLight::init()
{
    // Slots 3 and 4 hold material names, which glLightfv refuses; no caller
    // ever sets those two slots.
    const uint32_t names[kLightSlots] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR,
                                         GL_SHININESS, GL_EMISSION, GL_POSITION};
    for (int slot = 0; slot < kLightSlots; ++slot)
        paramNames[slot] = names[slot];
    glEnable(GL_LIGHTING);
}

void CLight::deinit()
{
    glDisable(GL_LIGHTING);
}

void CLight::setLight(int n, int slot, float a, float b, float c, float d)
{
    // Both indices are used as they come: n must be 0 to 7 and slot 0 to 5.
    float* value = paramValues[n][slot];
    value[0] = a;
    value[1] = b;
    value[2] = c;
    value[3] = d;
    paramSet[n][slot] = true;
}

void CLight::setLight(int n, int slot, float* v)
{
    setLight(n, slot, v[0], v[1], v[2], v[3]);
}

void CLight::unsetLight(int n, int slot)
{
    paramSet[n][slot] = false;
}

void CLight::initLight(int n)
{
    for (int slot = 0; slot < kLightSlots; ++slot) {
        // An unmarked slot is skipped, so OpenGL keeps the value it last had for it.
        if (paramSet[n][slot])
            glLightfv(GL_LIGHT0 + n, paramNames[slot], paramValues[n][slot]);
    }
    glEnable(GL_LIGHT0 + n);
}

void CLight::deinitLight(int n)
{
    glDisable(GL_LIGHT0 + n);
}
