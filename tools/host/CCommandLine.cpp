#include "tools/host/CCommandLine.h"

#include "platform/aax/host/CHostInstance.h"

#include <ctype.h>
#include <errno.h>
#include <stdlib.h>

namespace PhaserHost
{

namespace
{

const int kMaxBlockSize = AAXHost::CHostInstance::kLargestBlock;
const double kMaxSeconds = 24.0 * 3600.0;

bool SplitAt(const std::string& text, char separator, std::string& left, std::string& right)
{
    const size_t at = text.find(separator);
    if (at == std::string::npos || at == 0)
    {
        return false;
    }
    left = text.substr(0, at);
    right = text.substr(at + 1);
    return true;
}

// strtod and strtol skip leading white space but stop at trailing: a number here is the whole
// text, with neither.
bool StartsANumber(const std::string& text)
{
    return !text.empty() && isspace(static_cast<unsigned char>(text[0])) == 0;
}

bool IsOption(const std::string& argument, CCommandLine::ECommand command)
{
    static const char* const shared[] = {"--preset", "--preset-file", "--set", "--load-chunk",
                                         "--save-chunk"};
    for (const char* option : shared)
    {
        if (argument == option)
        {
            return true;
        }
    }
    if (command == CCommandLine::Render)
    {
        return argument == "--ramp" || argument == "--block";
    }
    return command == CCommandLine::Editor && (argument == "--png" || argument == "--seconds");
}

} // namespace

const char* GetUsage()
{
    return "usage: phaser-host describe BUNDLE\n"
           "       phaser-host render BUNDLE IN OUT [options]\n"
           "       phaser-host editor BUNDLE [options]\n"
           "       phaser-host --help | --version\n"
           "\n"
           "describe lists the effect's parameters (with their ranges and units) and its factory\n"
           "presets. render plays the sound file IN (WAV, AIFF, FLAC, ...) through the effect and\n"
           "writes OUT, whose name says its type (.wav, .aiff or .flac), in IN's sample format\n"
           "where that type has it. editor draws the editor into a PNG file or shows it.\n"
           "\n"
           "options of render and editor:\n"
           "  --preset NAME          load a factory preset of the bundle (see describe)\n"
           "  --preset-file FILE     load a preset file (.preset)\n"
           "  --set NAME=VALUE       set a parameter: a number, alone or with the parameter's\n"
           "                         unit (--set Rate=2, --set \"Gain=-3 dB\"), or a step's\n"
           "                         name (--set Shape=Triangle)\n"
           "  --load-chunk FILE      restore the chunks saved with --save-chunk\n"
           "  --save-chunk FILE      save the instance's chunks at the end\n"
           "options of render:\n"
           "  --ramp NAME=FROM:TO    move a parameter linearly from FROM to TO over the file\n"
           "  --block N              samples per render call (default 512, at most 1048576),\n"
           "                         announced to the plug-in before it renders\n"
           "options of editor:\n"
           "  --png FILE             draw the editor into a PNG file instead of showing it\n"
           "  --seconds S            how long the editor runs before it is drawn or closed\n"
           "                         (shown: until its window is closed, without it)\n"
           "                         (default 1 with --png; without, until interrupted)\n";
}

const char* GetVersion()
{
    return "phaser-host 1.0\n";
}

bool CCommandLine::Parse(const std::vector<std::string>& arguments, std::string& error)
{
    if (arguments.empty())
    {
        error = "no command given (try --help)";
        return false;
    }
    const std::string& verb = arguments[0];
    if (verb == "--help" || verb == "-h" || verb == "help")
    {
        command = Help;
        return true;
    }
    if (verb == "--version")
    {
        command = Version;
        return true;
    }
    size_t next = 1;
    if (verb == "describe")
    {
        if (arguments.size() != 2)
        {
            error = "describe takes one bundle";
            return false;
        }
        command = Describe;
        bundle = arguments[1];
        return true;
    }
    if (verb != "render" && verb != "editor")
    {
        error = "unknown command '" + verb + "' (try --help)";
        return false;
    }
    command = verb == "render" ? Render : Editor;
    std::vector<std::string> positional;
    while (next < arguments.size())
    {
        const std::string& argument = arguments[next++];
        if (argument.size() < 2 || argument.compare(0, 2, "--") != 0)
        {
            positional.push_back(argument);
            continue;
        }
        if (!IsOption(argument, command))
        {
            error = (IsOption(argument, Render)   ? argument + " is an option of render"
                     : IsOption(argument, Editor) ? argument + " is an option of editor"
                                                  : "unknown option " + argument) +
                    " (try --help)";
            return false;
        }
        if (next >= arguments.size())
        {
            error = "option " + argument + " needs a value";
            return false;
        }
        const std::string& value = arguments[next++];
        if (argument == "--preset")
        {
            preset = value;
        }
        else if (argument == "--preset-file")
        {
            presetFile = value;
        }
        else if (argument == "--load-chunk")
        {
            loadChunk = value;
        }
        else if (argument == "--save-chunk")
        {
            saveChunk = value;
        }
        else if (argument == "--set")
        {
            CParameterSetting setting;
            if (!SplitAt(value, '=', setting.name, setting.value) || setting.value.empty())
            {
                error = "--set takes NAME=VALUE, not '" + value + "'";
                return false;
            }
            settings.push_back(setting);
        }
        else if (argument == "--ramp")
        {
            CParameterRamp ramp;
            std::string range;
            if (!SplitAt(value, '=', ramp.name, range) ||
                !SplitAt(range, ':', ramp.from, ramp.to) || ramp.to.empty() ||
                ramp.to.find(':') != std::string::npos)
            {
                error = "--ramp takes NAME=FROM:TO, not '" + value + "'";
                return false;
            }
            ramps.push_back(ramp);
        }
        else if (argument == "--png" && command == Editor)
        {
            png = value;
        }
        else if (argument == "--seconds" && command == Editor)
        {
            char* end = nullptr;
            errno = 0;
            const double parsed = strtod(value.c_str(), &end);
            if (!StartsANumber(value) || errno != 0 || end == value.c_str() || *end != '\0' ||
                !(parsed > 0.0) || parsed > kMaxSeconds)
            {
                error = "--seconds takes a time above 0 and up to " +
                        std::to_string(int(kMaxSeconds)) + ", not '" + value + "'";
                return false;
            }
            seconds = parsed;
        }
        else if (argument == "--block")
        {
            char* end = nullptr;
            errno = 0;
            const long size = strtol(value.c_str(), &end, 10);
            if (!StartsANumber(value) || errno != 0 || end == value.c_str() || *end != '\0' ||
                size < 1 || size > kMaxBlockSize)
            {
                error = "--block takes a number of samples from 1 to " +
                        std::to_string(kMaxBlockSize) + ", not '" + value + "'";
                return false;
            }
            blockSize = int(size);
        }
    }
    if (command == Editor)
    {
        if (positional.size() != 1)
        {
            error = "editor takes one bundle";
            return false;
        }
        bundle = positional[0];
        return true;
    }
    if (positional.size() != 3)
    {
        error = "render takes BUNDLE IN.wav OUT.wav";
        return false;
    }
    bundle = positional[0];
    input = positional[1];
    output = positional[2];
    return true;
}

} // namespace PhaserHost
