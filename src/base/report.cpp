/*
 * Each report function wraps its arguments in a Message and passes it to reportMessage, which
 * hands it to the installed sink or, without one, writes messageLine's text to standard error.
 * Sink and prefix are function-local statics, built on first use, so a message sent during the
 * start-up of other globals finds them ready.
 */
#include "base/report.h"

#include <cstdio>
#include <utility>

namespace {

MessageSink& installedSink()
{
    static MessageSink sink;
    return sink;
}

std::string& messagePrefix()
{
    static std::string prefix = "vormix";
    return prefix;
}

}  // namespace

void reportMessage(const Message& message)
{
    if (const MessageSink& sink = installedSink()) {
        sink(message);
        return;
    }
    // Not a format call, so a percent sign in a file name prints as it stands.
    std::fputs(messageLine(message).c_str(), stderr);
}

void reportError(const std::string& file, const std::string& what)
{
    reportMessage({MessageLevel::Error, file, what});
}

void reportWarning(const std::string& file, const std::string& what)
{
    reportMessage({MessageLevel::Warning, file, what});
}

void reportInfo(const std::string& file, const std::string& what)
{
    reportMessage({MessageLevel::Info, file, what});
}

void reportText(MessageLevel level, const std::string& text)
{
    reportMessage({level, "", text, true});
}

MessageSink setMessageSink(MessageSink sink)
{
    // The old sink is moved out, not copied; nested ScopedMessageSinks restore correctly only when
    // they end in reverse order.
    return std::exchange(installedSink(), std::move(sink));
}

void setMessagePrefix(std::string prefix)
{
    messagePrefix() = std::move(prefix);
}

std::string messageLine(const Message& message)
{
    if (message.verbatim)
        return message.what;
    if (message.file.empty())
        return messagePrefix() + ": " + message.what + "\n";
    return messagePrefix() + ": " + message.file + ": " + message.what + "\n";
}

std::string atLine(const std::string& file, int line)
{
    return file + ":" + std::to_string(line);
}
