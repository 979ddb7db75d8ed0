#pragma once

namespace Orvex
{
namespace Core
{

// A sink of messages collected while a skin is parsed and built, reported to the user when
// loading ends. Type 0 is an error, 1 a warning, 2 an information message; the level is
// compared with the log's threshold. The log keeps its own copy of the text. Used by the
// thread that loads the skin.
class IMessageLog
{
public:
    virtual void AddMessage(int type, const char* text, unsigned level) = 0;
    virtual ~IMessageLog() {}
};

} // namespace Core
} // namespace Orvex
