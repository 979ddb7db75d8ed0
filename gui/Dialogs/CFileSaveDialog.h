#pragma once

// A modal dialog that chooses where to save a file (a save panel). Main (GUI) thread.

#include "gui/Dialogs/CFileDialog.h"

namespace Orvex
{
namespace GUI
{
namespace Dialogs
{

class CFileSaveDialog : public CFileDialog
{
public:
    CFileSaveDialog();
    ~CFileSaveDialog() override;

protected:
    bool RunModal() override;
};

} // namespace Dialogs
} // namespace GUI
} // namespace Orvex
