// The one voice of every program: each message for the user, an error, a
// warning or a note of what was done, goes out here as one line on standard
// error, "<program>: <file>: <what>", unless a sink of its own is installed.
#pragma once

#include <functional>
#include <string>
#include <utility>

enum class MessageLevel { Info, Warning, Error };

struct Message {
    MessageLevel level;
    std::string file;  // what the message is about, as the player names it ("data/x.jpg"); empty for none
    std::string what;  // what went wrong, without prefix or line end
    bool verbatim = false;  // `what` is said as it stands: no prefix, no file, no line end added
};

using MessageSink = std::function<void(const Message&)>;

// An error stops the show (the caller then leaves through the teardown); a
// warning lets it go on.
void reportError(const std::string& file, const std::string& what);
void reportWarning(const std::string& file, const std::string& what);
// What a program did that its user asked for ("shot written to ...").
void reportInfo(const std::string& file, const std::string& what);
// Says a message that a reader returned as a value.
void reportMessage(const Message& message);
// Text for the user as it stands: the usage that follows a refused command
// line, a progress line drawn again in place.
void reportText(MessageLevel level, const std::string& text);

// Sends every message to `sink` from now on, and returns the sink it
// replaces; an empty sink means standard error.
MessageSink setMessageSink(MessageSink sink);

// Sends every message to `sink` while it lives, then puts back the sink it
// replaced: a caller that wants a reader's messages as values holds one.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink sink) : previous_(setMessageSink(std::move(sink))) {}
    ~ScopedMessageSink() { setMessageSink(std::move(previous_)); }
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
    MessageSink previous_;
};

// The program's name in front of each line: "vormix" unless a tool sets its own.
void setMessagePrefix(std::string prefix);

// The line a message makes on standard error: "vormix: <file>: <what>\n",
// or "vormix: <what>\n" for a message about no file; a verbatim one, its text.
std::string messageLine(const Message& message);

// A line of a file as messages name it: "<file>:<line>".
std::string atLine(const std::string& file, int line);
