#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "list/message_presenter.h"

namespace vantorcl::testing
{

// Records every message instead of showing it, so no test ever waits on a box.
class RecordingMessages final : public MessagePresenter
{
public:
    void ShowMessage(std::string_view text) override { shown.emplace_back(text); }

    std::vector<std::string> shown;
};

} // namespace vantorcl::testing
