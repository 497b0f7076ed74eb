// The calls of the music library, and what tests may observe of them.
#include "platform/musiclib.h"

#include "platform/desktop/handles.h"
#include "platform/desktop/musiclib_probe.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// CreateSound refuses any mode bit outside this mask. Of the accepted ones only FMOD_RENDERAHEAD
// changes what it does.
constexpr FMOD_MODE kSupportedModes = FMOD_SOFTWARE | FMOD_CREATESTREAM | FMOD_RENDERAHEAD;
// A system owns a single channel, so index 0 and FMOD_CHANNEL_FREE mean the same one, and a new
// PlaySound replaces what was playing.
constexpr int kChannels = 1;

// Every system alive; a handle not found here is refused rather than used.
std::vector<std::unique_ptr<FMOD_SYSTEM>>& systems()
{
    // Held by pointer, so a handle given to the caller keeps its address while the vector grows.
    static std::vector<std::unique_ptr<FMOD_SYSTEM>> all;
    return all;
}

// Each logged call appends its name before it checks its arguments, so refused calls show up too.
std::vector<std::string>& callLog()
{
    static std::vector<std::string> log;
    return log;
}

// The last failed call's result and its reason, for musicResultText.
struct Failure {
    FMOD_RESULT result = FMOD_OK;
    std::string detail;
};

// One record for all systems, overwritten by the next failWith. Results returned without failWith
// leave it as it was.
Failure& lastFailure()
{
    static Failure failure;
    return failure;
}

FMOD_RESULT failWith(FMOD_RESULT result, std::string detail)
{
    lastFailure() = {result, std::move(detail)};
    return result;
}

const char* generalMeaning(FMOD_RESULT result)
{
    switch (result) {
    case FMOD_OK:
        return "no error";
    case FMOD_ERR_INVALID_PARAM:
        return "invalid argument";
    case FMOD_ERR_FILE:
        return "the file cannot be opened or read";
    case FMOD_ERR_FORMAT:
        return "no decoder accepts the file";
    case FMOD_ERR_OUTPUT:
        return "no audio device can be opened";
    case FMOD_ERR_UNINITIALIZED:
        return "the music system is not initialised";
    default:
        return "unknown result";
    }
}

// Compares addresses only and never looks inside the argument, so a null or released handle can be
// asked about.
bool isLive(const FMOD_SYSTEM* system)
{
    return std::any_of(systems().begin(), systems().end(), [&](const auto& live) { return live.get() == system; });
}

bool isLive(const FMOD_SOUND* sound)
{
    return std::any_of(systems().begin(), systems().end(), [&](const auto& system) {
        return std::any_of(system->sounds.begin(), system->sounds.end(),
                           [&](const auto& live) { return live.get() == sound; });
    });
}

bool isLive(const FMOD_CHANNEL* channel)
{
    return channel != nullptr && std::any_of(systems().begin(), systems().end(), [&](const auto& system) {
               return &system->channel == channel;
           });
}

// The channel must have passed isLive: the search result is dereferenced without a test for the
// end.
FMOD_SYSTEM& ownerOf(const FMOD_CHANNEL& channel)
{
    return **std::find_if(systems().begin(), systems().end(),
                          [&](const auto& system) { return &system->channel == &channel; });
}

