#pragma once

// A modal dialog that chooses an existing file (an open panel). Main (GUI) thread.

#include "gui/Dialogs/CFileDialog.h"

namespace Orvex
{
namespace GUI
{
namespace Dialogs
{

class CFileOpenDialog : public CFileDialog
{
public:
    CFileOpenDialog();
    ~CFileOpenDialog() override;

protected:
    bool RunModal() override;
};

} // namespace Dialogs
} // namespace GUI
} // namespace Orvex
