/*
 * Renders the music into a WAV file in the scratch folder, then runs ffmpeg on it as a child
 * process and waits for it to end. A failure comes back as text that reads on from the program's
 * name, and no text means that ffmpeg exited with status zero.
 */
#include "soundtrack_encoding.h"

#include "export_clock.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

// The argument vector goes to ffmpeg as it is, never to a shell, so no file
// name can change the command; both paths are absolute, so neither is read
// as an option.
std::vector<std::string> ffmpegArguments(const std::string& wav, const std::string& output, bool lossless)
{
    // With -nostdin and -y ffmpeg neither reads the terminal nor asks before it overwrites a file,
    // so the export cannot hang on a question.
    std::vector<std::string> arguments = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                          "-i", wav};
    if (lossless)
        arguments.insert(arguments.end(), {"-c:a", "flac"});
    else
        arguments.insert(arguments.end(), {"-c:a", "libvorbis", "-q:a", "5"});
    // ffmpeg applies options to the file named after them, so the output has to follow the codec.
    arguments.push_back(output);
    return arguments;
}

std::optional<std::string> runFfmpeg(const std::vector<std::string>& arguments)
{
    // These pointers borrow the strings of `arguments`, which must stay unchanged until the child
    // has been started.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // The error is the return value, not errno. No file actions are passed, so the child shares
    // our standard error and its messages appear there.
    const int error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error == ENOENT)
        return std::string("not found on PATH; install ffmpeg (Debian: apt install ffmpeg)");
    if (error != 0)
        return std::string("cannot be started: ") + std::strerror(error);
    int status = 0;
    // A signal can interrupt the wait while ffmpeg is still running, so EINTR means waiting again.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return std::string("cannot wait for it: ") + std::strerror(errno);
    // The exit status has a meaning only after a normal exit, so this test comes first.
    if (!WIFEXITED(status))
        return std::string("ended by signal ") + strsignal(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return "failed with status " + std::to_string(WEXITSTATUS(status)) + " (its messages are above)";
    return std::nullopt;
}

}  // namespace

std::string soundtrackName(bool lossless)
{
    return lossless ? "soundtrack.flac" : "soundtrack.ogg";
}

std::optional<std::string> encodeSoundtrack(MusicDecoder& music, int frames, bool lossless,
                                            const std::filesystem::path& scratch)
{
    const std::string wav = (scratch / "soundtrack.wav").string();
    writeSoundtrack(wav, &music, 0, frames, kExportFps);
    return runFfmpeg(ffmpegArguments(wav, (scratch / soundtrackName(lossless)).string(), lossless));
}
