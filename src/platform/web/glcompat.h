// What WebGL's fixed-function emulation lacks, supplied for the browser
// build. Every engine source is compiled with this header included first, so
// the engine's GL calls below reach these stand-ins instead of the
// emulation: attribute stacks, mipmaps, sphere-map coordinates, wire frames,
// lines wider than one pixel, drawing untextured where no picture is bound,
// and frames read back as RGB. The desktop build never sees it.
#pragma once

#include <GL/gl.h>

// C linkage, as the GL headers declare the names these stand in for.
extern "C" {
void vxEnable(GLenum cap);
void vxDisable(GLenum cap);
void vxHint(GLenum target, GLenum mode);
void vxMatrixMode(GLenum mode);
void vxGetIntegerv(GLenum name, GLint* values);
void vxBlendFunc(GLenum source, GLenum destination);
void vxBindTexture(GLenum target, GLuint texture);
void vxDeleteTextures(GLsizei count, const GLuint* textures);
void vxPixelStorei(GLenum name, GLint value);
void vxPushAttrib(GLbitfield mask);
void vxPopAttrib();
void vxPushClientAttrib(GLbitfield mask);
void vxPopClientAttrib();
void vxEnableClientState(GLenum array);
void vxDisableClientState(GLenum array);
void vxVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void vxColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void vxDrawArrays(GLenum mode, GLint first, GLsizei count);
void vxTexGeni(GLenum coord, GLenum name, GLint param);
void vxPolygonMode(GLenum face, GLenum mode);
void vxLineWidth(GLfloat width);
void vxBegin(GLenum mode);
void vxEnd();
void vxColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void vxNormal3f(GLfloat x, GLfloat y, GLfloat z);
void vxTexCoord2f(GLfloat s, GLfloat t);
void vxTexCoord3f(GLfloat s, GLfloat t, GLfloat r);
void vxVertex2f(GLfloat x, GLfloat y);
void vxVertex2d(GLdouble x, GLdouble y);
void vxVertex3f(GLfloat x, GLfloat y, GLfloat z);
void vxLightfv(GLenum light, GLenum name, const GLfloat* values);
void vxReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels);
GLint vxBuild2DMipmaps(GLenum target, GLint components, GLsizei width, GLsizei height, GLenum format,
                       GLenum type, const void* pixels);
}

// Renaming is the one way to put a stand-in under a C API that the engine
// calls by name, without touching the engine.
#define glEnable vxEnable
#define glDisable vxDisable
#define glHint vxHint
#define glMatrixMode vxMatrixMode
#define glGetIntegerv vxGetIntegerv
#define glBlendFunc vxBlendFunc
#define glBindTexture vxBindTexture
#define glDeleteTextures vxDeleteTextures
#define glPixelStorei vxPixelStorei
#define glPushAttrib vxPushAttrib
#define glPopAttrib vxPopAttrib
#define glPushClientAttrib vxPushClientAttrib
#define glPopClientAttrib vxPopClientAttrib
#define glEnableClientState vxEnableClientState
#define glDisableClientState vxDisableClientState
#define glVertexPointer vxVertexPointer
#define glColorPointer vxColorPointer
#define glDrawArrays vxDrawArrays
#define glTexGeni vxTexGeni
#define glPolygonMode vxPolygonMode
#define glLineWidth vxLineWidth
#define glBegin vxBegin
#define glEnd vxEnd
#define glColor4f vxColor4f
#define glNormal3f vxNormal3f
#define glTexCoord2f vxTexCoord2f
#define glTexCoord3f vxTexCoord3f
#define glVertex2f vxVertex2f
#define glVertex2d vxVertex2d
#define glVertex3f vxVertex3f
#define glLightfv vxLightfv
#define glReadPixels vxReadPixels
#define gluBuild2DMipmaps vxBuild2DMipmaps
