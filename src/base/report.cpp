#include "base/report.h"

#include <cstdio>
#include <utility>

namespace {

MessageSink& installedSink()
{
    static MessageSink sink;
    return sink;
}

void say(MessageLevel level, const std::string& file, const std::string& what)
{
    const Message message{level, file, what};
    if (const MessageSink& sink = installedSink()) {
        sink(message);
        return;
    }
    std::fputs(messageLine(message).c_str(), stderr);
}

}  // namespace

void reportError(const std::string& file, const std::string& what)
{
    say(MessageLevel::Error, file, what);
}

void reportWarning(const std::string& file, const std::string& what)
{
    say(MessageLevel::Warning, file, what);
}

MessageSink setMessageSink(MessageSink sink)
{
    return std::exchange(installedSink(), std::move(sink));
}

std::string messageLine(const Message& message)
{
    if (message.file.empty())
        return "vormix: " + message.what + "\n";
    return "vormix: " + message.file + ": " + message.what + "\n";
}
