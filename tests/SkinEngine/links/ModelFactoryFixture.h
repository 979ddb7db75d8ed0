#pragma once

// Shared by the tests of the model elements: a skin model with a timer pumped by hand, its parser
// and its factory, and model sections written into files of the test's own and parsed.

#include "SkinEngine/CSkinModel.h"
#include "SkinEngine/CSkinModelFactory.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/ISkinModelExposure.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "tests/SkinEngine/parser/SkinParserTestSupport.h"
#include "tests/datamodel/overtime/CManualTimerProvider.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Orvex::SkinEngine::Testing
{

// One model with its parser and factory; tests that need several fresh models make one each.
class CModelRig
{
public:
    // Parses "<MODEL>" body "</MODEL>". Without preParse every identifier counts as referenced;
    // with it only what the section refers to is created.
    bool Parse(const std::string& body, bool preParse = false)
    {
        const std::string path = folder.Write("model.xml", "<MODEL>" + body + "</MODEL>");
        return factory.ParseModel(path.c_str(), preParse);
    }

    // The object published under id as F, or null (no error logged).
    template <class F> F* Find(const char* id)
    {
        return FindDynamicObject<F>(model.GetObjects(), id, false);
    }

    TParamObject& Param(const char* id)
    {
        TParamObject* param = Find<TParamObject>(id);
        EXPECT_NE(param, nullptr) << id;
        return param != nullptr ? *param : model.GetDefaultParam();
    }

    float ConstValue(const char* id)
    {
        TConstParamObject* param = Find<TConstParamObject>(id);
        EXPECT_NE(param, nullptr) << id;
        return param != nullptr ? param->GetValue() : -12345.0f;
    }

    static Containers::CNamedAttributes
    Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        Containers::CNamedAttributes set;
        for (const auto& pair : pairs)
        {
            set.SetAttribute(pair.first, pair.second);
        }
        return set;
    }

    std::vector<std::string> Errors() const { return Messages(log, 0); }
    std::vector<std::string> Warnings() const { return Messages(log, 1); }

    // Members in construction order: the factory goes first, the timers last.
    DataModel::Tests::CManualTimerProvider timers;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser{&log};
    CSkinModel model{&timers, nullptr, &log};
    CSkinModelFactory factory{&log, &parser, &model, nullptr};
    CSkinFolder folder;
};

class CModelFactoryFixture : public ::testing::Test, public CModelRig
{
};

} // namespace Orvex::SkinEngine::Testing
