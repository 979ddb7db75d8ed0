#pragma once

// The light-container build of the pad, meter and plot tests, with the identifiers their skins
// refer to exposed.

#include "tests/SkinEngine/ui/builder/LightContainerFixture.h"

#include <string>
#include <utility>

namespace Orvex::SkinEngine::Testing
{

class CWidgetElementsFixture : public CLightContainerFixture
{
protected:
    void SetUp() override
    {
        InstallRoot();
        Expose({"a", "b", "c", "d", "e", "f", "g", "shape", "s"});
    }

    // Every message of the log, for failure reports.
    std::string Log() const
    {
        std::string text;
        for (int type = 0; type < 3; ++type)
        {
            for (const std::string& message : Messages(log, type))
            {
                text += message + "\n";
            }
        }
        return text;
    }

    typedef std::pair<int, int> TSize;
    static TSize XY(const Core::C2DPoint& point) { return TSize(point.x, point.y); }
    TSize ContentSize(GUI::ILightWidget& widget)
    {
        return XY(widget.GetContentGraphics()->GetSize());
    }
};

} // namespace Orvex::SkinEngine::Testing
