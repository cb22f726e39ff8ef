#pragma once

class QTreeView;

namespace vantorcl
{

// Makes each column header of `view`, as assistive technologies see it, offer a press
// action that does what a click on the header does (the header's sectionClicked signal),
// so that the list can be sorted without a mouse. Everything else about the list's
// accessible interface stays Qt's own. Call it once per view, right after making it: the
// list's interface is made the first time anything asks for it, and then kept.
void OfferHeaderPressActions(QTreeView& view);

} // namespace vantorcl
