/*
 * Tries the pictures, models and music of a data folder with the readers the code links in, and
 * reports what the player would make of each. checkAssets sorts the names by kind: pictures and
 * models are checked one by one as they come, music is collected and judged together, since only
 * one file plays. A picture is decoded in a forked child, whose exit status and messages
 * checkPicture turns into an error or a warning. Models and music are opened in this process.
 */
#include "asset_checks.h"

#include "assets/assetfile.h"
#include "assets/jpegreader.h"
#include "assets/modelreader.h"
#include "assets/modeltable.h"
#include "assets/threedschunks.h"

#include <musicdecode.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

// How the child that decodes a picture ends. libjpeg's standard error handler
// ends it with EXIT_FAILURE on a picture the player cannot decode.
constexpr int kDecoded = 0;
// Must differ from kDecoded and from EXIT_FAILURE, or checkPicture could not tell a picture left
// out from one that stops the player.
constexpr int kRefused = 3;

// A two-byte chunk id followed by a four-byte length; checkModel reads both.
constexpr std::size_t kChunkHeaderSize = 6;

// What the music library must give of a file before it counts as playable.
constexpr std::size_t kProbeFrames = 4096;

std::string pathOf(const std::string& name)
{
    return "data/" + name;
}

// With started false only messages counts, and it holds the reason. Otherwise exited decides
// whether status is an exit code or a signal number.
struct ChildEnd {
    bool started = true;
    bool exited = false;
    int status = 0;  // exit status, or the signal that ended it
    std::string messages;
};

// The reader's messages name the file; the checker names it already.
std::string withoutPrefix(const std::string& messages, const std::string& path)
{
    const std::string prefix = "vormix: " + path + ": ";
    std::istringstream lines(messages);
    std::string joined;
    for (std::string line; std::getline(lines, line);) {
        // Looks for the prefix at the start of the line only. For data/a.jpg the lines "vormix:
        // data/a.jpg: x" and "y" become "x; y".
        if (line.rfind(prefix, 0) == 0)
            line.erase(0, prefix.size());
        if (!line.empty())
            joined += (joined.empty() ? "" : "; ") + line;
    }
    return joined;
}

// Returns once every write end of the pipe is closed. An interrupted read is tried again; any
// other error ends it with the bytes received so far.
std::string readAll(int fd)
{
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0)
            bytes.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            return bytes;
    }
}

// The player's reader ends the whole process on a picture libjpeg cannot
// decode, so it runs in a child here: it ends only the child, and what it
// writes on stderr comes back through a pipe.
ChildEnd decodeInChild(const std::string& path)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {false, false, 0, std::string("cannot start the decoder: ") + std::strerror(errno)};
    // The child inherits whatever stdio still holds, and libjpeg's exit there would flush it,
    // printing it a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[1]);
        std::string why;
        const File file = openAssetFile(path.c_str(), why);
        if (!file) {
            std::fprintf(stderr, "vormix: %s: cannot be opened: %s\n", path.c_str(), why.c_str());
            _exit(kRefused);
        }
        const bool decoded = readJpeg(file.get(), path.c_str()).has_value();
        // _exit does not flush stdio and runs no exit handlers inherited from the parent, so the
        // messages are pushed out first.
        std::fflush(stderr);
        _exit(decoded ? kDecoded : kRefused);
    }
    // While the parent holds this end open, readAll would never see the end of the pipe.
    close(pipeEnds[1]);
    ChildEnd end;
    // Read before waiting: a child with more messages than the pipe can hold would block on
    // writing, and the parent on waitpid.
    end.messages = readAll(pipeEnds[0]);
    close(pipeEnds[0]);
    if (child < 0)
        return {false, false, 0, std::string("cannot start the decoder: ") + std::strerror(errno)};
    int status = 0;
    // A signal can interrupt the wait; the child still has to be collected, so it is tried again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    end.exited = WIFEXITED(status);
    end.status = end.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return end;
}

// The order of the tests matters, since status is an exit code only after the first two. Exit code
// 3 means the player leaves the picture out, another nonzero code such as libjpeg's 1 means the
// player stops, and 0 with messages means a damaged picture that still shows.
void checkPicture(const std::string& name, Report& report)
{
    const std::string path = pathOf(name);
    const ChildEnd end = decodeInChild(path);
    const std::string messages = withoutPrefix(end.messages, path);
    if (!end.started)
        report.assetError(name, end.messages);
    else if (!end.exited)
        report.assetError(name, std::string("decoding it ends the reader with signal ") + strsignal(end.status) +
                                    "; the player would end the same way");
    else if (end.status == kRefused)
        report.assetError(name, messages + "; the player leaves the picture out");
    else if (end.status != kDecoded)
        report.assetError(name, "cannot be decoded: " + messages + "; the player stops at start-up");
    else if (!messages.empty())
        report.assetWarning(name, messages + "; the player shows what it can decode");
}