// A channel that plays a sound, or the reason why the call is refused.
FMOD_RESULT checkPlaying(const FMOD_CHANNEL* channel)
{
    if (!isLive(channel))
        return FMOD_ERR_INVALID_PARAM;
    // Read without the output's lock, because the audio callback reads this pointer but never
    // writes it.
    return channel->sound != nullptr ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

bool knownUnit(FMOD_TIMEUNIT unit)
{
    return unit == FMOD_TIMEUNIT_MS || unit == FMOD_TIMEUNIT_PCM;
}

// Milliseconds round up to a frame, so that the frame's time reads back the same.
uint64_t toFrames(uint64_t position, FMOD_TIMEUNIT unit, int rate)
{
    // At 44100 Hz, 1 ms gives (44100 + 999) / 1000 = 45 frames, and fromFrames turns 45 back into
    // 1 ms. Rounding down to 44 would read back as 0.
    return unit == FMOD_TIMEUNIT_MS ? (position * static_cast<uint64_t>(rate) + 999) / 1000 : position;
}

uint64_t fromFrames(uint64_t frames, FMOD_TIMEUNIT unit, int rate)
{
    return unit == FMOD_TIMEUNIT_MS ? frames * 1000 / static_cast<uint64_t>(rate) : frames;
}

// Detaches the sound under the lock, so the callback sees either the old state or none. The
// channel handle stays live, but checkPlaying refuses it until the next PlaySound.
void silence(FMOD_SYSTEM& system)
{
    SdlOutput::Lock lock(system.output);
    system.channel.sound = nullptr;
    system.channel.countFrom(0);
}

// The device is opened in the sound's own format, and reopened for a sound in another.
bool openOutputFor(FMOD_SYSTEM& system, MusicFormat format)
{
    if (system.output.isOpenFor(format))
        return true;
    // SdlOutput::open refuses while the device is open, hence the close first. If the open then
    // fails, the channel is left without a sound and the output closed.
    silence(system);
    system.output.close();
    return system.output.open(format, &FMOD_CHANNEL::fill, &system.channel);
}

// Stopping the driver closes the device, which waits for the callback to end; only after that may
// the system holding the channel be freed. The sounds stay alive.
void closeSystem(FMOD_SYSTEM& system)
{
    silence(system);
    system.output.stopDriver();
    system.initialised = false;
}

}  // namespace

// Runs on SDL's audio thread. Held-back samples go first, then the decoder fills the rest, and
// whatever neither supplied becomes silence. With no sound or while paused, the whole buffer is
// silence.
void FMOD_CHANNEL::fill(void* user, Uint8* stream, int bytes)
{
    FMOD_CHANNEL& channel = *static_cast<FMOD_CHANNEL*>(user);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    size_t filled = 0;
    size_t frames = 0;
    if (channel.sound != nullptr) {
        const size_t channels = channel.sound->format.channels;
        frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * channels);
        if (!channel.paused) {
            const size_t replayed = channel.takeReplay(samples, frames);
            filled = replayed + channel.sound->decoder->read(samples + replayed * channels, frames - replayed);
        }
        filled *= sizeof(int16_t) * channels;
    }
    // Must come before handOver, which copies the whole buffer into unheard, the silence past the
    // sound's end included.
    std::memset(stream + filled, 0, static_cast<size_t>(bytes) - filled);
    // Zero frames while paused keep the position from advancing.
    channel.handOver(samples, channel.paused ? 0 : frames);
}

// Counts in frames for the caller but in interleaved samples inside. With 6000 stereo samples
// held, a request for 2048 frames takes 4096 samples; the next takes the last 952 frames, clears
// the store and leaves 1096 frames to the decoder.
size_t FMOD_CHANNEL::takeReplay(int16_t* samples, size_t frames)
{
    if (replay.empty())
        return 0;
    const size_t channels = sound->format.channels;
    const size_t taken = std::min(frames, (replay.size() - replayed) / channels);
    std::copy_n(replay.begin() + static_cast<std::ptrdiff_t>(replayed), taken * channels, samples);
    replayed += taken * channels;
    if (replayed == replay.size()) {
        replay.clear();
        replayed = 0;
    }
    return taken;
}

// Past the sound's end the silence counts too, so the position keeps time.
void FMOD_CHANNEL::handOver(const int16_t* samples, uint64_t frames)
{
    // A request for another buffer is taken to mean that the queued one starts to sound. So
    // unheard holds the samples of playing followed by those of queued, and the finished buffer is
    // dropped from its front. With buffers of 2048 frames from 0, playing is {0, 0} after the
    // first call, {0, 2048} after the second and {2048, 2048} after the third.
    const size_t channels = sound != nullptr ? sound->format.channels : 0;
    const size_t heard = std::min<size_t>(playing.frames * channels, unheard.size());
    unheard.erase(unheard.begin(), unheard.begin() + static_cast<std::ptrdiff_t>(heard));
    unheard.insert(unheard.end(), samples, samples + frames * channels);
    playing = queued;
    playingSince = Clock::now();
    queued = {next, frames};
    next += frames;
}

