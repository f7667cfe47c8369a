#pragma once

#include "app/managers/station_info.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>

template<typename T>
class Setting;

// The channel and the region the listener has chosen. Setting either notifies at once,
// also when the value did not change. The choice kept for the next start ("userChannelIndex",
// "userStationIndex") is separate from the current one.
class StationManager : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    explicit StationManager(QObject *parent = nullptr);

    // Restores the stored channel and region without notifying; a stored "alarmChannel"
    // applies to this start only and is removed. A stored index outside the table counts
    // as 0, with a warning.
    QCoro::Task<void> initialize();

    int currentChannelIndex() const { return m_currentChannelIndex; }
    // An index outside 0-2 is logged and replaced by 0.
    void setCurrentChannelIndex(int index);
    int currentStationIndex() const { return m_currentStationIndex; }
    // An index outside 0-13 is logged and replaced by 0.
    void setCurrentStationIndex(int index);

    const ChannelInfo &currentChannelInfo() const;
    // The edition being listened to; the player plays its streamingUrl.
    const StationInfo &currentStationInfo() const;

    // The stored choices, 0 when absent or before initialize(); setting them before
    // initialize() does nothing. They notify nobody.
    int userChannelIndex() const;
    void setUserChannelIndex(int index);
    int userStationIndex() const;
    void setUserStationIndex(int index);

private:
    void setIndex(int &field, int index, int count, const char *name);
    int storedIndex(const Setting<qint64> &setting, int count) const;

    int m_currentChannelIndex = 0;
    int m_currentStationIndex = 0;
    bool m_loaded = false; // the stored choices are read and written from initialize() on
};
