#pragma once

#include "list/message_presenter.h"

namespace vantorcl
{

// Shows a message in a modal box titled "VantorCL", with an OK button alone and no icon,
// in front of the active window of the program (or alone while none is visible).
class QtMessagePresenter final : public MessagePresenter
{
public:
    void ShowMessage(std::string_view text) override;
};

} // namespace vantorcl
