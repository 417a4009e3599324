#include "framework/qt/qt_application_peer.h"

#include <QApplication>
#include <QSessionManager>

#include "framework/application.h"

namespace vemol {

std::unique_ptr<ApplicationPeer> makeApplicationPeer(Application& application) {
    return std::make_unique<QtApplicationPeer>(application);
}

QtApplicationPeer::QtApplicationPeer([[maybe_unused]] Application& application) {
    QGuiApplication::setQuitOnLastWindowClosed(false);
#if QT_CONFIG(sessionmanager)
    // The system asks before it shuts down: the answer is that of the close request.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &context_,
                     [&application](QSessionManager& manager) {
                         if (!application.canClose()) {
                             manager.cancel();
                         }
                     });
#endif
}

void QtApplicationPeer::runLoop() {
    QApplication::exec();
}

void QtApplicationPeer::quitLoop() {
    QMetaObject::invokeMethod(
        &context_, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace vemol
