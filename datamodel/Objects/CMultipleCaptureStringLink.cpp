#include "datamodel/Objects/CMultipleCaptureStringLink.h"

#include "core/Core/StringFunctions.h"

#include <cstring>
#include <string>

namespace Orvex::DataModel::Objects
{

namespace
{

// Appends what of piece fits in the bytes the joined text has left; false when not all of it
// did (the text is then full): what is appended ends after a whole UTF-8 character. piece is
// read no further than the room left and a character, however long it is.
bool AppendBounded(std::string& text, const char* piece)
{
    if (piece == nullptr || *piece == '\0')
    {
        return true;
    }
    const std::size_t room = CMultipleCaptureStringLink::MaxJoinedBytes - text.size();
    const std::size_t length = strnlen(piece, room + 1);
    if (length <= room)
    {
        text.append(piece, length);
        return true;
    }
    // piece[room] is the first byte that does not fit: a character it continues is left out
    // whole.
    const std::size_t cut = static_cast<std::size_t>(
        Core::Utf8CutWithin(piece, static_cast<int>(room)));
    text.append(piece, cut);
    return false;
}

} // namespace

CMultipleCaptureStringLink::CMultipleCaptureStringLink() {}

CMultipleCaptureStringLink::~CMultipleCaptureStringLink() {}

void CMultipleCaptureStringLink::SetSeparator(const char* newSeparator)
{
    if (separator.IsEqualTo(newSeparator != nullptr ? newSeparator : ""))
    {
        return;
    }
    separator.SetString(newSeparator);
    Refresh();
}

const char* CMultipleCaptureStringLink::GetSeparator() const
{
    return separator.GetString();
}

void CMultipleCaptureStringLink::UpdateTargets(const TSource* /*changed*/)
{
    // Built anew at each change, within the bound: once it is full no further source is read,
    // so that a join costs at most the bound whatever its sources hold and however many there
    // are.
    std::string text;
    bool first = true;
    for (const CItem& item : items)
    {
        if ((!first && !AppendBounded(text, separator.GetString())) ||
            !AppendBounded(text, item.source->GetValue()) || text.size() >= MaxJoinedBytes)
        {
            break;
        }
        first = false;
    }
    // Every target is written, also one that is the source that changed.
    for (TTarget* target : targets)
    {
        target->SetValue(text.c_str());
    }
}

} // namespace Orvex::DataModel::Objects
