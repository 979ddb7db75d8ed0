#pragma once

// The light-container build of the grid, ruler, text, image and action tests, with those
// elements registered: each widget can be looked at together with the layout cell that places
// it.

#include "SkinEngine/ui/SkinUIGridElements.h"
#include "SkinEngine/ui/SkinUITextElements.h"
#include "gui/CLightWidgetLayoutCell.h"
#include "tests/SkinEngine/ui/builder/LightContainerFixture.h"

#include <vector>

namespace Orvex::SkinEngine::Testing
{

class CUIElementsFixture : public CLightContainerFixture
{
protected:
    // The text colour every element inherits: R 0x10, G 0x20, B 0x30.
    static constexpr int kTextColor = 0x00302010;

    void SetUp() override
    {
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterGridElementHandlers);
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterTextElementHandlers);
        InstallRoot(kTextColor);
        // A PROBE inside a widget element sees the widget's own cell.
        probe = [this](const Containers::IConstNamedAttributes&)
        {
            cells.push_back(
                dynamic_cast<GUI::CLightWidgetLayoutCell*>(handler.GetCurrentGroupCell()));
            return true;
        };
    }

    // Unloads what the last parse built and starts again from an empty root cell and log.
    void Restart()
    {
        data.Unload();
        cells.clear();
        log.Clear();
        InstallRoot(kTextColor);
        ExposeAgain();
    }

    // The cell of the PROBE inside the widget element, in document order.
    GUI::CLightWidgetLayoutCell& Cell(size_t index = 0)
    {
        EXPECT_LT(index, cells.size());
        EXPECT_NE(nullptr, cells.at(index));
        return *cells.at(index);
    }

    static Core::C2DPoint ContentSize(GUI::ILightWidget& widget)
    {
        return widget.GetContentGraphics()->GetSize();
    }

    std::vector<GUI::CLightWidgetLayoutCell*> cells;
};

} // namespace Orvex::SkinEngine::Testing
