/*
 * Holds one controller mapping as six independent atomics and reports changes through two event
 * providers. Setters compare first, store second and notify last, so listeners already read the
 * new value and an equal value stays silent. Copying and DeSerialize bypass the setters: copies
 * notify nobody, while DeSerialize stores everything and then notifies by comparing against a
 * snapshot. Serialize and DeSerialize share the curve name table, so a stored curve survives only
 * if its name is found there.
 */
#include "audio/plugin/CMIDICCSetting.h"

#include "core/Runtime/TClassRegistration.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"

#include <cstring>

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

namespace
{

const char* const ClassId = "{F6541269-6409-4db8-B203-22D1BA7AD106}";

// Index order; the stored form names the curve, never its number.
const char* const CurveNames[CMIDICCSetting::CurveCount] = {
    "Log3", "Log2",   "Log1", "Log0", "Square Root", "Log", "Linear",
    "Exp",  "Square", "Exp0", "Exp1", "Exp2",        "Exp3"};

// Floats differ only when one compares less or greater: NaN never counts as a change.
bool FloatsDiffer(float a, float b)
{
    // 0.0 and -0.0 compare equal as well, so swapping one for the other is no change.
    return a < b || a > b;
}

// Constructed during static initialization, before any code here asks for the class by id.
const Runtime::TClassRegistration<CMIDICCSetting> registration;

} // namespace

CMIDICCSetting::CMIDICCSetting()
    : channel(0), number(0), enabled(false), min(0.0f), max(0.0f), curve(LinearCurve)
{
}

// std::atomic cannot be copied, so the members start at their defaults and CopyValues then loads
// and stores each value. The event providers start fresh.
CMIDICCSetting::CMIDICCSetting(const CMIDICCSetting& other)
    : Core::IConstEnable(), Core::IEnable(), IMIDICCSetting(), Serialization::ISerialize(),
      Serialization::IDeSerialize(), Serialization::ISerializable(), channel(0), number(0),
      enabled(false), min(0.0f), max(0.0f), curve(LinearCurve)
{
    CopyValues(other);
}

CMIDICCSetting::CMIDICCSetting(const IMIDICCSetting& other)
    : channel(0), number(0), enabled(false), min(0.0f), max(0.0f), curve(LinearCurve)
{
    CopyValues(other);
}

CMIDICCSetting::~CMIDICCSetting() {}

CMIDICCSetting& CMIDICCSetting::operator=(const CMIDICCSetting& other)
{
    if (this != &other)
    {
        CopyValues(other);
    }
    return *this;
}

// Reads through the interface, so any IMIDICCSetting can be the source. Relaxed stores keep each
// value whole but do not tie the six together: a concurrent reader may see the new channel with
// the old controller number.
void CMIDICCSetting::CopyValues(const IMIDICCSetting& other)
{
    channel.store(other.GetChannel(), std::memory_order_relaxed);
    number.store(other.GetControlNumber(), std::memory_order_relaxed);
    enabled.store(other.IsEnabled(), std::memory_order_relaxed);
    curve.store(other.GetCurve(), std::memory_order_relaxed);
    min.store(other.GetMin(), std::memory_order_relaxed);
    max.store(other.GetMax(), std::memory_order_relaxed);
}

void CMIDICCSetting::NotifySettingChanged()
{
    settingChanged.Notify();
}

bool CMIDICCSetting::IsEnabled() const
{
    return enabled.load(std::memory_order_relaxed);
}

Core::IEventProvider& CMIDICCSetting::GetEnableChangedEventProvider()
{
    return enableChanged;
}

// A real change raises both events, enable-changed first, so a listener to setting-changed alone
// also learns of the switch.
void CMIDICCSetting::SetEnabled(bool value)
{
    if (enabled.load(std::memory_order_relaxed) == value)
    {
        return;
    }
    enabled.store(value, std::memory_order_relaxed);
    enableChanged.Notify();
    settingChanged.Notify();
}

int CMIDICCSetting::GetChannel() const
{
    return channel.load(std::memory_order_relaxed);
}

void CMIDICCSetting::SetChannel(int value)
{
    if (channel.load(std::memory_order_relaxed) == value)
    {
        return;
    }
    channel.store(value, std::memory_order_relaxed);
    NotifySettingChanged();
}

int CMIDICCSetting::GetControlNumber() const
{
    return number.load(std::memory_order_relaxed);
}

void CMIDICCSetting::SetControlNumber(int value)
{
    if (number.load(std::memory_order_relaxed) == value)
    {
        return;
    }
    number.store(value, std::memory_order_relaxed);
    NotifySettingChanged();
}

int CMIDICCSetting::GetCurve() const
{
    return curve.load(std::memory_order_relaxed);
}

// The index is stored without a range check; an index outside 0 to 12 has no name, which matters
// in Serialize.
void CMIDICCSetting::SetCurve(int value)
{
    if (curve.load(std::memory_order_relaxed) == value)
    {
        return;
    }
    curve.store(value, std::memory_order_relaxed);
    NotifySettingChanged();
}