// Starts at the highest byte: 10 27 gives 0x27, then 0x2710, which is 10000. The caller makes sure
// that at + size lies within bytes.
uint32_t littleEndian(const std::vector<unsigned char>& bytes, std::size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[at + i];
    return value;
}

std::vector<unsigned char> readWhole(std::FILE* file)
{
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    return bytes;
}

void checkModel(const std::string& name, Report& report)
{
    std::string why;
    const File file = openAssetFile(pathOf(name).c_str(), why);
    if (!file) {
        report.assetError(name, "cannot be opened: " + why + "; the player leaves the model out");
        return;
    }
    const std::vector<unsigned char> bytes = readWhole(file.get());
    // The size test comes first, as the id here and the length further down read the first 6
    // bytes.
    if (bytes.size() < kChunkHeaderSize || littleEndian(bytes, 0, 2) != kChunkMain) {
        report.assetError(name, "is not a 3DS file (it does not begin with a 3DS main chunk); the player draws "
                                "nothing for it");
        return;
    }
    SObjects model;
    read3DS(bytes.data(), bytes.size(), model);
    // Only a length beyond the end of the file counts as cut: 5000 declared with 3000 present is
    // reported, extra bytes at the end are not.
    const uint32_t declared = littleEndian(bytes, 2, 4);
    const std::string cut = declared > bytes.size() ? "is cut short (its main chunk declares " +
                                                          std::to_string(declared) + " bytes, the file holds " +
                                                          std::to_string(bytes.size()) + ")"
                                                    : "";
    // Without faces the model is an error, and a cut, if there is one, is named in the same
    // message; a cut model that still has faces is only a warning.
    if (model.polygonCount == 0 || model.vertices.empty())
        report.assetError(name, (cut.empty() ? "" : cut + " and ") +
                                    "holds no mesh with faces; the player draws nothing for it");
    else if (!cut.empty())
        report.assetWarning(name, cut + "; the player draws the part that was read");
}

// Why the music library cannot play the file, or nothing when it can.
std::string unplayable(const std::string& name)
{
    OpenedMusic music = openMusic(pathOf(name));
    if (!music.decoder)
        return music.error;
    const MusicFormat format = music.decoder->format();
    // Room for kProbeFrames frames of interleaved samples, 8192 for stereo; the lower limit of 1
    // keeps the buffer from being empty.
    std::vector<int16_t> samples(kProbeFrames * static_cast<std::size_t>(std::max(format.channels, 1)));
    // A file can open and still give no samples, so opening alone does not count as playable.
    if (music.decoder->read(samples.data(), kProbeFrames) == 0)
        return "it holds no sound the decoder can read";
    return "";
}

// The player hands every music file to the music library in name order, and
// each replaces the one before: the last one plays.
void checkMusic(const std::vector<std::string>& names, Report& report)
{
    if (names.empty())
        return;
    // Takes the last name as the one that plays, so the list must come in the player's name order.
    const std::string& playing = names.back();
    if (names.size() > 1) {
        std::vector<std::string> others(names.begin(), names.end() - 1);
        report.assetNote(playing, "is the music that plays: of several music files the player plays the one whose "
                                  "name sorts last, not " + quotedList(others));
    }
    for (const std::string& name : names) {
        const std::string reason = unplayable(name);
        if (reason.empty())
            continue;
        // With a.ogg and b.ogg, a broken b.ogg silences the show and is an error, while a broken
        // a.ogg changes nothing and is a warning.
        if (name == playing)
            report.assetError(name, "cannot be played: " + reason + "; the show runs without music");
        else
            report.assetWarning(name, "cannot be played: " + reason + " (it would not play anyway)");
    }
}

}  // namespace

void checkAssets(const DataFolder& data, bool soundEnabled, Report& report)
{
    std::vector<std::string> music;
    for (const std::string& name : data.names()) {
        switch (data.kindOf(name)) {
        case AssetKind::Texture:
            checkPicture(name, report);
            break;
        case AssetKind::Model:
            checkModel(name, report);
            break;
        case AssetKind::Music:
            music.push_back(name);
            break;
        case AssetKind::Ignored:
            break;
        }
    }
    // When the script switches sound off, music files are not even opened.
    if (soundEnabled)
        checkMusic(music, report);
}
