#include "effects/glmatrix.h"

#include <GL/gl.h>

// Every sum here runs left to right with each product rounded on its own: a
// fused multiply-add rounds once and moves points by a pixel now and then,
// so this file is built without contraction.

GlMatrix currentGlMatrix()
{
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    GlMatrix m{};
    glGetFloatv(mode == GL_PROJECTION ? GL_PROJECTION_MATRIX : GL_MODELVIEW_MATRIX, m.data());
    return m;
}

GlMatrix multiply(const GlMatrix& a, const GlMatrix& b)
{
    GlMatrix product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const float* bColumn = &b[column * 4];
            product[column * 4 + row] = a[row] * bColumn[0] + a[4 + row] * bColumn[1] + a[8 + row] * bColumn[2] +
                                        a[12 + row] * bColumn[3];
        }
    }
    return product;
}

ClipPoint transform(const GlMatrix& m, const VECTOR& p)
{
    ClipPoint out{};
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row];
    return out;
}
