// The text budget against the XML reader itself: each text goes the way the XML object takes it
// (the encoding decided once, the budget's verdict in that encoding), and every text the budget
// accepts is parsed by the reader on a thread whose stack holds as many levels as the text has
// '<' (the reader's recursion can go no deeper), then counted and destroyed there. An accepted
// text whose tree is deeper, larger or wider than a bound, whose tree the budget counted
// otherwise, or that has more elements than the XML object's count of element starts, fails. Texts
// read byte by byte are tried as well, for every text.

#include "tests/fuzz/FuzzSupport.h"

#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/CXmlTextBudget.h"

#include <tinyxml.h>

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

using Orvex::Serialization::CXmlDataObject;
using Orvex::Serialization::CXmlTextBudget;

namespace
{

struct STree
{
    int nesting = 0;
    long elements = 0;
    long nodes = 0; // attributes included
    int attributes = 0;
};

// Counted without recursion: the tree may be as deep as the text has '<'.
STree Count(const TiXmlDocument& document)
{
    STree tree;
    int depth = 0;
    const TiXmlNode* node = document.FirstChild();
    while (node != nullptr)
    {
        ++tree.nodes;
        if (const TiXmlElement* element = node->ToElement())
        {
            ++tree.elements;
            tree.nesting = std::max(tree.nesting, depth + 1);
            int attributes = 0;
            for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next())
                ++attributes;
            tree.nodes += attributes;
            tree.attributes = std::max(tree.attributes, attributes);
        }
        if (node->FirstChild() != nullptr)
        {
            ++depth;
            node = node->FirstChild();
            continue;
        }
        while (node != nullptr && node->NextSibling() == nullptr)
        {
            node = node->Parent();
            --depth;
            if (node == &document)
                node = nullptr;
        }
        if (node != nullptr)
            node = node->NextSibling();
    }
    return tree;
}

struct SParse
{
    const std::string* text;
    TiXmlEncoding encoding;
    STree tree;
};

void* ParseAndDestroy(void* argument)
{
    SParse& parse = *static_cast<SParse*>(argument);
    TiXmlDocument* document = new TiXmlDocument();
    document->Parse(parse.text->c_str(), nullptr, parse.encoding);
    parse.tree = Count(*document);
    delete document;
    return nullptr;
}

// One thread, made once, whose stack holds as many levels as an input of the fuzzer's largest
// length has '<' (a thread per input would cost more than the input); a text with more gets a
// thread of its own.
class CLargeStack
{
public:
    static constexpr std::size_t Levels = 1 << 20;

    static CLargeStack& Get()
    {
        static CLargeStack* stack = new CLargeStack(); // never joined: it lives with the process
        return *stack;
    }

    void Run(SParse& parse)
    {
        std::unique_lock<std::mutex> lock(mutex);
        job = &parse;
        wake.notify_all();
        wake.wait(lock, [this] { return job == nullptr; });
    }

private:
    CLargeStack()
    {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, Levels * CXmlDataObject::ReaderStackPerLevel +
                                                   CXmlDataObject::StackBesideReader);
        pthread_t thread;
        if (pthread_create(&thread, &attributes, &Serve, this) != 0)
            std::abort();
        pthread_detach(thread);
        pthread_attr_destroy(&attributes);
    }

    static void* Serve(void* self)
    {
        CLargeStack& stack = *static_cast<CLargeStack*>(self);
        std::unique_lock<std::mutex> lock(stack.mutex);
        while (true)
        {
            stack.wake.wait(lock, [&] { return stack.job != nullptr; });
            ParseAndDestroy(stack.job);
            stack.job = nullptr;
            stack.wake.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    SParse* job = nullptr;
};

STree ParseOnLargeStack(const std::string& text, bool legacy)
{
    SParse parse{&text, legacy ? TIXML_ENCODING_LEGACY : TIXML_ENCODING_UTF8, {}};
    const std::size_t levels = static_cast<std::size_t>(std::count(text.begin(), text.end(), '<'));
    if (levels <= CLargeStack::Levels)
    {
        CLargeStack::Get().Run(parse);
        return parse.tree;
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, levels * CXmlDataObject::ReaderStackPerLevel +
                                               CXmlDataObject::StackBesideReader);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, &ParseAndDestroy, &parse) != 0)
        std::abort();
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return parse.tree;
}

[[noreturn]] void Fail(const char* what, const std::string& text, const STree& tree,
                       const CXmlTextBudget::SCounts& counts, bool legacy)
{
    std::fprintf(stderr,
                 "%s (%s): reader nesting %d elements %ld nodes %ld attributes %d; budget "
                 "nesting %d elements %ld nodes %ld attributes %d; %zu bytes\n",
                 what, legacy ? "byte by byte" : "UTF-8", tree.nesting, tree.elements, tree.nodes,
                 tree.attributes, counts.nesting, counts.elements, counts.nodes, counts.attributes,
                 text.size());
    std::abort();
}

void Compare(const std::string& text, bool legacy)
{
    CXmlTextBudget budget;
    if (!budget.Check(text.c_str(), text.size(), legacy))
        return;
    const STree tree = ParseOnLargeStack(text, legacy);
    const CXmlTextBudget::SCounts& counts = budget.GetCounts();
    if (tree.nesting > CXmlTextBudget::MaxNesting || tree.nodes > CXmlTextBudget::MaxNodes ||
        tree.attributes > CXmlTextBudget::MaxAttributes)
        Fail("accepted past a bound", text, tree, counts, legacy);
    // The backstop's count, which holds without the budget: the reader makes no element where
    // it found no element start, so its recursion goes no deeper than they are many.
    if (std::size_t(tree.elements) > CXmlDataObject::CountElementStarts(text.c_str(), text.size()))
        Fail("more elements than element starts", text, tree, counts, legacy);
    // Blank texts the reader makes and drops are counted by the budget too.
    if (tree.nesting != counts.nesting || tree.elements != counts.elements ||
        tree.attributes != counts.attributes || tree.nodes > counts.nodes)
        Fail("counted otherwise", text, tree, counts, legacy);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > CXmlDataObject::MaxFileSize)
        return 0;
    // The reader reads up to the first NUL, as the XML object gives it the text.
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(std::strlen(text.c_str()));
    bool legacy = false;
    if (CXmlTextBudget::ChooseEncoding(text.c_str(), text.size(), legacy))
        Compare(text, legacy);
    if (!legacy)
        Compare(text, true);
    return 0;
}
