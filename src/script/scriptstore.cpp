/*
 * Fills a script store from a file. init runs load, which resets the line tables, seeds the
 * constants and hands the open file to preprocess; optionParse then works on the resulting lines.
 * Macros and constants are cleared before load returns, on failure too, so optionParse starts with
 * both tables empty.
 */
#include "script/scriptstore.h"

#include "base/regularfile.h"
#include "base/stopsignal.h"
#include "script/preprocess.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

CScript script;

// After a stop the result carries default settings and no failure, just like a good read, so a
// caller has to ask stopRequested itself.
ScriptRead CScript::init(const char* path)
{
    if (auto failure = load(path))
        return {{}, ScriptFailure{0, std::move(*failure)}};
    // A stop signal cut the reading short: what was read is no script to judge.
    if (stopRequested())
        return {};
    return optionParse();
}

void CScript::forgetParsed()
{
    // One counter serves all stores in the process; counting up before the assignment keeps 0 for
    // a store without a revision.
    static uint64_t lastRevision = 0;
    revision = ++lastRevision;
}

std::optional<std::string> CScript::load(const char* path)
{
    sourcePath = path;
    lines.clear();
    lineNumbers.clear();
    runawayLines.clear();
    runawayMacros.clear();
    definitionsFullLine = 0;
    defineInit();
    std::optional<std::string> failure;
    std::string why;
    if (const File file = openRegularFile(path, why)) {
        preprocess(*this, file.get());
        // A read error ends the input as the end of the file does; only the stream's error flag
        // tells them apart.
        if (std::ferror(file.get()))
            failure = std::string("cannot be read: ") + std::strerror(errno);
    } else {
        failure = "cannot be opened: " + why;
    }
    // Macros and constants exist only while the file is read.
    defines.clear();
    constants.clear();
    return failure;
}

void CScript::defineInit()
{
    defines.clear();
    // The comparison and blend entries are OpenGL's own values: GL_LESS is 0x0201, which is 513.
    constants = {
        {"GL_TRUE", 1},
        {"GL_FALSE", 0},
        {"GL_NEVER", 512},
        {"GL_LESS", 513},
        {"GL_EQUAL", 514},
        {"GL_LEQUAL", 515},
        {"GL_GREATER", 516},
        {"GL_NOTEQUAL", 517},
        {"GL_GEQUAL", 518},
        {"GL_ALWAYS", 519},
        // Light slots and light-parameter indices of the light rig, not the
        // OpenGL enumerants of the same names.
        {"GL_LIGHT0", 0},
        {"GL_LIGHT1", 1},
        {"GL_LIGHT2", 2},
        {"GL_LIGHT3", 3},
        {"GL_LIGHT4", 4},
        {"GL_LIGHT5", 5},
        {"GL_LIGHT6", 6},
        {"GL_LIGHT7", 7},
        {"GL_AMBIENT", 0},
        {"GL_DIFFUSE", 1},
        {"GL_SPECULAR", 2},
        {"GL_SHININESS", 3},
        {"GL_EMISSION", 4},
        {"GL_POSITION", 5},
        {"GL_ONE", 1},
        {"GL_ZERO", 0},
        {"GL_SRC_COLOR", 768},
        {"GL_ONE_MINUS_SRC_COLOR", 769},
        {"GL_SRC_ALPHA", 770},
        {"GL_ONE_MINUS_SRC_ALPHA", 771},
        {"GL_DST_ALPHA", 772},
        {"GL_ONE_MINUS_DST_ALPHA", 773},
        {"GL_DST_COLOR", 774},
        {"GL_ONE_MINUS_DST_COLOR", 775},
        {"GL_SRC_ALPHA_SATURATE", 776},
    };
}
