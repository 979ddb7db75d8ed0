#pragma once

// A host window for the settings panes and dialog, plug-in parameters to show in them, and the
// pieces of the Cocoa stand-in the tests drive (an autorelease pool, the screen).

#include "audio/plugin/gui/settings/CConstParamsAdapter.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CParamInfo.h"
#include "gui/CFrameWindow.h"
#include "guiwidgets/CGUISysParamCheckBox.h"

#include <AppKit/AppKit.h>
#include <AppKit/OrvexDisplay.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orvex::Audio::Plugin::Tests
{

// Parameters named "P0", "P1", ... with the unit, range 0 to 10, as the plug-in describes them.
class CTestParams : public virtual IConstSettingsParams
{
public:
    explicit CTestParams(int count, const char* unit = "")
    {
        for (int i = 0; i < count; ++i)
        {
            params.emplace_back(new DataModel::Objects::CCaptureParam());
            DataModel::Objects::CParamInfo& info = params.back()->GetInfo();
            info.SetName(("P" + std::to_string(i)).c_str());
            info.SetUnit(unit);
            info.SetMax(10.0f);
        }
    }
    int GetCount() const override { return static_cast<int>(params.size()); }
    const TConstSettingsParam& GetAt(int index) const override { return *params[index]; }

    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> params;
};

// A click on a check box as the user makes it: the native state flips, then the click handler.
inline void Click(GUI::Widgets::CCheckBoxBase& box)
{
    box.SetChecked(!box.IsChecked());
    box.OnClicked();
}

class SettingsPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pool = static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init());
        OrvexDisplaySetScreenSize(1440, 900);
        host.SetSize(Core::C2DPoint(900, 700));
        ASSERT_TRUE(host.Create(nullptr));
    }
    void TearDown() override
    {
        host.DestroySystemObject();
        pool->release();
    }

    // Creates the pane in the host at the dialog's page size (its controls are built then).
    void Create(GUI::CWidget& pane)
    {
        pane.SetSize(Core::C2DPoint(665, 510));
        ASSERT_TRUE(pane.CreateInWidget(host.GetContentWidget()));
    }

    NSAutoreleasePool* pool = nullptr;
    GUI::CFrameWindow host;
};

} // namespace Orvex::Audio::Plugin::Tests
