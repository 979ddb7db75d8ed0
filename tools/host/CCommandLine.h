#pragma once

// The command line of phaser-host:
//   phaser-host describe BUNDLE
//   phaser-host render BUNDLE IN OUT [options]
//   phaser-host editor BUNDLE [--png FILE] [--seconds S] [state options]
//   phaser-host --help | --version
// State options, of render and editor, applied before the first block:
//   --load-chunk FILE      restore the chunks saved with --save-chunk
//   --preset-file FILE     load a preset file (.preset)
//   --preset NAME          load a factory preset of the bundle
//                          (each sets the whole state: at most one of these three)
//   --set NAME=VALUE       set a parameter ("12", "12 dB" or a step's name), after the above
//   --save-chunk FILE      at the end, save every chunk the instance lists
// Options of render:
//   --ramp NAME=FROM:TO    move a parameter linearly from FROM to TO over the file
//   --block N              samples per render call (default 512)
// Parameters are named by their names or identifiers, ignoring case; each is set by one --set or
// --ramp at most (checked once the names are resolved, CRenderSession).

#include <string>
#include <vector>

namespace PhaserHost
{

struct CParameterSetting
{
    std::string name;
    std::string value;
};

struct CParameterRamp
{
    std::string name;
    std::string from;
    std::string to;
};

struct CCommandLine
{
    enum ECommand
    {
        None,
        Help,
        Version,
        Describe,
        Render,
        Editor
    };

    ECommand command = None;
    std::string bundle;
    std::string input;
    std::string output;
    std::string preset;
    std::string presetFile;
    std::string loadChunk;
    std::string saveChunk;
    std::vector<CParameterSetting> settings;
    std::vector<CParameterRamp> ramps;
    int blockSize = 512;
    // Of editor: the PNG file to draw into (empty: show the editor), and its running time in
    // seconds (0: the default).
    std::string png;
    double seconds = 0.0;

    // False, with a one-line reason in error, for a command line that does not parse: an
    // unknown option, an empty value, an option that takes one value given twice, a number
    // that is not decimal. "--" ends the options; --help after a command asks for the usage.
    bool Parse(const std::vector<std::string>& arguments, std::string& error);

private:
    bool ReadOption(const std::string& option, const std::string& value, std::string& error);
    bool ReadPositional(const std::vector<std::string>& positional, std::string& error);
};

// The usage text, and the line --version prints.
const char* GetUsage();
const char* GetVersion();

} // namespace PhaserHost
