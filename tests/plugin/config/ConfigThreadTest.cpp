/*
 * Loads one configuration from two threads at once and checks that both, as soon as their own load
 * call has returned, copy out a complete set of input mappings. The two threads run the same
 * helper on a shared configuration object, and twenty rounds with a new object give a race
 * repeated chances to show.
 */
#include "audio/plugin/TAudioPluginConfig.h"

#include "../PluginTestSupport.h"
#include "audio/plugin/CAudioPluginFilePathsBase.h"
#include "core/CoreUtilities/TDynamicCollection.h"
#include "datamodel/Objects/CParamInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

using namespace Orvex::Audio::Plugin;
using namespace Orvex::Audio::Plugin::Tests;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::IConstParamInfo;

namespace
{

typedef Orvex::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> TInfos;

std::string threadTestFolder;

class CThreadTestPaths : public CAudioPluginFilePathsBase
{
public:
    CThreadTestPaths()
    {
        SetDataFolder((threadTestFolder + "/data").c_str());
        SetPreferencesFolder(threadTestFolder.c_str());
    }
};

// Each instance loads the configuration and then copies its input mappings out of it, as an
// instance created on a host thread does.
void LoadAndCopy(TAudioPluginConfig<CThreadTestPaths>& config, const TInfos& infos,
                 const TInfos& none, int& lastControlNumber)
{
    config.LoadDefaultSettings(&infos, &none);
    CMIDICCSettings mappings(10);
    // Puts 0 in the last of the ten slots, so the 9 that the test expects must come from the copy
    // and not from what the slot held before.
    mappings.GetMutableAt(9).SetControlNumber(0);
    config.GetDefaultSettings()->GetInputCCSettings(mappings);
    lastControlNumber = mappings.GetAt(9).GetControlNumber();
}

} // namespace

TEST(TAudioPluginConfigThreads, AnInstanceOnAnotherThreadSeesTheDefaultsFullyLoaded)
{
    CTempFolder folder;
    // Must be set before a configuration is built, because the constructor of the paths class
    // reads it.
    threadTestFolder = folder.path;
    TInfos infos;
    infos.SetSize(10, false);
    TInfos none;
    for (int round = 0; round < 20; ++round)
    {
        auto config = std::make_unique<TAudioPluginConfig<CThreadTestPaths>>();
        // One result per thread: second is written by the other thread and read after the join, so
        // the two need no lock.
        int first = -1;
        int second = -1;
        std::thread other([&] { LoadAndCopy(*config, infos, none, second); });
        LoadAndCopy(*config, infos, none, first);
        other.join();
        EXPECT_EQ(9, first) << "round " << round;
        EXPECT_EQ(9, second) << "round " << round;
    }
}
