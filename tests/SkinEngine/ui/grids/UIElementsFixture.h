#pragma once

// A skin UI build whose widgets go into a light container of the test's own, with the grid, text,
// image and action elements registered: each widget the elements made can be looked at, in
// document order, together with the layout cell that places it.

#include "SkinEngine/ui/SkinUIGridElements.h"
#include "SkinEngine/ui/SkinUITextElements.h"
#include "graphics/C2DEmptyGraphics.h"
#include "gui/CLightWidget.h"
#include "gui/CLightWidgetLayoutCell.h"
#include "layout/CGroupLayoutCell.h"
#include "tests/SkinEngine/ui/builder/BuilderFixture.h"
#include "tests/graphics/files/TestPNGFiles.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvex::SkinEngine::Testing
{

class CUIElementsFixture : public CBuilderFixture
{
protected:
    class CContainer : public GUI::CLightWidget
    {
    public:
        Graphics::I2DGraphics* GetContentGraphics() override { return &graphics; }
        Graphics::C2DEmptyGraphics graphics;
    };

    // The text colour every element inherits: R 0x10, G 0x20, B 0x30.
    static constexpr int kTextColor = 0x00302010;

    void SetUp() override
    {
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterGridElementHandlers);
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterTextElementHandlers);
        InstallRoot();
        // A PROBE inside a widget element sees the widget's own cell.
        probe = [this](const Containers::IConstNamedAttributes&)
        {
            cells.push_back(
                dynamic_cast<GUI::CLightWidgetLayoutCell*>(handler.GetCurrentGroupCell()));
            return true;
        };
    }

    // The widgets go before the container.
    ~CUIElementsFixture() override { data.Unload(); }

    // Unloads what the last parse built and starts again from an empty root cell and log.
    void Restart()
    {
        data.Unload();
        cells.clear();
        log.Clear();
        InstallRoot();
        for (const std::string& id : exposed)
        {
            handler.GetModelFactory().GetExposure().AddExposure(id.c_str());
        }
    }

    void InstallRoot()
    {
        // The skin data owns the root cell, and with it the cells placed in it.
        auto* root = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, 1);
        data.AddRootLayoutCell(root);
        CSkinUIElementsHandler::CHandlerState base;
        base.groupCell = root;
        base.lightParent = &container;
        base.textColor = kTextColor;
        handler.SetBaseState(base);
    }

    // As the pre-parse would: the skin refers to these identifiers.
    void Expose(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
        {
            handler.GetModelFactory().GetExposure().AddExposure(id);
            exposed.push_back(id);
        }
    }

    // The widgets placed so far, in document order.
    std::vector<GUI::ILightWidget*> Widgets()
    {
        std::vector<GUI::ILightWidget*> widgets;
        std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> it(
            container.CreateChildIterator());
        for (it->First(); !it->IsDone(); it->Next())
        {
            widgets.push_back(it->GetCurrent());
        }
        return widgets;
    }

    template <class W> W* Widget(size_t index = 0)
    {
        std::vector<GUI::ILightWidget*> widgets = Widgets();
        return index < widgets.size() ? dynamic_cast<W*>(widgets[index]) : nullptr;
    }

    // The cell of the PROBE inside the widget element, in document order.
    GUI::CLightWidgetLayoutCell& Cell(size_t index = 0)
    {
        EXPECT_LT(index, cells.size());
        EXPECT_NE(nullptr, cells.at(index));
        return *cells.at(index);
    }

    std::vector<std::string> Warnings() const { return Messages(log, 1); }

    static Core::C2DPoint ContentSize(GUI::ILightWidget& widget)
    {
        return widget.GetContentGraphics()->GetSize();
    }

    TParamObject* Param(const char* id) { return Find<TParamObject>(id); }
    TConstParamObject* ConstParam(const char* id) { return Find<TConstParamObject>(id); }

    // An opaque picture of the size in the skin folder.
    void WriteImage(const char* name, int width, int height)
    {
        std::vector<unsigned char> samples(static_cast<size_t>(width * height * 3), 128);
        ASSERT_TRUE(TestPNGFiles::WritePNG(folder.Write(name, ""),
                                           TestPNGFiles::RGB(width, height, samples)));
    }

    CContainer container;
    std::vector<GUI::CLightWidgetLayoutCell*> cells;
    std::vector<std::string> exposed;
};

} // namespace Orvex::SkinEngine::Testing
