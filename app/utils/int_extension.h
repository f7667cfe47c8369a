#pragma once

#include <QString>

#include <chrono>

// Programme times travel as integers that read as clock times: HHMM (930 is 09:30) for the
// start and end of programmes, HHMMSS (13045 is 01:30:45) for lengths and positions.
class IntExtension
{
public:
    IntExtension() = delete;

    // n / 100 hours (rounded toward zero) and n mod 100 minutes, the remainder taken in
    // 0 to 99. The minutes part is not carried into hours: 75 is 75 minutes. Wider than an
    // int, so that a time moved to the next day (+ 2400) cannot overflow.
    static std::chrono::minutes roziziTime(qint64 n);

    // n in decimal filled with "0" to six characters and read as HHMMSS: "MM:SS" when the
    // hours are "00", else "HH:MM:SS". Longer numbers use their first six characters.
    static QString roziziFormattedTime(int n);
};
