#pragma once

#include "SkinEngine/CTemplateParser.h"
#include "SkinEngine/IParserElementHandler.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/Core/CCharString.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Orvex
{
namespace CoreUtilities
{
class CMemMessageLog;
}

namespace SkinEngine
{

class CSkinParser;
class IParsedTemplate;
class IParsedTemplateInstance;

// The recorded parts of a skin and their replay: TEMPLATE and REPEAT bodies as they are recorded,
// the templates of the parse, the content a builder records (COLLECTION, FOREACH), the template
// instances waiting at their placeholders, and the replays under way. Replays run from one loop
// (RunReplays): a replayed element that starts another replay queues it on top, and the loop
// runs the top replay first, so replays nest in the order of a recursive replay while the
// thread's stack stays flat however deeply the skin nests its templates and repeats. Replayed
// elements go to the parser's dispatch as elements read from a file do.
class CSkinParserTemplates
{
public:
    // Template and repeat replays nest inside one another; each replay counts one level plus
    // the depth of its recorded tree.
    static constexpr int MaxReplayLevels = 4096;

    CSkinParserTemplates(CSkinParser& parser, CoreUtilities::CMemMessageLog* log);
    ~CSkinParserTemplates();
    CSkinParserTemplates(const CSkinParserTemplates&) = delete;
    CSkinParserTemplates& operator=(const CSkinParserTemplates&) = delete;

    // A parse starts or ends: what one stopped in the middle of is dropped (replays, instances,
    // a recording), the REPEAT state is cleared, and at the end the templates too.
    void StartParse();
    void FinishParse();

    // The directives.
    bool OnTemplateStart(const Containers::IConstNamedAttributes& attributes);
    bool OnTemplateEnd();
    bool OnRepeatStart(const Containers::IConstNamedAttributes& attributes);
    bool OnRepeatEnd();

    // While a TEMPLATE or REPEAT body is recorded, its elements are recorded as read (nothing
    // expanded) up to the end of the directive itself. RecordEnd answers whether it recorded.
    bool IsRecordingBody() const { return repeatRecording || templateRecording; }
    void RecordStart(const char* name, const Containers::IConstNamedAttributes& attributes);
    bool RecordEnd(const char* name);

    // The template the skin defined under name, or null.
    IParsedTemplate* FindTemplate(const char* name) const
    {
        return templateRecorder.GetTemplatesMap().FindTemplate(name);
    }
    // An instance element starts: its replay is queued up to the placeholder (false, and no
    // instance, when it may not run: recursion, nesting or the budget). Its end: the rest is
    // queued.
    bool StartInstance(const char* name, IParsedTemplate* parsedTemplate,
                       Containers::CNamedAttributes& attributes);
    void EndInstance(IParsedTemplate* parsedTemplate);

    // See CSkinParser::StartRecording and StopRecording. While content is recorded, the
    // elements a handler would get are recorded instead; RecordContentStart and RecordContentEnd
    // answer whether they recorded (not the end of the element that started the recording).
    void StartRecording(Containers::CNamedAttributes* attributes);
    IParsedTemplate* StopRecording(Containers::CNamedAttributes** attributes);
    bool RecordContentStart(const char* name, const Containers::IConstNamedAttributes& attributes);
    bool RecordContentEnd(const char* name);

    // The replays queued; RunReplays runs those above base, the top one first, until none is
    // left above base.
    std::size_t GetQueuedReplays() const { return replays.size(); }
    void RunReplays(std::size_t base);

private:
    struct CReplay
    {
        enum class EKind
        {
            // A template's part up to its placeholder (or the whole template).
            Start,
            // A template's part after its placeholder.
            Resume,
            // A REPEAT, which queues its passes one by one.
            Repeat,
            // One pass of a REPEAT's body.
            Pass
        };
        CReplay() = default;
        ~CReplay();
        CReplay(const CReplay&) = delete;
        CReplay& operator=(const CReplay&) = delete;

        EKind kind = EKind::Start;
        // What the loop steps (none for a Repeat); owned.
        IParsedTemplateInstance* instance = nullptr;
        // The replay levels it takes (CheckReplayLevels).
        int cost = 0;
        // Repeat: its body (owned), the indices of its passes (index_list's fields, or count
        // from start), the next of them, and whether every pass so far could run.
        IParsedTemplate* body = nullptr;
        std::vector<Core::CCharString> indices;
        bool fromList = false;
        int count = 0;
        int start = 0;
        int next = 0;
        Core::CCharString indexName;
        Containers::CNamedAttributes arguments;
        bool result = true;
        // Repeat and Pass: the element depth of the REPEAT element, where its passes replay;
        // Pass: the element depth to return to after it.
        int depth = 0;
        int keptDepth = 0;
    };
    // The handler replays are stepped into: elements reach the dispatch without starting a loop
    // of their own.
    class CReplayHandler : public IParserElementHandler
    {
    public:
        explicit CReplayHandler(CSkinParser& parser) : parser(parser) {}
        bool StartElement(const char* name, Containers::CNamedAttributes& attributes) override;
        bool EndElement(const char* name) override;

    private:
        CSkinParser& parser;
    };

    // Queues a replay; it takes its levels until it ends.
    void Queue(std::unique_ptr<CReplay> replay);
    // Ends the top replay, as the recursive replay did when it returned (paused: the template
    // stopped at its placeholder).
    void FinishReplay(bool paused);
    // Queues the next pass of a Repeat; false when none is left (or the budget refuses it).
    bool StartRepeatPass(CReplay& repeat);
    // Drops the replays above base (a parse stopped in the middle of them).
    void DropReplays(std::size_t base);
    // Drops the replays, the waiting instances and a recording.
    void ClearPending();
    // The REPEAT being recorded is forgotten: the recorder is idle.
    void ClearRepeat();
    // Levels a replay of parsedTemplate takes.
    static int GetReplayCost(IParsedTemplate* parsedTemplate);
    // False, with a message, when a replay of cost levels would nest too deeply.
    bool CheckReplayLevels(const char* name, int cost);

    CSkinParser& parser;
    CTemplateParser templateRecorder;
    bool templateRecording = false;
    // The REPEAT being recorded, with its attributes.
    CTemplateParser repeatRecorder;
    bool repeatRecording = false;
    int repeatCount = 0;
    int repeatStart = 0;
    Core::CCharString repeatIndexList;
    Core::CCharString repeatIndexName;
    // Content a builder records (StartRecording), the attributes it handed over, and the
    // elements open inside it.
    std::unique_ptr<CTemplateParser> contentRecorder;
    std::unique_ptr<Containers::CNamedAttributes> recordedAttributes;
    int recordingDepth = 0;
    // One entry per open instance element: its replay paused at the placeholder (owned), or null.
    std::vector<IParsedTemplateInstance*> instances;
    std::vector<std::unique_ptr<CReplay>> replays;
    CReplayHandler replayHandler;
    int replayLevels = 0;
};

} // namespace SkinEngine
} // namespace Orvex
