// vormix-export: writes the show of data/ as a static folder that the web
// engine plays in a browser: the engine's page and files, the script, the
// pictures and models the player loads, the soundtrack rendered as the
// player plays it and compressed by ffmpeg, and show.json, written last.
#include "export_clock.h"
#include "export_folder.h"
#include "export_options.h"
#include "check/show_check.h"
#include "show_files.h"
#include "show_manifest.h"
#include "soundtrack_encoding.h"
#include "staged_export.h"
#include "web_engine.h"
#include "weights.h"

#include "base/report.h"
#include "base/showpaths.h"
#include "base/showtime.h"
#include "base/stopsignal.h"
#include "version.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kExported = 0;
constexpr int kFailed = 1;      // the show has errors, or writing or encoding failed
constexpr int kUnusable = 2;    // the command line, the show, the engine or OUT cannot be used

int fail(const std::string& file, const std::string& what, int status)
{
    reportError(file, what);
    return status;
}

// SIGTERM or Ctrl-C: what the export began is removed on the way out.
int stopped()
{
    return fail("", "stopped by a signal; nothing was exported", kFailed);
}

// The user's paths keep their meaning once the export has moved into the show folder.
fs::path absolutePath(const std::string& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return error ? fs::path(path) : absolute;
}

// Enters the show folder; why it is no show, or nothing.
std::optional<std::string> enterShow(const ExportOptions& options, std::string& where)
{
    std::error_code error;
    if (!options.showFolder.empty())
        fs::current_path(options.showFolder, error);
    if (error) {
        where = options.showFolder;
        return error.message();
    }
    if (fs::is_regular_file(kScriptPath, error))
        return std::nullopt;
    if (options.showFolder.empty()) {
        where = kScriptPath;
        return std::string("no such file (run vormix-export in a show's folder, or name one)");
    }
    where = options.showFolder + "/" + kScriptPath;
    return std::string("no such file (a show folder holds data/script.txt)");
}

// The checker's findings, as vormix-check prints them; true when one is an error.
bool showHasErrors(const ScriptCheck& checked)
{
    std::fflush(stdout);
    checked.report.print(stderr, kScriptPath, checked.written);
    return checked.report.hasErrors();
}

struct Soundtrack {
    std::optional<std::string> name;  // in the export; none without music
    MusicFormat format{kSilenceRate, kSilenceChannels};
};

// The soundtrack compressed in `scratch`, or why ffmpeg could not make it.
std::optional<std::string> makeSoundtrack(const ScriptCheck& checked, int frames, bool lossless,
                                          const fs::path& scratch, Soundtrack& soundtrack)
{
    const ShowMusic music = openShowMusic(leavesSoundOn(checked));
    if (!music.decoder) {
        reportWarning("", music.absence + "; the export has no soundtrack");
        return std::nullopt;
    }
    if (auto failure = encodeSoundtrack(*music.decoder, frames, lossless, scratch))
        return failure;
    soundtrack = {soundtrackName(lossless), music.decoder->format()};
    return std::nullopt;
}

// Copies the engine, the show's files and the soundtrack into `stage`,
// adding what each weighs, until a stop request comes; the file that could
// not be written and why, named as in `out`, or nothing.
std::optional<std::string> copyParts(const WebEngine& engine, const std::vector<ShowFile>& files,
                                     const Soundtrack& soundtrack, const fs::path& scratch, const fs::path& stage,
                                     const fs::path& out, Weights& weights)
{
    const auto copy = [&](const fs::path& from, const fs::path& name, uintmax_t& weight) {
        if (stopRequested())
            return std::optional<std::string>("stopped");
        const Copied copied = copyInto(from, stage / name);
        weight += copied.bytes;
        return copied.failure ? std::optional<std::string>((out / name).string() + ": " + *copied.failure)
                              : std::nullopt;
    };
    for (const fs::path& file : engine.files)
        if (auto failure = copy(engine.folder / file, file, weights.engine))
            return failure;
    for (const ShowFile& file : files) {
        uintmax_t& weight = file.part == ShowPart::Script    ? weights.script
                            : file.part == ShowPart::Picture ? weights.pictures
                                                             : weights.models;
        if (auto failure = copy(file.path, file.path, weight))
            return failure;
    }
    if (soundtrack.name)
        return copy(scratch / *soundtrack.name, *soundtrack.name, weights.soundtrack);
    return std::nullopt;
}

// The first of the show's files whose name show.json cannot hold.
std::optional<std::string> unlistableFile(const std::vector<ShowFile>& files)
{
    for (const ShowFile& file : files)
        if (!isUtf8(file.path))
            return file.path;
    return std::nullopt;
}

// Where the show's files and the soundtrack go in the export.
std::vector<std::string> pathsWritten(const std::vector<ShowFile>& files, bool lossless)
{
    std::vector<std::string> paths{soundtrackName(lossless)};
    for (const ShowFile& file : files)
        paths.push_back(file.path);
    return paths;
}

