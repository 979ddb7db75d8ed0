/*
 * Opens the about box of an editor under different connections and skins and checks the caption
 * and text of the alert it shows. The skin file and the connections are prepared first, then
 * Connect hands them to the editor and Open loads the skin. The text is compared in two parts, its
 * first line and everything after the second, so the second line is left unchecked.
 */
#include "tests/plugin/gui/editor/EditorTestSupport.h"

using namespace Orvex;
using namespace Orvex::Audio::Plugin;
using namespace Orvex::Audio::Plugin::EditorTests;

namespace
{

class AboutBox : public CEditorFixture
{
protected:
    // The one alert the about box showed.
    CShownAlert Show()
    {
        // Drops alerts from opening the editor, so the count below covers the about box alone.
        alerts.clear();
        editor->DisplayAbout();
        EXPECT_EQ(alerts.size(), 1u);
        // An empty record stands in when nothing was shown, since back() needs at least one
        // element.
        return alerts.empty() ? CShownAlert() : alerts.back();
    }

    // The text from its third line on (after the product and maker lines).
    static std::string AfterMakerLine(const std::string& text)
    {
        const size_t first = text.find('\n');
        // npos is carried through, so a text of fewer than three lines comes back whole, while
        // "A\nB\nC" gives "C".
        const size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
        return second == std::string::npos ? text : text.substr(second + 1);
    }

    static std::string FirstLine(const std::string& text)
    {
        // Without a line break find gives npos, and substr then returns the whole text.
        return text.substr(0, text.find('\n'));
    }
};

TEST_F(AboutBox, NamesThePluginTheSkinAndTheCopyright)
{
    WriteDataSkin("default.xml",
                  GoodSkin("name=\"Dark\" author=\"Jo Ann\" comment=\"Late night edition\""));
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    const CShownAlert about = Show();
    EXPECT_EQ(about.caption, "About Test Phaser");
    EXPECT_EQ(FirstLine(about.text), "Test Phaser (v1.5)");
    EXPECT_EQ(AfterMakerLine(about.text), "\nSkin: Dark\nSkin design: Jo Ann\nSkin comment: Late "
                                          "night edition\nSkinning engine version: 1.8\n\n"
                                          "Copyright (c) Test Maker");
}

TEST_F(AboutBox, WithoutProductInformationThePluginIsUnnamedAndHasNoCopyright)
{
    WriteDataSkin("default.xml", GoodSkin());
    connections.productInfo = nullptr;
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    const CShownAlert about = Show();
    EXPECT_EQ(about.caption, "About This Plug-in");
    EXPECT_EQ(FirstLine(about.text), "This Plug-in");
    // A skin without texts: from the empty line straight to the engine version.
    EXPECT_EQ(AfterMakerLine(about.text), "\nSkinning engine version: 1.8");
}

TEST_F(AboutBox, WithoutASkinTheEngineVersionIsEmpty)
{
    WriteDataSkin("default.xml", GoodSkin("name=\"Dark\""));
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    // Closing drops the skin while the editor lives on, so the skin's name is missing as well as
    // the version.
    editor->Close();
    const CShownAlert about = Show();
    EXPECT_EQ(AfterMakerLine(about.text),
              "\nSkinning engine version: \n\nCopyright (c) Test Maker");
}

} // namespace