float CMIDICCSetting::GetMin() const
{
    return min.load(std::memory_order_relaxed);
}

// Because FloatsDiffer decides, a NaN passed here is neither stored nor announced.
void CMIDICCSetting::SetMin(float value)
{
    if (!FloatsDiffer(min.load(std::memory_order_relaxed), value))
    {
        return;
    }
    min.store(value, std::memory_order_relaxed);
    NotifySettingChanged();
}

float CMIDICCSetting::GetMax() const
{
    return max.load(std::memory_order_relaxed);
}

void CMIDICCSetting::SetMax(float value)
{
    if (!FloatsDiffer(max.load(std::memory_order_relaxed), value))
    {
        return;
    }
    max.store(value, std::memory_order_relaxed);
    NotifySettingChanged();
}

Core::IEventProvider& CMIDICCSetting::GetSettingChangedEventProvider()
{
    return settingChanged;
}

bool CMIDICCSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("channel", GetChannel());
    // The write stands left of && so that it runs even after an earlier failure; with result
    // first, one failed item would skip all later ones.
    result = stream.WriteInt("version", 1) && result;
    result = stream.WriteInt("number", GetControlNumber()) && result;
    result = stream.WriteBool("enabled", IsEnabled()) && result;
    const char* curveName = GetCurveName(GetCurve());
    // With curve 13, for example, GetCurveName gives null: no "curve" item is written and the
    // result is false, yet min and max still follow.
    if (curveName != nullptr)
    {
        result = stream.WriteString("curve", curveName) && result;
    }
    else
    {
        result = false;
    }
    result = stream.WriteFloat("min", GetMin()) && result;
    result = stream.WriteFloat("max", GetMax()) && result;
    return result;
}

// Returns true only when all seven items were read and the curve name was known. A false result
// does not roll back: the values read so far stay stored and changes are still announced.
bool CMIDICCSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Snapshot of the old values for the comparison at the end. Its own providers have no
    // listeners, so it raises nothing.
    const CMIDICCSetting before(*this);

    int version = 0;
    // Only the success of this read counts; the number itself selects nothing.
    bool result = stream.ReadInt("version", version);

    // Each local starts from the current value, so a read that leaves it untouched stores the old
    // value back.
    int readChannel = GetChannel();
    result = stream.ReadInt("channel", readChannel) && result;
    channel.store(readChannel, std::memory_order_relaxed);

    int readNumber = GetControlNumber();
    result = stream.ReadInt("number", readNumber) && result;
    number.store(readNumber, std::memory_order_relaxed);

    bool readEnabled = IsEnabled();
    result = stream.ReadBool("enabled", readEnabled) && result;
    enabled.store(readEnabled, std::memory_order_relaxed);

    // A missing or unknown curve name falls back to the linear curve.
    int readCurve = LinearCurve;
    bool curveKnown = false;
    char* curveName = nullptr;
    if (stream.ReadString("curve", curveName) && curveName != nullptr)
    {
        for (int i = 0; i < CurveCount; ++i)
        {
            if (std::strcmp(curveName, CurveNames[i]) == 0)
            {
                readCurve = i;
                curveKnown = true;
                break;
            }
        }
    }
    // Reached whether or not a name matched; deleting null is harmless.
    delete[] curveName;
    // The linear fallback still counts as a failed read, so the caller can tell it from a stored
    // "Linear".
    result = curveKnown && result;
    curve.store(readCurve, std::memory_order_relaxed);

    float readMin = GetMin();
    result = stream.ReadFloat("min", readMin) && result;
    min.store(readMin, std::memory_order_relaxed);

    float readMax = GetMax();
    result = stream.ReadFloat("max", readMax) && result;
    max.store(readMax, std::memory_order_relaxed);

    // Events wait until all six values are stored, so listeners never see a half-loaded mapping
    // from this call.
    const bool enabledChanged = before.IsEnabled() != IsEnabled();
    if (enabledChanged)
    {
        enableChanged.Notify();
    }
    // One notification covers the whole load: if channel and min both differ, setting-changed
    // fires once, where two setter calls would fire it twice.
    if (enabledChanged || before.GetChannel() != GetChannel() ||
        before.GetControlNumber() != GetControlNumber() || before.GetCurve() != GetCurve() ||
        FloatsDiffer(before.GetMin(), GetMin()) || FloatsDiffer(before.GetMax(), GetMax()))
    {
        settingChanged.Notify();
    }
    return result;
}

const char* CMIDICCSetting::GetClassId() const
{
    return ClassId;
}

const char* CMIDICCSetting::GetStaticClassId()
{
    return ClassId;
}

const char* CMIDICCSetting::GetCurveName(int index)
{
    // The range check comes before the table access, so any int may be passed.
    return index >= 0 && index < CurveCount ? CurveNames[index] : nullptr;
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
