// Lines wider than one pixel, drawn as thin quads, for a WebGL that draws
// every line one pixel wide.
#pragma once

#include <GL/gl.h>

#include <array>
#include <vector>

struct LineCorner {
    std::array<GLfloat, 4> position{0, 0, 0, 1};  // as sent, before the matrices
    std::array<GLfloat, 4> color{1, 1, 1, 1};
    std::array<GLfloat, 2> texCoord{0, 0};
};

// How the lines are drawn: smoothed (GL_LINE_SMOOTH), textured (GL_TEXTURE_2D
// on, the corners' texture coordinates used), and the matrix mode to leave.
struct LineStyle {
    bool smooth;
    bool textured;
    GLenum matrixMode;
};

// Each pair of corners is a line `width` pixels wide, placed by the current
// matrices and viewport as the desktop's GL places it: smoothed, a quad
// along the line whose alpha falls off at its edges; otherwise widened
// across its major axis. The client arrays are the caller's to restore.
void drawWideLines(const std::vector<LineCorner>& corners, GLfloat width, const LineStyle& style);

