#include "aax/AAXPlugin/CAAXPluginParamAdapter.h"

#include "AAX_ITaperDelegate.h"
#include "aax/AAXPlugin/CAAXPluginParameter.h"
#include "aax/AAXPlugin/CAAXPluginParamsAdapter.h"
#include "datamodel/Objects/ParamSteps.h"

#include <cmath>
#include <thread>

namespace OrvexExt::AAXPlugin
{

CAAXPluginParamAdapter::CAAXPluginParamAdapter()
    : index(0), changes(nullptr), changedBits(nullptr), hostParameter(nullptr),
      hostParameterUses(0), descriptions(nullptr), captured(false), value(0.0f)
{
}

CAAXPluginParamAdapter::CHostParameterUse::CHostParameterUse(const CAAXPluginParamAdapter& adapter)
    : adapter(adapter)
{
    // Counted before the pointer is read: SetHostParameter clears the pointer before it looks
    // at the count, so either this use sees null or the clearing waits for it.
    adapter.hostParameterUses.fetch_add(1);
    parameter = adapter.hostParameter.load();
}

CAAXPluginParamAdapter::CHostParameterUse::~CHostParameterUse()
{
    adapter.hostParameterUses.fetch_sub(1);
}

void CAAXPluginParamAdapter::SetHostParameter(CAAXPluginParameter* parameter)
{
    hostParameter.store(parameter);
    while (hostParameterUses.load() != 0)
    {
        std::this_thread::yield();
    }
}

CAAXPluginParamAdapter::~CAAXPluginParamAdapter() = default;

void CAAXPluginParamAdapter::Init(TParamInfos* infos, int32_t position, const char* id,
                                  std::atomic<uint64_t>* changeCount,
                                  std::atomic<uint64_t>* changeBits)
{
    descriptions = infos;
    index = position;
    identifier.SetString(id);
    changes = changeCount;
    changedBits = changeBits;
    Store(GetInfo().GetDefault());
}

void CAAXPluginParamAdapter::Store(float newValue)
{
    // Counted after the value is in place: a reader that sees the new count sees the value.
    value.store(newValue);
    if (changedBits != nullptr)
    {
        changedBits->fetch_or(uint64_t(1) << (index < 63 ? index : 63));
    }
    if (changes != nullptr)
    {
        changes->fetch_add(1);
    }
}

void CAAXPluginParamAdapter::SetIdentifier(const char* id)
{
    identifier.SetString(id);
}

Orvex::Core::IEventProvider& CAAXPluginParamAdapter::GetValueChangedEventProvider()
{
    return valueChanged;
}

const Orvex::DataModel::IConstObjectInfo& CAAXPluginParamAdapter::GetObjectInfo() const
{
    return descriptions->GetAt(index);
}

const Orvex::DataModel::Objects::IConstParamInfo& CAAXPluginParamAdapter::GetInfo() const
{
    return descriptions->GetAt(index);
}

void CAAXPluginParamAdapter::SetValue(float newValue)
{
    // The host parameter refuses a value without a number (a skin's formula can give one): the
    // editor's side keeps what the host holds.
    if (!std::isfinite(newValue))
    {
        return;
    }
    const CHostParameterUse use(*this);
    CAAXPluginParameter* hostParameter = use.Get();
    if (hostParameter == nullptr)
    {
        return;
    }
    // A parameter with steps holds one of them, whoever sets it (the editor, a state document,
    // a MIDI control).
    newValue = Orvex::DataModel::Objects::ParamSteps::NearestStep(GetInfo(), newValue);
    if (newValue == value.load())
    {
        return;
    }
    Store(newValue);
    hostParameter->SetValue(newValue);
    valueChanged.Notify();
}

void CAAXPluginParamAdapter::BeginCapture()
{
    if (captured.exchange(true))
    {
        return;
    }
    const CHostParameterUse use(*this);
    if (CAAXPluginParameter* hostParameter = use.Get())
    {
        hostParameter->Touch();
    }
    captureBegun.Notify();
}

void CAAXPluginParamAdapter::EndCapture()
{
    if (!captured.exchange(false))
    {
        return;
    }
    const CHostParameterUse use(*this);
    if (CAAXPluginParameter* hostParameter = use.Get())
    {
        hostParameter->Release();
    }
    captureEnded.Notify();
}

bool CAAXPluginParamAdapter::IsCaptured() const
{
    return captured.load();
}

Orvex::Core::IEventProvider& CAAXPluginParamAdapter::GetBeginCaptureEventProvider()
{
    return captureBegun;
}

Orvex::Core::IEventProvider& CAAXPluginParamAdapter::GetEndCaptureEventProvider()
{
    return captureEnded;
}

void CAAXPluginParamAdapter::UpdateFromHost(double normalizedValue, float real)
{
    const CHostParameterUse use(*this);
    CAAXPluginParameter* hostParameter = use.Get();
    if (hostParameter == nullptr)
    {
        return;
    }
    // The host sending back the normalised form of the value held changes nothing, though the
    // taper's way back may land a rounding away from it.
    const float cached = value.load();
    if (real == cached ||
        normalizedValue == hostParameter->GetTaperDelegate().RealToNormalized(cached))
    {
        return;
    }
    Store(real);
    valueChanged.Notify();
}

void CAAXPluginParamAdapter::UpdateFromProcessor(float newValue)
{
    const CHostParameterUse use(*this);
    CAAXPluginParameter* hostParameter = use.Get();
    if (newValue == value.load() || hostParameter == nullptr)
    {
        return;
    }
    Store(newValue);
    hostParameter->UpdateNormalizedValue(
        hostParameter->GetTaperDelegate().RealToNormalized(newValue));
    valueChanged.Notify();
}

void CAAXPluginParamsAdapter::Fill(CAAXPluginParamAdapter::TParamInfos& infos, int32_t firstNumber)
{
    const int count = infos.GetCount();
    SetSize(count, false);
    for (int i = 0; i < count; ++i)
    {
        Orvex::Core::CCharString id;
        id.Format("P%d", firstNumber + i);
        GetElement(i).Init(&infos, i, id.GetString(), &changes, &changedBits);
    }
}

} // namespace OrvexExt::AAXPlugin
