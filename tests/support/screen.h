#pragma once
// Small helpers for tests that run Qt widgets on the test's own X server.

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <functional>

namespace screen {

// Runs the event loop until `done` holds or `ms` have passed; returns whether it held.
inline bool spinUntil(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

// Does `act` with the modal dialog that the next blocking call opens, once it is up.
template <class Dialog>
void whenModal(std::function<void(Dialog&)> act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
      poll->stop();
      poll->deleteLater();
      act(*d);
    }
  });
  poll->start(10);
}

}  // namespace screen
