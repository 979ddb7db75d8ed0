/*
 * Keeps an effect's parameters for the host and carries their values to the algorithm and into
 * saved state. Initialize connects the parameters to the automation delegate and the packet
 * dispatcher to the controller, and has to succeed before the rest is of use. An arriving value
 * goes through UpdateParameterNormalizedValue, which stores it, marks its packet dirty and counts
 * the change; GenerateCoefficients later dispatches the packets. Saved state is a single chunk:
 * GetChunkSize comes first, then GetChunk, while SetChunk checks a whole chunk before applying it.
 * The chunk reading and writing methods share one parser, which holds the records of the latest
 * operation.
 */
#include "aax/AAXExtEffectParameters.h"

#include "AAX_Errors.h"
#include "AAX_IMIDINode.h"
#include "AAX_IParameter.h"
#include "AAX_IString.h"
#include "AAX_SPlugInChunk.h"
#include "AAX_VController.h"
#include "aax/AAXExtAutomationDelegate.h"
#include "aax/AAXExtString.h"

#include <float.h>
#include <stdint.h>
#include <string.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

const char kMasterBypassID[] = "MasterBypassID";
const char kControlsChunkName[] = "Complete Controls State";

// NaN fails both comparisons and is returned as it came.
double Clamp01(double value)
{
    if (value > 1.0)
    {
        return 1.0;
    }
    if (value < 0.0)
    {
        return 0.0;
    }
    return value;
}

// The parameter's answer, stored where the caller gives somewhere to store it.
template <class T, class Read>
AAX_Result ReadParameter(const AAX_IParameter* parameter, T* out, Read read)
{
    // A null parameter is how a failed lookup arrives here, so callers pass the lookup's result
    // straight in. The ID is judged first: an unknown one is an error even when the caller gave
    // nowhere to store the answer.
    if (parameter == nullptr)
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    if (out != nullptr)
    {
        *out = read(*parameter);
    }
    return AAX_SUCCESS;
}

// Runs action on the parameter.
template <class P, class Action> AAX_Result WithParameter(P* parameter, Action action)
{
    if (parameter == nullptr)
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    action(*parameter);
    return AAX_SUCCESS;
}

} // namespace

// SIZE_MAX stands for "no table yet": it matches no real registration count, so updates ignore
// carriedByPacket until FindCarriedParameters has run. A chunkSize of 0 makes GetChunk refuse
// until the size has been asked.
AAXExtEffectParameters::AAXExtEffectParameters()
    : changeCount(0), carriedByPacket(), carriedAtRegistrations(SIZE_MAX), controller(nullptr),
      automationDelegate(nullptr), parameters(), packetDispatcher(), chunkParser(), chunkSize(0),
      filteredParameters()
{
}

// Notes for each parameter index whether a packet carries it, so that an update can skip the
// dispatcher's search by ID. The registration count is stored as the table's stamp: a packet
// registered later changes the count, and updates then stop relying on the table.
void AAXExtEffectParameters::FindCarriedParameters()
{
    carriedAtRegistrations = packetDispatcher.GetRegistrationCount();
    carriedByPacket.assign(size_t(parameters.GetCount()), 0);
    for (int32_t i = 0; i < parameters.GetCount(); ++i)
    {
        carriedByPacket[size_t(i)] =
            packetDispatcher.Carries(parameters.GetParameter(i)->Identifier()) ? 1 : 0;
    }
}

AAXExtEffectParameters::~AAXExtEffectParameters()
{
    // The parameters unregister from the automation delegate: they go first.
    parameters.RemoveAll();
    packetDispatcher.Initialize(nullptr, this);
    // Both pointers are null if Initialize never ran or Uninitialize came first, and deleting null
    // does nothing.
    delete controller;
    delete automationDelegate;
}

