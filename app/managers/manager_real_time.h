#pragma once

#include "app/models/model_program.h"

#include <QList>

// The programme now, for the heartbeat: the first programme of the last now-and-next list,
// or the programme being listened to as the heartbeat sets it. Static only; everything
// runs on the UI event loop.
class RealTimeManager
{
public:
    RealTimeManager() = delete;

    // The Korea time of day as HHMM.
    static int currentTime();
    // The programme on air at currentTime: the programme now when it covers that time, else
    // the last programme of the now-and-next list that does, else the programme now.
    static ModelProgram currentProgram();

    static const ModelProgram &programNow() { return _currentProgram(); }
    static void setCurrentProgram(const ModelProgram &program) { _currentProgram() = program; }
    static const QList<ModelProgram> &progNowAndNextBySocket() { return _progNowAndNextBySocket(); }
    // Only a non-empty list is kept.
    static void setProgNowAndNextBySocket(const QList<ModelProgram> &list);

    // Back to the state of a fresh start (tests only).
    static void resetForTesting();

private:
    static ModelProgram &_currentProgram();
    static QList<ModelProgram> &_progNowAndNextBySocket();
};
