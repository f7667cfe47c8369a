#pragma once

#include "app/models/model_to_dj_write.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class DialogPresenter;
class QPushButton;
class SignInService;
class TabStrip;

// The writing sheet's content: "일반", "신청곡", "비밀" for a new text, the kind's one tab when
// editing; pages are kept, so what was typed on a tab stays.
class ToDJWriteDialog : public QWidget
{
    Q_OBJECT
public:
    ToDJWriteDialog(const ToDjWriteTarget &target, SignInService *signIn, DialogPresenter &dialogs, QWidget *parent = nullptr);
    TabStrip *tabs() const { return m_tabs; }
    QPushButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void sent(const ToDjTextInfo &info);
    // A text was made while the listener typed on: the sheet stays open with what they typed.
    void sentKeptOpen(const ToDjTextInfo &info);
    void closeRequested();

private:
    TabStrip *m_tabs;
    QPushButton *m_close;
};

// Opens the writing sheet (90 % of the height) on the root navigator; gives the text that was
// sent (the last one, when the sheet stayed open after a send as the listener had typed on
// meanwhile), nothing when none was. modifyTextType picks the kind edited.
// dialogs: what the pages' sends tell the listener with; it outlives the sheet.
QCoro::Task<std::optional<ToDjTextInfo>> showToDJWriteDialog(QPointer<QWidget> context, ToDjWriteTarget target,
                                                             SignInService *signIn, DialogPresenter &dialogs,
                                                             std::optional<int> modifyTextType = std::nullopt);
