/*
 * Reads parsed formula trees through the function pointers that each ANTLR node carries, answering
 * null nodes and missing text itself. The depth check is built on the two child accessors and
 * keeps its own stack of pending nodes.
 */
#include "SkinEngine/Formula/CFormulaTree.h"

#include <antlr3.h>

#include <utility>
#include <vector>

namespace Orvex::SkinEngine::Formula
{

int CFormulaTree::GetType(FormulaNode* node)
{
    if (node == nullptr)
        return -1;
    return static_cast<int>(node->getType(node));
}

const char* CFormulaTree::GetText(FormulaNode* node)
{
    if (node == nullptr)
        return nullptr;
    pANTLR3_STRING text = node->getText(node);
    if (text == nullptr || text->chars == nullptr)
        return nullptr;
    return reinterpret_cast<const char*>(text->chars);
}

int CFormulaTree::GetChildCount(FormulaNode* node)
{
    if (node == nullptr)
        return 0;
    return static_cast<int>(node->getChildCount(node));
}

FormulaNode* CFormulaTree::GetChild(FormulaNode* node, int index)
{
    // GetChildCount gives 0 for a null node, so this test also stops a null node before the call
    // through it below.
    if (index < 0 || index >= GetChildCount(node))
        return nullptr;
    return static_cast<FormulaNode*>(node->getChild(node, static_cast<ANTLR3_UINT32>(index)));
}

bool CFormulaTree::IsDepthWithin(FormulaNode* node, int maxDepth)
{
    if (node == nullptr)
        return true;
    std::vector<std::pair<FormulaNode*, int>> pending;
    pending.emplace_back(node, 1);
    while (!pending.empty())
    {
        // A copy, not a reference, since pop_back destroys the entry. The root counts as depth 1:
        // with maxDepth 2, a grandchild is popped at depth 3 and fails.
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (depth > maxDepth)
            return false;
        const int count = GetChildCount(current);
        for (int i = 0; i < count; ++i)
        {
            FormulaNode* child = GetChild(current, i);
            if (child != nullptr)
                pending.emplace_back(child, depth + 1);
        }
    }
    return true;
}

} // namespace Orvex::SkinEngine::Formula
