// vormix-export, run for real on the example show and on small show folders
// with a stand-in web engine.
#include "jpeg_writer.h"
#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORMIX_SOURCE_DIR) + "/examples";
const std::string kExampleMusic = kExamples + "/data/soundtrack.xm";

// A stand-in for the web engine, made in the test's show folder: the three
// files the page needs and the stylesheet it brings; and a stray file that
// is no part of it.
const std::vector<std::pair<std::string, std::string>> kEngineFiles = {
    {"index.html", "<!doctype html><title>show</title>\n"},
    {"vormix.js", "// engine loader\n"},
    {"vormix.wasm", std::string("\0asm\1\0\0\0", 8)},
    {"vormix-page.css", "body { background: black; }\n"},
};
const std::string kStrayEngineFile = "notes/todo.txt";

void makeEngine(const ShowFolder& show, const std::string& name = "engine")
{
    fs::create_directories(show.path() + "/" + name + "/notes");
    for (const auto& [file, bytes] : kEngineFiles)
        writeFile(show.path() + "/" + name + "/" + file, bytes);
    writeFile(show.path() + "/" + name + "/" + kStrayEngineFile, "not the engine's\n");
}

std::string pictureBytes(uint8_t red)
{
    JpegPicture picture;
    picture.width = picture.height = 16;
    picture.paint = solid({red, 0, 0});
    return jpegBytes(picture);
}

// A show of one picture that ends at 1.505 s, with the example's music.
void makeSmallShow(const ShowFolder& show, const std::string& options = "")
{
    show.script("Default !fullscreen " + options +
                "\n@sync\n0.1 track 1 type 1 duration 1.0 object a.jpg center\n1505 end\n");
    show.write("a.jpg", pictureBytes(255));
    show.copyIn(kExampleMusic, "music.xm");
}

PlayerResult runExport(const std::string& folder, std::vector<std::string> args, std::vector<std::string> env = {})
{
    PlayerOptions options;
    options.program = VORMIX_EXPORT;
    options.args = std::move(args);
    options.env = std::move(env);
    options.timeoutMs = 120000;
    return runPlayer(folder, options);
}

PlayerResult exportSmallShow(const ShowFolder& show, std::vector<std::string> more = {})
{
    std::vector<std::string> args = {"--web", "web", "--engine", "engine"};
    args.insert(args.end(), more.begin(), more.end());
    return runExport(show.path(), args);
}

// What a command prints on standard output.
std::string commandOutput(const std::string& command)
{
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, got);
    return out;
}

