#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/ICommand.h"
#include "graphics/I2DGraphics.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace Orvex::DataModel::Tests
{

// What the fakes did, in order ("<name> destroyed", "<name> ran").
using CEventLog = std::vector<std::string>;

// A picture that writes its destruction to a log.
class CRecordingGraphics : public Graphics::I2DGraphics
{
public:
    CRecordingGraphics(CEventLog& log, std::string name) : log(log), name(std::move(name)) {}
    ~CRecordingGraphics() override { log.push_back(name + " destroyed"); }

    CRecordingGraphics(const CRecordingGraphics&) = delete;
    CRecordingGraphics& operator=(const CRecordingGraphics&) = delete;

    void Draw(Graphics::IDrawSurface&, const Graphics::ISimple2DRegion*) override {}
    bool HitTest(const Core::C2DPoint&) const override { return false; }
    Core::C2DPoint GetSize() const override { return size; }
    Core::IEventProvider& GetSizeChangedEventProvider() override { return sizeChanged; }
    void SetSize(const Core::C2DPoint& newSize) override { size = newSize; }
    // Descriptions never ask a picture for its redraw event.
    Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawEventProvider() override
    {
        std::abort();
    }
    bool IsTransparent() const override { return true; }

private:
    CEventLog& log;
    std::string name;
    Core::C2DPoint size;
    Core::CEventProvider sizeChanged;
};

// A command that writes its runs and its destruction to a log; onDestroy runs first thing in
// its destructor.
class CRecordingCommand : public Core::ICommand
{
public:
    CRecordingCommand(CEventLog& log, std::string name) : log(log), name(std::move(name)) {}
    ~CRecordingCommand() override
    {
        if (onDestroy)
        {
            onDestroy();
        }
        log.push_back(name + " destroyed");
    }

    CRecordingCommand(const CRecordingCommand&) = delete;
    CRecordingCommand& operator=(const CRecordingCommand&) = delete;

    void Execute() override { log.push_back(name + " ran"); }

    std::function<void()> onDestroy;

private:
    CEventLog& log;
    std::string name;
};

} // namespace Orvex::DataModel::Tests
