#pragma once

namespace Orvex::Audio::Plugin
{

// The name of the program (preset) an instance is set to, as its state document holds it
// ("progName"). The editor gives it the name of a preset file saved or loaded without reading
// the whole state again. Main thread; the instance owns the text it answers.
class IProgramName
{
public:
    virtual const char* GetProgramName() const = 0;
    virtual void SetProgramName(const char* name) = 0;

protected:
    virtual ~IProgramName() {}
};

} // namespace Orvex::Audio::Plugin
