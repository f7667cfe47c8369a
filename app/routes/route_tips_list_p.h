#pragma once

#include "app/models/model_cs_question.h"
#include "app/routes/route_tips_list.h"

#include <QWidget>

// One usage tip: its date at the right over its picture.
class RouteOneTip : public QWidget
{
    Q_OBJECT
public:
    explicit RouteOneTip(const ModelCSQuestion &tip, QWidget *parent = nullptr);

    const ModelCSQuestion &tip() const { return m_tip; }

private:
    ModelCSQuestion m_tip;
};
