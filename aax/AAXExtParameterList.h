#pragma once

// The host parameters of one effect-parameters object, in the order they were added, with the
// automation delegate each new parameter is given. Owns its parameters. Filled at initialisation
// and emptied at uninitialisation, on the main thread.

#include "AAX.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class AAX_IParameter;
class AAX_IAutomationDelegate;

class AAXExtParameterList
{
public:
    AAXExtParameterList();
    ~AAXExtParameterList();
    AAXExtParameterList(const AAXExtParameterList&) = delete;
    AAXExtParameterList& operator=(const AAXExtParameterList&) = delete;

    void SetAutomationDelegate(AAX_IAutomationDelegate* delegate);
    // Takes the parameter and answers true; a null parameter or one whose identifier is already
    // listed is not added (false) and stays the caller's.
    bool AddParameter(AAX_IParameter* parameter);
    void RemoveAll();
    int32_t GetCount() const;
    // Null outside 0 .. count - 1.
    AAX_IParameter* GetParameter(int32_t index) const
    {
        return index >= 0 && size_t(index) < parameters.size() ? parameters[size_t(index)]
                                                               : nullptr;
    }
    // Null for a null or unknown identifier; exact byte comparison. A host that passes a
    // parameter's own identifier (the address Identifier answers) finds it without a comparison.
    AAX_IParameter* GetParameter(AAX_CParamID id) const;
    // -1 when not found or null.
    int32_t GetParameterIndex(AAX_CParamID id) const
    {
        const size_t slot = slots[SlotOf(id)];
        return slot != 0 && identifiers[slot - 1] == id ? int32_t(slot - 1) : FindIndex(id);
    }

private:
    AAX_IAutomationDelegate* automationDelegate;
    std::vector<AAX_IParameter*> parameters;
    // Each parameter's Identifier, which lives and holds its text as long as the parameter.
    std::vector<AAX_CParamID> identifiers;
    // Parameters by the address of their Identifier: slot SlotOf(address) holds index + 1 of the
    // first parameter whose address falls there, 0 when none does.
    static constexpr int kSlotBits = 7;
    static size_t SlotOf(AAX_CParamID id)
    {
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(id)) * 0x9E3779B97F4A7C15ull) >>
                      (64 - kSlotBits));
    }
    int32_t FindIndex(AAX_CParamID id) const;
    uint16_t slots[size_t(1) << kSlotBits];
};
