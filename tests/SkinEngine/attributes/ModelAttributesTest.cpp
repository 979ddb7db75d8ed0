/*
 * These tests feed small sets of XML attributes to the skin model factory and check what it writes
 * into the target object, what it logs and which parameter it publishes in the model. Link
 * elements go through the pre-parse, while most other tests call one Apply, Get or Create method
 * directly with hand-built attributes. A switch or refresh period becomes a parameter named
 * "id.attribute" when that name was added to the model's exposure before the factory call. Such
 * parameters wrap objects local to the test, so those tests clear the model before the objects go
 * out of scope.
 */
#include "core/Core/CEnable.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/IRefreshTime.h"
#include "datamodel/IReverse.h"
#include "datamodel/Objects/CMultipleCaptureParamLink.h"
#include "datamodel/Objects/CParamValueToText.h"
#include "math/FunctionsLibrary.h"
#include "math/TFunctionsOperation.h"
#include "tests/SkinEngine/factory/FactoryFixture.h"

#include <memory>
#include <string>

namespace Orvex::SkinEngine::Testing
{
namespace
{

typedef DataModel::Objects::CMultipleCaptureParamLink CParamMultiLink;

// Stands in for a reversible object. The event is raised only on a real change and after the field
// is written, so a listener that calls IsReverse sees the new direction.
class CFakeReverse : public DataModel::IReverse
{
public:
    void SetReverse(bool on) override
    {
        if (on != reverse)
        {
            reverse = on;
            changed.Notify();
        }
    }
    bool IsReverse() const override { return reverse; }
    Core::IEventProvider& GetReverseChangedEventProvider() override { return changed; }

