// The scene line parser, CScript::parse: the next batch of scene lines (the
// next line and every line right after it with the same time) into scenes of
// the live scene list, in track order.
#include "script/scriptstore.h"

#include "effects/ribbon.h"
#include "runtime/main.h"
#include "script/sceneline.h"

namespace {

// Behind every scene of the same or a higher track, before the first lower one.
void insertByTrack(CScript& store, const CScene& record)
{
    store.sceneCursor = store.scenes.begin();
    while (store.sceneCursor != store.scenes.end() && store.sceneCursor->track >= record.track)
        ++store.sceneCursor;
    store.sceneCursor = store.scenes.insert(store.sceneCursor, record);
}

}  // namespace

// One batch: the next line and every line right after it with the same time.
void CScript::parse()
{
    if (static_cast<std::size_t>(nextLine) >= sceneLines.size())
        return;
    const int32_t batchTime = sceneTimes[nextLine];
    // Zeroed for the first line; later lines take over what they do not set.
    CScene record{};
    do {
        // The end line's scene is not made and no line after it is read;
        // nextLine stays on it.
        if (readSceneLine(record, sceneLines[nextLine])) {
            engine.endShow();
            return;
        }
        if (record.sync)
            record.syncEndTime = record.endTime;
        // The ribbon takes its definitions from its line; the list entry still
        // decides when it is drawn.
        if (record.sceneKind == 1)
            scene1.copy(record);
        insertByTrack(*this, record);
        ++nextLine;
    } while (static_cast<std::size_t>(nextLine) < sceneLines.size() && sceneTimes[nextLine] == batchTime);
}

std::optional<int32_t> CScript::endTime() const
{
    for (std::size_t i = 0; i < sceneLines.size() && i < sceneTimes.size(); ++i)
        if (lineEndsShow(sceneLines[i]))
            return sceneTimes[i];
    return std::nullopt;
}
