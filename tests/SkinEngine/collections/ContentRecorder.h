/*
 * Turns a skin text into recorded content that a factory can replay. The constructor writes the
 * text to a temporary file, because the parser reads from a path, and parses it; the handlers on
 * ITEMS start and stop the recording.
 */
#pragma once

#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/IParsedTemplate.h"
#include "core/Core/TArgReturnCommand.h"
#include "core/Core/TReturnCommand.h"
#include "core/CoreUtilities/CMemMessageLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace Orvex::SkinEngine::Tests
{

// Records the content of the ITEMS element of a skin text, as a COLLECTION start and end handler
// would, and keeps the parser for its public state.
class CContentRecorder
{
public:
    explicit CContentRecorder(const std::string& skinText) : parser(&log)
    {
        char folder[] = "/tmp/skin-collections-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable array; a fresh
        // directory lets every recorder use the same file name.
        directory = mkdtemp(folder);
        path = directory + "/skin.xml";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Parse opens it.
        std::ofstream(path) << skinText;
        parser.AddElementStartHandler("ITEMS", new TStart(this, &CContentRecorder::Start));
        parser.AddElementEndHandler("ITEMS", new TEnd(this, &CContentRecorder::End));
        EXPECT_TRUE(parser.Parse(path.c_str()));
    }
    ~CContentRecorder()
    {
        std::remove(path.c_str());
        // rmdir removes only an empty directory, so the file goes first.
        rmdir(directory.c_str());
    }

    // The caller owns it.
    IParsedTemplate* TakeContent() { return content.release(); }

    // Declared before parser, which receives its address during construction.
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser;

private:
    typedef Core::TArgReturnCommand<CContentRecorder, bool,
                                    const Containers::IConstNamedAttributes&>
        TStart;
    typedef Core::TReturnCommand<CContentRecorder, bool> TEnd;

    bool Start(const Containers::IConstNamedAttributes&)
    {
        parser.StartRecording(nullptr);
        return true;
    }
    bool End()
    {
        content.reset(parser.StopRecording(nullptr));
        return true;
    }

    std::string directory;
    std::string path;
    // Filled by End and emptied by TakeContent, so a second take returns null.
    std::unique_ptr<IParsedTemplate> content;
};

} // namespace Orvex::SkinEngine::Tests
