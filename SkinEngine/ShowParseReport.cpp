/*
 * Builds one text report from a message log and shows it in an alert. The gravest kind to be shown
 * picks the heading, title and style; an array of three prefixes, indexed by message type, then
 * selects which entries are quoted. Each quoted text is first cut to a bounded length.
 */
#include "SkinEngine/ShowParseReport.h"

#include "core/Core/Utf8.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "gui/IWidget.h"
#include "gui/Private/CocoaUtilities.h"

#include <string>

namespace Orvex
{
namespace SkinEngine
{

namespace
{

// The values double as indexes into the prefixes arrays, so they must stay 0 to 2 and agree with
// the types the log stores.
enum EMessageType
{
    kError = 0,
    kWarning = 1,
    kInformation = 2
};

// Alert styles of the toolkit's alert helper.
enum EAlertStyle
{
    kWarningAlert = 0,
    kInformationAlert = 1,
    kErrorAlert = 2
};

const char* const kItemSeparator = "\n- ";

// Appends every entry whose type is listed, each behind the separator and its type's prefix (null
// leaves the type out).
void AppendEntries(std::string& report, const CoreUtilities::CMemMessageLog& log,
                   const char* const prefixes[3])
{
    for (int i = 0; i < log.GetEntriesCount(); ++i)
    {
        const CoreUtilities::CMemMessageLog::CEntry* entry = log.GetEntry(i);
        // The range check protects the array index below; an entry of another type is skipped.
        if (entry == nullptr || entry->type < kError || entry->type > kInformation)
            continue;
        const char* prefix = prefixes[entry->type];
        if (prefix == nullptr)
            continue;
        report += kItemSeparator;
        report += prefix;
        report += BoundMessageText(entry->text.GetString());
    }
}

} // namespace

std::string BoundMessageText(const char* text)
{
    if (text == nullptr)
        return std::string();
    const std::string whole(text);
    // The 3 stands for the dots: up to 603 bytes, cutting would not make the text shorter.
    if (whole.size() <= MaxReportedMessageHead + MaxReportedMessageTail + 3)
        return whole;
    // Cuts fall before a character, not inside one.
    const std::size_t head = Core::Utf8CharacterStart(whole, MaxReportedMessageHead);
    std::size_t tail = whole.size() - MaxReportedMessageTail;
    const std::size_t split = Core::Utf8CharacterStart(whole, tail);
    // A tail that would begin inside a character moves past it, so it shrinks and stays within its
    // limit. With 999 bytes the tail starts at 599; if a three-byte character starts at 598, it
    // moves to 601.
    if (split != tail)
        tail = split + Core::DecodeUtf8(whole, split).length;
    return whole.substr(0, head) + "..." + whole.substr(tail);
}

void ShowParseReport(CoreUtilities::CMemMessageLog& log, GUI::IWidget* parent, bool showWarnings,
                     bool showInfo)
{
    id owner = parent != nullptr ? parent->GetSystemHandle() : nullptr;
    const char* const infoPrefix = showInfo ? "info: " : nullptr;

    if (log.GetMessagesCountOfType(kError) > 0)
    {
        std::string report = "There were errors while parsing the skin:";
        const char* const prefixes[3] = {"error: ", showWarnings ? "warning: " : nullptr,
                                         infoPrefix};
        AppendEntries(report, log, prefixes);
        GUI::Private::ShowAlert(owner, report.c_str(), "Skin Parsing Error", kErrorAlert);
        return;
    }

    if (showWarnings && log.GetMessagesCountOfType(kWarning) > 0)
    {
        std::string report = "There were warnings while parsing the skin:";
        const char* const prefixes[3] = {nullptr, "warning: ", infoPrefix};
        AppendEntries(report, log, prefixes);
        GUI::Private::ShowAlert(owner, report.c_str(), "Skin Parsing Warning", kWarningAlert);
        return;
    }

    // Also reached when the log holds warnings but showWarnings is false. The message is added
    // before the entries are gathered, so the report below can quote it.
    log.AddMessage(kInformation, "Skin parsing successful", 0);
    if (!showInfo)
        return;
    std::string report = "Information logged during skin parsing:";
    const char* const prefixes[3] = {nullptr, nullptr, ""};
    AppendEntries(report, log, prefixes);
    GUI::Private::ShowAlert(owner, report.c_str(), "Skin Parsing Info", kInformationAlert);
}

} // namespace SkinEngine
} // namespace Orvex
