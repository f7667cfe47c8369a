#pragma once

#include <QObject>
#include <QString>

namespace platform {

// Records a source into a file while it lives; independent of any player.
class IMediaRecorder : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts recording; false when the engine cannot start it. Whether it really records is
    // told later, by started or ended.
    virtual bool start() = 0;
    // Stops and returns at once; the file keeps what was received until then. Closing the
    // file can take long (the engine's stop waits for a silent server): closed says when the
    // file is complete.
    virtual void dispose() = 0;
    // Whether the recorder has stopped and its file is complete (also when it never started).
    virtual bool isClosed() const = 0;

Q_SIGNALS:
    // The recorder writes: its file is open and its source is being received. Sent once.
    void started();
    // The recording stopped on its own: the source ended or failed (outputFailed false), or
    // the file could not be created or written (true), a full disk among others. Not sent for
    // dispose.
    void ended(const QString &reason, bool outputFailed);
    // The file is complete after a dispose; sent once, on a later turn of the event loop, when
    // isClosed was still false as dispose returned.
    void closed();
};

} // namespace platform
