#pragma once

#include "app/models/model_cs_question.h"
#include "app/models/model_goto_link.h"
#include "app/navigation/route_state_base.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QList>

#include <memory>

class AsyncContent;
class DialogPresenter;
class ExpandableRow;
class GotoManager;
class QPushButton;
class QVBoxLayout;
class RouteOneToOneListController;

// The signed-in listener's one-to-one questions: each a row with its state ("답변완료" or
// "대기") and title that opens to the question's text (without the device data), a delete
// button and, when answered, the answer as rich text whose links can be followed. The
// button "문의하기" leads through the notice before the form to the form; after a question
// was sent the list loads again. A deletion that succeeded returns to the centre.
class RouteOneToOneList : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 80;
    static constexpr int kButtonHeight = 60;

    explicit RouteOneToOneList(const toolkit::AppContext &context, QWidget *parent = nullptr);
    ~RouteOneToOneList() override;

    AsyncContent *content() const { return m_content; }
    QPushButton *askButton() const { return m_ask; }
    QList<ExpandableRow *> rows() const;
    const QList<ModelCSQuestion> &questions() const;

    QCoro::Task<void> load();
    QCoro::Task<void> deleteQuestion(ModelCSQuestion question);
    // Follows a link of an answer: plain text does nothing, a web address opens in the
    // browser (http and https only), an in-app link goes to its screen.
    void followAnswerLink(const ModelGotoLink &link);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showRows();
    ExpandableRow *questionRow(const ModelCSQuestion &question);
    void placeAskButton();

    GotoManager &m_goto;
    DialogPresenter &m_dialogs;
    std::unique_ptr<RouteOneToOneListController> m_controller;
    AsyncContent *m_content;
    QWidget *m_rows;
    QVBoxLayout *m_rowColumn;
    QPushButton *m_ask;
};
