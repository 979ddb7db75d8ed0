#pragma once

struct ANTLR3_BASE_TREE_struct;

namespace Orvex::SkinEngine::Formula
{

// A node of a parsed formula's tree: the runtime's tree node. Nodes belong to the parse that
// made them (CFormulaParse) and die with it.
using FormulaNode = ::ANTLR3_BASE_TREE_struct;

// What the builders read of a tree node: its type (FormulaToken::EType), its text, its children.
// Reading never changes the tree. Used on the thread that parsed the formula.
class CFormulaTree
{
public:
    // The node's token type; -1 for a null node.
    static int GetType(FormulaNode* node);
    // The characters the node's token was lexed from ("PARAM" and "NEGATE" for the imaginary
    // nodes); null when the node has no text. The text lives as long as the parse.
    static const char* GetText(FormulaNode* node);
    // 0 for a null node.
    static int GetChildCount(FormulaNode* node);
    // Null when index is out of range.
    static FormulaNode* GetChild(FormulaNode* node, int index);
    // True when no path from node down to a leaf has more than maxDepth nodes. Walks without
    // recursion, so it is safe on any tree; the recursive builders rely on it.
    static bool IsDepthWithin(FormulaNode* node, int maxDepth);
};

} // namespace Orvex::SkinEngine::Formula
