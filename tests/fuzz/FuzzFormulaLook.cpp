// The look that judges a formula before it is parsed against what the parser makes of it: the
// least depth the look claims is never more than the depth of the tree the parser builds, and
// the tokens it counts are the lexer's own. A look that fails open (sees a shorter chain than the
// parser gets) would let a text through that costs far more to parse than it was charged.

#include "tests/fuzz/FuzzSupport.h"

#include "SkinEngine/Formula/CFormulaParse.h"
#include "SkinEngine/Formula/CFormulaTree.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using Orvex::SkinEngine::Formula::CFormulaParse;
using Orvex::SkinEngine::Formula::CFormulaTree;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(CFormulaParse::MaxLength))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CFormulaParse::CShape shape = CFormulaParse::Measure(text.c_str());
    if (shape.tokens < 0 || shape.leastDepth < 1)
        std::abort();
    CFormulaParse parse(text.c_str());
    Orvex::SkinEngine::Formula::FormulaNode* tree = parse.Parse();
    // Refused by the look: nothing was parsed.
    if (shape.leastDepth > CFormulaParse::MaxDepth)
    {
        if (tree != nullptr)
            std::abort();
        return 0;
    }
    // A tree shallower than the look claims: the look saw another text than the parser.
    if (tree != nullptr && shape.leastDepth > 1 &&
        CFormulaTree::IsDepthWithin(tree, shape.leastDepth - 1))
    {
        std::fprintf(stderr, "the look claims depth %d, the tree is shallower\n", shape.leastDepth);
        std::abort();
    }
    return 0;
}
