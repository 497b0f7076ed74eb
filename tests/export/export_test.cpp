// vormix-export, run for real on the example show and on small show folders
// with a stand-in web engine.
#include "../assets/chunk_writer.h"
#include "ffmpeg_children.h"
#include "jpeg_writer.h"
#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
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

// The red value tells pictures apart by their bytes, so a test can see whether a file was
// replaced.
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
    // The end is written in whole milliseconds, 1505, while the scene's own times are in seconds.
    // The options land on the Default line.
    show.script("Default !fullscreen " + options +
                "\n@sync\n0.1 track 1 type 1 duration 1.0 object a.jpg center\n1505 end\n");
    show.write("a.jpg", pictureBytes(255));
    show.copyIn(kExampleMusic, "music.xm");
}

// Runs the exporter with the given folder as its working directory, so relative paths in the
// arguments and messages start there.
PlayerResult runExport(const std::string& folder, std::vector<std::string> args, std::vector<std::string> env = {})
{
    PlayerOptions options;
    options.program = VORMIX_EXPORT;
    options.args = std::move(args);
    options.env = std::move(env);
    options.timeoutMs = 120000;
    return runPlayer(folder, options);
}

// Names no show folder, so the exporter takes the one it runs in. Further options are added at the
// end.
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
    // The deleter closes the pipe and drops the command's exit status, so a failed command shows
    // only through its output.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[65536];
    // Appending by count keeps zero bytes, which raw samples are full of.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, got);
    return out;
}

// Counts line breaks, so a last line without one is not counted.
int lineCount(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Every file under `folder` with its bytes, but for the runs' own .stdout and .stderr.
std::map<std::string, std::string> filesUnder(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files[entry.path().lexically_relative(folder).string()] = readFile(entry.path().string());
    return files;
}

// The names in a folder, but for the runs' own .stdout and .stderr.
std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string()[0] != '.')
            entries.push_back(entry.path().filename().string());
    return entries;
}

}  // namespace

TEST(Export, ExampleShowBecomesTheFolderThePageReads)
{
    ShowFolder work;
    makeEngine(work);
    const PlayerResult result = runExport(work.path(), {"--web", "web", "--engine", "engine", kExamples});
    ASSERT_EQ(result.status, 0) << result.stdErr;
    // The export's one line, a message like every other, on standard error.
    EXPECT_EQ(result.stdOut, "");
    EXPECT_EQ(result.stdErr.rfind("vormix-export: wrote web/ (", 0), 0u) << result.stdErr;
    EXPECT_EQ(lineCount(result.stdErr), 1) << result.stdErr;
    for (const char* part : {"engine ", "soundtrack ", "pictures ", "models ", "script "})
        EXPECT_NE(result.stdErr.find(part), std::string::npos) << part << " in " << result.stdErr;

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
    EXPECT_EQ(exported.stdErr.rfind("vormix-export: wrote ", 0), 0u) << exported.stdErr;
    EXPECT_EQ(lineCount(exported.stdErr), 1) << exported.stdErr;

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
    // A finding of the checker gives status 1, a script without an end status 2. The first script
    // lacks its "@sync" line; the second has it but no end.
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
        // Not even the output folder may be left behind.
        EXPECT_FALSE(fs::exists(show.path() + "/web"));
    }
}

// What cannot be used is said in one line before anything is written.
TEST(Export, UnusableShowEngineOrFolderIsOneLineAndAFailure)
{
    // Each case starts from a working engine and show, and its arrange step or arguments spoil one
    // thing. Unusable input gives status 2 and the missing ffmpeg status 1. The two cases without
    // a script differ in wording, because one folder was named on the command line and the other
    // was not.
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
             // A folder with a file but no show.json, which the exporter must not take for its own
             // output.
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
        // Taken after arrange and before the run, so the check below can tell a folder that was
        // there before from one the exporter made.
        const bool hadOut = fs::exists(show.path() + "/web");
        const PlayerResult result = runExport(show.path(), c.args, c.env);
        EXPECT_EQ(result.status, c.status);
        // The whole error output is compared, so an extra line or warning fails too.
        EXPECT_EQ(result.stdErr, c.message);
        EXPECT_EQ(lineCount(result.stdErr), 1);
        EXPECT_EQ(fs::exists(show.path() + "/web"), hadOut);
        EXPECT_FALSE(fs::exists(show.path() + "/web/show.json"));
        if (hadOut) {
            EXPECT_EQ(readFile(show.path() + "/web/notes.txt"), "mine\n");
        }
    }
}

