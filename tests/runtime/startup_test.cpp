// The window and the fixed OpenGL state, read back from SDL and OpenGL.
#include "app/startup.h"
#include "platform/settings.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Opens the window and reads it back through SDL, then sets the fixed OpenGL state and reads that
// back through OpenGL's own queries. The tests share the global einit: the mode choices go in
// through it and the opened surface comes out in einit.screen. Choices therefore have to be
// written before startup::window(), and startup::opengl() has to follow it, since OpenGL calls
// need a current context. The caption is fetched here with SDL's getter, and a null title becomes
// an empty string, so that a missing caption fails a comparison instead of crashing it.
std::string caption()
{
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    return title ? title : "";
}

// Each test starts from the defaults and gives the window back.
class Startup : public ::testing::Test {
protected:
    // einit outlives a test, so a size of 800x600 or a windowed flag left by one test would
    // otherwise reach the next.
    void SetUp() override { einit.setDefaults(); }
    void TearDown() override { SDL_Quit(); }

    static void openWindow()
    {
        einit.windowed = true;
        startup::window();
    }
};

}  // namespace

TEST_F(Startup, DefaultsAreFullScreen640x480WithSound)
{
    EXPECT_FALSE(einit.windowed);
    EXPECT_TRUE(einit.soundEnabled);
    EXPECT_EQ(einit.screenWidth, 640);
    EXPECT_EQ(einit.screenHeight, 480);
    EXPECT_EQ(einit.modeWidth, 640);
    EXPECT_EQ(einit.modeHeight, 480);
}

TEST_F(Startup, FullScreenWindowHidesTheCursor)
{
    startup::window();
    ASSERT_NE(einit.screen, nullptr);
    EXPECT_EQ(caption(), "Vormix");
    EXPECT_EQ(einit.screen->w, 640);
    EXPECT_EQ(einit.screen->h, 480);
    EXPECT_TRUE(einit.screen->flags & SDL_FULLSCREEN);
    EXPECT_TRUE(einit.screen->flags & SDL_OPENGL);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST_F(Startup, WindowedModeKeepsTheCursorAndTheChosenSize)
{
    // The mode and the screen size are set as a pair, just as the defaults and the start options
    // keep both equal.
    einit.modeWidth = einit.screenWidth = 800;
    einit.modeHeight = einit.screenHeight = 600;
    openWindow();
    ASSERT_NE(einit.screen, nullptr);
    EXPECT_FALSE(einit.screen->flags & SDL_FULLSCREEN);
    EXPECT_FALSE(einit.screen->flags & SDL_RESIZABLE);
    EXPECT_EQ(einit.screen->w, 800);
    EXPECT_EQ(einit.screen->h, 600);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_EQ(caption(), "Vormix");
    // Starts at 0, so a query that writes nothing fails the check below.
    int doubleBuffered = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_EQ(doubleBuffered, 1);
}

TEST_F(Startup, FixedOpenGLStateAndDefaultLight)
{
    openWindow();
    startup::opengl();

    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S)) << "generation is switched on per scene";
    // OpenGL keeps the generation mode apart from the enable switch, so it can be read while
    // generation is off.
    GLint mode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP);
    glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP);

    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    GLfloat ambient[4], diffuse[4];
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    // Half grey differs from OpenGL's own ambient default of black, so this part shows that the
    // light was really set. White diffuse is already the default of light 0.
    const GLfloat wantAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(ambient[i], wantAmbient[i]);
        EXPECT_FLOAT_EQ(diffuse[i], 1.0f);
    }
    // An OpenGL error stays recorded until it is read, so one check at the end covers the set-up
    // and the queries above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// What a front end asks for wins over the script's options.
TEST_F(Startup, StartOptionsOverrideTheScriptsChoices)
{
    StartOptions start;
    start.forceWindow = true;
    start.modeWidth = 320;
    start.modeHeight = 200;
    start.mute = true;
    applyStartOptions(einit, start);
    EXPECT_TRUE(einit.windowed);
    EXPECT_FALSE(einit.soundEnabled);
    EXPECT_EQ(einit.modeWidth, 320);
    EXPECT_EQ(einit.screenWidth, 320);
    EXPECT_EQ(einit.modeHeight, 200);
    EXPECT_EQ(einit.screenHeight, 200);

    // The first half has changed einit, so the defaults must come back before empty options can
    // show that they change nothing.
    einit.setDefaults();
    applyStartOptions(einit, StartOptions{});
    EXPECT_FALSE(einit.windowed) << "without options the script decides";
    EXPECT_TRUE(einit.soundEnabled);
    EXPECT_EQ(einit.modeWidth, 640);
}
