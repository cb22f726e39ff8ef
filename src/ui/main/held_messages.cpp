#include "ui/main/held_messages.h"

#include <utility>

namespace vantorcl
{

void HeldMessages::ShowMessage(std::string_view text)
{
    m_held.emplace_back(text);
}

void HeldMessages::ShowHeld()
{
    // Taken first, so that a message raised while one is shown waits for the next call.
    const std::vector<std::string> held = std::exchange(m_held, {});
    for (const std::string& text : held)
    {
        m_shown.ShowMessage(text);
    }
}

} // namespace vantorcl
