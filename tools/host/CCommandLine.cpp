/*
 * Turns the argument list into the fields of a CCommandLine, or into one line of error text and
 * false. Parse settles the command first, because which options are accepted depends on it, then
 * walks the rest once: each option takes the next argument as its value and goes to ReadOption,
 * and what is left over is collected for ReadPositional at the end. Names of parameters and
 * presets are stored as text and not looked up here. Fields are filled along the way, so after a
 * failure they may hold part of the line and only the error is meaningful.
 */
#include "tools/host/CCommandLine.h"

#include "platform/aax/host/CHostInstance.h"
#include "tools/host/MessageText.h"
#include "tools/host/ValueText.h"

#include <algorithm>
#include <cmath>

namespace PhaserHost
{

namespace
{

// The upper bound of --block. GetUsage spells the limit out in digits, so a change here has to be
// made in that text too.
const int kMaxBlockSize = AAXHost::CHostInstance::kLargestBlock;
const double kMaxSeconds = 24.0 * 3600.0;

// Cuts at the first separator, so "A=B=C" gives "A" and "B=C". A missing separator or an empty
// left side fails and leaves both outputs untouched; an empty right side succeeds, and the callers
// check for it themselves.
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

// The bare word "help" is accepted by Parse as the command alone: after a command it is an
// ordinary file name.
bool IsHelp(const std::string& argument)
{
    return argument == "--help" || argument == "-h";
}

// Tells whether the given command accepts the option, not whether the object being parsed does.
// Parse relies on this to ask about the other commands when it words an error. Commands other than
// render and editor have no options.
bool IsOption(const std::string& argument, CCommandLine::ECommand command)
{
    if (command != CCommandLine::Render && command != CCommandLine::Editor)
    {
        return false;
    }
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

// The options whose value is a file's name.
bool NamesFile(const std::string& option)
{
    return option == "--preset-file" || option == "--load-chunk" || option == "--save-chunk" ||
           option == "--png";
}

// Sound and chunk files are opened by name (their headers are rewritten, their outputs replaced
// whole), so "-" is not taken for a standard stream.
const char kNoStandardStreams[] =
    "'-' (standard input or output) is not supported; write ./- for a file named -";

} // namespace

// A string literal, so the pointer stays valid and is not the caller's to free. The default block
// size in it repeats the initial value of blockSize and must follow it.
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
           "where that type holds it for OUT's channels and rate (else 24-bit integers). editor\n"
           "draws the editor into a PNG file or shows it.\n"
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
           "                         (one with steps takes each where the line reaches it)\n"
           "  --block N              samples per render call (default 512, at most 1048576),\n"
           "                         announced to the plug-in before it renders\n"
           "options of editor:\n"
           "  --png FILE             draw the editor into a PNG file instead of showing it\n"
           "  --seconds S            how long the editor runs before it is drawn or closed\n"
           "                         (shown: until its window is closed, without it)\n"
           "                         (default 1 with --png; without, until interrupted)\n"
           "\n"
           "Each option but --set and --ramp is given at most once, and never with an empty\n"
           "value; --load-chunk, --preset-file and --preset exclude each other; a parameter is\n"
           "set by one --set or --ramp. Numbers are decimal; white space around a value is\n"
           "ignored. Files are named: '-' is not standard input or output. -- ends the\n"
           "options: what follows is a file name even when it starts with --. --help after a\n"
           "command shows this text. Every error exits with status 1.\n";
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
    // Help wins over whatever follows it, unlike --version below, which refuses further arguments.
    if (IsHelp(verb) || verb == "help")
    {
        command = Help;
        return true;
    }
    if (verb == "--version")
    {
        if (arguments.size() > 1)
        {
            error = "--version takes nothing more, not " + QuotedText(arguments[1]);
            return false;
        }
        command = Version;
        return true;
    }
    if (verb != "describe" && verb != "render" && verb != "editor")
    {
        error = "unknown command " + QuotedText(verb) + " (try --help)";
        return false;
    }
    // Set before the loop, since IsOption needs it. A later --help replaces it with Help.
    command = verb == "describe" ? Describe : verb == "render" ? Render : Editor;
    std::vector<std::string> positional;
    // Options that take one value each: a second one would silently win over the first.
    std::vector<std::string> given;
    bool optionsEnded = false;
    size_t next = 1;
    while (next < arguments.size())
    {
        const std::string& argument = arguments[next++];
        // Tested before the single-dash check, which would otherwise refuse "-h" as an unknown
        // option.
        if (!optionsEnded && IsHelp(argument))
        {
            command = Help;
            return true;
        }
        // A single dash and a letter is an option to every other program (cp -r): no file.
        if (!optionsEnded && argument.size() >= 2 && argument[0] == '-' && argument[1] != '-')
        {
            error = "unknown option " + QuotedText(argument) + " (try --help; write ./" + argument +
                    " for a file of that name)";
            return false;
        }
        // A lone "-" and an empty argument get here as well and are collected: ReadPositional
        // decides on them, as it knows which name each one stands for.
        if (optionsEnded || argument.size() < 2 || argument.compare(0, 2, "--") != 0)
        {
            positional.push_back(argument);
            continue;
        }
        // Just the first "--" ends the options; a second one is collected as a name by the test
        // above.
        if (argument == "--")
        {
            optionsEnded = true;
            continue;
        }
        if (!IsOption(argument, command))
        {
            // Asks again on behalf of the other commands, so that "render ... --png" is told that
            // --png belongs to editor. Render is asked first: an option both share, given to
            // describe, is reported as one of render.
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
        // The value is taken whatever it looks like: in "--preset --help" the preset is named
        // "--help" and no usage is shown. This also lets a value start with a dash.
        const std::string& value = arguments[next++];
        // An empty value is most often an unset shell variable: refused rather than taken as
        // "not given".
        if (value.empty())
        {
            error = "option " + argument + " was given an empty value";
            return false;
        }
        if (value == "-" && NamesFile(argument))
        {
            error = "option " + argument + " takes a file: " + kNoStandardStreams;
            return false;
        }
        // These two add to a list and may be repeated. The others are noted in given, which the
        // check after the loop reads too.
        if (argument != "--set" && argument != "--ramp")
        {
            if (std::find(given.begin(), given.end(), argument) != given.end())
            {
                error = "option " + argument + " is given more than once";
                return false;
            }
            given.push_back(argument);
        }
        if (!ReadOption(argument, value, error))
        {
            return false;
        }
    }
    // Each of these sets the whole state: of two, one would silently replace the other.
    std::string wholeState;
    int wholeStates = 0;
    // The names are joined in the order of this list, not of the command line: "--preset A
    // --load-chunk B" is reported as "--load-chunk and --preset".
    for (const char* option : {"--load-chunk", "--preset-file", "--preset"})
    {
        if (std::find(given.begin(), given.end(), option) != given.end())
        {
            wholeState += std::string(wholeStates == 0 ? "" : " and ") + option;
            ++wholeStates;
        }
    }
    if (wholeStates > 1)
    {
        error = wholeState +
                " each set the whole state of the instance: give one (and --set for changes)";
        return false;
    }
    return ReadPositional(positional, error);
}

// Expects an option that IsOption has accepted and a value that is not empty. A name without a
// branch here falls through to true and its value is dropped, so a new option needs an entry in
// IsOption and a branch here, and one in NamesFile if it takes a file.
bool CCommandLine::ReadOption(const std::string& option, const std::string& value,
                              std::string& error)
{
    if (option == "--preset")
    {
        preset = value;
    }
    else if (option == "--preset-file")
    {
        presetFile = value;
    }
    else if (option == "--load-chunk")
    {
        loadChunk = value;
    }
    else if (option == "--save-chunk")
    {
        saveChunk = value;
    }
    else if (option == "--png")
    {
        png = value;
    }
    else if (option == "--set")
    {
        CParameterSetting setting;
        // SplitAt has to run first, as it fills what the other two tests look at. They refuse a
        // side of nothing but white space, such as " =3".
        if (!SplitAt(value, '=', setting.name, setting.value) || Trimmed(setting.value).empty() ||
            Trimmed(setting.name).empty())
        {
            error = "--set takes NAME=VALUE, not " + QuotedText(value);
            return false;
        }
        // The name alone is trimmed; the value is stored as typed, so "Rate = 2" gives "Rate" and
        // " 2".
        setting.name = Trimmed(setting.name);
        settings.push_back(setting);
    }
    else if (option == "--ramp")
    {
        CParameterRamp ramp;
        std::string range;
        // Split twice: "Rate=1:5" gives "Rate" and "1:5", then "1" and "5". With "1:2:3" the
        // second split leaves "2:3" in ramp.to, which the search for another colon refuses.
        if (!SplitAt(value, '=', ramp.name, range) || !SplitAt(range, ':', ramp.from, ramp.to) ||
            Trimmed(ramp.to).empty() || Trimmed(ramp.from).empty() || Trimmed(ramp.name).empty() ||
            ramp.to.find(':') != std::string::npos)
        {
            error = "--ramp takes NAME=FROM:TO, not " + QuotedText(value);
            return false;
        }
        ramp.name = Trimmed(ramp.name);
        ramps.push_back(ramp);
    }
    else if (option == "--seconds")
    {
        double parsed = 0.0;
        // Written as a negation so that a NaN, which compares false with everything, is refused
        // too.
        if (!ReadNumber(value, parsed) || !(parsed > 0.0) || parsed > kMaxSeconds)
        {
            error = "--seconds takes a time above 0 and up to " + std::to_string(int(kMaxSeconds)) +
                    ", not " + QuotedText(value);
            return false;
        }
        seconds = parsed;
    }
    else if (option == "--block")
    {
        double parsed = 0.0;
        // The whole-number and range tests come before the cast to int below, which is therefore
        // exact: 512.5 and 0 are refused here, not rounded or clamped.
        if (!ReadNumber(value, parsed) || parsed != std::floor(parsed) || parsed < 1.0 ||
            parsed > double(kMaxBlockSize))
        {
            error = "--block takes a number of samples from 1 to " + std::to_string(kMaxBlockSize) +
                    ", not " + QuotedText(value);
            return false;
        }
        blockSize = int(parsed);
    }
    return true;
}

bool CCommandLine::ReadPositional(const std::vector<std::string>& positional, std::string& error)
{
    // The order is that of the index computed for usage below.
    static const char* const kUsage[] = {"describe takes one bundle", "render takes BUNDLE IN OUT",
                                         "editor takes one bundle"};
    static const char* const kNames[] = {"the bundle", "the input", "the output"};
    const size_t wanted = command == Render ? 3 : 1;
    const char* usage = kUsage[command == Describe ? 0 : command == Render ? 1 : 2];
    if (positional.size() != wanted)
    {
        // With too many names the first surplus one is quoted; with too few the usage alone is the
        // message.
        error = std::string(usage) + (positional.size() > wanted
                                          ? ", not also " + QuotedText(positional[wanted])
                                          : std::string());
        return false;
    }
    for (size_t i = 0; i < wanted; ++i)
    {
        if (positional[i].empty())
        {
            error = std::string(usage) + ": " + kNames[i] + " is an empty name";
            return false;
        }
        // The bundle, at index 0, is exempt: a "-" there is kept as its name.
        if (positional[i] == "-" && i > 0)
        {
            error = std::string(usage) + ": " + kNames[i] + " is a file, " + kNoStandardStreams;
            return false;
        }
    }
    bundle = positional[0];
    if (command == Render)
    {
        input = positional[1];
        output = positional[2];
    }
    return true;
}

} // namespace PhaserHost
