// Loaded by the code-module test: one function whose address lies inside this module.
extern "C" __attribute__((visibility("default"))) int OrvexTestModuleMarker()
{
    return 7;
}