AAX_Result AAXExtEffectParameters::Initialize(AAX_IUnknown* hostObject)
{
    // A repeated Initialize takes the earlier setup down first; otherwise the old controller and
    // delegate would leak when the pointers are overwritten.
    if (controller != nullptr || automationDelegate != nullptr)
    {
        Uninitialize();
    }
    controller = new AAX_VController(hostObject);
    automationDelegate = new AAXExtAutomationDelegate(hostObject);
    // The delegate and dispatcher are connected before EffectInit, so that parameters and packets
    // set up there can already use them.
    parameters.SetAutomationDelegate(automationDelegate);
    packetDispatcher.Initialize(controller, this);

    // An instance the subclass cannot set up for this host is refused.
    const AAX_Result initialized = EffectInit();
    // The controller and delegate stay allocated after a refusal; the next Initialize,
    // Uninitialize or the destructor frees them.
    if (initialized != AAX_SUCCESS)
    {
        return initialized;
    }
    // Has to follow EffectInit, because the table covers the parameters and packets that exist at
    // this moment.
    FindCarriedParameters();

    AAXExtString bypassID;
    GetMasterBypassParameter(&bypassID);
    // The bypass is put among the filtered IDs, which keeps it out of the chunk whatever its
    // value.
    filteredParameters.insert(bypassID.Get());
    return AAX_SUCCESS;
}

// Returns the object to a state from which Initialize can run again. The parameters go while the
// delegate still exists, since they unregister through it, and both pointers are nulled so that a
// later teardown does not delete them twice. The filtered IDs and the change count are kept.
AAX_Result AAXExtEffectParameters::Uninitialize()
{
    parameters.RemoveAll();
    carriedByPacket.clear();
    carriedAtRegistrations = SIZE_MAX;
    parameters.SetAutomationDelegate(nullptr);
    // The dispatcher must not post through the controller deleted below.
    packetDispatcher.Initialize(nullptr, this);
    delete controller;
    controller = nullptr;
    delete automationDelegate;
    automationDelegate = nullptr;
    return AAX_SUCCESS;
}

AAX_Result AAXExtEffectParameters::NotificationReceived(AAX_CTypeID, const void*, uint32_t)
{
    return AAX_SUCCESS;
}