// Without --engine, an installed export takes the engine installed beside
// it; one run from the build folder takes the build's engine, or else names
// the places it looked and the ways out.
TEST(Export, WithoutEngineTheInstalledOneOrTheBuildsIsTaken)
{
    ShowFolder show;
    makeSmallShow(show);
    fs::create_directories(show.path() + "/bin");
    fs::copy_file(VORMIX_EXPORT, show.path() + "/bin/vormix-export");
    makeEngine(show, "bin/" VORMIX_WEB_ENGINE_FROM_BIN);
    PlayerOptions installed;
    installed.program = show.path() + "/bin/vormix-export";
    installed.args = {"--web", "web"};
    const PlayerResult fromInstalled = runPlayer(show.path(), installed);
    EXPECT_EQ(fromInstalled.status, 0) << fromInstalled.stdErr;
    EXPECT_EQ(readFile(show.path() + "/web/" + kEngineFiles.back().first), kEngineFiles.back().second);
    // Installed without the engine: the place it looked, and both ways out.
    const fs::path installedEngine = (fs::path(show.path()) / "bin" / VORMIX_WEB_ENGINE_FROM_BIN).lexically_normal();
    fs::remove_all(installedEngine);
    installed.args = {"--web", "again"};
    const PlayerResult withoutEngine = runPlayer(show.path(), installed);
    EXPECT_EQ(withoutEngine.status, 2);
    EXPECT_EQ(withoutEngine.stdErr, "vormix-export: no web engine in " + installedEngine.string() +
                                        "; name one with --engine DIR (scripts/build-web.sh builds one), or install "
                                        "vormix with its web engine\n");

    const PlayerResult fromBuild = runExport(show.path(), {"--web", "built"});
    if (fs::exists(std::string(VORMIX_BUILT_WEB_ENGINE) + "/vormix.wasm")) {
        EXPECT_EQ(fromBuild.status, 0) << fromBuild.stdErr;
        return;
    }
    EXPECT_EQ(fromBuild.status, 2);
    EXPECT_EQ(fromBuild.stdErr, "vormix-export: no web engine in " VORMIX_BUILT_WEB_ENGINE " or " VORMIX_WEB_ENGINE_DIR
                                "; name one with --engine DIR (scripts/build-web.sh builds one), or install vormix "
                                "with its web engine\n");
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
        ASSERT_EQ(result.stdErr.rfind(c.why, 0), 0u) << result.stdErr;
        const std::string wrote = result.stdErr.substr(std::strlen(c.why));
        EXPECT_EQ(wrote.rfind("vormix-export: wrote ", 0), 0u) << wrote;
        EXPECT_FALSE(fs::exists(show.path() + "/web/soundtrack.ogg"));
        EXPECT_EQ(wrote.find("soundtrack"), std::string::npos) << wrote;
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
    // The script does not use this picture, yet it is exported, so files from the data folder go
    // along whether or not a scene shows them.
    show.write("b.jpg", pictureBytes(100));
    ASSERT_EQ(exportSmallShow(show).status, 0);
    const std::string web = show.path() + "/web/";
    ASSERT_TRUE(fs::exists(web + "data/b.jpg"));
    writeFile(web + "notes.txt", "mine\n");
    writeFile(show.path() + "/keep.txt", "outside\n");
    std::string manifest = readFile(web + "show.json");
    // Puts the outside file first in the manifest's list. Seen from web/ the path leads to
    // keep.txt in the show's folder, which a cleanup that followed the list blindly would delete.
    manifest.replace(manifest.find("[") + 1, 0, "\"../keep.txt\", ");
    writeFile(web + "show.json", manifest);

    // One picture disappears and the other changes its bytes, so the second export has to delete
    // as well as overwrite.
    fs::remove(show.dataPath("b.jpg"));
    show.write("a.jpg", pictureBytes(50));
    // The second run writes FLAC, so the Ogg file of the first is a leftover that must go.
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

// An option where a folder belongs is a forgotten folder, not a folder to write.
TEST(Export, OptionInPlaceOfAFolderIsRefused)
{
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--web", "--lossless"}, "vormix-export: --web needs a folder, not the option \"--lossless\"\n"},
        {{"--web", "web", "--engine", "--lossless"},
         "vormix-export: --engine needs a folder, not the option \"--lossless\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        ShowFolder show;
        makeEngine(show);
        makeSmallShow(show);
        const PlayerResult result = runExport(show.path(), c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.stdErr.rfind(c.said, 0), 0u) << result.stdErr;
        EXPECT_FALSE(fs::exists(show.path() + "/--lossless"));
        EXPECT_FALSE(fs::exists(show.path() + "/web"));
    }
}

