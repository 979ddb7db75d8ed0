#include "tools/host/CCommandLine.h"

#include <errno.h>
#include <stdlib.h>

namespace PhaserHost
{

namespace
{

const int kMaxBlockSize = 1 << 20;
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

} // namespace

const char* GetUsage()
{
    return "usage: phaser-host describe BUNDLE\n"
           "       phaser-host render BUNDLE IN.wav OUT.wav [options]\n"
           "options of render:\n"
           "  --preset NAME          load a factory preset of the bundle\n"
           "  --preset-file FILE     load a preset file (.preset)\n"
           "  --set NAME=VALUE       set a parameter, e.g. --set Rate=2 or --set \"Gain=-3 dB\"\n"
           "  --ramp NAME=FROM:TO    move a parameter linearly over the file\n"
           "  --block N              samples per render call (default 512)\n"
           "  --load-chunk FILE      restore a chunk saved with --save-chunk\n"
           "  --save-chunk FILE      save the instance's parameter chunk after rendering\n"
           "       phaser-host editor BUNDLE [options]\n"
           "options of editor (and --preset, --preset-file, --set, --load-chunk, --save-chunk):\n"
           "  --png FILE             draw the editor into a PNG file instead of showing it\n"
           "  --seconds S            how long the editor runs before it is drawn or closed\n"
           "                         (default 1 with --png; without, until interrupted)\n";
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
                !SplitAt(range, ':', ramp.from, ramp.to) || ramp.to.empty())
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
            if (errno != 0 || end == value.c_str() || *end != '\0' || !(parsed > 0.0) ||
                parsed > kMaxSeconds)
            {
                error = "--seconds takes a time above 0 and up to " +
                        std::to_string(int(kMaxSeconds)) + ", not '" + value + "'";
                return false;
            }
            seconds = parsed;
        }
        else if ((argument == "--ramp" || argument == "--block") && command == Editor)
        {
            error = argument + " is an option of render";
            return false;
        }
        else if (argument == "--block")
        {
            char* end = nullptr;
            errno = 0;
            const long size = strtol(value.c_str(), &end, 10);
            if (errno != 0 || end == value.c_str() || *end != '\0' || size < 1 ||
                size > kMaxBlockSize)
            {
                error = "--block takes a number of samples from 1 to " +
                        std::to_string(kMaxBlockSize) + ", not '" + value + "'";
                return false;
            }
            blockSize = int(size);
        }
        else
        {
            error = "unknown option " + argument + " (try --help)";
            return false;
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