// Estimates the position from the time since the playing buffer began, capped at that buffer's
// length so that a late callback cannot push it ahead. With playing at {2048, 2048}, 10 ms at
// 44100 Hz gives 2048 + 441 = 2489. Call it under the output's lock, as the callback changes
// playing.
uint64_t FMOD_CHANNEL::heardFrame() const
{
    if (sound == nullptr)
        return playing.start;
    const std::chrono::duration<double> since = Clock::now() - playingSince;
    const auto elapsed = static_cast<uint64_t>(std::max(0.0, since.count()) * sound->format.rate);
    return playing.start + std::min(elapsed, playing.frames);
}

void FMOD_CHANNEL::moveTo(uint64_t frame)
{
    if (sound != nullptr)
        sound->decoder->seek(frame);
    // Also discards the unheard and replayed samples, which belong to the old position.
    countFrom(frame);
}

// Restarts the bookkeeping at a frame without touching the decoder; the caller must see to it that
// the samples to come start there.
void FMOD_CHANNEL::countFrom(uint64_t frame)
{
    next = frame;
    playing = queued = {frame, 0};
    playingSince = Clock::now();
    unheard.clear();
    replay.clear();
    replayed = 0;
}

// No seek: a module could only seek back by rendering from its start.
void FMOD_CHANNEL::holdAtHeard()
{
    const uint64_t heard = heardFrame();
    const size_t channels = sound->format.channels;
    // The offset stays inside unheard, since heardFrame goes no further than the end of playing.
    // With playing {2048, 2048}, queued {4096, 2048} and 2489 heard, 441 frames are skipped and
    // 3655 kept, which reach up to frame 6144, where the samples not yet handed over begin.
    std::vector<int16_t> notHeard(unheard.begin() + static_cast<std::ptrdiff_t>((heard - playing.start) * channels),
                                  unheard.end());
    // What an earlier pause left unplayed comes later in the music than unheard, so it goes
    // behind. It is gathered before countFrom, which empties both.
    notHeard.insert(notHeard.end(), replay.begin() + static_cast<std::ptrdiff_t>(replayed), replay.end());
    countFrom(heard);
    replay = std::move(notHeard);
}