    // Public so that a test can preset the direction directly, without raising the event.
    bool reverse = false;
    Core::CEventProvider changed;
};

// The starting period of 25 matters: the tests expect it to survive an absent or unreadable
// attribute and to turn up as the default of the published parameter.
class CFakeRefreshTime : public Core::IRefreshTime
{
public:
    void SetRefreshTime(int periodMs) override { period = periodMs; }
    int GetRefreshTime() const override { return period; }
    int period = 25;
};

class ModelAttributes : public CFactoryFixture
{
};

TEST_F(ModelAttributes, LinkCheckNamesTheMissingEndAfterTheElement)
{
    // When both ends are missing, one error is logged and the second end is the one named: "to"
    // before "from", "id2" before "id1". An attribute that is present but empty counts as missing,
    // as the STRING_LINK row shows.
    const struct
    {
        const char* element;
        const char* error;
    } cases[] = {
        {"<PARAM_LINK from=\"a\"/>", "PARAM_LINK: invalid link, missing to attribute."},
        {"<CURVE_LINK to=\"b\"/>", "CURVE_LINK: invalid link, missing from attribute."},
        {"<STRING_LINK from=\"\" to=\"\"/>", "STRING_LINK: invalid link, missing to attribute."},
        {"<PARAM_MULTI_LINK/>", "PARAM_MULTI_LINK: invalid link, missing to attribute."},
        {"<PARAM_CONNECTION id1=\"a\"/>",
         "PARAM_CONNECTION: invalid connection, missing id2 attribute."},
        {"<PARAM_CONNECTION id2=\"a\"/>",
         "PARAM_CONNECTION: invalid connection, missing id1 attribute."},
        {"<PARAM_CONNECTION/>", "PARAM_CONNECTION: invalid connection, missing id2 attribute."},
    };
    for (const auto& row : cases)
    {
        // Drops the errors of the previous row, since the comparison below expects exactly one
        // entry.
        log.Clear();
        // The pre-parse checks the ends and still accepts the element.
        EXPECT_TRUE(factory.PreParseModel(WriteModel(row.element).c_str())) << row.element;
        EXPECT_EQ(Errors(), std::vector<std::string>{row.error}) << row.element;
    }

    // With both ends present the check succeeds and hands them back through its two output
    // arguments.
    Core::CCharString from;
    Core::CCharString to;
    EXPECT_TRUE(factory.CheckLinkAttributes(Attributes({{"from", "a"}, {"to", "b"}}), from, to));
    EXPECT_STREQ(from.GetString(), "a");
    EXPECT_STREQ(to.GetString(), "b");
}

// Values are compared exactly and with case: "false" disables and "true" reverses. Anything else
// gives the default state, so "0" and "FALSE" leave an object enabled and "TRUE" leaves it running
// forward.
TEST_F(ModelAttributes, OnlyFalseDisablesAndOnlyTrueReverses)
{
    const struct
    {
        const char* value;
        bool enabled;
        bool reversed;
    } cases[] = {
        {nullptr, true, false},  {"", true, false},      {"0", true, false},
        {"false", false, false}, {"FALSE", true, false}, {"true", true, true},
        {"TRUE", true, false},
    };
    for (const auto& row : cases)
    {
        Core::CEnable enable;
        // Each object starts in the opposite of the expected state, so a row passes only if the
        // factory really writes the state, even when the attribute is absent.
        enable.SetEnabled(!row.enabled);
        CFakeReverse reverse;
        reverse.reverse = !row.reversed;
        Containers::CNamedAttributes attributes;
        // A null value stands for an absent attribute, which is a different case from the empty
        // string in the next row.
        if (row.value != nullptr)
        {
            attributes.SetAttribute("enabled", row.value);
            attributes.SetAttribute("reverse", row.value);
        }
        EXPECT_TRUE(factory.ApplyEnabledAttribute(enable, attributes, nullptr));
        EXPECT_TRUE(factory.ApplyReverseAttribute(reverse, attributes, nullptr));
        // The label is chosen before the string is built because a std::string must not be
        // constructed from a null pointer.
        const std::string label = row.value != nullptr ? row.value : "(absent)";
        EXPECT_EQ(enable.IsEnabled(), row.enabled) << label;
        EXPECT_EQ(reverse.IsReverse(), row.reversed) << label;
    }
}

// The name "lnk.enabled" is never added to the exposure here, so the attribute still takes effect
// on the object but no parameter appears in the model.
TEST_F(ModelAttributes, SwitchIsPublishedOnlyWhenReferenced)
{
    Core::CEnable enable;
    EXPECT_TRUE(factory.ApplyEnabledAttribute(
        enable, Attributes({{"id", "lnk"}, {"enabled", "false"}}), nullptr));
    EXPECT_FALSE(enable.IsEnabled());
    EXPECT_EQ(Find<TParamObject>("lnk.enabled"), nullptr);
}

TEST_F(ModelAttributes, EnabledSwitchDrivesAndFollowsItsObject)
{
    // The exposure has to hold the name before the attribute is applied, because the factory
    // decides during that call whether to publish the switch.
    model.GetExposure().AddExposure("lnk.x_enabled");
    Core::CEnable enable;
    // The last argument is a prefix for the attribute name. With "x_" the factory reads
    // "x_enabled" and ignores the plain "enabled", so the result is false, and the parameter takes
    // the prefixed name too.
    EXPECT_TRUE(factory.ApplyEnabledAttribute(
        enable, Attributes({{"id", "lnk"}, {"x_enabled", "false"}, {"enabled", "true"}}), "x_"));
    TParamObject& param = Param("lnk.x_enabled");
    const DataModel::Objects::IConstParamInfo& info = param.GetInfo();
    EXPECT_STREQ(info.GetName(), "lnk.x_enabled");
    EXPECT_EQ(info.GetType(), 0);
    EXPECT_EQ(info.GetMin(), 0.0f);
    EXPECT_EQ(info.GetMax(), 1.0f);
    // The default of a switch is the state just applied: "false" gives 0 here, and "true" gives 1
    // in the reverse test below.
    EXPECT_EQ(info.GetDefault(), 0.0f);
    EXPECT_EQ(Text(info, 0.0f), "disabled");
    EXPECT_EQ(Text(info, 1.0f), "enabled");
    EXPECT_EQ(param.GetValue(), 0.0f);

    // The binding works both ways. Here the parameter drives the object; further down the object
    // is changed and the parameter follows.
    param.SetValue(1.0f);
    EXPECT_TRUE(enable.IsEnabled());
    int changes = 0;
    struct CCounter : Core::ICommand
    {
        int* count = nullptr;
        void Execute() override { ++*count; }
    } counter;
    counter.count = &changes;
    param.GetValueChangedEventProvider().AddListener(&counter);
    // Changing the object directly must move the parameter to 0 and notify its listeners once, not
    // a second time through an echo back from the parameter.
    enable.SetEnabled(false);
    EXPECT_EQ(param.GetValue(), 0.0f);
    EXPECT_EQ(changes, 1);
    // The counter is a local object that the provider knows by address, so it is detached before
    // the model and the locals go away.
    param.GetValueChangedEventProvider().RemoveListener(&counter);

    // A second switch under the same identifier is refused, after the state was applied.
    Core::CEnable other;
    // Starts disabled so that the final check proves something: the absent "x_enabled" means
    // enabled, and that state is written even though the call then returns false because
    // "lnk.x_enabled" is already taken.
    other.SetEnabled(false);
    EXPECT_FALSE(factory.ApplyEnabledAttribute(other, Attributes({{"id", "lnk"}}), "x_"));
    EXPECT_TRUE(other.IsEnabled());
    // The wrappers go while the objects they present still exist.
    model.Clear();
}

TEST_F(ModelAttributes, ReverseSwitchDescribesTheDirection)
{
    model.GetExposure().AddExposure("lnk.reverse");
    CFakeReverse reverse;
    EXPECT_TRUE(factory.ApplyReverseAttribute(
        reverse, Attributes({{"id", "lnk"}, {"reverse", "true"}}), nullptr));
    // Same publishing path as the enabled switch, but with its own value texts: 0 reads "normal"
    // and 1 reads "reverse".
    TParamObject& param = Param("lnk.reverse");
    EXPECT_EQ(param.GetInfo().GetDefault(), 1.0f);
    EXPECT_EQ(Text(param.GetInfo(), 0.0f), "normal");
    EXPECT_EQ(Text(param.GetInfo(), 1.0f), "reverse");
    param.SetValue(0.0f);
    EXPECT_FALSE(reverse.IsReverse());
    // The wrappers go while the objects they present still exist.
    model.Clear();
}

TEST_F(ModelAttributes, RefreshPeriodKeepsItsValueWhenAbsentAndIsPublishedWithThePreviousOne)
{
    model.GetExposure().AddExposure("anim.refresh_time_ms");
    model.GetExposure().AddExposure("meter.every");
    CFakeRefreshTime kept;
    // Without the attribute the period stays at 25, yet the parameter is still published under the
    // default attribute name, "refresh_time_ms".
    EXPECT_TRUE(factory.ApplyRefreshTimeAttribute(kept, Attributes({{"id", "anim"}}), nullptr));
    EXPECT_EQ(kept.period, 25);
    TParamObject& param = Param("anim.refresh_time_ms");
    EXPECT_EQ(param.GetInfo().GetType(), 1);
    EXPECT_EQ(param.GetInfo().GetMax(), 1000000.0f);
    EXPECT_STREQ(param.GetInfo().GetUnit(), "ms");
    EXPECT_EQ(param.GetInfo().GetDefault(), 25.0f);
    param.SetValue(40.0f);
    EXPECT_EQ(kept.period, 40);

    CFakeRefreshTime named;
    // Here the last argument replaces the whole attribute name instead of prefixing it. "every" is
    // read, giving 10, and the "refresh_time_ms" value of 99 is ignored.
    EXPECT_TRUE(factory.ApplyRefreshTimeAttribute(
        named, Attributes({{"id", "meter"}, {"every", "10"}, {"refresh_time_ms", "99"}}), "every"));
    EXPECT_EQ(named.period, 10);
    // Unlike a switch, a refresh period publishes the value it had before the attribute as its
    // default. The object started at 25 and was set to 10, so the default is 25 and the current
    // value 10.
    EXPECT_EQ(Param("meter.every").GetInfo().GetDefault(), 25.0f);
    EXPECT_EQ(Param("meter.every").GetValue(), 10.0f);

    CFakeRefreshTime garbage;
    // Text that is not a number must leave the period alone. There is no id in these attributes,
    // so this call concerns the object and not a parameter.
    factory.ApplyRefreshTimeAttribute(garbage, Attributes({{"refresh_time_ms", "soon"}}), nullptr);
    EXPECT_EQ(garbage.period, 25);
    // The wrappers go while the objects they present still exist.
    model.Clear();
}

TEST_F(ModelAttributes, ValueFormatTakesOnlyFlagsWidthAndPrecision)
{
    // An accepted value is wrapped as "%" + value + "f", so "+08.3" becomes "%+08.3f". Letters are
    // refused, which keeps further conversions such as "%s" or "%n" out of the printf-style
    // format. "1234" is refused as well, although "12" is a valid width.
    const struct
    {
        const char* value;
        const char* format;
    } cases[] = {
        {".1", "%.1f"},     {"12", "%12f"},   {"+08.3", "%+08.3f"},
        {"x", nullptr},     {"", nullptr},    {".2e", nullptr},
        {".2f%s", nullptr}, {"-%n", nullptr}, {"1234", nullptr},
    };
    for (const auto& row : cases)
    {
        log.Clear();
        // Starts with a known format, so a refused value can be recognised by "%.3f" still being
        // there.
        DataModel::Objects::CParamValueToText converter("%.3f", false, "{value}");
        // The attributes are read from a parsed element because the warning quotes the element's
        // name. The call returns true for a bad format too: it is a warning, not a failure.
        EXPECT_TRUE(
            RunInElement("PARAM_TO_STRING_LINK",
                         std::string("<PARAM_TO_STRING_LINK value_format=\"") + row.value + "\"/>",
                         [&](const Containers::IConstNamedAttributes& attributes)
                         { return factory.ApplyValueFormat(converter, attributes); }))
            << row.value;
        if (row.format != nullptr)
        {
            EXPECT_STREQ(converter.GetFormat(), row.format) << row.value;
            EXPECT_TRUE(Warnings().empty()) << row.value;
        }
        else
        {
            EXPECT_STREQ(converter.GetFormat(), "%.3f") << row.value;
            EXPECT_EQ(Warnings(),
                      std::vector<std::string>{std::string("PARAM_TO_STRING_LINK, '") + row.value +
                                               "' : Invalid value format. Using "
                                               "default."})
                << row.value;
        }
    }
}

TEST_F(ModelAttributes, ValueFormatSetsTemplatePrefixesAndDigitsEveryTime)
{
    DataModel::Objects::CParamValueToText converter("%.3f", true, "{value}");
    // Digits and SI prefixes start at values that differ from the expected ones, so the checks
    // below show that the call overwrites them.
    converter.SetSignificantDigits(4);
    EXPECT_TRUE(factory.ApplyValueFormat(
        converter, Attributes({{"content", "{value} Hz"}, {"significant_digits", "3"}})));
    EXPECT_STREQ(converter.GetTemplate(), "{value} Hz");
    EXPECT_FALSE(converter.GetUseSIPrefixes());
    EXPECT_EQ(converter.GetSignificantDigits(), 3);

    // The second call has no "content" and no "significant_digits". The template keeps its earlier
    // text, while the digits go back to -1 instead of staying at 3. In the same way, the first
    // call switched the prefixes off because "value_suffix" was absent.
    EXPECT_TRUE(factory.ApplyValueFormat(converter, Attributes({{"value_suffix", "true"}})));
    EXPECT_STREQ(converter.GetTemplate(), "{value} Hz");
    EXPECT_TRUE(converter.GetUseSIPrefixes());
    EXPECT_EQ(converter.GetSignificantDigits(), -1);
}

TEST_F(ModelAttributes, ParamCombineFunctionIsChosenByNameWithTheMeanOtherwise)
{
    // The last three rows are names the lookup does not know. They fall back to the mean, and
    // "MAX" shows that case matters. "+" is unknown here although it is valid for curves in the
    // next test.
    const struct
    {
        const char* name;
        CSkinModelFactory::TParamCombineFunction function;
    } cases[] = {
        {"max", &CParamMultiLink::CombineMax},
        {"min", &CParamMultiLink::CombineMin},
        {"mean", &CParamMultiLink::CombineMean},
        {"-max", &CParamMultiLink::CombineNegatedMax},
        {"-min", &CParamMultiLink::CombineNegatedMin},
        {"-mean", &CParamMultiLink::CombineNegatedMean},
        {"<", &CParamMultiLink::CombineIncreasing},
        {"<=", &CParamMultiLink::CombineNonDecreasing},
        {">", &CParamMultiLink::CombineDecreasing},
        {">=", &CParamMultiLink::CombineNonIncreasing},
        {"=", &CParamMultiLink::CombineEqual},
        {"average", &CParamMultiLink::CombineMean},
        {"+", &CParamMultiLink::CombineMean},
        {"MAX", &CParamMultiLink::CombineMean},
    };
    for (const auto& row : cases)
    {
        EXPECT_EQ(factory.GetParamCombineFunction(Attributes({{"mux_function", row.name}})),
                  row.function)
            << row.name;
    }
    EXPECT_EQ(factory.GetParamCombineFunction(Attributes({})), &CParamMultiLink::CombineMean);
}

// Unlike the parameter lookup, an unknown, empty or absent name has no fallback here: the result
// is null, and a caller has to allow for that.
TEST_F(ModelAttributes, CurveCombineOperationIsAnEmptyOperationOfItsKindOrNone)
{
    const struct
    {
        const char* name;
        const char* classId;
    } cases[] = {
        {"+", Math::TFunctionsOperation<&Math::FunctionsLibrary::Sum>::ClassId},
        {"-", Math::TFunctionsOperation<&Math::FunctionsLibrary::Difference>::ClassId},
        {"/", Math::TFunctionsOperation<&Math::FunctionsLibrary::Division>::ClassId},
        {"*", Math::TFunctionsOperation<&Math::FunctionsLibrary::Product>::ClassId},
        {"max", nullptr},
        {"", nullptr},
    };
    for (const auto& row : cases)
    {
        // The factory returns a raw pointer that the caller owns, so it goes straight into a
        // unique_ptr.
        std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> operation(
            factory.CreateCurveCombineOperation(Attributes({{"mux_function", row.name}})));
        if (row.classId == nullptr)
        {
            EXPECT_EQ(operation, nullptr) << row.name;
            // Skips the checks below, which would dereference the null result.
            continue;
        }
        ASSERT_NE(operation, nullptr) << row.name;
        EXPECT_STREQ(operation->GetClassId(), row.classId) << row.name;
        // With no functions added yet, each of the four kinds evaluates to 0, including product
        // and division, where 1 might be expected.
        EXPECT_EQ(operation->Evaluate(3.0f), 0.0f) << row.name;
    }
    EXPECT_EQ(factory.CreateCurveCombineOperation(Attributes({})), nullptr);
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