AAX_Result AAXExtEffectParameters::GetNumberOfParameters(int32_t* count) const
{
    if (count == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    *count = parameters.GetCount();
    return AAX_SUCCESS;
}

// Initialize takes the ID it filters from this answer, so the two stay in step.
AAX_Result AAXExtEffectParameters::GetMasterBypassParameter(AAX_IString* id) const
{
    if (id == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    *id = kMasterBypassID;
    return AAX_SUCCESS;
}

// Unlike the getters built on ReadParameter, this one also writes an answer for an unknown ID: not
// automatable, along with the error.
AAX_Result AAXExtEffectParameters::GetParameterIsAutomatable(AAX_CParamID id,
                                                             AAX_CBoolean* automatable) const
{
    const AAX_IParameter* parameter = parameters.GetParameter(id);
    if (parameter == nullptr)
    {
        if (automatable != nullptr)
        {
            *automatable = 0;
        }
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    if (automatable != nullptr)
    {
        *automatable = parameter->Automatable() ? 1 : 0;
    }
    return AAX_SUCCESS;
}

AAX_Result AAXExtEffectParameters::GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const
{
    return ReadParameter(parameters.GetParameter(id), steps,
                         [](const AAX_IParameter& parameter)
                         { return int32_t(parameter.GetNumberOfSteps()); });
}

// An unknown ID is no error here: the name becomes empty and the answer is success.
AAX_Result AAXExtEffectParameters::GetParameterName(AAX_CParamID id, AAX_IString* name) const
{
    if (name == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    const AAX_IParameter* parameter = parameters.GetParameter(id);
    *name = parameter != nullptr ? parameter->Name().Get() : "";
    return AAX_SUCCESS;
}

AAX_Result AAXExtEffectParameters::GetParameterNameOfLength(AAX_CParamID id, AAX_IString* name,
                                                            int32_t maxLength) const
{
    const AAX_IParameter* parameter = parameters.GetParameter(id);
    // Success here can mean that nothing was written: for an unknown ID the caller's string keeps
    // its old text.
    if (parameter == nullptr || name == nullptr)
    {
        return AAX_SUCCESS;
    }
    const char* shortened = parameter->ShortenedName(maxLength).Get();
    // The copy takes at most 255 bytes, so lines beyond that point do not take part in the choice.
    const std::string copy(shortened, strnlen(shortened, 255));

    // The name may hold several variants, one per line: the longest that fits wins, the first
    // of equal length.
    std::vector<std::string> lines;
    size_t start = 0;
    // The piece after the last newline is added before the loop ends, so there is at least one
    // line, if only an empty one. "Gain\nGn" gives "Gain" and "Gn"; with a maximum of 3 the second
    // is chosen.
    while (true)
    {
        const size_t end = copy.find('\n', start);
        lines.push_back(
            copy.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
        {
            break;
        }
        start = end + 1;
    }
    const std::string* best = nullptr;
    for (const std::string& line : lines)
    {
        // Compared as signed 64-bit numbers: a negative maximum then fits no line, where an
        // unsigned comparison would turn it into a huge limit.
        if (int64_t(line.size()) <= int64_t(maxLength) &&
            (best == nullptr || line.size() > best->size()))
        {
            best = &line;
        }
    }
    // When no line fits, the caller gets the whole text, newlines included: "Gain\nGn" with a
    // maximum of 1 comes back unchanged.
    if (best != nullptr)
    {
        *name = best->c_str();
    }
    else if (!lines.empty())
    {
        *name = shortened;
    }
    return AAX_SUCCESS;
}

AAX_Result AAXExtEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID id,
                                                                      double* value) const
{
    return ReadParameter(parameters.GetParameter(id), value,
                         [](const AAX_IParameter& parameter)
                         { return parameter.GetNormalizedDefaultValue(); });
}

AAX_Result AAXExtEffectParameters::SetParameterDefaultNormalizedValue(AAX_CParamID id, double value)
{
    return WithParameter(parameters.GetParameter(id), [=](AAX_IParameter& parameter)
                         { parameter.SetNormalizedDefaultValue(value); });
}

AAX_Result AAXExtEffectParameters::GetParameterType(AAX_CParamID id, AAX_EParameterType* type) const
{
    return ReadParameter(parameters.GetParameter(id), type,
                         [](const AAX_IParameter& parameter) { return parameter.GetType(); });
}

AAX_Result
AAXExtEffectParameters::GetParameterOrientation(AAX_CParamID id,
                                                AAX_EParameterOrientation* orientation) const
{
    return ReadParameter(parameters.GetParameter(id), orientation,
                         [](const AAX_IParameter& parameter)
                         { return parameter.GetOrientation(); });
}

// The pointer is written in both cases, so an unknown ID leaves the caller with null and not with
// a stale parameter.
AAX_Result AAXExtEffectParameters::GetParameter(AAX_CParamID id, AAX_IParameter** parameter)
{
    if (parameter == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    *parameter = parameters.GetParameter(id);
    return *parameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

// The lookup's result is stored even when negative; the return code then reports the unknown ID.
AAX_Result AAXExtEffectParameters::GetParameterIndex(AAX_CParamID id, int32_t* index) const
{
    const int32_t found = parameters.GetParameterIndex(id);
    if (index != nullptr)
    {
        *index = found;
    }
    return found >= 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

// An index without a parameter clears the caller's string as well as answering the error.
AAX_Result AAXExtEffectParameters::GetParameterIDFromIndex(int32_t index, AAX_IString* id) const
{
    if (id == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    const AAX_IParameter* parameter = parameters.GetParameter(index);
    *id = parameter != nullptr ? parameter->Identifier() : "";
    return parameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAXExtEffectParameters::GetParameterValueInfo(AAX_CParamID, int32_t,
                                                         int32_t* value) const
{
    if (value != nullptr)
    {
        *value = 0;
    }
    return AAX_ERROR_UNIMPLEMENTED;
}

// A known parameter that cannot read the text gives a conversion error, so the caller can tell bad
// text from a bad ID.
AAX_Result AAXExtEffectParameters::GetParameterValueFromString(AAX_CParamID id, double* value,
                                                               const AAX_IString& text) const
{
    const AAX_IParameter* parameter = parameters.GetParameter(id);
    if (parameter == nullptr)
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    return parameter->GetNormalizedValueFromString(text, value)
               ? AAX_SUCCESS
               : AAX_ERROR_INVALID_STRING_CONVERSION;
}

AAX_Result AAXExtEffectParameters::GetParameterStringFromValue(AAX_CParamID id, double value,
                                                               AAX_IString* text,
                                                               int32_t maxLength) const
{
    // The ID is checked before the text pointer, so an unknown ID with a null text answers the ID
    // error.
    const AAX_IParameter* parameter = parameters.GetParameter(id);
    if (parameter == nullptr)
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    if (text == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    return parameter->GetStringFromNormalizedValueOfLength(value, maxLength, *text)
               ? AAX_SUCCESS
               : AAX_ERROR_INVALID_STRING_CONVERSION;
}

AAX_Result AAXExtEffectParameters::GetParameterValueString(AAX_CParamID id, AAX_IString* text,
                                                           int32_t maxLength) const
{
    return WithParameter(parameters.GetParameter(id), [=](const AAX_IParameter& parameter)
                         { parameter.GetValueStringOfLength(maxLength, text); });
}

AAX_Result AAXExtEffectParameters::GetParameterNormalizedValue(AAX_CParamID id, double* value) const
{
    return ReadParameter(parameters.GetParameter(id), value,
                         [](const AAX_IParameter& parameter)
                         { return parameter.GetNormalizedValue(); });
}

// Only passes the value to the parameter. Marking the packet and counting the change are left to
// UpdateParameterNormalizedValue.
AAX_Result AAXExtEffectParameters::SetParameterNormalizedValue(AAX_CParamID id, double value)
{
    return WithParameter(parameters.GetParameter(id),
                         [=](AAX_IParameter& parameter) { parameter.SetNormalizedValue(value); });
}

AAX_Result AAXExtEffectParameters::SetParameterNormalizedRelative(AAX_CParamID id, double delta)
{
    const AAX_IParameter* parameter = parameters.GetParameter(id);
    if (parameter == nullptr)
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    // The sum is limited before it is set: 0.9 plus 0.3 sets 1.0, and 0.1 minus 0.3 sets 0.0.
    return SetParameterNormalizedValue(id, Clamp01(parameter->GetNormalizedValue() + delta));
}

AAX_Result AAXExtEffectParameters::TouchParameter(AAX_CParamID id)
{
    return WithParameter(parameters.GetParameter(id),
                         [](AAX_IParameter& parameter) { parameter.Touch(); });
}

AAX_Result AAXExtEffectParameters::ReleaseParameter(AAX_CParamID id)
{
    return WithParameter(parameters.GetParameter(id),
                         [](AAX_IParameter& parameter) { parameter.Release(); });
}

AAX_Result AAXExtEffectParameters::UpdateParameterTouch(AAX_CParamID, AAX_CBoolean)
{
    return AAX_SUCCESS;
}

AAX_Result AAXExtEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID id, double value,
                                                                  AAX_EUpdateSource)
{
    // The index is looked up once and serves both the parameter and its entry in carriedByPacket.
    // It is used as an unsigned number only after the null check has ruled out an unknown ID.
    const int32_t index = parameters.GetParameterIndex(id);
    AAX_IParameter* parameter = parameters.GetParameter(index);
    if (parameter == nullptr)
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    // Stored before the packet is marked, so that a packet built from the mark finds the new
    // value.
    parameter->UpdateNormalizedValue(value);
    // Most parameters have no packet: theirs are not looked for.
    const bool found = carriedAtRegistrations == packetDispatcher.GetRegistrationCount() &&
                       size_t(index) < carriedByPacket.size();
    // The search is skipped only when a current table says that no packet carries the parameter.
    // With flags {1, 0}, index 0 goes to SetDirty and index 1 answers success at once; with an
    // outdated table both go to SetDirty.
    const AAX_Result result = !found || carriedByPacket[size_t(index)] != 0
                                  ? packetDispatcher.SetDirty(id, true)
                                  : AAX_SUCCESS;
    // Counted even if marking the packet failed, since the parameter has changed by then. Relaxed
    // order is enough for a bare count; it does not make the parameter values visible to another
    // thread.
    changeCount.fetch_add(1, std::memory_order_relaxed);
    return result;
}

// Applies the limited sum directly as an update, where SetParameterNormalizedRelative goes through
// the parameter's own setter.
AAX_Result AAXExtEffectParameters::UpdateParameterNormalizedRelative(AAX_CParamID id, double delta)
{
    const AAX_IParameter* parameter = parameters.GetParameter(id);
    if (parameter == nullptr)
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    return UpdateParameterNormalizedValue(id, Clamp01(parameter->GetNormalizedValue() + delta),
                                          AAX_eUpdateSource_Unspecified);
}

AAX_Result AAXExtEffectParameters::GenerateCoefficients()
{
    return packetDispatcher.Dispatch();
}

// Fields start as zero bytes, whichever field is asked for; a null pointer is accepted and nothing
// is written.
AAX_Result AAXExtEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, uint32_t size) const
{
    if (data != nullptr)
    {
        memset(data, 0, size);
    }
    return AAX_SUCCESS;
}

// The count of 1 goes with GetChunkIDFromIndex, which accepts index 0 alone; another chunk would
// need both changed.
AAX_Result AAXExtEffectParameters::GetNumberOfChunks(int32_t* count) const
{
    if (count == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    *count = 1;
    return AAX_SUCCESS;
}

AAX_Result AAXExtEffectParameters::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const
{
    if (chunkID == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (index != 0)
    {
        *chunkID = 0;
        return AAX_ERROR_INVALID_CHUNK_INDEX;
    }
    *chunkID = kAAXExtControlsChunkID;
    return AAX_SUCCESS;
}

// BuildChunk, SetChunk and CompareActiveChunk all ask here, so a filtered parameter is neither
// saved, restored nor compared.
bool AAXExtEffectParameters::IsFiltered(AAX_CParamID id) const
{
    return filteredParameters.count(id) != 0;
}

// Fills the shared parser with the current values. A parameter's type is found by trying: the
// first GetValueAs call that succeeds decides the record. SetChunk and CompareActiveChunk try in
// the same order and must keep doing so, or they would look for a record of another type. A
// parameter that answers none of the four is left out.
void AAXExtEffectParameters::BuildChunk()
{
    chunkParser.Clear();
    for (int32_t i = 0; i < parameters.GetCount(); ++i)
    {
        const AAX_IParameter* parameter = parameters.GetParameter(i);
        if (IsFiltered(parameter->Identifier()))
        {
            continue;
        }
        float single = 0.0f;
        int32_t integer = 0;
        bool flag = false;
        double wide = 0.0;
        if (parameter->GetValueAsFloat(&single))
        {
            // A float widens to a double without loss, so narrowing it again on loading gives the
            // same float.
            chunkParser.AddDouble(parameter->Identifier(), double(single));
        }
        else if (parameter->GetValueAsInt32(&integer))
        {
            chunkParser.AddInt32(parameter->Identifier(), integer);
        }
        else if (parameter->GetValueAsBool(&flag))
        {
            // A bool shares the 32-bit integer record, as 1 or 0.
            chunkParser.AddInt32(parameter->Identifier(), flag ? 1 : 0);
        }
        else if (parameter->GetValueAsDouble(&wide))
        {
            chunkParser.AddDouble(parameter->Identifier(), wide);
        }
    }
}

AAX_Result AAXExtEffectParameters::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size)
{
    if (size == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (chunkID != kAAXExtControlsChunkID)
    {
        *size = 0;
        return AAX_ERROR_INVALID_CHUNK_ID;
    }
    BuildChunk();
    // Remembered for GetChunk, which compares it with the size of the records it builds itself.
    chunkSize = chunkParser.GetChunkDataSize();
    *size = uint32_t(chunkSize);
    return AAX_SUCCESS;
}

AAX_Result AAXExtEffectParameters::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk)
{
    if (chunkID != kAAXExtControlsChunkID)
    {
        return AAX_ERROR_INVALID_CHUNK_ID;
    }
    if (chunk == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    // The host allocated what the size request answered; a chunk that grew since would not fit.
    BuildChunk();
    // A size of 0 means it was never asked. Record sizes depend on names and types, not on values,
    // so a parameter that merely moves between the two calls does not cause a refusal.
    if (chunkSize == 0 || chunkParser.GetChunkDataSize() != chunkSize)
    {
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    }
    // BuildChunk has just cleared the parser, so the version written is -1.
    chunk->version = chunkParser.GetChunkVersion();
    memset(chunk->name, 0, sizeof(chunk->name));
    // The 23 characters are copied without their terminator; the zero fill above provides it.
    memcpy(chunk->name, kControlsChunkName, sizeof(kControlsChunkName) - 1);
    return chunkParser.WriteChunk(chunk);
}

// Looks at the records as loaded, before they are matched to parameters. One bad value therefore
// condemns the chunk even if its name belongs to no parameter. Integer records cannot hold such a
// value and are passed over.
bool AAXExtEffectParameters::HoldsNonFiniteValue() const
{
    for (int32_t i = 0; i < chunkParser.GetRecordCount(); ++i)
    {
        const uint64_t bits = chunkParser.GetValueBits(i);
        if (chunkParser.GetType(i) == AAXExtChunkDataParser::eDouble)
        {
            double value = 0.0;
            memcpy(&value, &bits, sizeof(value));
            if (!std::isfinite(value))
            {
                return true;
            }
        }
        else if (chunkParser.GetType(i) == AAXExtChunkDataParser::eFloat)
        {
            // A float record keeps its 4 bytes in the low half of the value; they are copied out
            // as a bit pattern, not converted as a number.
            const uint32_t low = uint32_t(bits & 0xFFFFFFFFu);
            float value = 0.0f;
            memcpy(&value, &low, sizeof(value));
            if (!std::isfinite(value))
            {
                return true;
            }
        }
    }
    return false;
}

// Loads and checks everything first, then walks the parameters and looks up a record for each. A
// parameter without a matching record keeps its value, and a record without a parameter is
// ignored.
AAX_Result AAXExtEffectParameters::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunkID != kAAXExtControlsChunkID)
    {
        return AAX_ERROR_INVALID_CHUNK_ID;
    }
    // A null chunk is answered by the parser's own check. Data without the marker loads as zero
    // records, so the call then succeeds and changes nothing.
    const AAX_Result loaded = chunkParser.LoadChunk(chunk);
    if (loaded != AAX_SUCCESS)
    {
        return loaded;
    }
    // A value that is no finite number marks the chunk as damaged: it is refused whole, as
    // malformed data is, before any parameter changes.
    if (HoldsNonFiniteValue())
    {
        chunkParser.Clear();
        return AAX_ERROR_MALFORMED_CHUNK;
    }
    for (int32_t i = 0; i < parameters.GetCount(); ++i)
    {
        AAX_IParameter* parameter = parameters.GetParameter(i);
        const AAX_CParamID id = parameter->Identifier();
        if (IsFiltered(id))
        {
            continue;
        }
        float single = 0.0f;
        int32_t integer = 0;
        bool flag = false;
        double wide = 0.0;
        // The call serves to find the type; the value it reads is not used.
        if (parameter->GetValueAsFloat(&single))
        {
            if (chunkParser.FindDouble(id, &wide))
            {
                // A finite double beyond the float range lands on the range's end, not on Inf.
                const double limit = double(FLT_MAX);
                parameter->SetValueWithFloat(
                    float(wide > limit ? limit : (wide < -limit ? -limit : wide)));
            }
        }
        else if (parameter->GetValueAsInt32(&integer))
        {
            if (chunkParser.FindInt32(id, &integer))
            {
                parameter->SetValueWithInt32(integer);
            }
        }
        else if (parameter->GetValueAsBool(&flag))
        {
            // Any nonzero integer counts as true, not just the 1 that BuildChunk writes.
            if (chunkParser.FindInt32(id, &integer))
            {
                parameter->SetValueWithBool(integer != 0);
            }
        }
        else if (parameter->GetValueAsDouble(&wide))
        {
            if (chunkParser.FindDouble(id, &wide))
            {
                parameter->SetValueWithDouble(wide);
            }
        }
    }
    return AAX_SUCCESS;
}

// The result is in isEqual, and the return code reports only null arguments. It is set to 0 early,
// so each mismatch below can simply return; only a walk through all parameters without a
// difference sets it to 1.
AAX_Result AAXExtEffectParameters::CompareActiveChunk(const AAX_SPlugInChunk* chunk,
                                                      AAX_CBoolean* isEqual) const
{
    if (chunk == nullptr || isEqual == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    // A chunk with another ID holds nothing to compare with these parameters and counts as equal.
    if (chunk->chunkID != kAAXExtControlsChunkID)
    {
        *isEqual = 1;
        return AAX_SUCCESS;
    }
    *isEqual = 0;
    // A parser of its own: comparing leaves the working storage of the chunk operations alone.
    AAXExtChunkDataParser loaded;
    // A chunk that cannot be read counts as different, not as a failed comparison.
    if (loaded.LoadChunk(chunk) != AAX_SUCCESS)
    {
        return AAX_SUCCESS;
    }
    for (int32_t i = 0; i < parameters.GetCount(); ++i)
    {
        const AAX_IParameter* parameter = parameters.GetParameter(i);
        const AAX_CParamID id = parameter->Identifier();
        if (IsFiltered(id))
        {
            continue;
        }
        float single = 0.0f;
        int32_t integer = 0;
        bool flag = false;
        double wide = 0.0;
        int32_t stored = 0;
        double storedWide = 0.0;
        if (parameter->GetValueAsFloat(&single))
        {
            // A missing record is a difference too. The stored double is narrowed first, so the
            // comparison is made in the parameter's own precision.
            if (!loaded.FindDouble(id, &storedWide) || float(storedWide) != single)
            {
                return AAX_SUCCESS;
            }
        }
        else if (parameter->GetValueAsInt32(&integer))
        {
            if (!loaded.FindInt32(id, &stored) || stored != integer)
            {
                return AAX_SUCCESS;
            }
        }
        else if (parameter->GetValueAsBool(&flag))
        {
            if (!loaded.FindInt32(id, &stored) || (stored != 0) != flag)
            {
                return AAX_SUCCESS;
            }
        }
        else if (parameter->GetValueAsDouble(&wide))
        {
            // Doubles are compared as floats, so tiny differences do not count: 0.1 and
            // 0.1000000001 round to the same float and are equal.
            if (!loaded.FindDouble(id, &storedWide) || float(storedWide) != float(wide))
            {
                return AAX_SUCCESS;
            }
        }
    }
    *isEqual = 1;
    return AAX_SUCCESS;
}

AAX_Result AAXExtEffectParameters::GetNumberOfChanges(int32_t* changes) const
{
    const int32_t count = changeCount.load(std::memory_order_relaxed);
    // A negative count, as after the counter passes 2147483647, is not reported: the caller's
    // variable keeps its value and the answer is still success.
    if (changes != nullptr && count >= 0)
    {
        *changes = count;
    }
    return AAX_SUCCESS;
}

AAX_Result AAXExtEffectParameters::TimerWakeup()
{
    return AAX_SUCCESS;
}

AAX_Result AAXExtEffectParameters::GetCurveData(AAX_CTypeID, const float*, uint32_t, float*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

// Success with a written size of 0 tells the caller that there is no custom data, without making
// the request an error.
AAX_Result AAXExtEffectParameters::GetCustomData(AAX_CTypeID, uint32_t, void*,
                                                 uint32_t* written) const
{
    if (written != nullptr)
    {
        *written = 0;
    }
    return AAX_SUCCESS;
}

AAX_Result AAXExtEffectParameters::SetCustomData(AAX_CTypeID, uint32_t, const void*)
{
    return AAX_SUCCESS;
}

AAX_Result AAXExtEffectParameters::DoMIDITransfers()
{
    // There is no controller before Initialize or after Uninitialize, and so nothing to fetch.
    if (controller == nullptr)
    {
        return AAX_SUCCESS;
    }
    // Hands over packets until the controller stops answering success. That last answer is
    // returned as it is, so the caller sees the controller's code for the end of the queue, too.
    while (true)
    {
        AAX_CFieldIndex field = 0;
        AAX_CMidiPacket packet{};
        const AAX_Result result = controller->GetNextMIDIPacket(&field, &packet);
        if (result != AAX_SUCCESS)
        {
            return result;
        }
        UpdateMIDINodes(field, packet);
    }
}

// Called once for each packet that DoMIDITransfers fetches; this implementation drops it.
AAX_Result AAXExtEffectParameters::UpdateMIDINodes(AAX_CFieldIndex, AAX_CMidiPacket&)
{
    return AAX_SUCCESS;
}

// Called by Initialize once the delegate and controller are in place. An answer other than success
// makes Initialize fail with that same code.
AAX_Result AAXExtEffectParameters::EffectInit()
{
    return AAX_SUCCESS;
}