FMOD_RESULT FMOD_System_Create(FMOD_SYSTEM** system)
{
    callLog().push_back("System_Create");
    if (system == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    systems().push_back(std::make_unique<FMOD_SYSTEM>());
    *system = systems().back().get();
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_Init(FMOD_SYSTEM* system, int maxChannels, FMOD_INITFLAGS, void*)
{
    callLog().push_back("System_Init");
    if (!isLive(system) || maxChannels < kChannels)
        return FMOD_ERR_INVALID_PARAM;
    // Set even if the driver then fails to start: sounds can still be created without a device,
    // and PlaySound reports FMOD_ERR_OUTPUT.
    system->initialised = true;
    if (!system->output.startDriver())
        return failWith(FMOD_ERR_OUTPUT, std::string("no audio device: ") + SDL_GetError());
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_CreateSound(FMOD_SYSTEM* system, const char* path, FMOD_MODE mode, void*,
                                    FMOD_SOUND** sound)
{
    callLog().push_back("System_CreateSound");
    if (sound == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    // The caller's pointer is already null here, so a refused or failed call leaves no stale
    // handle behind.
    if (!isLive(system) || path == nullptr || (mode & ~kSupportedModes) != 0)
        return FMOD_ERR_INVALID_PARAM;
    if (!system->initialised)
        return FMOD_ERR_UNINITIALIZED;
    OpenedMusic music = openMusic(path);
    if (!music.decoder)
        return failWith(music.unreadable ? FMOD_ERR_FILE : FMOD_ERR_FORMAT, music.error);

    auto created = std::make_unique<FMOD_SOUND>();
    created->owner = system;
    // Asked before the next line moves the decoder away.
    created->format = music.decoder->format();
    created->decoder = std::move(music.decoder);
    if ((mode & FMOD_RENDERAHEAD) != 0)
        created->decoder->renderAhead();
    *sound = created.get();
    system->sounds.push_back(std::move(created));
    // Opened now, while the show loads, so that playing starts at once.
    if (!system->output.isOpen())
        openOutputFor(*system, (*sound)->format);
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_PlaySound(FMOD_SYSTEM* system, int channelIndex, FMOD_SOUND* sound, int paused,
                                  FMOD_CHANNEL** channel)
{
    callLog().push_back("System_PlaySound");
    if (channel != nullptr)
        *channel = nullptr;
    const bool knownChannel = channelIndex == FMOD_CHANNEL_FREE || (channelIndex >= 0 && channelIndex < kChannels);
    // The order matters: the owner is read only once the sound is known to be alive.
    if (!isLive(system) || !isLive(sound) || sound->owner != system || !knownChannel)
        return FMOD_ERR_INVALID_PARAM;
    if (!system->initialised)
        return FMOD_ERR_UNINITIALIZED;
    if (!openOutputFor(*system, sound->format))
        return failWith(FMOD_ERR_OUTPUT, std::string("no audio device: ") + SDL_GetError());
    {
        // The callback reads the sound, its decoder and the paused flag, so they change together
        // under the lock, after any reopening of the device.
        SdlOutput::Lock lock(system->output);
        FMOD_CHANNEL& playing = system->channel;
        playing.sound = sound;
        playing.paused = paused != 0;
        // A decoder moves only once its sound plays, so the first play needs no seek; a later one
        // starts from wherever the last left off.
        if (sound->played)
            sound->decoder->seek(0);
        sound->played = true;
        playing.countFrom(0);
    }
    // The device runs from now on; a paused channel hands it silence.
    system->output.setPaused(false);
    if (channel != nullptr)
        *channel = &system->channel;
    return FMOD_OK;
}

// Pausing holds the position at what is heard now, and the sound goes on from
// there: the device still plays out what it holds, which is heard again after
// the pause, so that the music resumes where the listener left it.
FMOD_RESULT FMOD_Channel_SetPaused(FMOD_CHANNEL* channel, int paused)
{
    callLog().push_back("Channel_SetPaused");
    if (const FMOD_RESULT checked = checkPlaying(channel); checked != FMOD_OK)
        return checked;
    SdlOutput::Lock lock(ownerOf(*channel).output);
    // Only the step from running to paused takes back unheard samples. Resuming just clears the
    // flag, and fill replays them.
    if (paused != 0 && !channel->paused)
        channel->holdAtHeard();
    channel->paused = paused != 0;
    return FMOD_OK;
}

FMOD_RESULT FMOD_Channel_GetPaused(FMOD_CHANNEL* channel, int* paused)
{
    if (paused == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (const FMOD_RESULT checked = checkPlaying(channel); checked != FMOD_OK)
        return checked;
    SdlOutput::Lock lock(ownerOf(*channel).output);
    *paused = channel->paused ? 1 : 0;
    return FMOD_OK;
}

FMOD_RESULT FMOD_Channel_SetPosition(FMOD_CHANNEL* channel, unsigned int position, FMOD_TIMEUNIT unit)
{
    callLog().push_back("Channel_SetPosition");
    if (const FMOD_RESULT checked = checkPlaying(channel); checked != FMOD_OK)
        return checked;
    if (!knownUnit(unit))
        return FMOD_ERR_INVALID_PARAM;
    SdlOutput::Lock lock(ownerOf(*channel).output);
    // Leaves the paused flag alone, so a seek during a pause shows the new position and stays
    // silent.
    channel->moveTo(toFrames(position, unit, channel->sound->format.rate));
    return FMOD_OK;
}

FMOD_RESULT FMOD_Channel_GetPosition(FMOD_CHANNEL* channel, unsigned int* position, FMOD_TIMEUNIT unit)
{
    if (position == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *position = 0;
    if (const FMOD_RESULT checked = checkPlaying(channel); checked != FMOD_OK)
        return checked;
    if (!knownUnit(unit))
        return FMOD_ERR_INVALID_PARAM;
    SdlOutput::Lock lock(ownerOf(*channel).output);
    // Clamped rather than wrapped: at 48000 Hz a position in frames outgrows 32 bits after a
    // little under 25 hours.
    const uint64_t heard = fromFrames(channel->heardFrame(), unit, channel->sound->format.rate);
    *position = static_cast<unsigned int>(std::min<uint64_t>(heard, std::numeric_limits<unsigned int>::max()));
    return FMOD_OK;
}

// Not under the output's lock: the audio thread never touches what rowAt reads.
FMOD_RESULT FMOD_Sound_GetModuleRow(FMOD_SOUND* sound, unsigned int ms, int* order, int* row)
{
    if (!isLive(sound) || order == nullptr || row == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    const std::optional<ModuleRow> at = sound->decoder->rowAt(toFrames(ms, FMOD_TIMEUNIT_MS, sound->format.rate));
    // A time without a row gives the same result as a bad argument, and order and row stay
    // untouched.
    if (!at)
        return FMOD_ERR_INVALID_PARAM;
    *order = at->order;
    *row = at->row;
    return FMOD_OK;
}

FMOD_RESULT FMOD_Sound_Release(FMOD_SOUND* sound)
{
    callLog().push_back("Sound_Release");
    if (!isLive(sound))
        return FMOD_ERR_INVALID_PARAM;
    FMOD_SYSTEM& system = *sound->owner;
    // The callback must let go of the sound before it is destroyed below. Another sound that is
    // playing goes on.
    if (system.channel.sound == sound)
        silence(system);
    auto& sounds = system.sounds;
    sounds.erase(std::find_if(sounds.begin(), sounds.end(), [&](const auto& live) { return live.get() == sound; }));
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_Close(FMOD_SYSTEM* system)
{
    callLog().push_back("System_Close");
    if (!isLive(system))
        return FMOD_ERR_INVALID_PARAM;
    // A second Close is therefore refused, while Init may start the system again.
    if (!system->initialised)
        return FMOD_ERR_UNINITIALIZED;
    closeSystem(*system);
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_Release(FMOD_SYSTEM* system)
{
    callLog().push_back("System_Release");
    if (!isLive(system))
        return FMOD_ERR_INVALID_PARAM;
    // Works on a system never initialised or already closed too. Erasing it destroys the sounds it
    // still owns, so their handles are refused from then on.
    closeSystem(*system);
    auto& all = systems();
    all.erase(std::find_if(all.begin(), all.end(), [&](const auto& live) { return live.get() == system; }));
    return FMOD_OK;
}

// The detail is used only when the last recorded failure had this same result; otherwise the
// general text is given. A returned detail points into that record and lasts until the next
// failWith.
const char* musicResultText(FMOD_RESULT result)
{
    const Failure& failure = lastFailure();
    if (result != FMOD_OK && failure.result == result && !failure.detail.empty())
        return failure.detail.c_str();
    return generalMeaning(result);
}

const std::vector<std::string>& musiclibCalls()
{
    return callLog();
}

// Systems closed but not released still count, and so do their sounds. The device flag covers the
// whole process.
MusiclibLive musiclibLive()
{
    MusiclibLive live;
    live.systems = static_cast<int>(systems().size());
    for (const auto& system : systems())
        live.sounds += static_cast<int>(system->sounds.size());
    live.deviceOpen = SdlOutput::anyOpen();
    return live;
}
