/*
 * Builds the troubleshooting dialog's context from the data module, the system's serial catalogue
 * and a factory for real ports, then opens the dialog with it.
 */
#include "ui/dialogs/TTroubleshooting.h"

#include "app/TFilePlaces.h"
#include "app/TVersion.h"
#include "device/TSystemSerialTransport.h"
#include "platform/TSerialCatalog.h"
#include "ui/dialogs/TfrmTroubleshooting.h"

#include <QCoreApplication>

QString ProgramVersion() {
    const QString Set = QCoreApplication::applicationVersion();
    // An empty application version falls back to the built-in TolvikVersion.
    return Set.isEmpty() ? QString::fromLatin1(TolvikVersion) : Set;
}

// FContext refers to FLink and *FCatalog, so both must be declared, and so built, before it.
// LossAlertLines starts empty until SetLossAlertLines fills it.
TTroubleshooting::TTroubleshooting(TDM1& Module, TMonitorState& State, const TTrafficTrace* Trace,
                                   std::function<void()> UpdateDisplayBasic)
    : FLink(Module),
      FCatalog(CreateSystemSerialCatalog()), FContext{FLink,
                                                      State,
                                                      ConfigFile,
                                                      *FCatalog,
                                                      std::move(UpdateDisplayBasic),
                                                      [] { return CreateSystemSerialTransport(); },
                                                      Trace,
                                                      ProgramVersion(),
                                                      {}} {}

TTroubleshooting::~TTroubleshooting() = default;

void TTroubleshooting::Launch(QWidget* Owner) {
    LaunchTroubleshooter(FContext, Owner);
}
