#pragma once

#include "app/models/model_my_text.h"
#include "app/widgets/my/my_tiles.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class SignInService;

// One own "to DJ" text: its kind's badge, title, content, programme and time; with a callback
// the reply count, and a tap opens the text's dialog: the callback then hears of a deletion,
// and an edit that was saved shows at once (edited). The dialog asks signIn, so a tile with a
// callback needs one.
class TileMyText : public QWidget
{
    Q_OBJECT
public:
    using Callback = std::function<void(qint64 textID)>;
    TileMyText(const ModelMyText &text, Callback callback, SignInService *signIn = nullptr, QWidget *parent = nullptr);

    const ModelMyText &text() const { return m_text; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *replyCount() const { return m_count; }
    bool isOpening() const { return m_opening; }

Q_SIGNALS:
    void edited(const ModelMyText &text);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QCoro::Task<void> open();
    void showText();

    ModelMyText m_text;
    Callback m_callback;
    SignInService *m_signIn;
    QLabel *m_title;
    QLabel *m_content;
    QLabel *m_count = nullptr;
    bool m_opening = false;
};
