#pragma once

#include "core/Core/CEventProvider.h"

#include <string>

namespace Orvex::DataModel::Tests
{

enum EFakeMode
{
    FakeModeFirst,
    FakeModeSecond,
    FakeModeThird
};

// An object with one property of each kind a wrapper converts, its own change and capture
// providers, and capture methods that notify them when asked to.
class CFakeWrappedObject
{
public:
    bool GetFlag() const { return flag; }
    void SetFlag(bool value) { flag = value, Changed(); }
    int GetNumber() const { return number; }
    void SetNumber(int value) { number = value, Changed(); }
    EFakeMode GetMode() const { return mode; }
    void SetMode(int value) { mode = static_cast<EFakeMode>(value), Changed(); }
    float GetLevel() const { return level; }
    void SetLevel(float value) { level = value, Changed(); }
    double GetRate() const { return rate; }
    // A setter with a result, as some objects have.
    bool SetRate(double value) { return rate = value, Changed(), true; }
    const char* GetLabel() const { return label.c_str(); }

    void Begin()
    {
        ++beginCalls;
        if (notifyCaptures)
        {
            begun.Notify();
        }
    }

    void End()
    {
        ++endCalls;
        if (notifyCaptures)
        {
            ended.Notify();
        }
    }

    Core::CEventProvider changed;
    Core::CEventProvider begun;
    Core::CEventProvider ended;
    bool notifyChanges = false;
    bool notifyCaptures = false;
    int beginCalls = 0;
    int endCalls = 0;

    bool flag = false;
    int number = 0;
    EFakeMode mode = FakeModeFirst;
    float level = 0.0f;
    double rate = 0.0;
    std::string label = "label";

private:
    void Changed()
    {
        if (notifyChanges)
        {
            changed.Notify();
        }
    }
};

} // namespace Orvex::DataModel::Tests
