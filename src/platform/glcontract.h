// The GL 1.x subset the engine may call, and how the browser provides each
// call: a stand-in of glcompat.h (web/glcompat.cpp), or Emscripten's GL
// emulation as it is, where the emulation does what the desktop's GL does
// for the way the engine calls it. A call outside this list fails the
// contract test (tests/runtime/gl_contract_test.cpp): add it here, with how
// the browser does it, first.
#pragma once

// One row of the table: a GL function and, in words, how the browser carries it out. Both members
// point to string literals, which live as long as the program.
struct GlCall {
    // The exact function name, without arguments. Compare the text and not the pointer, as equal
    // literals need not share an address.
    const char* name;
    const char* web;
};

// Sorted by name with capitals before small letters, so the glu entry comes last, and each name
// appears once. The size follows from the rows, so a new one needs no count. Rows lean on each
// other: some say only "as" another call, so rewording that one changes them too. State is kept
// where a later call needs it: glBlendFunc notes its factors so that glPopAttrib can put them
// back, and the pointer calls note their arrays so that glDrawArrays can turn wide lines into
// quads.
inline constexpr GlCall kGlContract[] = {
    {"glBegin", "stand-in: the block's vertices kept and drawn at glEnd, each with all attributes any was given"},
    {"glBindTexture", "stand-in: the binding kept for glPopAttrib, then the emulation; drawing with a texture that "
                      "holds no picture is drawing untextured, as on the desktop (WebGL samples black)"},
    {"glBlendFunc", "stand-in: kept for glPopAttrib, then the emulation"},
    {"glClear", "emulation"},
    {"glColor4f", "stand-in: kept; inside a block, given with each vertex rounded as the desktop's GL rounds"},
    {"glColorPointer", "stand-in: kept for wide lines, then the emulation"},
    {"glDeleteTextures", "stand-in: the names forgotten as pictures (a bound one leaves 0 bound), then the emulation"},
    {"glDisable", "stand-in: kept; caps WebGL lacks (lighting, texture generation, line smoothing) stop here"},
    {"glDrawArrays", "stand-in: lines wider than a pixel drawn as quads; the rest the emulation"},
    {"glEnable", "stand-in: as glDisable"},
    {"glEnableClientState", "stand-in: kept for glPopClientAttrib, then the emulation"},
    {"glEnd", "stand-in: draws the block (wire frames as wide lines)"},
    {"glFrustum", "emulation"},
    {"glGenTextures", "emulation"},
    {"glGetFloatv", "emulation (matrices)"},
    {"glGetIntegerv", "stand-in: GL_MATRIX_MODE kept here; the rest the emulation"},
    {"glHint", "stand-in: GL_LINE_SMOOTH_HINT kept (WebGL smooths no lines); any other reported"},
    {"glLightfv", "stand-in: nothing (lighting reaches no pixel of the engine's)"},
    {"glLineWidth", "stand-in: kept; wide lines drawn as quads"},
    {"glLoadIdentity", "emulation"},
    {"glMatrixMode", "stand-in: kept, then the emulation"},
    {"glNormal3f", "stand-in: kept, given with each vertex (and for the sphere map)"},
    {"glOrtho", "emulation"},
    {"glPixelStorei", "stand-in: alignments kept for glPopClientAttrib, then the emulation"},
    {"glPolygonMode", "stand-in: GL_FILL or GL_LINE for both faces (wire frames); anything else reported"},
    {"glPopAttrib", "stand-in: every state of platform/glstate.h the mask saved, put back call by call"},
    {"glPopClientAttrib", "stand-in: client arrays and pixel store put back"},
    {"glPopMatrix", "emulation"},
    {"glPushAttrib", "stand-in: saves platform/glstate.h's state; a bit the GL does not define reported"},
    {"glPushClientAttrib", "stand-in: as glPushAttrib"},
    {"glPushMatrix", "emulation"},
    {"glReadPixels", "stand-in: RGB read as RGBA and packed at the pack alignment"},
    {"glRotatef", "emulation"},
    {"glScalef", "emulation"},
    {"glTexCoord2f", "stand-in: kept, given with each vertex"},
    {"glTexCoord3f", "stand-in: s and t, as glTexCoord2f"},
    {"glTexGeni", "stand-in: the sphere map for s and t (platform/spheremap.h); any other mode reported"},
    {"glTexParameteri", "emulation"},
    {"glTranslatef", "emulation"},
    {"glVertex2d", "stand-in: as glVertex3f"},
    {"glVertex2f", "stand-in: as glVertex3f"},
    {"glVertex3f", "stand-in: kept in the block with the current colour, normal and texture coordinates"},
    {"glVertexPointer", "stand-in: kept for wide lines, then the emulation"},
    {"gluBuild2DMipmaps", "stand-in: platform/mipmaps.h's levels uploaded one by one"},
};
