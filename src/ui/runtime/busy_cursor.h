#pragma once

namespace vantorcl
{

// Shows the wait cursor over the program's windows while it lives: a load or a search keeps
// the window from answering until it has read the whole list file, and the user should see
// why. Nests; each one restores what it replaced.
class BusyCursor final
{
public:
    BusyCursor();
    ~BusyCursor();

    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace vantorcl
