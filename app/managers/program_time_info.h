#pragma once

#include "app/models/model_program.h"

#include <chrono>
#include <memory>

class ProgramTimeInfo;

// Slots are shared and compared by identity: the programme-on-air check and the start-up
// tell "the same slot" and "the default slot" apart by the object, never by its values.
using ProgramTimeInfoRef = std::shared_ptr<const ProgramTimeInfo>;

// One programme's slot in a channel's day, as durations from Korea's midnight (0 to 24 h).
class ProgramTimeInfo
{
public:
    using Duration = std::chrono::microseconds;

    ProgramTimeInfo(Duration slotStart, Duration slotEnd, ModelProgram slotProgram);
    ProgramTimeInfo(const ProgramTimeInfo &) = delete;
    ProgramTimeInfo &operator=(const ProgramTimeInfo &) = delete;

    // The slot of a programme: a start of 24:00 or later counts 24 hours earlier; an end of
    // exactly 24:00 stays the end of the day.
    static ProgramTimeInfoRef fromModelProgram(const ModelProgram &program);
    static Duration startOf(const ModelProgram &program);
    static Duration endOf(const ModelProgram &program);

    const Duration start; // first moment of the slot
    const Duration end;   // first moment after it
    const ModelProgram program;

    // start <= time < end, and the programme is valid.
    bool isOnAir(Duration time) const;

    // By start, then by end, ascending.
    static bool lessThan(const ProgramTimeInfoRef &a, const ProgramTimeInfoRef &b);
};

// The slot standing for a schedule that is not known: the whole day, "VAV 라디오". One
// instance for the run; callers recognise it by identity.
const ProgramTimeInfoRef &defaultProgramTimeInfo();
