/*
 * Turns an index into a pair of end points and has the shared strip draw between them, so a new
 * index redirects the same strip.
 */
#include "delivery/DirectionalArrow_Handler.h"

#include "delivery/ArrowDirectionLine.h"
#include "platform/Log.h"

void DirectionalArrow_Handler::UpdateArrowDirection(int index) {
    CB_CHECK_OR_RETURN(_arrowDirectionLine, "Arrow handler has no arrow strip");
    // Every level shares the first table: the scene events index into it.
    CB_CHECK_OR_RETURN(!AllLevelsArrows.empty() && index >= 0 &&
                           index < static_cast<int>(AllLevelsArrows[0].allDestinaitons.size()),
                       "No arrow at index " + std::to_string(index));
    // With three entries, indices 0 to 2 get this far; the check above turns away -1 and 3.
    const destinations& d = AllLevelsArrows[0].allDestinaitons[index];
    _arrowDirectionLine->DrawArrow(d.destination_A.get(), d.destination_B.get());
}

void DirectionalArrow_Handler::HideArrow() {
    CB_CHECK_OR_RETURN(_arrowDirectionLine, "Arrow handler has no arrow strip");
    _arrowDirectionLine->DisableArrow();
}