Manifest manifestOf(const std::vector<ShowFile>& files, const Soundtrack& soundtrack, int frames, int32_t endMs)
{
    Manifest manifest;
    std::error_code error;
    manifest.name = fs::current_path(error).filename().string();
    for (const ShowFile& file : files)
        manifest.files.push_back(file.path);
    manifest.soundtrack = soundtrack.name;
    manifest.sampleRate = soundtrack.format.rate;
    manifest.channels = soundtrack.format.channels;
    manifest.frames = frames;
    manifest.endMs = endMs;
    return manifest;
}

// Renders and encodes the soundtrack, then writes the export beside an
// earlier one, which stays whole until the new one is complete.
int writeExport(const ExportOptions& options, const fs::path& out, const WebEngine& engine,
                const ScriptCheck& checked, const std::vector<ShowFile>& files, int32_t endMs)
{
    // Rendering and encoding come first: a show that cannot have its
    // soundtrack leaves OUT untouched.
    std::error_code error;
    const ScratchFolder scratch(fs::temp_directory_path(error));
    if (scratch.path().empty())
        return fail("", "cannot make a temporary folder", kFailed);
    const int frames = static_cast<int>(firstFrameAtOrAfter(endMs, kExportFps));
    Soundtrack soundtrack;
    const auto encoding = makeSoundtrack(checked, frames, options.lossless, scratch.path(), soundtrack);
    if (stopRequested())
        return stopped();
    if (encoding)
        return fail("ffmpeg", *encoding, kFailed);

    StagedExport staged(out);
    if (staged.failure())
        return fail(options.outFolder, *staged.failure(), kFailed);
    Weights weights;
    if (const auto failure = copyParts(engine, files, soundtrack, scratch.path(), staged.path(), out, weights))
        return stopRequested() ? stopped() : fail("", *failure, kFailed);
    const Manifest manifest = manifestOf(files, soundtrack, frames, endMs);
    if (const auto failure = writeText(staged.path() / kManifestName, manifestJson(manifest)))
        return fail((out / kManifestName).string(), *failure, kFailed);
    if (stopRequested())
        return stopped();
    if (const auto failure = staged.swapIn())
        return fail("", *failure, kFailed);
    const std::string shown = options.outFolder.back() == '/' ? options.outFolder : options.outFolder + "/";
    reportInfo("", "wrote " + shown + " (" + weightsText(weights) + ")");
    return kExported;
}

// Refuses, with one line, what cannot be exported, before anything is written.
int exportShow(const ExportOptions& options)
{
    const fs::path out = absolutePath(options.outFolder);
    const std::vector<std::string> engineNames =
        options.engineFolder.empty() ? defaultWebEngineDirs() : std::vector<std::string>{options.engineFolder};
    std::vector<fs::path> engineFolders;
    for (const std::string& name : engineNames)
        engineFolders.push_back(absolutePath(name));
    std::string where;
    if (const auto why = enterShow(options, where))
        return fail(where, *why, kUnusable);
    std::optional<WebEngine> engine;
    for (auto folder = engineFolders.begin(); !engine && folder != engineFolders.end(); ++folder)
        engine = findWebEngine(*folder);
    if (!engine && !options.engineFolder.empty())
        return fail(options.engineFolder, "no web engine here (build it with scripts/build-web.sh)", kUnusable);
    if (!engine)
        return fail("", noDefaultWebEngine(engineNames), kUnusable);
    if (const auto why = refusedOutput(out, absolutePath("."), engine->folder))
        return fail(options.outFolder, *why, kUnusable);

    const DataFolder data(kDataFolder);
    ScriptCheck checked;
    if (const auto failure = checkShow(data, checked))
        return fail(kScriptPath, *failure, kUnusable);
    // A stop cuts the reading of the show's files short, and what was read
    // of them is no finding to show.
    if (stopRequested())
        return stopped();
    if (showHasErrors(checked))
        return fail("", "vormix-check finds errors in the show; nothing was exported", kFailed);
    const std::optional<int32_t> end = checked.store.endTime();
    if (!end)
        return fail(kScriptPath, "the show has no \"end\"; the web page needs to know where it ends", kUnusable);
    const int32_t endMs = std::max(*end, 0);
    const std::vector<ShowFile> files = showFiles(data);
    if (const auto file = unlistableFile(files))
        return fail(*file, "its name is not UTF-8, which the web page needs; rename the file", kUnusable);
    if (const auto file = foreignFile(out, pathsWritten(files, options.lossless)))
        return fail((fs::path(options.outFolder) / *file).string(),
                    "is not a file of the earlier export, and the export would replace it; move it away",
                    kUnusable);
    return writeExport(options, out, *engine, checked, files, endMs);
}

}  // namespace

int main(int argc, char** argv)
{
    setMessagePrefix("vormix-export");
    catchStopSignals();
    ExportOptions options;
    if (const std::optional<std::string> refused = parseExportOptions(argc, argv, options)) {
        reportError("", *refused);
        reportText(MessageLevel::Info, std::string(kExportUsage) + " (vormix-export --help explains the options)\n");
        return kUnusable;
    }
    if (options.help) {
        std::fputs(exportHelp().c_str(), stdout);
        return kExported;
    }
    if (options.version) {
        printVersion("vormix-export");
        return kExported;
    }
    return exportShow(options);
}
