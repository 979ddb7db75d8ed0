#pragma once

// What the XML reader built, counted the way the text budget counts before it reads: the
// deepest element, the elements, every node (attributes included) and the most attributes of
// one element.

#include <tinyxml.h>

#include <algorithm>

namespace OrvexTest
{

struct CXmlTreeCounts
{
    int nesting = 0;
    long elements = 0;
    long nodes = 0;
    int attributes = 0;
};

inline void CountXmlTree(const TiXmlNode& node, int depth, CXmlTreeCounts& built)
{
    for (const TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling())
    {
        ++built.nodes;
        int childDepth = depth;
        if (const TiXmlElement* element = child->ToElement())
        {
            ++built.elements;
            childDepth = depth + 1;
            built.nesting = std::max(built.nesting, childDepth);
            int attributes = 0;
            for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next())
            {
                ++attributes;
            }
            built.nodes += attributes;
            built.attributes = std::max(built.attributes, attributes);
        }
        CountXmlTree(*child, childDepth, built);
    }
}

} // namespace OrvexTest
