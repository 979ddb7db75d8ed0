#pragma once

// A filter for the render object's tests: one input and one output channel passed through, two
// parameters, two output parameters whose values the test sets, and a record of the parameter
// values each block brought.

#include "audio/dsp/CBaseCoreDSPFilter.h"
#include "audio/dsp/CDynamicParamsVariations.h"
#include "audio/dsp/CParamsValues.h"
#include "audio/dsp/CProcessInfo.h"
#include "audio/dsp/IAudioStream.h"
#include "audio/dsp/IParamsVariations.h"
#include "datamodel/Objects/CProductInfo.h"

#include <cstdint>
#include <vector>

class CRecordingFilter : public Orvex::Audio::DSP::CBaseCoreDSPFilter
{
public:
    // The orders of one block: order 0 the start values, order 1 the increments.
    typedef std::vector<std::vector<float>> TBlock;

    CRecordingFilter() : processInfo(1, 1, nullptr, nullptr), outputValues(2, nullptr)
    {
        using Orvex::DataModel::Objects::CParamInfo;
        inputParamInfos.SetSize(2, false);
        inputParamInfos.GetElement(0) = CParamInfo(CParamInfo::TypeFloat, 0, 10, 1, "Level");
        inputParamInfos.GetElement(1) = CParamInfo(CParamInfo::TypeFloat, -1, 1, 0, "Pan");
        outputParamInfos.SetSize(2, false);
        outputParamInfos.GetElement(0) = CParamInfo(CParamInfo::TypeFloat, 0, 10, 0, "Meter");
        outputParamInfos.GetElement(1) = CParamInfo(CParamInfo::TypeFloat, 0, 10, 0, "Peak");
    }
    CRecordingFilter(const CRecordingFilter& other)
        : Orvex::Audio::DSP::IFilter(), CBaseCoreDSPFilter(other), processInfo(other.processInfo),
          outputValues(other.outputValues)
    {
    }

    Orvex::Audio::DSP::IFilter* Clone() const override { return new CRecordingFilter(*this); }
    const Orvex::DataModel::Objects::IConstProductInfo& GetInfo() const override
    {
        static const Orvex::DataModel::Objects::CProductInfo info("Recording", "1", "", "");
        return info;
    }
    Orvex::Audio::DSP::IProcessInfo& GetProcessInfo() override { return processInfo; }
    const Orvex::Containers::IConstValueVector<float>& GetOutputParamValues() const override
    {
        return outputValues;
    }
    void Reset() override { ++resets; }

    void SetOutput(int index, float value) { outputValues.SetValueAt(index, value); }

    std::vector<TBlock> blocks;
    // Of each block that brought values (processed or skipped): its number, the parameters it
    // marked, and both orders' entries as held (whatever the count of orders).
    struct SMark
    {
        uint64_t number;
        uint32_t changed;
        float entries[2][2];
    };
    std::vector<SMark> marks;
    // The blocks whose processing was skipped (tail processing with nothing left to play).
    std::vector<TBlock> skippedBlocks;
    int resets = 0;

protected:
    void SkipBlock(int length, Orvex::Audio::DSP::IParamsVariations* variations) override
    {
        skippedBlocks.push_back(Record(variations));
        CBaseCoreDSPFilter::SkipBlock(length, variations);
    }

    void ProcessAudio(const Orvex::Containers::IConstVector<Orvex::Audio::DSP::IAudioStream>& in,
                      Orvex::Containers::IVector<Orvex::Audio::DSP::IAudioStream>& out, int length,
                      Orvex::Audio::DSP::IParamsVariations* variations) override
    {
        blocks.push_back(Record(variations));
        const Orvex::Audio::DSP::IAudioStream& source = in.GetAt(0);
        Orvex::Audio::DSP::IAudioStream& target = out.GetMutableAt(0);
        for (int s = 0; s < length; ++s)
        {
            target.GetBuffer()[s * target.GetStride()] =
                source.GetConstBuffer()[s * source.GetStride()];
        }
    }

private:
    TBlock Record(Orvex::Audio::DSP::IParamsVariations* variations)
    {
        const auto* render =
            dynamic_cast<const Orvex::Audio::DSP::CDynamicParamsVariations*>(variations);
        if (render != nullptr && render->GetVariationCount() > 0)
        {
            SMark mark{render->GetBlockNumber(), render->GetChangedParams(), {}};
            for (int order = 0; order < 2; ++order)
            {
                for (int i = 0; i < 2; ++i)
                {
                    mark.entries[order][i] = render->GetValues(order).GetValueAt(i);
                }
            }
            marks.push_back(mark);
        }
        TBlock block;
        for (int order = 0; variations != nullptr && order < variations->GetVariationCount();
             ++order)
        {
            std::vector<float> values;
            const auto& vector = variations->GetVariation(order);
            for (int i = 0; i < vector.GetCount(); ++i)
            {
                values.push_back(vector.GetValueAt(i));
            }
            block.push_back(values);
        }
        return block;
    }

    Orvex::Audio::DSP::CProcessInfo processInfo;
    Orvex::Audio::DSP::CParamsValues outputValues;
};
