/*
 * Supplies the objects that the stream tests write and read, and helpers that turn arrays handed
 * out by a stream into ordinary strings and vectors. CAllTypes passes its stream on to a nested
 * CInner, and items are found by name, so the names in a Serialize and its DeSerialize must match.
 * The shapes serve typed pointers: CTestSquare has a class id from which a reader can create it,
 * CAnonymousShape has none.
 */
#pragma once

#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/ITypeSerializable.h"
#include "core/Serialization/IWriteDataStream.h"

#include <string>
#include <vector>

namespace OrvexTest
{

namespace S = Orvex::Serialization;

// Takes a text handed out by a stream (delete[]).
inline std::string TakeText(char* text)
{
    std::string result = text != nullptr ? text : "<null>";
    delete[] text;
    return result;
}

// Takes a block handed out by a stream (delete[]).
inline std::vector<unsigned char> TakeBlock(void* data, int size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // A null block gives an empty vector, whatever size says.
    std::vector<unsigned char> result(bytes, bytes + (bytes != nullptr ? size : 0));
    // Freed as an array of unsigned char, so the stream must have allocated it as one.
    delete[] bytes;
    return result;
}

// A nested member with two items.
struct CInner : S::ISerializable
{
    int x = 0;
    std::string label;

    bool Serialize(S::IWriteDataStream& stream) const override
    {
        return stream.WriteInt("x", x) && stream.WriteString("label", label.c_str());
    }
    bool DeSerialize(const S::IReadDataStream& stream) override
    {
        char* text = nullptr;
        const bool ok = stream.ReadInt("x", x) && stream.ReadString("label", text);
        // A null text leaves label as it was; TakeText would turn it into "<null>".
        if (text != nullptr)
            label = TakeText(text);
        return ok;
    }
    bool operator==(const CInner& o) const { return x == o.x && label == o.label; }
};

// One item of every value type and a nested object.
struct CAllTypes : S::ISerializable
{
    bool flag = false;
    int number = 0;
    float ratio = 0.0f;
    double precise = 0.0;
    std::string text;
    std::vector<unsigned char> block;
    CInner inner;

    static CAllTypes Sample()
    {
        CAllTypes sample;
        sample.flag = true;
        sample.number = -123456789;
        sample.ratio = 0.4f;
        sample.precise = 0.1;
        // Holds the five characters for which XML has predefined entities, so a form that prints
        // them unescaped cannot bring the text back.
        sample.text = "a <b> & \"c\" 'd'";
        // Begins with a zero byte and goes beyond 127, which would expose a block handled as text
        // or as signed numbers.
        sample.block = {0, 1, 2, 200, 255};
        sample.inner.x = 42;
        sample.inner.label = "inside";
        return sample;
    }

    bool Serialize(S::IWriteDataStream& stream) const override
    {
        bool ok = stream.WriteBool("flag", flag);
        ok = stream.WriteInt("number", number) && ok;
        ok = stream.WriteFloat("ratio", ratio) && ok;
        ok = stream.WriteDouble("precise", precise) && ok;
        ok = stream.WriteString("text", text.c_str()) && ok;
        // An empty vector may return null from data(), so the stream has to accept null with size
        // 0.
        ok = stream.WriteData("block", block.data(), static_cast<int>(block.size())) && ok;
        ok = stream.WriteObject("inner", inner) && ok;
        return ok;
    }

    bool DeSerialize(const S::IReadDataStream& stream) override
    {
        bool ok = stream.ReadBool("flag", flag);
        ok = stream.ReadInt("number", number) && ok;
        ok = stream.ReadFloat("ratio", ratio) && ok;
        ok = stream.ReadDouble("precise", precise) && ok;
        char* value = nullptr;
        // Only a successful read replaces the old text and hands over an array, which TakeText
        // frees. The block below works the same way.
        if (stream.ReadString("text", value))
            text = TakeText(value);
        else
            ok = false;
        void* data = nullptr;
        int size = 0;
        if (stream.ReadData("block", data, size))
            block = TakeBlock(data, size);
        else
            ok = false;
        ok = stream.ReadObject("inner", inner) && ok;
        return ok;
    }

    // float and double are compared exactly: a round trip must give back the same number, not a
    // near one.
    bool operator==(const CAllTypes& o) const
    {
        return flag == o.flag && number == o.number && ratio == o.ratio && precise == o.precise &&
               text == o.text && block == o.block && inner == o.inner;
    }
};

// A run-time typed interface and class, registered by TestObjects.cpp.
class ITestShape : public virtual S::ITypeSerializable
{
public:
    static const char* GetInterfaceId() { return "{0A1B2C3D-0000-4000-8000-00000000A001}"; }
    virtual int GetSide() const = 0;
};

// Both levels inherit virtually, so getting from a base pointer back to the square takes a
// dynamic_cast.
class CTestSquare : public virtual ITestShape
{
public:
    // Squares alive at the moment. The two constructors add one and the destructor takes one away;
    // the implicit copy constructor does not count, so squares must not be copied.
    static int liveCount;
    static const char* GetStaticClassId() { return "{0A1B2C3D-0000-4000-8000-00000000C001}"; }

    CTestSquare() { ++liveCount; }
    explicit CTestSquare(int side) : side(side) { ++liveCount; }
    ~CTestSquare() override { --liveCount; }

    int GetSide() const override { return side; }
    const char* GetClassId() const override { return GetStaticClassId(); }
    bool Serialize(S::IWriteDataStream& stream) const override
    {
        return stream.WriteInt("side", side);
    }
    bool DeSerialize(const S::IReadDataStream& stream) override
    {
        return stream.ReadInt("side", side);
    }

private:
    int side = 0;
};

// A shape that has no class id, so it cannot be created again.
class CAnonymousShape : public virtual ITestShape
{
public:
    int GetSide() const override { return 1; }
    const char* GetClassId() const override { return nullptr; }
    bool Serialize(S::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const S::IReadDataStream&) override { return true; }
};

} // namespace OrvexTest
