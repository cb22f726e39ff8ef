#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "list/message_presenter.h"

namespace vantorcl
{

// Holds the messages it is given, to show them later through another presenter, in their
// order. The main window passes it to a change of the list's rows: a box shown in the middle
// of that change would run its own event loop, in which the view could ask the model for
// rows it has not announced yet, so the message waits until the change has ended.
class HeldMessages final : public MessagePresenter
{
public:
    explicit HeldMessages(MessagePresenter& shown) : m_shown(shown) {}

    void ShowMessage(std::string_view text) override;

    // Shows every message held so far, each after the one before it was closed.
    void ShowHeld();

private:
    MessagePresenter& m_shown;
    std::vector<std::string> m_held;
};

} // namespace vantorcl
