// Pictures libjpeg cannot decode end the player during loading with the
// library's message and status 1.
#include "jpeg_writer.h"
#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// `name` serves as both the file's base name and the test's name, so it must keep to letters,
// digits and underscores, as GoogleTest demands. `bytes` is a function so that a picture is built
// or read when its case runs, not when the cases are registered.
struct BadPicture {
    const char* name;
    std::function<std::string()> bytes;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadPicture's namespace;
// without it a failure would print the struct as raw bytes.
void PrintTo(const BadPicture& bad, std::ostream* out)
{
    *out << bad.name;
}

std::string goodPicture()
{
    return jpegBytes({16, 16, JCS_RGB, JCS_UNKNOWN, true, false, solid({9, 9, 9})});
}

std::string corpus(const char* file)
{
    return readFile(corpusPath(file));
}

class BadPictureEndsThePlayer : public ::testing::TestWithParam<BadPicture> {};

}  // namespace

// Runs the player on a show whose sole picture is the bad one, in a window and without sound.
TEST_P(BadPictureEndsThePlayer, WithTheLibraryMessageAndStatusOne)
{
    const BadPicture& bad = GetParam();
    ShowFolder show;
    show.script("Default !fullscreen !sound\n@sync\n");
    show.write(std::string(bad.name) + ".jpg", bad.bytes());
    const PlayerResult result = runPlayer(show.path());
    EXPECT_FALSE(result.timedOut);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 1);
    // The closing newline is part of the search, so a message that merely begins with the expected
    // text fails, while other output around the line is allowed.
    const std::string line = "vormix: data/" + std::string(bad.name) + ".jpg: " + bad.message + "\n";
    EXPECT_NE(result.stdErr.find(line), std::string::npos) << result.stdErr;
}

// The GIF case passes its length, 10, because the bytes contain zeros: built from the bare
// literal, the string would stop after 7.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BadPictureEndsThePlayer,
    ::testing::Values(
        BadPicture{"empty", [] { return std::string(); }, "Empty input file"},
        BadPicture{"gif", [] { return std::string("GIF89a\x01\x00\x01\x00", 10); },
                   "Not a JPEG file: starts with 0x47 0x49"},
        BadPicture{"header_cut", [] { return goodPicture().substr(0, 100); }, "JPEG datastream contains no image"},
        BadPicture{"monkey12", [] { return corpus("jpeg/monkey12.jpg"); }, "Unsupported JPEG data precision 12"},
        BadPicture{"max_size", [] { return corpus("jpeg/max_size.jpg"); },
                   "Maximum supported image dimension is 65500 pixels"},
        BadPicture{"png_named", [] { return corpus("jpeg/png_named.jpg"); },
                   "Not a JPEG file: starts with 0x89 0x50"},
        BadPicture{"cwall02_crlf", [] { return corpus("jpeg/cwall02_crlf.jpg"); },
                   "Invalid JPEG file structure: SOS before SOF"}),
    [](const ::testing::TestParamInfo<BadPicture>& info) { return std::string(info.param.name); });

// The library's error exit unwinds to the player's one teardown: a full-screen
// show with an undecodable picture shuts SDL down (which gives the screen
// mode and the cursor back) before it ends with status 1.
TEST(BadPicture, FullScreenShowShutsSdlDownOnItsWayOut)
{
    ShowFolder show;
    // Unlike the cases above, this script leaves out !fullscreen, so the show starts full screen.
    show.script("Default !sound\n@sync\n");
    show.write("bad.jpg", std::string("GIF89a\x01\x00\x01\x00", 10));
    const std::string log = show.path() + "/quit.log";
    PlayerOptions options;
    preloadSdlProbe(options, "", log);
    const PlayerResult result = runPlayer(show.path(), options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.stdErr.find("vormix: data/bad.jpg: Not a JPEG file: starts with 0x47 0x49\n"), std::string::npos)
        << result.stdErr;
    // The whole log is compared, so a second SDL_Quit line fails the test just as a missing one
    // does.
    EXPECT_EQ(readFile(log), "SDL_Quit\n");
}