int lineCount(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(Export, ExampleShowBecomesTheFolderThePageReads)
{
    ShowFolder work;
    makeEngine(work);
    const PlayerResult result = runExport(work.path(), {"--web", "web", "--engine", "engine", kExamples});
    ASSERT_EQ(result.status, 0) << result.stdErr;
    EXPECT_EQ(result.stdOut.rfind("vormix-export: wrote web/ (", 0), 0u) << result.stdOut;
    for (const char* part : {"engine ", "soundtrack ", "pictures ", "models ", "script "})
        EXPECT_NE(result.stdOut.find(part), std::string::npos) << part << " in " << result.stdOut;

    const std::string web = work.path() + "/web/";
    for (const auto& [file, bytes] : kEngineFiles)
        EXPECT_EQ(readFile(web + file), bytes) << file;
    EXPECT_FALSE(fs::exists(web + kStrayEngineFile));
    const std::vector<std::string> files = {"script.txt", "beat1.jpg", "beat2.jpg", "beat3.jpg", "checker.jpg",
                                            "glow.jpg",   "plasma.jpg", "rings.jpg", "title.jpg", "torus.3ds"};
    std::string listed;
    for (const std::string& name : files) {
        EXPECT_TRUE(readFile(web + "data/" + name) == readFile(kExamples + "/data/" + name)) << name;
        listed += (listed.empty() ? "\"data/" : ", \"data/") + name + "\"";
    }
    EXPECT_FALSE(fs::exists(web + "data/soundtrack.xm"));
    EXPECT_EQ(readFile(web + "soundtrack.ogg").substr(0, 4), "OggS");
    // The example ends at 36 s: 2160 frames; the module renders at 48 kHz.
    EXPECT_EQ(readFile(web + "show.json"), "{\"format\": 1, \"name\": \"examples\", \"files\": [" + listed +
                                               "], \"soundtrack\": \"soundtrack.ogg\", \"sampleRate\": 48000, "
                                               "\"channels\": 2, \"frames\": 2160, \"seconds\": 36.000}\n");
    const double seconds = std::stod(commandOutput("ffprobe -v error -show_entries format=duration -of csv=p=0 '" +
                                                   web + "soundtrack.ogg'"));
    EXPECT_NEAR(seconds, 36.0, 0.01);
}

// The lossless soundtrack decodes to exactly the samples of the capture's
// WAV file: the same rendering, for the whole show, rounded to whole frames.
TEST(Export, LosslessSoundtrackIsTheCapturesSamples)
{
    ShowFolder show;
    makeEngine(show);
    makeSmallShow(show);
    const PlayerResult exported = exportSmallShow(show, {"--lossless"});
    ASSERT_EQ(exported.status, 0) << exported.stdErr;
    EXPECT_EQ(exported.stdErr, "");

    PlayerOptions capture;
    capture.program = VORMIX_CAPTURE;
    capture.args = {"--png", "frames", "--wav", "capture.wav"};
    capture.timeoutMs = 120000;
    const PlayerResult captured = runPlayer(show.path(), capture);
    ASSERT_EQ(captured.status, 0) << captured.stdErr;

    const std::string wav = readFile(show.path() + "/capture.wav");
    ASSERT_GT(wav.size(), 44u);
    const std::string decoded =
        commandOutput("ffmpeg -v error -i '" + show.path() + "/web/soundtrack.flac' -f s16le -");
    // 1.505 s is 91 frames at 60 a second, whose samples the WAV holds.
    EXPECT_EQ(wav.size() - 44, 91u * 800 * 2 * 2);
    EXPECT_TRUE(decoded == wav.substr(44)) << decoded.size() << " bytes decoded, " << wav.size() - 44 << " captured";
    EXPECT_NE(readFile(show.path() + "/web/show.json")
                  .find("\"soundtrack\": \"soundtrack.flac\", \"sampleRate\": 48000, \"channels\": 2, "
                        "\"frames\": 91, \"seconds\": 1.505}"),
              std::string::npos);
}

// The checker's findings are printed as vormix-check prints them; a show
// without "end" has no length for the page.
TEST(Export, ShowWithACheckerErrorOrNoEndIsRefusedAndNothingIsWritten)
{
    const struct {
        const char* name;
        const char* script;
        int status;
        const char* finding;
    } cases[] = {
        {"checker error", "Default !fullscreen\n0.1 track 1 type 1 duration 1.0 object a.jpg center\n1.0 end\n", 1,
         "data/script.txt:3: error: no \"@sync\" ends the option section"},
        {"no end", "Default !fullscreen\n@sync\n0.1 track 1 type 1 duration 1.0 object a.jpg center\n", 2,
         "vormix-export: data/script.txt: the show has no \"end\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFolder show;
        makeEngine(show);
        show.script(c.script);
        show.write("a.jpg", pictureBytes(255));
        const PlayerResult result = exportSmallShow(show);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.stdErr.find(c.finding), std::string::npos) << result.stdErr;
        EXPECT_FALSE(fs::exists(show.path() + "/web"));
    }
}

// What cannot be used is said in one line before anything is written.
TEST(Export, UnusableShowEngineOrFolderIsOneLineAndAFailure)
{
    const struct {
        const char* name;
        std::function<void(const ShowFolder&)> arrange;
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
        std::string message;
    } cases[] = {
        {"no engine folder", [](const ShowFolder&) {}, {"--web", "web", "--engine", "none"}, {}, 2,
         "vormix-export: none: no web engine here (build it with scripts/build-web.sh)\n"},
        {"engine without its wasm",
         [](const ShowFolder& show) { fs::remove(show.path() + "/engine/vormix.wasm"); },
         {"--web", "web", "--engine", "engine"}, {}, 2,
         "vormix-export: engine: no web engine here (build it with scripts/build-web.sh)\n"},
        {"no script", [](const ShowFolder& show) { fs::remove(show.dataPath("script.txt")); },
         {"--web", "web", "--engine", "engine"}, {}, 2,
         "vormix-export: data/script.txt: no such file (run vormix-export in a show's folder, or name one)\n"},
        {"named folder without a script", [](const ShowFolder&) {},
         {"--web", "web", "--engine", "engine", "engine"}, {}, 2,
         "vormix-export: engine/data/script.txt: no such file (a show folder holds data/script.txt)\n"},
        {"folder of other files",
         [](const ShowFolder& show) {
             fs::create_directory(show.path() + "/web");
             writeFile(show.path() + "/web/notes.txt", "mine\n");
         },
         {"--web", "web", "--engine", "engine"}, {}, 2,
         "vormix-export: web: holds files and no earlier export (no show.json); name a new or empty folder\n"},
        {"no ffmpeg", [](const ShowFolder&) {}, {"--web", "web", "--engine", "engine"}, {"PATH=/nonexistent"}, 1,
         "vormix-export: ffmpeg: not found on PATH; install ffmpeg (Debian: apt install ffmpeg)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFolder show;
        makeEngine(show);
        makeSmallShow(show);
        c.arrange(show);
        const bool hadOut = fs::exists(show.path() + "/web");
        const PlayerResult result = runExport(show.path(), c.args, c.env);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.stdErr, c.message);
        EXPECT_EQ(lineCount(result.stdErr), 1);
        EXPECT_EQ(fs::exists(show.path() + "/web"), hadOut);
        EXPECT_FALSE(fs::exists(show.path() + "/web/show.json"));
        if (hadOut) {
            EXPECT_EQ(readFile(show.path() + "/web/notes.txt"), "mine\n");
        }
    }
}

TEST(Export, ShowWithoutSoundHasNoSoundtrack)
{
    const struct {
        const char* name;
        const char* options;
        bool music;
        const char* why;
    } cases[] = {
        {"no music", "", false, "vormix-export: the show has no music; the export has no soundtrack\n"},
        {"sound off", "!sound", true, "vormix-export: the script switches sound off; the export has no soundtrack\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFolder show;
        makeEngine(show);
        makeSmallShow(show, c.options);
        if (!c.music)
            fs::remove(show.dataPath("music.xm"));
        const PlayerResult result = exportSmallShow(show);
        ASSERT_EQ(result.status, 0) << result.stdErr;
        EXPECT_EQ(result.stdErr, c.why);
        EXPECT_FALSE(fs::exists(show.path() + "/web/soundtrack.ogg"));
        EXPECT_EQ(result.stdOut.find("soundtrack"), std::string::npos) << result.stdOut;
        EXPECT_NE(readFile(show.path() + "/web/show.json").find("\"soundtrack\": null"), std::string::npos);
    }
}

// A second export into the first replaces the show's files, the soundtrack
// included, and leaves what the user put there; a path that show.json names
// outside the show's files is never deleted.
TEST(Export, ExportOverAnEarlierOneReplacesOnlyTheShow)
{
    ShowFolder show;
    makeEngine(show);
    makeSmallShow(show);
    show.write("b.jpg", pictureBytes(100));
    ASSERT_EQ(exportSmallShow(show).status, 0);
    const std::string web = show.path() + "/web/";
    ASSERT_TRUE(fs::exists(web + "data/b.jpg"));
    writeFile(web + "notes.txt", "mine\n");
    writeFile(show.path() + "/keep.txt", "outside\n");
    std::string manifest = readFile(web + "show.json");
    manifest.replace(manifest.find("[") + 1, 0, "\"../keep.txt\", ");
    writeFile(web + "show.json", manifest);

    fs::remove(show.dataPath("b.jpg"));
    show.write("a.jpg", pictureBytes(50));
    const PlayerResult again = exportSmallShow(show, {"--lossless"});
    ASSERT_EQ(again.status, 0) << again.stdErr;
    EXPECT_FALSE(fs::exists(web + "data/b.jpg"));
    EXPECT_FALSE(fs::exists(web + "soundtrack.ogg"));
    EXPECT_TRUE(fs::exists(web + "soundtrack.flac"));
    EXPECT_TRUE(readFile(web + "data/a.jpg") == pictureBytes(50));
    EXPECT_EQ(readFile(web + "notes.txt"), "mine\n");
    EXPECT_EQ(readFile(show.path() + "/keep.txt"), "outside\n");
    EXPECT_EQ(readFile(web + "show.json").find("b.jpg"), std::string::npos);
}
