#pragma once

#include <QObject>

namespace toolkit {

// A change-notifying object. notifyListeners() is synchronous: every listener connected to
// changed() has run when it returns. notifyListenersAfterFrame() is the deferred form for
// services that must not notify in the middle of a frame: it queues one notification after
// the events already pending, and calls made meanwhile fold into it.
class ChangeNotifier : public QObject
{
    Q_OBJECT
public:
    explicit ChangeNotifier(QObject *parent = nullptr);

    void notifyListeners();
    void notifyListenersAfterFrame();
    bool hasPendingNotification() const { return m_pending; }

Q_SIGNALS:
    void changed();

private:
    bool m_pending = false;
};

} // namespace toolkit
