#pragma once

#include "core/Serialization/IReadWriteDataStream.h"

#include <string>
#include <unordered_map>

class TiXmlElement;

namespace Orvex
{
namespace Serialization
{

// The named-field stream over one element of an XML document (the element belongs to its
// document). Three forms, chosen by the mode and inherited by nested objects:
// - 0, element form: every item is a child element named by its key, holding the value as text
//   or, for an object, the nested items;
// - 1, typed form: children "BOOL", "INTEGER", "FLOAT", "DOUBLE", "STRING", "DATA" and "OBJECT"
//   with the key in their attribute "name";
// - 2, attribute form: values are attributes named by the key, objects child elements.
// Values are texts in the classic locale (floats as %.11g, doubles as %.20g, bools "1" and "0",
// data as base64), parsed back whatever type wrote them. A key that is not a plain XML name
// (say one that starts with a digit) is stored as "_-" followed by the hexadecimal of its bytes,
// so that every key survives printing and parsing. No lock: one thread at a time.
class CXmlBaseDataObject : public virtual IReadWriteDataStream
{
public:
    enum
    {
        eElementMode = 0,
        eTypedMode = 1,
        eAttributeMode = 2
    };

    // element may be null: then every read and write answers false.
    CXmlBaseDataObject(TiXmlElement* element, int mode);
    ~CXmlBaseDataObject() override;
    CXmlBaseDataObject(const CXmlBaseDataObject&) = delete;
    CXmlBaseDataObject& operator=(const CXmlBaseDataObject&) = delete;

    // Numbers and bools: true once the item's text exists; a text that does not parse leaves the
    // destination as it was.
    bool ReadBool(const char* name, bool& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadDouble(const char* name, double& value) const override;
    // An item without text reads as the empty text.
    bool ReadString(const char* name, char*& text) const override;
    // An item without text reads as an empty block (a new empty array); a text that is not
    // base64 answers false.
    bool ReadData(const char* name, void*& data, int& size) const override;
    bool ReadObject(const char* name, IDeSerialize& object) const override;

    virtual bool HasItem(const char* name) const;

    // The first number or bool read whose item is there and whose text does not read as one
    // (no text, "fast", "12abc"), as its key and text; "" while every such read took its value.
    // Objects read through ReadObject add to the record of the object they were read from.
    const std::string& GetUnreadableValue() const { return *unreadable; }

    bool WriteBool(const char* name, const bool& value) override;
    bool WriteInt(const char* name, const int& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteDouble(const char* name, const double& value) override;
    // A null text is written as the empty text.
    bool WriteString(const char* name, const char* text) override;
    bool WriteData(const char* name, const void* data, int size) override;
    // The nested element stays even when the object's Serialize answers false.
    bool WriteObject(const char* name, const ISerialize& object) override;

    // False only without an element.
    virtual bool RemoveItem(const char* name);
    virtual void Clear();

    int GetMode() const { return mode; }
    // The element holding the items (null without one), for copying them whole. Children added
    // to it directly are not seen by this object's reads.
    TiXmlElement* GetElement() const { return element; }

protected:
    void SetElement(TiXmlElement* newElement)
    {
        element = newElement;
        unreadable->clear();
        ForgetChildIndex();
    }

private:
    TiXmlElement* FindChild(const char* name) const;
    // The key a child is found by: its "name" attribute in mode 1, else its tag.
    const char* ChildKey(const TiXmlElement& child) const;
    // Children are looked up through an index of the first child of each key, made at the first
    // lookup and kept in step with the writes, so that reading a document of n items takes time
    // in proportion to n, not n squared.
    void BuildChildIndex() const;
    void ForgetChildIndex() const;
    // The value text of the item, or null when it has none; found tells whether the item exists
    // as looked up by the value reads (in mode 2, as an attribute).
    const char* FindValueText(const char* name, bool& found) const;
    // Adds a child element for the item: in mode 1 typedTag with the key as its name attribute,
    // else named by the key.
    TiXmlElement* AppendChild(const char* name, const char* typedTag);
    // Replaces the item with a value text: an attribute in mode 2, else a child element holding
    // the text.
    bool WriteValueText(const char* name, const char* typedTag, const char* text);

    template <class T> bool ReadValue(const char* name, T& value) const;

    TiXmlElement* element;
    int mode;
    mutable std::string ownUnreadable;
    std::string* unreadable = &ownUnreadable;
    mutable std::unordered_map<std::string, TiXmlElement*> childIndex;
    mutable bool childIndexBuilt = false;
    // Two children share a key: removing the first must find the next one again.
    mutable bool childKeysRepeat = false;
};

} // namespace Serialization
} // namespace Orvex
