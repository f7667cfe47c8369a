#pragma once

#include "app/models/model_vav_event.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <QWidget>

// The card of one event in the events list: its picture (as wide as the list, half as
// high, rounded), the kind's badge and the title. A tap opens the event's page on the
// nearest navigator.
class TileEvent : public QWidget
{
    Q_OBJECT
public:
    TileEvent(const toolkit::AppContext &context, ModelVavEvent event, QWidget *parent = nullptr);

    const ModelVavEvent &eventModel() const { return m_event; }

    // "이벤트" for 1 and any unknown kind, "공연" for 2, "공지" for 3.
    static QString badgeText(int eventType);
    // The small dark badge with white text that names the kind.
    static QWidget *badge(int eventType, int pixelSize, QWidget *parent = nullptr);

    // Pushes the event's page on the nearest navigator of context.
    static QCoro::Task<QVariant> openEvent(QWidget *context, const toolkit::AppContext &services, ModelVavEvent event);

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    toolkit::AppContext m_services;
    ModelVavEvent m_event;
    QWidget *m_picture;
};

// The event row of the events list.
TileEvent *tileEvent(const toolkit::AppContext &context, const ModelVavEvent &event, QWidget *parent = nullptr);
