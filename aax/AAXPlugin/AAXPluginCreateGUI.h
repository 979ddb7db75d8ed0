#pragma once

class AAX_IEffectGUI;

// Creation procedure kAAX_ProcPtrID_Create_EffectGUI: a new editor object, owned by the host.
// In a bundle's module it is the stand-in that loads the editor library; the real one is in
// CAAXPluginGUI.cpp.
AAX_IEffectGUI* AAXPluginCreateGUI();
