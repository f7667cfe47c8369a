#pragma once

#include "app/models/model_record.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The small outlined button at the end of a list row ("삭제", "차단 해제").
QPushButton *rowActionButton(const QString &text, QWidget *parent = nullptr);

// A row of the recorded-broadcast list: the file name (a tap plays the recording in the
// instant player) over its length, and "삭제", which asks first, deletes the file and then
// runs the list's refresh.
class TileRecord : public QWidget
{
    Q_OBJECT
public:
    TileRecord(const toolkit::AppContext &context, ModelRecord record, std::function<void()> onDeleted, QWidget *parent = nullptr);

    // "01:02:03" for 3,723,000 ms: hours, minutes and seconds of at least two digits each.
    static QString lengthText(qint64 durationMs);

    const ModelRecord &record() const { return m_record; }
    QPushButton *titleButton() const { return m_title; }
    QLabel *lengthLabel() const { return m_length; }
    QPushButton *deleteButton() const { return m_delete; }

    QCoro::Task<void> play();
    QCoro::Task<void> askAndDelete();

private:
    toolkit::AppContext m_context;
    ModelRecord m_record;
    std::function<void()> m_onDeleted;
    QPushButton *m_title;
    QLabel *m_length;
    QPushButton *m_delete;
};
