// The script file as dev mode edits it: the bytes after each edit, undo and
// redo back to the very bytes found, the one line each says, and what it
// refuses: a change the line cannot take, a script that does not load, a
// file saved by another program since it was read, a file that cannot be
// written.
#include "dev/scripteditor.h"

#include "base/report.h"
#include "scene_changes.h"
#include "show_folder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kOptions = "Default 640x480 !sound\n@sync\n";
// Line 4 the title, line 6 the logo.
const std::string kScript = kOptions +
                            "# the title\n"
                            "1.0 track 1 type 1 duration 2.0 object title.jpg\n"
                            "# the logo\n"
                            "3000 track 2 type 1 duration 1500 object logo.jpg\n"
                            "9.0 end\n";

std::string with(const std::string& from, const std::string& to)
{
    std::string text = kScript;
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The lines said while it lives, the show folder's path taken out.
class Said {
public:
    explicit Said(const ShowFolder& show)
        : folder_(show.path() + "/"), sink_([this](const Message& m) { lines_ += messageLine(m); })
    {
    }
    std::string take()
    {
        std::string lines;
        for (size_t at = 0; (at = lines_.find(folder_)) != std::string::npos;)
            lines_.erase(at, folder_.size());
        std::swap(lines, lines_);
        return lines;
    }

private:
    std::string folder_;
    std::string lines_;
    ScopedMessageSink sink_;
};

struct Fixture {
    ShowFolder show;
    std::string path = show.dataPath("script.txt");
    Fixture() { show.script(kScript); }
    std::string file() const { return readFile(path); }
};

}  // namespace

// Each step's file, what it says, and where the scene now is.
TEST(ScriptEditor, EditsUndoAndRedoWriteTheExpectedBytes)
{
    Fixture f;
    ScriptEditor editor(f.path);
    Said said(f.show);
    const std::string later = with("1.0 track 1", "1.5 track 1");
    const std::string longer = with("1.0 track 1 type 1 duration 2.0", "1.5 track 1 type 1 duration 2.5");
    // Past the logo: the line goes below it with its comment.
    const std::string moved = kOptions + "# the logo\n"
                                         "3000 track 2 type 1 duration 1500 object logo.jpg\n"
                                         "# the title\n"
                                         "4.0 track 1 type 1 duration 2.5 object title.jpg\n"
                                         "9.0 end\n";

    ScriptEditor::Outcome done = editor.edit(start(4, 1500), 1000);
    EXPECT_EQ(f.file(), later);
    EXPECT_EQ(said.take(), "vormix: data/script.txt:4: start 1.000 \u2192 1.500 s\n");
    EXPECT_TRUE(done.fileChanged && done.written);
    EXPECT_EQ(done.line, 4);

    editor.edit(duration(4, 2500), 2000);
    EXPECT_EQ(f.file(), longer);
    EXPECT_EQ(said.take(), "vormix: data/script.txt:4: duration 2.000 \u2192 2.500 s\n");

    done = editor.edit(start(4, 4000), 1500);
    EXPECT_EQ(f.file(), moved);
    EXPECT_EQ(said.take(), "vormix: data/script.txt:6: start 1.500 \u2192 4.000 s (the line moved from line 4)\n");
    EXPECT_EQ(done.line, 6);

    done = editor.undo();
    EXPECT_EQ(f.file(), longer);
    EXPECT_EQ(said.take(), "vormix: data/script.txt:4: undone: start 1.500 \u2192 4.000 s\n");
    EXPECT_EQ(done.line, 4);
    editor.redo();
    EXPECT_EQ(f.file(), moved);
    EXPECT_EQ(said.take(), "vormix: data/script.txt:6: redone: start 1.500 \u2192 4.000 s\n");
    for (int i = 0; i < 3; ++i)
        editor.undo();
    EXPECT_EQ(f.file(), kScript) << "all undone: the file as it was found";
    said.take();
    done = editor.undo();
    EXPECT_EQ(said.take(), "vormix: data/script.txt: nothing to undo\n");
    EXPECT_FALSE(done.fileChanged);

    // A new edit leaves nothing to redo.
    editor.edit(start(6, 3017), 3000);
    EXPECT_EQ(f.file(), with("3000 track 2", "3017 track 2"));
    said.take();
    editor.redo();
    EXPECT_EQ(said.take(), "vormix: data/script.txt: nothing to redo\n");
}

// A limit on the size of the files this process writes, while it lives: a
// write past it fails (EFBIG, not the signal), as on a full disk, once the
// new file is there.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*signal_)(int);
};

