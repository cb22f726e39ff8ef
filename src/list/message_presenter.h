#pragma once

#include <string_view>

namespace vantorcl
{

// Shows the user a message and waits until it is dismissed: on screen a box titled
// "VantorCL" with an OK button alone and no icon; in tests a recorder.
class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    virtual void ShowMessage(std::string_view text) = 0;
};

// The two messages the program shows.
inline constexpr std::string_view kListFileErrorMessage = "Romdb.dat not found & Error";
inline constexpr std::string_view kEmptyKeywordMessage = "You need to put a keyword for searching";

} // namespace vantorcl
