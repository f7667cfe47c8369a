#pragma once

#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QWidget>

#include <optional>

class QCalendarWidget;
class QPushButton;

// The schedule's day picker: a Korean month calendar between two days, with "취소" and "확인".
class ProgramDatePicker : public QWidget
{
    Q_OBJECT
public:
    ProgramDatePicker(QDate initial, QDate first, QDate last, QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QCalendarWidget *m_calendar;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// Shows the picker on the root navigator of context: the picked day, or nothing when it was
// cancelled or dismissed.
QCoro::Task<std::optional<QDate>> showProgramDatePicker(QPointer<QWidget> context, QDate initial, QDate first, QDate last);