// Each refusal writes nothing, leaves no other file in data/ and says why
// in one line: the line's text cannot take the change, the script as it is
// does not load (here a byte order mark, which the rewrite itself would take
// in its stride), the new file cannot be written whole.
TEST(ScriptEditor, ARefusedEditWritesNothingAndSaysWhy)
{
    struct Case {
        const char* what;
        std::string script;
        int line;              // the title's
        bool loads;
        rlim_t fileSizeLimit;  // 0 for none
        std::string said;      // its start
    };
    const Case cases[] = {
        {"a line joined over two", kOptions + "1.0 track 1 type 1 \\\nduration 1.0 object a.jpg\n9.0 end\n", 3, true, 0,
         "vormix: data/script.txt:3: "},
        {"a script that does not load", "\xEF\xBB\xBF" + kScript, 4, false, 0,
         "vormix: data/script.txt: does not load as it is; mend it to edit from the strip\n"},
        {"a write that fails half way", kScript, 4, true, 16,
         "vormix: data/script.txt: cannot be written (File too large); the file is as it was\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.show.script(c.script);
        ScriptEditor editor(f.path);
        editor.reread(c.loads);
        Said said(f.show);
        ScriptEditor::Outcome outcome;
        {
            std::optional<FileSizeLimit> limit;
            if (c.fileSizeLimit)
                limit.emplace(c.fileSizeLimit);
            outcome = editor.edit(start(c.line, 2500), 1000);
        }
        EXPECT_FALSE(outcome.fileChanged || outcome.written);
        EXPECT_EQ(f.file(), c.script);
        const std::string line = said.take();
        EXPECT_EQ(line.rfind(c.said, 0), 0u) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        for (const auto& entry : std::filesystem::directory_iterator(f.show.dataPath("")))
            EXPECT_EQ(entry.path().filename(), "script.txt") << "a file left behind";
    }
}

// Saved by another program since it was read: that file wins, and is to be
// loaded; an undo after it would write over that save, and is refused.
TEST(ScriptEditor, AFileSavedElsewhereIsNeverWrittenOver)
{
    Fixture f;
    ScriptEditor editor(f.path);
    Said said(f.show);
    editor.edit(start(4, 1500), 1000);
    said.take();
    const std::string saved = with("1.0 track 1", "1.5 track 1") + "# saved in an editor\n";
    writeFile(f.path, saved);

    ScriptEditor::Outcome outcome = editor.edit(start(6, 3500), 3000);
    EXPECT_EQ(f.file(), saved);
    EXPECT_TRUE(outcome.fileChanged) << "the saved file is to be loaded";
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(said.take(), "vormix: data/script.txt: changed since dev mode read it; nothing is written, and the "
                           "file as it is now is loaded\n");

    outcome = editor.undo();
    EXPECT_EQ(f.file(), saved);
    EXPECT_FALSE(outcome.fileChanged);
    EXPECT_EQ(said.take(), "vormix: data/script.txt: changed outside dev mode since the last edit; nothing to undo\n");

    // As it is now, it is edited from.
    std::string savedLater = saved;
    savedLater.replace(savedLater.find("3000 track 2"), 4, "3500");
    editor.edit(start(6, 3500), 3000);
    EXPECT_EQ(f.file(), savedLater);
}

// The new file takes the old one's permissions and place, through a link;
// a folder it cannot be written in leaves the file as it was.
TEST(ScriptEditor, TheFileIsReplacedWholeWithItsPermissions)
{
    Fixture f;
    const std::string elsewhere = f.show.path() + "/mine.txt";
    std::filesystem::rename(f.path, elsewhere);
    std::filesystem::create_symlink("../mine.txt", f.path);
    ASSERT_EQ(::chmod(elsewhere.c_str(), 0640), 0);
    ScriptEditor editor(f.path);
    Said said(f.show);
    editor.edit(start(4, 1500), 1000);
    EXPECT_TRUE(std::filesystem::is_symlink(f.path));
    EXPECT_EQ(readFile(elsewhere), with("1.0 track 1", "1.5 track 1"));
    struct stat status {};
    ASSERT_EQ(::stat(elsewhere.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    for (const auto& entry : std::filesystem::directory_iterator(f.show.path()))
        EXPECT_EQ(entry.path().filename().string().find(".mine.txt."), std::string::npos) << "a file left behind";

    if (::geteuid() == 0)
        return;  // a folder without write permission still lets root write
    ASSERT_EQ(::chmod(f.show.path().c_str(), 0500), 0);
    said.take();
    const ScriptEditor::Outcome outcome = editor.edit(start(4, 2000), 1500);
    ::chmod(f.show.path().c_str(), 0700);
    EXPECT_FALSE(outcome.fileChanged);
    EXPECT_EQ(readFile(elsewhere), with("1.0 track 1", "1.5 track 1"));
    const std::string line = said.take();
    EXPECT_EQ(line.rfind("vormix: data/script.txt: cannot be written (cannot write beside it: ", 0), 0u) << line;
}
