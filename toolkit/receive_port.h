#pragma once

#include "toolkit/send_port.h"

#include <QObject>
#include <QVariant>

#include <memory>

namespace toolkit {

namespace detail {
struct PortState;
}

// A message port that code on any thread can send to through its SendPort; received() is
// emitted on the thread this object lives on. Closing it (or destroying it) makes every
// SendPort of it refuse further messages.
class ReceivePort : public QObject
{
    Q_OBJECT
public:
    explicit ReceivePort(QObject *parent = nullptr);
    ~ReceivePort() override;

    SendPort sendPort() const { return SendPort(m_state); }
    void close();
    bool isOpen() const;

Q_SIGNALS:
    void received(const QVariant &message);

private:
    std::shared_ptr<detail::PortState> m_state;
};

} // namespace toolkit
