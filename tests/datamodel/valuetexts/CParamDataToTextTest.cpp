#include "datamodel/Objects/CParamDataToText.h"
#include "datamodel/Objects/CEnumToText.h"
#include "datamodel/Objects/CParamInfo.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Orvex::DataModel::Objects::CEnumToText;
using Orvex::DataModel::Objects::CParamDataToText;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::CParamValueToText;
using Orvex::DataModel::Objects::IParamValueToText;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

std::string TextOf(IParamValueToText& converter, float value)
{
    char* text = nullptr;
    converter.ValueToText(value, text);
    std::string result = text;
    delete[] text;
    return result;
}

CParamInfo GainInfo()
{
    return CParamInfo(2, -20.0f, 20.0f, 0.0f, "Gain", "dB", "Output gain",
                      new CParamValueToText("%+.1f", false, "{value}"), 1);
}

} // namespace

TEST(CParamDataToTextTest, ShowsTheDescriptionFieldsAndItsOwnValueText)
{
    CParamDataToText converter("%.1f", false, "{name}: {text_value} {unit}");
    converter.SetParamInfo(GainInfo());
    EXPECT_EQ(TextOf(converter, -3.0f), "Gain: -3.0 dB");

    converter.SetTemplate("{min}|{max}|{default}|{comment}|{value}|{bogus}");
    EXPECT_EQ(TextOf(converter, 1.25f), "-20.0|20.0|0.0|Output gain|1.2|{bogus}");
}

TEST(CParamDataToTextTest, EnumeratedDescriptionsShowTheirLabels)
{
    CParamDataToText converter("%.0f", false, "{text_value}");
    converter.SetParamInfo(CParamInfo(1, 0.0f, 1.0f, 0.0f, "Shape", nullptr, nullptr,
                                      new CEnumToText("Sine;Triangle", 0), 1));
    EXPECT_EQ(TextOf(converter, 1.0f), "Triangle");
    EXPECT_EQ(TextOf(converter, 4.0f), "Out Of Bounds");
}

TEST(CParamDataToTextTest, NullTextsAndAMissingConverterInsertNothing)
{
    CParamDataToText converter("%.0f", false, "[{name}{unit}{comment}]");
    EXPECT_EQ(TextOf(converter, 1.0f), "[]");

    CParamInfo withoutConverter;
    withoutConverter.SetValueToText(nullptr, 0);
    converter.SetParamInfo(withoutConverter);
    converter.SetTemplate("[{text_value}]");
    EXPECT_EQ(TextOf(converter, 1.0f), "[]");
}

TEST(CParamDataToTextTest, SetParamInfoNotifiesOnceAndCopiesTheDescription)
{
    CParamDataToText converter("%.1f", false, "{unit}");
    CScopedListener listener(converter.GetChangedEventProvider());
    {
        CParamInfo gain = GainInfo();
        converter.SetParamInfo(gain);
    }
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(TextOf(converter, 0.0f), "dB");
}

TEST(CParamDataToTextTest, CloneHasTheSettingsButABlankDescription)
{
    CParamDataToText converter("%.1f", false, "{name}={value}");
    converter.SetParamInfo(GainInfo());
    std::unique_ptr<IParamValueToText> clone(converter.Clone());

    EXPECT_EQ(TextOf(converter, 2.0f), "Gain=2.0");
    EXPECT_EQ(TextOf(*clone, 2.0f), "=2.0");
}
