/*
 * Drives the automation pane through its check boxes and reads the result back from the settings
 * and the boxes. The models are built first and passed by address, and the view is created
 * afterwards, so the pane is declared last and destroyed before what it points to. One test runs
 * without a global switch, the other with one.
 */
#include "audio/plugin/gui/settings/CAutomationSettingsPane.h"

#include "SettingsPaneFixture.h"
#include "audio/plugin/CAutomationSettings.h"

namespace Orvex::Audio::Plugin::Tests
{
namespace
{

typedef SettingsPaneTest AutomationSettingsPaneTest;

TEST_F(AutomationSettingsPaneTest, AllParametersBoxSetsEveryRowAndOpeningChangesNone)
{
    CTestParams params(3);
    CAutomationSettings settings(3);
    settings.GetMutableAt(0).SetEnabled(false);
    settings.GetMutableAt(1).SetEnabled(true);
    settings.GetMutableAt(2).SetEnabled(false);
    CAutomationSettingsPane pane(&params, &settings, nullptr);
    Create(pane);
    ASSERT_EQ(pane.GetRowBoxes().size(), 3u);
    EXPECT_EQ(pane.GetUseGlobalBox(), nullptr);
    // Row 1 starts enabled while the all-rows box starts unchecked, so creating the view must not
    // push that box's state into the rows.
    EXPECT_FALSE(pane.GetAllEnableBox()->IsChecked());
    EXPECT_FALSE(settings.GetAt(0).IsEnabled());
    EXPECT_TRUE(settings.GetAt(1).IsEnabled());
    EXPECT_TRUE(pane.GetRowBoxes()[1]->IsChecked());

    Click(*pane.GetAllEnableBox());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(settings.GetAt(i).IsEnabled()) << i;
    Click(*pane.GetAllEnableBox());
    for (int i = 0; i < 3; ++i)
    {
        // The second click clears row 1 too: its state from before the first click is not brought
        // back.
        EXPECT_FALSE(settings.GetAt(i).IsEnabled()) << i;
        EXPECT_FALSE(pane.GetRowBoxes()[i]->IsChecked()) << i;
    }
    Click(*pane.GetRowBoxes()[2]);
    EXPECT_TRUE(settings.GetAt(2).IsEnabled());
    EXPECT_FALSE(settings.GetAt(0).IsEnabled());
}

TEST_F(AutomationSettingsPaneTest, UseGlobalSettingDisablesTheBoxesButItself)
{
    CTestParams params(2);
    // Two parameters against four settings give min(2, 4) = 2 rows.
    CAutomationSettings settings(4);
    Core::TValue<bool> useGlobal(true);
    CAutomationSettingsPane pane(&params, &settings, &useGlobal);
    Create(pane);
    ASSERT_EQ(pane.GetRowBoxes().size(), 2u) << "rows for the smaller count";
    ASSERT_NE(pane.GetUseGlobalBox(), nullptr);
    // The switch has to stay usable while set, or the user could not clear it again.
    EXPECT_TRUE(pane.GetUseGlobalBox()->IsEnabled());
    EXPECT_FALSE(pane.GetAllEnableBox()->IsEnabled());
    EXPECT_FALSE(pane.GetRowBoxes()[0]->IsEnabled());
    Click(*pane.GetUseGlobalBox());
    EXPECT_FALSE(useGlobal.GetValue());
    EXPECT_TRUE(pane.GetAllEnableBox()->IsEnabled());
    EXPECT_TRUE(pane.GetRowBoxes()[1]->IsEnabled());
}

} // namespace
} // namespace Orvex::Audio::Plugin::Tests
