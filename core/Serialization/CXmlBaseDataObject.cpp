/*
 * Turns named values into text and back on one TinyXML element, keeping them as attributes or
 * child elements according to the mode. Number and bool reads look the text up with FindValueText
 * and parse it in ReadValue, while value writes format first and then go through WriteValueText,
 * which calls RemoveItem before it adds anything. Objects recurse: a second stream over the child
 * element, with the same mode, is handed to the object's own Serialize or DeSerialize. The child
 * index holds plain pointers into the tree, so code that adds or deletes children here must update
 * or forget it.
 */
#include "core/Serialization/CXmlBaseDataObject.h"

#include "core/CoreUtilities/Base64.h"
#include "core/Serialization/IDeSerialize.h"
#include "core/Serialization/ISerialize.h"
#include "core/Serialization/XmlNames.h"

#include <tinyxml.h>

#include <charconv>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

namespace Orvex
{
namespace Serialization
{

namespace
{

const char kNameAttribute[] = "name";

// Stream extraction in the classic locale, whatever the process locale: leading white space is
// skipped and the longest leading value is taken; the destination changes only when a value was
// taken (an int out of range, or a bool other than 0 and 1, takes none). True when a value was
// taken and only white space follows it.
template <class T> bool ParseClassic(const char* text, T& value)
{
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    // Extracted into a local because a failed extraction can still write to its target (zero, or
    // the nearest limit on overflow); the caller's value must not see that.
    T parsed{};
    if (!(in >> parsed))
        return false;
    value = parsed;
    in >> std::ws;
    // "12" and "12 " end here at the end of the text and give true; "12abc" has already stored 12
    // but stops at "a" and gives false.
    return in.eof();
}

// General notation with the given significant digits, as printf's %.Ng in the classic locale.
bool FormatGeneral(double value, int digits, char* text, std::size_t room)
{
    // The last byte of room is held back for the terminator, which to_chars does not write.
    const std::to_chars_result result =
        std::to_chars(text, text + room - 1, value, std::chars_format::general, digits);
    if (result.ec != std::errc())
        return false;
    *result.ptr = '\0';
    return true;
}

// The copy is made with new[], and ownership passes to the caller.
char* CopyText(const char* text)
{
    const std::size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

} // namespace

CXmlBaseDataObject::CXmlBaseDataObject(TiXmlElement* element, int mode)
    : element(element), mode(mode)
{
}

CXmlBaseDataObject::~CXmlBaseDataObject() {}

const char* CXmlBaseDataObject::ChildKey(const TiXmlElement& child) const
{
    return mode == eTypedMode ? child.Attribute(kNameAttribute) : child.Value();
}

void CXmlBaseDataObject::BuildChildIndex() const
{
    childIndex.clear();
    childKeysRepeat = false;
    for (TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        // emplace keeps the first child of a key and reports a later one as not inserted. It
        // stands left of the || so that it still runs once a repeat has been seen; the other way
        // round, later children would be left out of the index. A child without a key is skipped.
        if (const char* key = ChildKey(*child))
            childKeysRepeat = !childIndex.emplace(key, child).second || childKeysRepeat;
    }
    childIndexBuilt = true;
}

void CXmlBaseDataObject::ForgetChildIndex() const
{
    childIndex.clear();
    childIndexBuilt = false;
    childKeysRepeat = false;
}

TiXmlElement* CXmlBaseDataObject::FindChild(const char* name) const
{
    if (element == nullptr || name == nullptr)
        return nullptr;
    if (!childIndexBuilt)
        BuildChildIndex();
    // The lookup key must be formed as AppendChild stores it: the raw name in typed mode, the
    // encoded XML name otherwise.
    const auto found =
        childIndex.find(mode == eTypedMode ? std::string(name) : XmlNameFromKey(name));
    return found != childIndex.end() ? found->second : nullptr;
}

const char* CXmlBaseDataObject::FindValueText(const char* name, bool& found) const
{
    found = false;
    if (element == nullptr || name == nullptr)
        return nullptr;
    // Attribute mode looks at attributes alone, so an object stored as a child element under this
    // name is not found as a value.
    if (mode == eAttributeMode)
    {
        const char* text = element->Attribute(XmlNameFromKey(name).c_str());
        found = text != nullptr;
        return text;
    }
    const TiXmlElement* child = FindChild(name);
    if (child == nullptr)
        return nullptr;
    found = true;
    const TiXmlNode* first = child->FirstChild();
    // Only the first node under the child counts: an element that is empty, or starts with
    // something other than text, is found but has no text.
    return first != nullptr && first->ToText() != nullptr ? first->Value() : nullptr;
}

// The number and bool reads: false without a text, else the text parsed as ParseClassic does;
// an item that is there and does not read is noted.
template <class T> bool CXmlBaseDataObject::ReadValue(const char* name, T& value) const
{
    bool found = false;
    const char* text = FindValueText(name, found);
    const bool complete = text != nullptr && ParseClassic(text, value);
    // Only the first failure is kept, also across nested objects, since they share this string.
    // Reading "3.5" as an int stores 3, is noted here and still returns true.
    if (found && !complete && unreadable->empty())
    {
        // Enough of the text to recognise it; the whole of it may be long.
        std::string shown = text != nullptr ? text : "";
        if (shown.size() > 40)
            shown = shown.substr(0, 40) + "...";
        *unreadable = std::string("\"") + name + "\" holds \"" + shown + "\"";
    }
    return text != nullptr;
}

bool CXmlBaseDataObject::ReadBool(const char* name, bool& value) const
{
    return ReadValue(name, value);
}

bool CXmlBaseDataObject::ReadInt(const char* name, int& value) const
{
    return ReadValue(name, value);
}

bool CXmlBaseDataObject::ReadFloat(const char* name, float& value) const
{
    return ReadValue(name, value);
}

bool CXmlBaseDataObject::ReadDouble(const char* name, double& value) const
{
    return ReadValue(name, value);
}

bool CXmlBaseDataObject::ReadString(const char* name, char*& text) const
{
    // HasItem also accepts a child element in attribute mode; FindValueText then gives no text,
    // and the result is an empty string.
    if (!HasItem(name))
        return false;
    bool found = false;
    const char* value = FindValueText(name, found);
    text = CopyText(value != nullptr ? value : "");
    return true;
}

bool CXmlBaseDataObject::ReadData(const char* name, void*& data, int& size) const
{
    if (!HasItem(name))
        return false;
    bool found = false;
    const char* value = FindValueText(name, found);
    // An empty block is printed as an element without text.
    int decodedSize = 0;
    unsigned char* decoded =
        CoreUtilities::Base64Decode(value != nullptr ? value : "", decodedSize);
    // The outputs are assigned only after decoding succeeded, so a failure leaves both as they
    // were.
    if (decoded == nullptr)
        return false;
    data = decoded;
    size = decodedSize;
    return true;
}

bool CXmlBaseDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    TiXmlElement* child = FindChild(name);
    if (child == nullptr)
        return false;
    CXmlBaseDataObject nested(child, mode);
    // Points the nested stream at this stream's record, so a failure at any depth shows up in the
    // outermost object. The nested stream lives only for this call.
    nested.unreadable = unreadable;
    return object.DeSerialize(nested);
}

bool CXmlBaseDataObject::HasItem(const char* name) const
{
    if (element == nullptr || name == nullptr)
        return false;
    if (mode == eAttributeMode && element->Attribute(XmlNameFromKey(name).c_str()) != nullptr)
        return true;
    return FindChild(name) != nullptr;
}

// Callers have already checked that element and name are not null.
TiXmlElement* CXmlBaseDataObject::AppendChild(const char* name, const char* typedTag)
{
    TiXmlElement* child;
    if (mode == eTypedMode)
    {
        child = new TiXmlElement(typedTag);
        child->SetAttribute(kNameAttribute, name);
    }
    else
        child = new TiXmlElement(XmlNameFromKey(name).c_str());
    element->LinkEndChild(child);
    // Without an index there is nothing to update: the next lookup builds one that includes this
    // child. With one, an earlier child of the same key keeps its entry.
    if (childIndexBuilt)
        childKeysRepeat = !childIndex.emplace(ChildKey(*child), child).second || childKeysRepeat;
    return child;
}

bool CXmlBaseDataObject::WriteValueText(const char* name, const char* typedTag, const char* text)
{
    if (element == nullptr || name == nullptr)
        return false;
    // In attribute mode this also removes a child element of the same name, so a value can take
    // the place of an object.
    RemoveItem(name);
    if (mode == eAttributeMode)
    {
        element->SetAttribute(XmlNameFromKey(name).c_str(), text);
        return true;
    }
    AppendChild(name, typedTag)->LinkEndChild(new TiXmlText(text));
    return true;
}

bool CXmlBaseDataObject::WriteBool(const char* name, const bool& value)
{
    return WriteValueText(name, "BOOL", value ? "1" : "0");
}

bool CXmlBaseDataObject::WriteInt(const char* name, const int& value)
{
    // The longest int, "-2147483648", takes 11 characters.
    char text[16];
    const std::to_chars_result result = std::to_chars(text, text + sizeof(text) - 1, value);
    if (result.ec != std::errc())
        return false;
    *result.ptr = '\0';
    return WriteValueText(name, "INTEGER", text);
}

bool CXmlBaseDataObject::WriteFloat(const char* name, const float& value)
{
    char text[32];
    // Eleven significant digits are more than the nine a float needs to read back exactly: 0.1f
    // becomes "0.10000000149".
    if (!FormatGeneral(static_cast<double>(value), 11, text, sizeof(text)))
        return false;
    return WriteValueText(name, "FLOAT", text);
}

bool CXmlBaseDataObject::WriteDouble(const char* name, const double& value)
{
    char text[48];
    if (!FormatGeneral(value, 20, text, sizeof(text)))
        return false;
    return WriteValueText(name, "DOUBLE", text);
}

bool CXmlBaseDataObject::WriteString(const char* name, const char* text)
{
    return WriteValueText(name, "STRING", text != nullptr ? text : "");
}

bool CXmlBaseDataObject::WriteData(const char* name, const void* data, int size)
{
    // Arguments are checked and the block is encoded before WriteValueText removes anything, so a
    // failure up to there keeps the old item. A null block of size 0 is accepted.
    if (element == nullptr || name == nullptr || size < 0 || (data == nullptr && size != 0))
        return false;
    char* encoded = CoreUtilities::Base64Encode(static_cast<const unsigned char*>(data),
                                                static_cast<unsigned int>(size));
    if (encoded == nullptr)
        return false;
    const bool written = WriteValueText(name, "DATA", encoded);
    delete[] encoded;
    return written;
}

bool CXmlBaseDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (element == nullptr || name == nullptr)
        return false;
    RemoveItem(name);
    CXmlBaseDataObject nested(AppendChild(name, "OBJECT"), mode);
    return object.Serialize(nested);
}

bool CXmlBaseDataObject::RemoveItem(const char* name)
{
    if (element == nullptr)
        return false;
    if (name == nullptr)
        return true;
    if (mode == eAttributeMode)
        element->RemoveAttribute(XmlNameFromKey(name).c_str());
    TiXmlElement* child = FindChild(name);
    if (child != nullptr)
    {
        element->RemoveChild(child);
        // With children a, b, a, removing the first a must make the third findable, so the whole
        // index is dropped and rebuilt at the next lookup. When no key repeats, erasing one entry
        // is enough and the rest stays valid.
        if (childKeysRepeat)
            ForgetChildIndex();
        else
            childIndex.erase(mode == eTypedMode ? std::string(name) : XmlNameFromKey(name));
    }
    return true;
}

void CXmlBaseDataObject::Clear()
{
    if (element == nullptr)
        return;
    element->Clear();
    // The children were just deleted, so the pointers in the index would dangle.
    ForgetChildIndex();
    if (mode == eAttributeMode)
    {
        // Removal destroys the attribute, so the loop takes the first one afresh instead of
        // stepping on from it. In the other modes the element's own attributes stay.
        while (const TiXmlAttribute* attribute = element->FirstAttribute())
            element->RemoveAttribute(attribute->Name());
    }
}

} // namespace Serialization
} // namespace Orvex
