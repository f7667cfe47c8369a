#pragma once

#include "app/models/model_stopper.h"

#include <QCoroTask>

// The preferences' sleep timer: its record, turning it on or off, and a stop time chosen in
// its dialog. Each change is stored and the stop armed again at once.
class RoutePreferencesController
{
public:
    // The sleep timer's record (the one the timer itself runs on).
    const ModelStopper &stopper() const;

    // Turns the timer on or off.
    QCoro::Task<void> enableStopper(bool enabled);
    // Takes the record as the stop-time dialog edited it.
    QCoro::Task<void> applyStopper(ModelStopper edited);
};
