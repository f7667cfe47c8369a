#pragma once

#include <QObject>

namespace platform {

// Keeps the screen awake (no screen saver, no dimming) while a video plays. Enabling twice
// holds one lock; disabling without a lock does nothing.
class IWakeLock
{
public:
    virtual ~IWakeLock() = default;

    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual bool isEnabled() const = 0;
};

// The desktop's screen saver over the session bus (org.freedesktop.ScreenSaver Inhibit and
// UnInhibit). Without a session bus or without that service (a headless run) it only
// remembers the state. The calls never block: an Inhibit still unanswered when the lock is
// disabled is released as soon as its cookie arrives.
class DBusWakeLock final : public QObject, public IWakeLock
{
    Q_OBJECT
public:
    explicit DBusWakeLock(QObject *parent = nullptr);
    ~DBusWakeLock() override;

    void enable() override;
    void disable() override;
    bool isEnabled() const override { return m_enabled; }

private:
    void release(uint cookie);

    bool m_enabled = false;
    // The current Inhibit's cookie once answered; 0 while none is held.
    uint m_cookie = 0;
    // Counts the Inhibit calls, so that an answer to an earlier one is recognised.
    quint64 m_request = 0;
};

// The run's wake lock: the D-Bus one unless one is installed (tests install a fake).
IWakeLock &wakeLock();
void installWakeLock(IWakeLock *lock); // nullptr restores the default

} // namespace platform
