/*
 * Lays out a single log memo bound to DebugLog, with a wide left margin and a minimum size.
 */
#include "ui/pages/TDebugPage.h"

#include "app/TProgramLogs.h"
#include "ui/widgets/TLogMemo.h"
#include "ui/widgets/TWidgetHelpers.h"

#include <QBoxLayout>

TDebugPage::TDebugPage(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("TabDebug"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(40, 16, 8, 8);
    auto* memDebug = Named(new TLogMemo(DebugLog(), this), QStringLiteral("memDebug"));
    memDebug->setMinimumSize(600, 200);
    Layout->addWidget(memDebug);
}