// show.json is JSON, which is UTF-8: a name that is not cannot be listed,
// and the page would refuse the whole show.
TEST(Export, PictureWhoseNameIsNotUtf8IsRefused)
{
    const struct {
        const char* name;
        const char* picture;
        bool utf8;
    } cases[] = {
        {"accented", "\xc3\xa9t\xc3\xa9.jpg", true},
        {"four-byte", "\xf0\x9f\x8e\xb5.jpg", true},
        {"Latin-1 byte", "b\xff.jpg", false},
        {"overlong slash", "\xc0\xaf.jpg", false},
        {"surrogate", "\xed\xa0\x80.jpg", false},
        {"cut short", "b\xc3.jpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFolder show;
        makeEngine(show);
        makeSmallShow(show);
        show.write(c.picture, pictureBytes(100));
        const PlayerResult result = exportSmallShow(show);
        if (c.utf8) {
            EXPECT_EQ(result.status, 0) << result.stdErr;
            EXPECT_NE(readFile(show.path() + "/web/show.json").find(std::string("\"data/") + c.picture + "\""),
                      std::string::npos);
            continue;
        }
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.stdErr, "vormix-export: data/" + std::string(c.picture) +
                                     ": its name is not UTF-8, which the web page needs; rename the file\n");
        EXPECT_FALSE(fs::exists(show.path() + "/web"));
    }
}

// An export that would write over its own sources, or over another show, is
// refused before anything is touched: run in an exported folder (itself a
// show) to export it again, into the show's data/, into a folder that holds
// the show, into another show's folder, or into the engine's folder.
TEST(Export, ExportOverItsOwnSourcesIsRefusedAndTouchesNothing)
{
    const struct {
        const char* name;
        const char* in;  // the working directory, in the test's folder
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"the show's own folder", "web", {"--web", ".", "--engine", "../engine", "--lossless"},
         "vormix-export: .: is the show's own folder; name another folder for the export\n"},
        {"its data", "", {"--web", "data/web", "--engine", "engine"},
         "vormix-export: data/web: is inside the show's data folder, or holds it; name another folder\n"},
        {"a folder whose data is a link to the show's", "", {"--web", "linked", "--engine", "engine"},
         "vormix-export: linked: is inside the show's data folder, or holds it; name another folder\n"},
        {"a folder holding the show", "", {"--web", ".", "--engine", "engine", "web"},
         "vormix-export: .: holds the show's folder; name another folder for the export\n"},
        {"another show's folder with a show.json", "", {"--web", "other", "--engine", "engine"},
         "vormix-export: other: holds a show of its own: data/song.xm is no file of an earlier export; name "
         "another folder\n"},
        {"the engine's folder", "", {"--web", "engine/web", "--engine", "engine"},
         "vormix-export: engine/web: overlaps the web engine's folder; name another folder for the export\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFolder show;
        makeEngine(show);
        makeSmallShow(show);
        ASSERT_EQ(exportSmallShow(show).status, 0);
        fs::create_directory(show.path() + "/linked");
        fs::copy_file(show.path() + "/web/show.json", show.path() + "/linked/show.json");
        fs::create_directory_symlink("../data", show.path() + "/linked/data");
        fs::create_directories(show.path() + "/other/data");
        fs::copy_file(show.path() + "/web/show.json", show.path() + "/other/show.json");
        writeFile(show.path() + "/other/data/script.txt", "Default !fullscreen\n@sync\n1.0 end\n");
        writeFile(show.path() + "/other/data/song.xm", "the other show's music\n");
        const std::map<std::string, std::string> before = filesUnder(show.path());
        const PlayerResult result = runExport(show.path() + "/" + c.in, c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.stdErr, c.message);
        EXPECT_TRUE(filesUnder(show.path()) == before);
    }
}

// Whether the process has the file open.
bool holdsOpen(pid_t pid, const std::string& path)
{
    std::error_code error;
    const fs::path wanted = fs::weakly_canonical(path, error);
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code gone;  // the descriptor may close while it is looked at
        if (fs::read_symlink(entry.path(), gone) == wanted)
            return true;
    }
    return false;
}

