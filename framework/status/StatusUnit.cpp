/*
 * The class registrations stand at file scope, apart from InitStatusUnit, which itself does no
 * more than reset the busy cursors.
 */
#include "framework/status/StatusUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/progress/BusyFeedback.h"
#include "framework/progress/TProgressBar.h"
#include "framework/status/CornerViews.h"
#include "framework/status/StatusViews.h"

REGISTER_CLASS(TStatusView)
REGISTER_CLASS(TStatusViewInBar)
REGISTER_CLASS(TBotLeftView)
REGISTER_CLASS(TRelBotLeftView)
REGISTER_CLASS(TRelTopRightView)
REGISTER_CLASS(TProgressBar)

void InitStatusUnit() {
    ResetBusyCursors();
}