// SIGTERM or Ctrl-C ends an export at once, whatever it is doing: checking
// the show's files, rendering the soundtrack, waiting for ffmpeg (also one
// slow to finish), copying. Nothing of it is left, in the temporary folder
// or in the export's, no ffmpeg runs on, the earlier export is as it was,
// and the one line says so, not what a check cut short made of a file.
TEST(Export, StopSignalLeavesNothingAndTheEarlierExportWhole)
{
    const std::string shortEnd = "1505 end";
    const std::string longEnd = "600.0 end";
    // Where the export has come to, with the earlier export's folder
    // holding `entries` names.
    using Reached =
        std::function<bool(const std::string& show, const std::string& temporary, size_t entries, pid_t pid)>;
    const struct {
        const char* name;
        int signal;
        const std::string& end;
        int pictures;  // more of them in data/, so that copying takes a while
        Reached reached;
        bool slowFfmpeg = false;
        bool bigModel = false;  // a model of 200 MB, so that checking takes a while
    } cases[] = {
        {"checking", SIGTERM, shortEnd, 0,
         [](const std::string& show, const std::string&, size_t, pid_t pid) {
             return holdsOpen(pid, show + "/data/big.3ds");
         },
         false, true},
        {"rendering", SIGINT, longEnd, 0,
         [](const std::string&, const std::string& temporary, size_t, pid_t) { return !fs::is_empty(temporary); }},
        {"encoding", SIGTERM, longEnd, 0,
         [](const std::string& show, const std::string&, size_t, pid_t) { return ffmpegRunningIn(show) > 0; }},
        {"encoding slowly", SIGINT, shortEnd, 0,
         [](const std::string& show, const std::string&, size_t, pid_t) { return ffmpegRunningIn(show) > 0; }, true},
        {"copying", SIGINT, shortEnd, 20000,
         [](const std::string& show, const std::string&, size_t entries, pid_t) {
             // The new export's folder is there, or the earlier show.json gone.
             return !fs::exists(show + "/web/show.json") || entriesOf(show + "/web").size() > entries;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFolder show;
        makeEngine(show);
        makeSmallShow(show);
        const std::string picture = pictureBytes(255);
        for (int i = 0; i < c.pictures; ++i)
            show.write("p" + std::to_string(i) + ".jpg", picture);
        ASSERT_EQ(exportSmallShow(show).status, 0);
        const std::map<std::string, std::string> earlier = filesUnder(show.path() + "/web");
        const size_t entries = entriesOf(show.path() + "/web").size();
        std::string script = readFile(show.dataPath("script.txt"));
        script.replace(script.find(shortEnd), shortEnd.size(), c.end);
        show.script(script);
        if (c.bigModel) {
            // A good model, its last chunk one the reader skips, filled out with zeros.
            constexpr uint32_t kPadding = 200u << 20;
            using namespace chunks;
            const std::string model = file(object("tri", vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                                             faceList({{0, 1, 2}})) +
                                           chunkDeclaring(0x1234, 6 + kPadding, ""));
            show.write("big.3ds", model);
            fs::resize_file(show.dataPath("big.3ds"), model.size() + kPadding);
        }
        const std::string temporary = show.path() + "/tmp";
        fs::create_directory(temporary);

        PlayerOptions options;
        options.program = VORMIX_EXPORT;
        options.args = {"--web", "web", "--engine", "engine"};
        options.env = {"TMPDIR=" + temporary};
        if (c.slowFfmpeg)
            options.env.push_back(slowFfmpegFirstOnPath());
        options.timeoutMs = 120000;
        std::chrono::steady_clock::time_point signalled;
        options.whileRunning = [&](pid_t pid) {
            for (int waited = 0; waited < 60000 && !c.reached(show.path(), temporary, entries, pid); ++waited)
                usleep(1000);
            kill(pid, c.signal);
            signalled = std::chrono::steady_clock::now();
        };
        const PlayerResult result = runPlayer(show.path(), options);
        const auto took = std::chrono::steady_clock::now() - signalled;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(took);
        EXPECT_LT(ms.count(), 5000);  // only a hang: ffmpeg encoding on, say
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.stdErr, "vormix-export: stopped by a signal; nothing was exported\n");
        EXPECT_TRUE(fs::is_empty(temporary));
        EXPECT_EQ(ffmpegRunningIn(show.path()), 0);
        EXPECT_TRUE(filesUnder(show.path() + "/web") == earlier);
        EXPECT_EQ(entriesOf(show.path() + "/web").size(), entries);  // no folder of the new export
    }
}

// A file put by hand where the export would write its soundtrack is not the
// export's to replace.
TEST(Export, FileTheEarlierExportDidNotWriteIsNotReplaced)
{
    ShowFolder show;
    makeEngine(show);
    makeSmallShow(show);
    ASSERT_EQ(exportSmallShow(show).status, 0);
    writeFile(show.path() + "/web/soundtrack.flac", "mine\n");
    const std::map<std::string, std::string> before = filesUnder(show.path() + "/web");
    const PlayerResult result = exportSmallShow(show, {"--lossless"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.stdErr, "vormix-export: web/soundtrack.flac: is not a file of the earlier export, and the "
                             "export would replace it; move it away\n");
    EXPECT_TRUE(filesUnder(show.path() + "/web") == before);
}
